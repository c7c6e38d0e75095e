#include "app/program.h"

#include <QApplication>

#include "app/chart_automation.h"
#include "app/commandline.h"
#include "app/gps.h"
#include "app/systemend.h"
#include "exchange/receiverconnect.h"
#include "platform/paths/programfolder.h"
#include "store/registry.h"
#include "store/state.h"

namespace bw {

namespace {

// A program folder made from the shipped files for the first time is a fresh
// installation: the first start swaps in the template database and rebases its paths.
void markFreshInstallation() {
  Registry registry;
  registry.setKeyRoot(static_cast<int32_t>(0x80000002u));  // HKEY_LOCAL_MACHINE
  registry.setKeyCompanyName(QStringLiteral("Korrel"));
  registry.setKeyProductName(QStringLiteral("Brimwave Pro"));
  QString section = QStringLiteral("3.0"), value = QStringLiteral("First");
  registry.SaveSetting(section, value, QStringLiteral("yes"));
}

}  // namespace

int RunProgram(const std::function<void(gps&)>& created, const QString& automationService) {
  if (paths::ensureProgramFolder()) markFreshInstallation();
  int result = 0;
  gps w;
  // Logout, shutdown, `kill`, a closed terminal or Ctrl+C close the program as Exit does,
  // without questions nobody could see.
  SystemEndWatcher systemEnd([&w](int) { w.EndBySystem(); });
  // Whoever started the program, a client can drive it: the class is served from the
  // moment this program holds its folder until it ends.
  ChartService automation(automationService);
  w.services().serveAutomation = [&automation](bool ready) { return automation.serve(ready); };
  exchange::ConnectReceiverProtocols();
  if (created) created(w);
  // Started by the session bus for a client: start-up leaves the menus to the client.
  if (IsAutomationStart(QApplication::arguments())) shared().mainwin.StartedByAutomation = true;
  if (w.Load(CommandLineText(QApplication::arguments()))) {
    if (!w.closeRequested()) result = QApplication::exec();
  } else {
    result = w.startupFailed() ? 1 : 0;
  }
  w.Unload();
  w.services().serveAutomation = nullptr;
  return result;
}

}  // namespace bw
