#pragma once
// A main window built but not started, with its texts, for the tests of its menus,
// toolbar and commands. Message boxes are recorded.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "app/gps.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "testsupport.h"
#include "texts/commontexts.h"

namespace bw::test {

// The program as it runs, on a program folder of its own, less the windows and libraries
// a test cannot drive; not yet loaded.
inline std::unique_ptr<gps> StartProgram() {
  resetShared();
  settings::reloadAll();
  auto w = std::make_unique<gps>();
  auto& sv = w->services();
  sv.sdkInitialize = nullptr;
  sv.sdkFinalize = nullptr;
  sv.firstRunSwap = [] { return false; };
  sv.showStartWindow = [] { return true; };
  sv.showChartWindow = nullptr;
  sv.closeChartWindow = nullptr;
  sv.showTip = nullptr;
  sv.showAutoImport = nullptr;
  sv.playSound = nullptr;
  return w;
}

struct AppWindow {
  ScopedHome home;
  ui::ScopedRecordingSink sink;
  std::unique_ptr<gps> w;
  // The windows commands asked for, as "name" or "name modal 1085 option".
  QStringList opened;

  AppWindow() {
    resetShared();
    settings::reloadAll();
    SetMessageTexts();
    SetCommonTexts();
    w = std::make_unique<gps>();
    SetMenuTexts(w.get(), shared().settings.SearchScale);
  }
  ~AppWindow() {
    w.reset();
    resetShared();
  }

  QAction* item(const QString& name) const { return w->menuItem(name); }
  // The frame of the open child window `name`, or null.
  QMdiSubWindow* frame(const QString& name) const {
    for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == name) return sub;
    return nullptr;
  }
  void click(const QString& name) const { item(name)->trigger(); }

  // Registers a recording opener for each window.
  void provide(const QStringList& windows) {
    for (const QString& name : windows)
      w->setWindowOpener(name, [this, name](const gps::WindowRequest& r) {
        QString entry = name;
        if (r.modal) entry += QStringLiteral(" modal");
        if (r.helpContext) entry += QLatin1Char(' ') + QString::number(r.helpContext);
        if (!r.option.isEmpty()) entry += QLatin1Char(' ') + r.option;
        opened << entry;
      });
  }
};

}  // namespace bw::test
