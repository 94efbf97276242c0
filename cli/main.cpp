// sparvik-calc: binds the calculator to the process's standard streams.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Calc.h"

namespace {

// The signal that asked the program to stop (Ctrl+C, kill): no row is begun and no input read
// after it, the rows answered are written whole, and the program ends by that same signal.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) { stopSignal = signal; }

// No SA_RESTART, so a read waiting at a terminal or pipe returns at once; SA_RESETHAND, so a
// second Ctrl+C ends the program even while it writes to a reader that has stopped reading.
// A signal the caller ignores (a background job's Ctrl+C) stays ignored.
void catchStopSignals() {
  // A reader that goes away is seen as EPIPE instead: on standard output it ends the program as
  // SIGPIPE would (writeAll), on standard error it only loses the message (writeMessage).
  std::signal(SIGPIPE, SIG_IGN);
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

// Ends the process by the signal with its default action, as a shell expects of a program that
// was stopped by it; the exit status is the shell's 128 + signal if the signal is blocked.
[[noreturn]] void endBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

std::size_t readInput(char* buffer, std::size_t size) {
  for (;;) {
    if (stopSignal != 0) throw sparvik::cli::InputStopped{};
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR)
      throw std::runtime_error(std::string("standard input: ") + std::strerror(errno));
  }
}

// Writes everything, also after a signal broke into the write, so a row is never cut in half.
void writeAll(int fd, std::string_view text, const char* name) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      // The reader has gone (head, a closed pager): end quietly, as with the default action of
      // SIGPIPE, which is ignored so that it cannot end the program at a message instead.
      if (errno == EPIPE && fd == STDOUT_FILENO) endBySignal(SIGPIPE);
      throw std::runtime_error(std::string(name) + ": " + std::strerror(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

// A message that cannot be written (standard error full or closed) is lost, but must not stop
// the rows going to standard output; the exit status still tells of the row's error.
void writeMessage(std::string_view text) {
  try {
    writeAll(STDERR_FILENO, text, "standard error");
  } catch (const std::runtime_error&) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  catchStopSignals();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const sparvik::cli::CalcStreams streams{
      readInput, [](std::string_view text) { writeAll(STDOUT_FILENO, text, "standard output"); },
      writeMessage, [] { return stopSignal != 0; }};
  const int status = sparvik::cli::runCalc(args, streams);
  if (stopSignal != 0) endBySignal(stopSignal);
  return status;
}
