// How the main window shows the windows its commands open: modeless windows once each
// (a second command brings the open one forward), modal ones for the length of the
// command.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/formtip.h"
#include "app/gps.h"
#include "app/gpszoom.h"
#include "catalogue/formchartmanager.h"
#include "catalogue/gpsdelch.h"
#include "catalogue/gpsexpch.h"
#include "catalogue/gpsfl.h"
#include "catalogue/gpsprtfl.h"
#include "catalogue/gpsselch.h"
#include "chartview/formtidora.h"
#include "logbook/printlistwindows.h"
#include "logbook/printspool.h"
#include "nmea/gpscauto.h"
#include "nmea/gpscnmea.h"
#include "nmea/gpscomm.h"
#include "nmea/gpsnmea.h"
#include "nmea/gpssimul.h"
#include "nmea/gpstime.h"

namespace bw {

namespace {

// A child window inside the main window's area.
template <typename W>
void showChild(gps* main, const QString& name, const std::function<W*()>& make) {
  QMdiArea* area = main->mdiArea();
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (sub->widget() && sub->widget()->objectName() == name) {
      if (sub->isMinimized()) sub->showNormal();
      area->setActiveSubWindow(sub);
      sub->widget()->setFocus();
      return;
    }
  }
  W* w = make();
  QMdiSubWindow* sub = area->addSubWindow(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  area->setActiveSubWindow(sub);
  w->setFocus();
}

// A window of its own over the main window: modal for the command, or modeless once.
template <typename W>
void showDialog(gps* main, const QString& name, const gps::WindowRequest& r) {
  if (r.modal) {
    W w(main);
    w.exec();
    return;
  }
  for (W* open : main->findChildren<W*>(name, Qt::FindDirectChildrenOnly)) {
    if (!open->isVisible()) continue;
    open->raise();
    open->activateWindow();
    return;
  }
  auto* w = new W(main);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

void gps::fillWindowOpeners() {
  openers_[QStringLiteral("gpscomm")] = [this](const WindowRequest& r) {
    showDialog<gpscomm>(this, QStringLiteral("gpscomm"), r);
  };
  openers_[QStringLiteral("gpscnmea")] = [this](const WindowRequest& r) {
    showDialog<gpscnmea>(this, QStringLiteral("gpscnmea"), r);
  };
  openers_[QStringLiteral("gpstime")] = [this](const WindowRequest& r) {
    showDialog<gpstime>(this, QStringLiteral("gpstime"), r);
  };
  openers_[QStringLiteral("FormTidora")] = [this](const WindowRequest&) {
    // The wave-chart window is modal whatever the command.
    FormTidora w(this);
    w.exec();
  };
  // The list printing windows, each modal for its print menu item.
  openers_[QStringLiteral("gpspwps")] = [this](const WindowRequest& r) {
    showDialog<gpspwps>(this, QStringLiteral("gpspwps"), r);
  };
  openers_[QStringLiteral("gpsprt")] = [this](const WindowRequest& r) {
    showDialog<gpsprt>(this, QStringLiteral("gpsprt"), r);
  };
  openers_[QStringLiteral("gpspzn")] = [this](const WindowRequest& r) {
    showDialog<gpspzn>(this, QStringLiteral("gpspzn"), r);
  };
  openers_[QStringLiteral("gpsprtch")] = [this](const WindowRequest& r) {
    showDialog<gpsprtch>(this, QStringLiteral("gpsprtch"), r);
  };
  openers_[QStringLiteral("gpszoom")] = [this](const WindowRequest& r) {
    showDialog<gpszoom>(this, QStringLiteral("gpszoom"), r);
  };
  // The chart catalogue: folders as a child window, the rest as dialogs.
  openers_[QStringLiteral("gpsfl")] = [this](const WindowRequest&) {
    showChild<gpsfl>(this, QStringLiteral("gpsfl"), [] { return new gpsfl; });
  };
  openers_[QStringLiteral("gpsselch")] = [this](const WindowRequest& r) {
    showDialog<gpsselch>(this, QStringLiteral("gpsselch"), r);
  };
  openers_[QStringLiteral("gpsselfl")] = [this](const WindowRequest& r) {
    showDialog<gpsselfl>(this, QStringLiteral("gpsselfl"), r);
  };
  openers_[QStringLiteral("FormChartManager")] = [this](const WindowRequest& r) {
    showDialog<FormChartManager>(this, QStringLiteral("FormChartManager"), r);
  };
  openers_[QStringLiteral("gpsdelch")] = [this](const WindowRequest& r) {
    showDialog<gpsdelch>(this, QStringLiteral("gpsdelch"), r);
  };
  openers_[QStringLiteral("gpsprtfl")] = [this](const WindowRequest& r) {
    showDialog<gpsprtfl>(this, QStringLiteral("gpsprtfl"), r);
  };
  openers_[QStringLiteral("gpsexpch")] = [this](const WindowRequest& r) {
    showDialog<gpsexpch>(this, QStringLiteral("gpsexpch"), r);
  };
  openers_[QStringLiteral("gpscauto")] = [this](const WindowRequest&) {
    showChild<gpscauto>(this, QStringLiteral("gpscauto"), [] { return new gpscauto; });
  };
  openers_[QStringLiteral("gpsnmea")] = [this](const WindowRequest&) {
    showChild<gpsnmea>(this, QStringLiteral("gpsnmea"), [] { return new gpsnmea; });
  };
  openers_[QStringLiteral("gpssimul")] = [this](const WindowRequest&) {
    showChild<gpssimul>(this, QStringLiteral("gpssimul"), [this] { return new gpssimul(nullptr, input_); });
  };

  services_.showTip = [this] {
    FormTip tip(this);
    tip.exec();
  };
  // The printer chosen here is the one print jobs go to.
  services_.printerSetupDialog = [this] { return printing::ShowPrinterSetup(this); };
  services_.setMenuTexts = [this] { SetMenuTexts(this); };
  services_.rebuildToolbar = [this] { RebuildToolbar(); };
}

}  // namespace bw
