// The signals that ask the program to end, taken into the event loop.
#include "app/EndingSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace sparvik {

namespace {

// The handler writes the signal's number here; the event loop reads it.
int signalPipe[2] = {-1, -1};

extern "C" void noteSignal(int sent) {
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(sent);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
  errno = savedErrno;
}

// Ends the program by the signal it was sent, so whoever sent it sees it did: the disposition
// is the default again (the handler is reset as it runs), and the signal is raised once more.
void endBySignal() {
  unsigned char number = 0;
  if (::read(signalPipe[0], &number, 1) != 1) return;
  ::signal(number, SIG_DFL);
  ::raise(number);
}

}  // namespace

void endBySignalsBetweenEvents() {
  if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { endBySignal(); });
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int sent : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before {};
    if (::sigaction(sent, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(sent, &action, nullptr);
  }
}

}  // namespace sparvik
