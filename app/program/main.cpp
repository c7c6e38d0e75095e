#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <memory>

#include "app/gps.h"
#include "app/program.h"

namespace {

// The end of the desktop session (SIGTERM) or Ctrl+C closes the main window as its close
// box would, so the position and the settings are stored.
int g_signalPipe[2] = {-1, -1};
void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brimwave"));
  std::unique_ptr<QSocketNotifier> notifier;
  return bw::RunProgram([&](bw::gps& w) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &w, [&w] {
      char c;
      [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
      // A modal window (start window, log-on) is cancelled first.
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      w.close();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
  });
}
