// The main window's shutdown, in its fixed order.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QTimer>
#include <exception>

#include "app/gps.h"
#include "app/instancelock.h"
#include "nmea/nmeainput.h"
#include "nmea/readings.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/yield.h"
#include "store/registry.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/startup_texts.h"

namespace bw {

namespace {
// 1440 twips to the inch at 96 pixels to the inch: 1440 / 96 = 15.
constexpr int kTwipsPerPixel = 15;
const QString kApp = QStringLiteral("GPS");
}  // namespace

// Runs one step of the shutdown and turns a database or standard exception into a message. It
// returns normally either way, so a step that fails does not keep the later ones from releasing
// what they hold.
void gps::shutdownStep(const QString& name, const std::function<void()>& fn) {
  step(name);
  try {
    fn();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  } catch (const std::exception& e) {
    ShowErrorMessage(0, QString::fromLocal8Bit(e.what()));
  }
}

// Writes to the row with Id 1 of table System, so it has to run before the "close database" step.
// Without an open database or without that row nothing is stored.
void gps::storeLastPosition() {
  auto db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return;
  auto system = db->OpenRecordset(QStringLiteral("System"));
  system->FindFirst(QStringLiteral("Id = 1"));
  if (system->NoMatch()) return;
  system->Edit();
  // Where the vessel was last, of any age: the next start begins there.
  const VesselPoint last = Readings().LastPosition().value_or(VesselPoint{});
  system->SetField(QStringLiteral("latitude"), last.lat);
  system->SetField(QStringLiteral("longitude"), last.lon);
  system->Update();
}

// A minimised window leaves the placement stored earlier as it is. For a maximised window
// normalGeometry() gives the rectangle it returns to, not the full screen. Values are stored in
// twips: a left edge at 100 pixels becomes 1500, which placeWindow() divides by 15 again.
void gps::savePlacement() {
  if (isMinimized()) return;
  const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
  settings::SaveSetting(kApp, kApp, QStringLiteral("Top"), QString::number(g.top() * kTwipsPerPixel));
  settings::SaveSetting(kApp, kApp, QStringLiteral("Left"), QString::number(g.left() * kTwipsPerPixel));
  settings::SaveSetting(kApp, kApp, QStringLiteral("Width"), QString::number(g.width() * kTwipsPerPixel));
  settings::SaveSetting(kApp, kApp, QStringLiteral("Height"), QString::number(g.height() * kTwipsPerPixel));
}

// Runs once: the flag is set before the first step, so a second call returns at once, even one
// that arrives while a step is still running.
void gps::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  auto& win = shared().mainwin;
  auto& s = shared().settings;

  step(QStringLiteral("communication off"));
  win.CommOn = false;

  // A cancelled start (second instance, Cancel) has nothing to release or store.
  const bool release = !canceled_;
  // A start-up that failed half-way releases everything but stores nothing, so settings
  // it could not read are not written back as defaults.
  const bool store = release && !startupFailed_;

  // Everything shutdown stores reaches the settings file in one write, at the end.
  settings::Batch settingsBatch;

  if (release) {
    if (store) shutdownStep(QStringLiteral("last position"), [&] { storeLastPosition(); });
    // This timer stops before the ports close, so none of its ticks can fall between the closing
    // of one port and the next.
    shutdownStep(QStringLiteral("dispatcher"), [&] {
      if (input_->rectimer()->isActive()) {
        input_->rectimer()->stop();
        ui::YieldFor(nullptr);
      }
    });
    shutdownStep(QStringLiteral("NMEA ports"), [&] {
      // The smaller of the two limits counts: a port count in the settings above kChannels does
      // not lead to a channel number outside the range.
      for (int i = 0; i < std::min<int>(s.PortCount, nmea::NmeaInput::kChannels); ++i) {
        if (input_->Comm1(i)->PortOpen()) {
          input_->Comm1(i)->setPortOpen(false);
          ui::YieldFor(nullptr);
        }
      }
    });
    shutdownStep(QStringLiteral("modem port"), [&] {
      if (comm2_->PortOpen()) {
        comm2_->setPortOpen(false);
        ui::YieldFor(nullptr);
      }
    });
    shutdownStep(QStringLiteral("log timer"), [&] {
      if (logtimer_->isActive()) {
        logtimer_->stop();
        ui::YieldFor(nullptr);
      }
    });
    shutdownStep(QStringLiteral("test-file timer"), [&] {
      if (input_->testtimer()->isActive()) {
        input_->testtimer()->stop();
        ui::YieldFor(nullptr);
      }
    });
    // The chart window may still need the database when asked to keep the track, so it
    // closes (and ends the scratch track file) while the database is open.
    shutdownStep(QStringLiteral("chart window"), [&] {
      if (services_.closeChartWindow) services_.closeChartWindow();
    });
    // Recordsets close before the database they were opened from. The shared pointer is reset as
    // well, so later code finds null instead of a closed recordset.
    shutdownStep(QStringLiteral("recordsets"), [&] {
      if (win.FolderChartRs) win.FolderChartRs->Close();
      win.FolderChartRs.reset();
      if (services_.closeRecordsets) services_.closeRecordsets();
    });
    shutdownStep(QStringLiteral("close database"), [&] {
      if (services_.closeDatabase) services_.closeDatabase();
      if (shared().db.MainDb) shared().db.MainDb->Close();
      shared().db.MainDb.reset();
    });
    shutdownStep(QStringLiteral("files"), [&] {
      if (input_->TestInputRunning()) input_->StopTestInput();
      input_->StopTestOutput();
    });
    // The timers stop first, so no tick runs among windows that are already closing. This window
    // is left out of the loop because it is the one carrying out the shutdown.
    shutdownStep(QStringLiteral("other windows"), [&] {
      timer1_->stop();
      timer3_->stop();
      refresh_->stop();
      mdi_->closeAllSubWindows();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->close();
    });
    // These steps need no open database. What they save through the settings store is held by
    // settingsBatch until the commit below, so they must stay ahead of it.
    if (store) {
      shutdownStep(QStringLiteral("placement"), [&] { savePlacement(); });
      shutdownStep(QStringLiteral("goodbye sound"), [&] {
        if (!s.SoundGoodbye.isEmpty() && s.SoundEnabled != 0 && services_.playSound)
          services_.playSound(s.SoundGoodbye);
      });
      shutdownStep(QStringLiteral("settings"), [&] {
        if (services_.saveSettings) services_.saveSettings(this);
      });
    }
    shutdownStep(QStringLiteral("registry"), [&] { registry_.reset(); });
  }
  // A failed write is reported and the shutdown goes on.
  if (!settingsBatch.commit())
    ui::ShowMessage(TextSettingsNotSaved(QDir::toNativeSeparators(settings::storeFile(kApp))), ui::Icon::Exclamation);

  step(QStringLiteral("colours"));
  // Does nothing when the start was cancelled before the colours were saved, as with a second
  // instance.
  colors_.restore();
  shutdownStep(QStringLiteral("chart SDK"), [&] {
    if (services_.sdkFinalize) services_.sdkFinalize();
  });
  // A cancelled start skipped the release block, so the timers are stopped here for that case;
  // stopping a timer that is already stopped has no effect.
  timer1_->stop();
  timer3_->stop();
  logtimer_->stop();
  refresh_->stop();
}

}  // namespace bw
