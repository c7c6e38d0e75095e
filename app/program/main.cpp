#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>

#include "app/commandline.h"
#include "app/gps.h"
#include "platform/paths/programfolder.h"
#include "store/registry.h"

namespace {

// A program folder made from the shipped files for the first time is a fresh
// installation: the first start swaps in the template database and rebases its paths.
void markFreshInstallation() {
  bw::Registry registry;
  registry.setKeyRoot(static_cast<int32_t>(0x80000002u));  // HKEY_LOCAL_MACHINE
  registry.setKeyCompanyName(QStringLiteral("Korrel"));
  registry.setKeyProductName(QStringLiteral("Brimwave Pro"));
  QString section = QStringLiteral("3.0"), value = QStringLiteral("First");
  registry.SaveSetting(section, value, QStringLiteral("yes"));
}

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
  if (bw::paths::ensureProgramFolder()) markFreshInstallation();
  int result = 0;
  {
    bw::gps w;
    std::unique_ptr<QSocketNotifier> notifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
      notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
      QObject::connect(notifier.get(), &QSocketNotifier::activated, &w, [&] {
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
    }
    if (w.Load(bw::CommandLineText(QApplication::arguments()))) {
      if (!w.closeRequested()) result = QApplication::exec();
    } else {
      result = w.startupFailed() ? 1 : 0;
    }
    w.Unload();
  }
  return result;
}
