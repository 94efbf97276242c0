// The signals that ask the program to end, taken into the event loop.
#include "app/EndingSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include "app/UnfinishedFile.h"

namespace sparvik {

namespace {

// The handler writes the signal's number here; the event loop reads it.
int signalPipe[2] = {-1, -1};
// Which signals have come once already.
std::atomic<bool> asked[NSIG];
static_assert(std::atomic<bool>::is_always_lock_free);

// Only calls that are safe in a signal handler, on whichever thread takes the signal.
extern "C" void noteSignal(int sent) {
  const int savedErrno = errno;
  if (sent > 0 && sent < NSIG && asked[sent].exchange(true)) {
    // Asked again: the event loop may be stuck, so the program ends now, by this signal, and
    // takes the report file it was writing with it. The signal is held while its handler runs,
    // so the one raised here ends the program as the handler returns.
    removeUnfinishedFile();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(sent, &byDefault, nullptr);
    ::raise(sent);
  } else {
    const unsigned char number = static_cast<unsigned char>(sent);
    // A full pipe already holds a signal for the loop.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
  }
  errno = savedErrno;
}

// Ends the program by the signal it was sent, so whoever sent it sees it did: the disposition
// is the default again, and the signal is raised once more.
void endBySignal() {
  unsigned char number = 0;
  if (::read(signalPipe[0], &number, 1) != 1) return;
  removeUnfinishedFile();  // none between events, unless an event loop ran inside a print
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
  action.sa_flags = SA_RESTART;
  for (const int sent : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before {};
    if (::sigaction(sent, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(sent, &action, nullptr);
  }
}

}  // namespace sparvik
