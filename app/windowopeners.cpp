// How the main window shows the windows its commands open: modeless windows once each
// (a second command brings the open one forward), modal ones for the length of the
// command.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>

#include "app/formtip.h"
#include "app/gps.h"
#include "app/gpszoom.h"
#include "chartview/formtidora.h"
#include "navobjects/gpsmark.h"
#include "navobjects/gpstype.h"
#include "navobjects/gpswps.h"
#include "navobjects/gpswshow.h"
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
  openers_[QStringLiteral("gpszoom")] = [this](const WindowRequest& r) {
    showDialog<gpszoom>(this, QStringLiteral("gpszoom"), r);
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

  openers_[QStringLiteral("gpswps")] = [this](const WindowRequest&) {
    showChild<gpswps>(this, QStringLiteral("gpswps"), [] { return new gpswps; });
  };
  openers_[QStringLiteral("gpsgrp")] = [this](const WindowRequest&) {
    showChild<gpsgrp>(this, QStringLiteral("gpsgrp"), [] { return new gpsgrp; });
  };
  openers_[QStringLiteral("gpstype")] = [this](const WindowRequest&) {
    showChild<gpstype>(this, QStringLiteral("gpstype"), [] { return new gpstype; });
  };
  openers_[QStringLiteral("gpswshow")] = [this](const WindowRequest&) {
    showChild<gpswshow>(this, QStringLiteral("gpswshow"), [] { return new gpswshow; });
  };
  openers_[QStringLiteral("gpsmark")] = [this](const WindowRequest&) {
    // Modal whatever the command: it stores one waypoint and closes.
    gpsmark w(this);
    w.exec();
  };
  // The groups and types windows open the waypoint list through the same opener.
  navobjects::SetWindowShower([](const QString& window) {
    if (gps* main = gps::instance()) main->showWindow(window);
  });

  services_.showTip = [this] {
    FormTip tip(this);
    tip.exec();
  };
  services_.printerSetupDialog = [this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };
  services_.setMenuTexts = [this] { SetMenuTexts(this); };
  services_.rebuildToolbar = [this] { RebuildToolbar(); };
}

}  // namespace bw
