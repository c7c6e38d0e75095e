// The program's own routines behind the main window's start-up and shutdown steps.
#include <QDir>
#include <QMdiArea>
#include <cstdio>

#include "app/gps.h"
#include "app/instancelock.h"
#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "navobjects/gpsewp.h"
#include "nmea/nmeainput.h"
#include "platform/paths/programfolder.h"
#include "platform/ui/messagebox.h"
#include "store/database/opendb.h"
#include "store/numbers.h"
#include "store/settings/loadsettings.h"
#include "store/state.h"
#include "texts/startup_texts.h"

namespace bw {

void gps::fillDefaultServices() {
  services_.otherInstanceRunning = [this] {
    const QString folder = paths::programFolder();
    lock_ = std::make_unique<InstanceLock>(folder);
    switch (lock_->acquire()) {
      case InstanceLock::Result::Acquired:
        lock_->listenForLaterStarts(
            [this] {
              if (isMinimized()) showNormal();
              raise();
              activateWindow();
            },
            [this] { return services_.serveAutomation && services_.serveAutomation(false); });
        return false;
      case InstanceLock::Result::HeldByOther:
        // Started by the bus for a client: the program already open on this folder serves
        // it; this start ends without a word once the name is taken.
        if (shared().mainwin.StartedByAutomation) {
          if (!InstanceLock::handAutomationToHolder(folder))
            std::fprintf(stderr, "brimwave: the running program did not take the automation client\n");
          return true;
        }
        InstanceLock::askHolderToComeForward(folder);
        ui::ShowMessage(TextAlreadyRunning(QDir::toNativeSeparators(folder)), ui::Icon::Information);
        return true;
      case InstanceLock::Result::Failed:
        ui::ShowMessage(TextProgramFolderUnusable(QDir::toNativeSeparators(folder), lock_->error()), ui::Icon::Stop);
        return true;
    }
    return true;
  };
  services_.getLocaleSeparators = [] { GetLocaleSeparators(); };
  // The SDK's answers are not needed: a missing library is reported by the bridge call.
  services_.sdkInitialize = [] { chartlibs::call<int32_t>(chartlibs::Library::Bridge, "KrSDKInitialize"); };
  services_.sdkFinalize = [] { chartlibs::call<int32_t>(chartlibs::Library::Bridge, "KrSDKFinalize"); };
  services_.firstRunSwap = [] { return FirstRunSwap(); };
  services_.showStartWindow = [] {
    shared().db.SplashMode = true;
    return ShowStartWindow();
  };
  services_.openMainDatabase = [](bool firstRun) { return OpenMainDatabase(firstRun); };
  services_.closeDatabase = [] { CloseMainDatabase(); };
  services_.loadSettings = [](settings::MainWindowLink* link) { settings::LoadSettings(link); };
  services_.saveSettings = [](settings::MainWindowLink* link) { return settings::SaveSettings(link); };
  services_.showChartWindow = [this] {
    if (chartWindow_) return;
    QWidget* area = mdi_->viewport();
    chartWindow_ = new gpschart(area, area);
    chartWindow_->setAutomationServer(shared().mainwin.StartedByAutomation);
    chartWindow_->Load();
    chartWindow_->show();
    // The keyboard starts on the chart, where the arrow keys move it; a window that opens
    // over it at start-up (the tip) gives it back when it closes.
    if (auto* picture = chartWindow_->chart()) picture->setFocus(Qt::OtherFocusReason);
    installChartPopup();
    chartWindow_->waypointChosen = [chart = QPointer<gpschart>(chartWindow_.data())](int32_t waypoint) {
      // The waypoint to move is the one whose window the user pressed Move in.
      const bool move = navobjects::ShowChartWaypoint(chart, waypoint);
      if (chart && move) chart->tools.MovingWaypointKey = waypoint;
    };
    chartWindow_->drawingHandOver = [this](bool zone) {
      showWindow(zone ? QStringLiteral("gpszone") : QStringLiteral("gpscroute"), WindowRequest{true, 0, {}});
    };
  };
  services_.queryCloseChartWindow = [this] { return !chartWindow_ || chartWindow_->QueryUnload(); };
  services_.closeChartWindow = [this] {
    if (!chartWindow_) return;
    // Asked already when the user closed the main window; otherwise the answer cannot
    // stop the shutdown, so the track file simply ends, without a question.
    if (!chartCloseConfirmed_) chartWindow_->QueryUnload(false);
    // Its timers stop and a pass under way ends at its next row.
    chartWindow_->Unload();
    // Later, not now: a close can arrive while the chart window yields inside one of its
    // own timer steps, which must not return into a deleted window. Its yields hold the
    // deletion back until such a step has returned (ui::YieldFor).
    chartWindow_->deleteLater();
  };
  services_.startCommunication = [this] { input_->StartCommunication(); };
}

}  // namespace bw
