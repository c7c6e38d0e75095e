// The program's own routines behind the main window's start-up and shutdown steps.
#include <QMdiArea>

#include "app/gps.h"
#include "app/instancelock.h"
#include "chartview/chartlibs.h"
#include "chartview/gpschart.h"
#include "nmea/nmeainput.h"
#include "platform/paths/programfolder.h"
#include "store/database/opendb.h"
#include "store/numbers.h"
#include "store/settings/loadsettings.h"
#include "store/state.h"

namespace bw {

void gps::fillDefaultServices() {
  services_.otherInstanceRunning = [this] {
    lock_ = std::make_unique<InstanceLock>(paths::programFolder());
    return !lock_->acquire();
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
    installChartPopup();
  };
  services_.closeChartWindow = [this] {
    if (!chartWindow_) return;
    chartWindow_->QueryUnload();
    chartWindow_->Unload();
    delete chartWindow_.data();
  };
  services_.startCommunication = [this] { input_->StartCommunication(); };
}

}  // namespace bw
