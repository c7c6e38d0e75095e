/*
 * Turns SIGTERM, SIGHUP and SIGINT into calls of onEnd_ from the Qt event loop. The handler only
 * writes the signal number as one byte to a socket pair, because little else is allowed inside a
 * signal handler. The notifier on the other end then wakes readSignals(), where ordinary code may
 * run.
 */
#include "app/systemend.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace bw {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// One watcher at a time: the handler reaches it only through these.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignalCount];

void onSignal(int signal) {
  // write() may change errno while the interrupted code is about to test it.
  const int saved = errno;
  const char c = static_cast<char>(signal);
  // Non-blocking: when the pipe is full the program already knows it must end.
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
  errno = saved;
}

}  // namespace

SystemEndWatcher::SystemEndWatcher(std::function<void(int)> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)) {
  if (g_pipe[0] >= 0) return;  // another watcher has the signals
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &SystemEndWatcher::readSignals);
  struct sigaction sa = {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  // Installed last, so the first signal already finds the socket pair open.
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &g_previous[i]);
}

SystemEndWatcher::~SystemEndWatcher() {
  // Without a notifier this watcher never took the signals, so another watcher's handlers and
  // sockets stay untouched.
  if (!notifier_) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  notifier_.reset();
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void SystemEndWatcher::readSignals() {
  char received[16];
  for (;;) {
    const ssize_t n = ::read(g_pipe[0], received, sizeof received);
    // The socket does not block, so an empty one ends the loop with -1.
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i)
      if (onEnd_) onEnd_(static_cast<unsigned char>(received[i]));
  }
}

}  // namespace bw
