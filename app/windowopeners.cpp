// How the main window shows the windows its commands open: modeless windows once each
// (a second command brings the open one forward), modal ones for the length of the
// command.
#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "app/formtip.h"
#include "app/gps.h"
#include "app/gpszoom.h"
#include "app/menukeys.h"
#include "catalogue/formchartmanager.h"
#include "catalogue/gpscalib.h"
#include "catalogue/gpschinf.h"
#include "catalogue/gpsdelch.h"
#include "catalogue/gpsexpch.h"
#include "catalogue/gpsfl.h"
#include "catalogue/gpsprtfl.h"
#include "catalogue/gpsselch.h"
#include "chartimport/chimport.h"
#include "chartimport/formautoimport.h"
#include "chartimport/formbsb.h"
#include "chartimport/formimportmarvessa.h"
#include "chartimport/gpsimbsb.h"
#include "chartview/formtidora.h"
#include "exchange/downloadlink.h"
#include "exchange/downloadwindows.h"
#include "exchange/gpsgrts.h"
#include "exchange/gpsgwps.h"
#include "exchange/gpsuwps.h"
#include "exchange/transfercommands.h"
#include "exchange/uploadlink.h"
#include "geodesy/gpscalc.h"
#include "geodesy/gpsconv.h"
#include "geodesy/gpsdatum.h"
#include "geodesy/gpsdconv.h"
#include "geodesy/gpselips.h"
#include "geodesy/gpswind.h"
#include "guidance/gpsauto.h"
#include "guidance/gpsgcalc.h"
#include "guidance/gpsgoto.h"
#include "guidance/gpsgraph.h"
#include "guidance/gpsinstr.h"
#include "guidance/gpsmess.h"
#include "guidance/gpsmob.h"
#include "guidance/gpssound.h"
#include "guidance/gpsstatus.h"
#include "guidance/gpsswind.h"
#include "guidance/gpswatch.h"
#include "guidance/gpswpl.h"
#include "logbook/gpscal.h"
#include "logbook/gpsentr.h"
#include "logbook/gpsldel.h"
#include "logbook/gpslshow.h"
#include "logbook/gpsltext.h"
#include "logbook/gpspllog.h"
#include "logbook/gpsplog.h"
#include "logbook/gpstshow.h"
#include "logbook/printlistwindows.h"
#include "logbook/printspool.h"
#include "navobjects/drawnwindows.h"
#include "navobjects/gpsmark.h"
#include "navobjects/gpsrshow.h"
#include "navobjects/gpsrt.h"
#include "navobjects/gpsselrt.h"
#include "navobjects/gpsswps.h"
#include "navobjects/gpstrack.h"
#include "navobjects/gpstrrt.h"
#include "navobjects/gpstype.h"
#include "navobjects/gpswps.h"
#include "navobjects/gpswshow.h"
#include "navobjects/gpszn.h"
#include "nmea/fixcurrency.h"
#include "nmea/gpscauto.h"
#include "nmea/gpscnmea.h"
#include "nmea/gpscomm.h"
#include "nmea/gpsnmea.h"
#include "nmea/gpssimul.h"
#include "nmea/gpstime.h"
#include "nmea/readings.h"
#include "platform/help/help.h"
#include "platform/sound/sound.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowfront.h"
#include "ships/gpsainfo.h"
#include "ships/gpscinfo.h"
#include "ships/gpscship.h"
#include "ships/gpsgsm.h"
#include "ships/gpsship.h"
#include "ships/gpstel.h"
#include "ships/shipsshow.h"
#include "store/keypads/keypads.h"
#include "store/layout/formlayout.h"
#include "store/setup/setuplink.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"

namespace bw {

namespace {

// The size a window's controls need: its layout's minimum, and the span of the controls
// it places itself (a control parked outside, such as a hidden formatter, does not count).
QSize neededSize(QWidget* w) {
  QSize need = w->minimumSizeHint().expandedTo(w->minimumSize()).expandedTo(QSize(0, 0));
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isWindow() || c->isHidden()) continue;
    const QRect g = c->geometry();
    if (g.right() < 0 || g.bottom() < 0) continue;
    need = need.expandedTo(QSize(g.right() + 1, g.bottom() + 1));
  }
  return need;
}

// The frame of every child window. QMdiSubWindow tells which title-bar button (or border) a
// press hits from what lay under the pointer at the last mouse move; a window that opens
// under a resting pointer (a second MOB where the first one was closed) has seen no move and
// would take the first click on its close box for none. The frame looks under the press first.
class ChildFrame : public QMdiSubWindow {
 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      QMouseEvent hover(QEvent::MouseMove, e->position(), e->scenePosition(), e->globalPosition(), Qt::NoButton,
                        Qt::NoButton, e->modifiers(), e->pointingDevice());
      QMdiSubWindow::mouseMoveEvent(&hover);
    }
    QMdiSubWindow::mousePressEvent(e);
  }
  // A key no control of the window took: Enter and Escape as in a dialog.
  void keyPressEvent(QKeyEvent* e) override {
    QMdiSubWindow::keyPressEvent(e);
    if (!e->isAccepted() && ChildWindowKey(this, *e)) e->accept();
  }
  // Closed or minimised, it leaves the keyboard where the user came from, whatever the area
  // chooses as it takes the window away.
  void closeEvent(QCloseEvent* e) override {
    ui::LeaveChildWindow(this, [this, e] {
      QMdiSubWindow::closeEvent(e);
      return e->isAccepted();
    });
  }
  void changeEvent(QEvent* e) override {
    if (e->type() != QEvent::WindowStateChange || !isMinimized() ||
        (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized)) {
      QMdiSubWindow::changeEvent(e);
      return;
    }
    ui::LeaveChildWindow(this, [this, e] {
      QMdiSubWindow::changeEvent(e);
      return true;
    });
  }
};

// A new child window in the area: at the size it gave itself (its designed size) or its
// layout asks for, never smaller than its controls need. A window that restores a stored
// placement as it shows keeps it unless that would hide its controls (a size stored
// collapsed by an earlier fault comes back as designed).
QMdiSubWindow* addChild(QMdiArea* area, QWidget* w) {
  const QSize need = neededSize(w);
  QSize first = need;
  if (w->testAttribute(Qt::WA_Resized))
    first = first.expandedTo(w->size());
  else if (w->sizeHint().isValid())
    first = first.expandedTo(w->sizeHint());
  auto* sub = new ChildFrame;
  if (ui::KeepsChildOnTop(w)) sub->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  GiveMenuKeysWay(sub);
  sub->setWidget(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A window that scales with its size keeps its title bar, and so its restore button, when
  // maximised.
  if (dynamic_cast<ScaledForm*>(w)) KeepOwnTitleBar(sub);
  area->addSubWindow(sub);
  const QMargins m = sub->contentsMargins();
  const QSize frame(m.left() + m.right(), m.top() + m.bottom());
  sub->resize(first + frame);
  sub->show();
  if (w->width() < need.width() || w->height() < need.height()) sub->resize(first.expandedTo(w->size()) + frame);
  // Kept inside the area where it fits.
  const QRect inside = area->viewport()->rect();
  const QPoint at(std::clamp(sub->x(), 0, std::max(0, inside.width() - sub->width())),
                  std::clamp(sub->y(), 0, std::max(0, inside.height() - sub->height())));
  if (at != sub->pos()) sub->move(at);
  return sub;
}

// A child window inside the main window's area, brought to the front with the keyboard on
// its control.
template <typename W>
void showChild(gps* main, const QString& name, const std::function<W*()>& make) {
  QMdiArea* area = main->mdiArea();
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (sub->widget() && sub->widget()->objectName() == name) {
      // A frame whose window closed itself inside it (not one minimised, which hides its
      // window too) is no window to bring forward: it goes, and its window ends now.
      if (sub->widget()->isHidden() && !sub->isMinimized()) {
        delete sub;
        break;
      }
      ui::BringChildForward(sub);
      return;
    }
  }
  W* w = make();
  // The control the window gave the keyboard itself; the frame takes that choice away.
  QWidget* chosen = ui::ChosenControl(w);
  ui::ShowNewChild(addChild(area, w), chosen);
}

// A window of its own, open once: brought forward again, un-minimised. Where it opens and
// its keyboard follow the rule of every window of its own (WindowsOpenClear).
template <typename W>
void showOnce(gps* main, const QString& name, const std::function<W*()>& make) {
  for (W* open : main->findChildren<W*>(name, Qt::FindDirectChildrenOnly)) {
    if (!open->isVisible()) continue;
    if (open->isMinimized()) open->showNormal();
    open->raise();
    open->activateWindow();
    return;
  }
  W* w = make();
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->raise();
  w->activateWindow();
}

// A window of its own over the main window: modal for the command, or modeless once.
template <typename W>
void showDialog(gps* main, const QString& name, const gps::WindowRequest& r) {
  if (r.modal) {
    W w(main);
    w.exec();
    return;
  }
  showOnce<W>(main, name, [main] { return new W(main); });
}

// A graph window: a window of its own that stays on top, once per kind.
template <typename W>
void showGraph(gps* main, const char* name) {
  showOnce<W>(main, QLatin1String(name), [main] { return new W(main); });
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
  // The instruments: the panel, satellites and messages as child windows; the wind
  // window on its own above the others.
  openers_[QStringLiteral("gpsinstr")] = [this](const WindowRequest&) {
    showChild<gpsinstr>(this, QStringLiteral("gpsinstr"), [] { return new gpsinstr; });
  };
  openers_[QStringLiteral("gpsswind")] = [this](const WindowRequest&) {
    showOnce<gpsswind>(this, QStringLiteral("gpsswind"), [this] { return new gpsswind(this); });
  };
  openers_[QStringLiteral("gpsstatus")] = [this](const WindowRequest&) {
    showChild<gpsstatus>(this, QStringLiteral("gpsstatus"), [] { return new gpsstatus; });
  };
  openers_[QStringLiteral("gpsmess")] = [this](const WindowRequest&) {
    showChild<gpsmess>(this, QStringLiteral("gpsmess"), [] { return new gpsmess; });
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
  // The logbook: the log and the entry types as child windows, the rest modal.
  openers_[QStringLiteral("gpslshow")] = [this](const WindowRequest&) {
    showChild<gpslshow>(this, QStringLiteral("gpslshow"), [] { return new gpslshow; });
  };
  openers_[QStringLiteral("gpsentr")] = [this](const WindowRequest&) {
    showChild<gpsentr>(this, QStringLiteral("gpsentr"), [] { return new gpsentr; });
  };
  openers_[QStringLiteral("gpsltext")] = [this](const WindowRequest& r) {
    showDialog<gpsltext>(this, QStringLiteral("gpsltext"), r);
  };
  openers_[QStringLiteral("gpspllog")] = [this](const WindowRequest& r) {
    // Modal for every command; its help topic is the command's.
    gpspllog w(this);
    if (r.helpContext) SetHelpContext(&w, r.helpContext);
    w.exec();
  };
  openers_[QStringLiteral("gpsldel")] = [this](const WindowRequest& r) {
    showDialog<gpsldel>(this, QStringLiteral("gpsldel"), r);
  };
  openers_[QStringLiteral("gpsplog")] = [this](const WindowRequest& r) {
    showDialog<gpsplog>(this, QStringLiteral("gpsplog"), r);
  };
  openers_[QStringLiteral("gpscalib")] = [this](const WindowRequest&) {
    showChild<gpscalib>(this, QStringLiteral("gpscalib"), [] { return new gpscalib; });
  };
  openers_[QStringLiteral("gpschinf")] = [this](const WindowRequest& r) {
    showDialog<gpschinf>(this, QStringLiteral("gpschinf"), r);
  };
  openers_[QStringLiteral("gpszoom")] = [this](const WindowRequest& r) {
    showDialog<gpszoom>(this, QStringLiteral("gpszoom"), r);
  };
  openers_[QStringLiteral("gpsswps")] = [this](const WindowRequest& r) {
    showDialog<gpsswps>(this, QStringLiteral("gpsswps"), r);
  };
  openers_[QStringLiteral("gpsselrt")] = [this](const WindowRequest& r) {
    showDialog<gpsselrt>(this, QStringLiteral("gpsselrt"), r);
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
  // The BSB chart import: the wizard modal, the folder importer a child window.
  openers_[QStringLiteral("FormBSB")] = [this](const WindowRequest& r) {
    showDialog<FormBSB>(this, QStringLiteral("FormBSB"), r);
  };
  openers_[QStringLiteral("gpsimbsb")] = [this](const WindowRequest&) {
    showChild<gpsimbsb>(this, QStringLiteral("gpsimbsb"), [] { return new gpsimbsb; });
  };
  openers_[QStringLiteral("gpscauto")] = [this](const WindowRequest&) {
    showChild<gpscauto>(this, QStringLiteral("gpscauto"), [] { return new gpscauto; });
  };
  openers_[QStringLiteral("gpsnmea")] = [this](const WindowRequest&) {
    showChild<gpsnmea>(this, QStringLiteral("gpsnmea"), [] { return new gpsnmea; });
  };
  // The geodesy calculators and the editors of the reference tables.
  openers_[QStringLiteral("gpscalc")] = [this](const WindowRequest&) {
    showChild<gpscalc>(this, QStringLiteral("gpscalc"), [] { return new gpscalc; });
  };
  openers_[QStringLiteral("gpsconv")] = [this](const WindowRequest&) {
    showChild<gpsconv>(this, QStringLiteral("gpsconv"), [] { return new gpsconv; });
  };
  openers_[QStringLiteral("gpsdconv")] = [this](const WindowRequest&) {
    showChild<gpsdconv>(this, QStringLiteral("gpsdconv"), [] { return new gpsdconv; });
  };
  openers_[QStringLiteral("gpswind")] = [this](const WindowRequest&) {
    showChild<gpswind>(this, QStringLiteral("gpswind"), [] {
      auto* w = new gpswind;
      const Readings now;
      if (const auto cog = now.Cog(), sog = now.Sog(); cog && sog) w->SetBoatMotion(*cog, *sog);
      return w;
    });
  };
  openers_[QStringLiteral("gpsdatum")] = [this](const WindowRequest&) {
    showChild<gpsdatum>(this, QStringLiteral("gpsdatum"), [] { return new gpsdatum; });
  };
  openers_[QStringLiteral("gpselips")] = [this](const WindowRequest&) {
    showChild<gpselips>(this, QStringLiteral("gpselips"), [] { return new gpselips; });
  };
  // The great-circle calculator, and the waypoint-sentence set-up for the upload's "&Setup".
  openers_[QStringLiteral("gpsgcalc")] = [this](const WindowRequest&) {
    showChild<gpsgcalc>(this, QStringLiteral("gpsgcalc"), [] { return new gpsgcalc; });
  };
  openers_[QStringLiteral("gpswpl")] = [this](const WindowRequest&) {
    // Modal whatever the command: the upload reads what it stored when it returns.
    gpswpl w(this);
    w.exec();
  };
  openers_[QStringLiteral("gpssimul")] = [this](const WindowRequest&) {
    showChild<gpssimul>(this, QStringLiteral("gpssimul"), [this] { return new gpssimul(nullptr, input_); });
  };

  openers_[QStringLiteral("gpssetup")] = [this](const WindowRequest& r) {
    showDialog<gpssetup>(this, QStringLiteral("gpssetup"), r);
  };
  openers_[QStringLiteral("gpsdev")] = [this](const WindowRequest&) {
    showChild<gpsdev>(this, QStringLiteral("gpsdev"), [] { return new gpsdev; });
  };
  openers_[QStringLiteral("gpscolor")] = [this](const WindowRequest& r) {
    showDialog<gpscolor>(this, QStringLiteral("gpscolor"), r);
  };
  openers_[QStringLiteral("gpsstool")] = [this](const WindowRequest& r) {
    showDialog<gpsstool>(this, QStringLiteral("gpsstool"), r);
  };
  openers_[QStringLiteral("gpsstat")] = [this](const WindowRequest& r) {
    showDialog<gpsstat>(this, QStringLiteral("gpsstat"), r);
  };
  openers_[QStringLiteral("gpsgset")] = [this](const WindowRequest& r) {
    showDialog<gpsgset>(this, QStringLiteral("gpsgset"), r);
  };
  fillSetupLink();
  openers_[QStringLiteral("gpswps")] = [this](const WindowRequest&) {
    showChild<gpswps>(this, QStringLiteral("gpswps"), [] { return new gpswps; });
  };
  openers_[QStringLiteral("gpsgrp")] = [this](const WindowRequest&) {
    showChild<gpsgrp>(this, QStringLiteral("gpsgrp"), [] { return new gpsgrp; });
  };
  openers_[QStringLiteral("gpstype")] = [this](const WindowRequest&) {
    showChild<gpstype>(this, QStringLiteral("gpstype"), [] { return new gpstype; });
  };
  openers_[QStringLiteral("gpsrt")] = [this](const WindowRequest&) {
    showChild<gpsrt>(this, QStringLiteral("gpsrt"), [] { return new gpsrt; });
  };
  openers_[QStringLiteral("gpszn")] = [this](const WindowRequest&) {
    showChild<gpszn>(this, QStringLiteral("gpszn"), [] { return new gpszn; });
  };
  openers_[QStringLiteral("gpsrshow")] = [this](const WindowRequest&) {
    showChild<gpsrshow>(this, QStringLiteral("gpsrshow"), [] { return new gpsrshow; });
  };
  // A drawn (or computed) route or zone: modal, over the click arrays the caller resets.
  openers_[QStringLiteral("gpscroute")] = [this](const WindowRequest&) {
    gpscroute w(this);
    w.exec();
  };
  openers_[QStringLiteral("gpszone")] = [this](const WindowRequest&) {
    gpszone w(this);
    w.exec();
  };
  openers_[QStringLiteral("gpswshow")] = [this](const WindowRequest&) {
    showChild<gpswshow>(this, QStringLiteral("gpswshow"), [] { return new gpswshow; });
  };
  openers_[QStringLiteral("gpsmark")] = [this](const WindowRequest&) {
    // Modal whatever the command: it stores one waypoint and closes.
    gpsmark w(this);
    w.exec();
  };
  openers_[QStringLiteral("gpstrack")] = [this](const WindowRequest& r) {
    // Modal for every command; the command's option chooses save, load or delete.
    gpstrack w(this);
    w.setMode(r.option);
    w.exec();
  };
  openers_[QStringLiteral("gpstrrt")] = [this](const WindowRequest&) {
    showChild<gpstrrt>(this, QStringLiteral("gpstrrt"), [] { return new gpstrrt; });
  };
  // Guidance: go-to, autopilot and man overboard.
  openers_[QStringLiteral("gpsgoto")] = [this](const WindowRequest&) {
    showChild<gpsgoto>(this, QStringLiteral("gpsgoto"), [] { return new gpsgoto; });
  };
  openers_[QStringLiteral("gpsauto")] = [this](const WindowRequest&) {
    showChild<gpsauto>(this, QStringLiteral("gpsauto"), [] { return new gpsauto; });
  };
  openers_[QStringLiteral("gpsmob")] = [this](const WindowRequest&) {
    // A second alarm while the window is open keeps the first position and is logged.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
      if (auto* open = qobject_cast<gpsmob*>(sub->widget())) open->SecondAlarm();
    showChild<gpsmob>(this, QStringLiteral("gpsmob"), [] { return new gpsmob; });
  };
  // A target handed over: the open go-to window closes and a new one starts for it.
  services_.reopenGoto = [this] {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
      if (sub->widget() && sub->widget()->objectName() == QLatin1String("gpsgoto")) {
        sub->close();
        delete sub;
      }
    }
    showWindow(QStringLiteral("gpsgoto"));
  };
  // The groups and types windows open the waypoint list through the same opener.
  navobjects::SetWindowShower([](const QString& window) {
    if (gps* main = gps::instance()) main->showWindow(window);
  });

  // The chart import: information files, Marvessa charts, and the queue at start-up.
  openers_[QStringLiteral("ch_import")] = [this](const WindowRequest&) { ch_import_Click(this); };
  openers_[QStringLiteral("FormImportMarvessa")] = [this](const WindowRequest&) { MenuMarvessa_Click(this); };
  services_.showAutoImport = [this] {
    FormAutoImport w(this);
    w.exec();
  };
  // The uploads: waypoints as NMEA sentences (modal, whatever window is active), and
  // waypoints or a route to a receiver, one transfer window at a time over the chart window.
  openers_[QStringLiteral("gpsuwps")] = [this](const WindowRequest&) {
    gpsuwps w(this);
    w.exec();
  };
  openers_[QStringLiteral("u_waypoints")] = [this](const WindowRequest& r) {
    showWindow(QStringLiteral("gpsuwps"), r);
  };
  openers_[QStringLiteral("gpsgwps")] = [this](const WindowRequest& r) {
    showChild<gpsgwps>(this, QStringLiteral("gpsgwps"), [r] {
      auto* w = new gpsgwps;
      w->proximity = r.option == QLatin1String("proximity");
      return w;
    });
  };
  openers_[QStringLiteral("gpsgrts")] = [this](const WindowRequest&) {
    showChild<gpsgrts>(this, QStringLiteral("gpsgrts"), [] { return new gpsgrts; });
  };
  auto upload = [this](const char* item, const char* device, const char* window, const char* option) {
    openers_[QLatin1String(item)] = [this, device, window, option](const WindowRequest&) {
      QMdiSubWindow* active = mdi_->activeSubWindow();
      exchange::RunTransferCommand(active ? active->widget() : nullptr, QLatin1String(device), [=, this] {
        exchange::uploadReceiver().setTransferDevice(QLatin1String(device));
        showWindow(QLatin1String(window), {false, 0, QLatin1String(option)});
      });
    };
  };
  upload("g_exp_wp", "Garmin", "gpsgwps", "");
  upload("g_exp_prox", "Garmin", "gpsgwps", "proximity");
  upload("g_exp_rt", "Garmin", "gpsgrts", "");
  upload("m_exp_wp", "Magellan", "gpsgwps", "");
  upload("m_exp_rt", "Magellan", "gpsgrts", "");
  // Receiver downloads and the exchange-file imports: the windows reach the receiver port
  // and the Magellan line timer through the receiver link.
  {
    exchange::DownloadLink& link = exchange::downloadLink();
    link.garminPort = [this] { return garmin_; };
    link.gpstimer = [this] { return gpstimer_; };
    link.activeChild = [this]() -> QWidget* {
      QMdiSubWindow* sub = mdi_->activeSubWindow();
      return sub ? sub->widget() : nullptr;
    };
    using Make = std::function<QWidget*()>;
    auto download = [this](const char* item, const QString& device, const QString& window, Make make) {
      openers_[QLatin1String(item)] = [this, device, window, make](const WindowRequest&) {
        exchange::RunTransferCommand(exchange::downloadLink().activeChild(), device,
                                     [this, window, make] { showChild<QWidget>(this, window, make); });
      };
    };
    const QString g = QStringLiteral("Garmin"), m = QStringLiteral("Magellan");
    const QString wps = QStringLiteral("gpsdwps"), rts = QStringLiteral("gpsdrts"), trk = QStringLiteral("gpsdtrk");
    download("g_imp_wp", g, wps, [] { return new gpsdwps; });
    download("g_imp_prox", g, wps, [] {
      auto* w = new gpsdwps;
      w->proximity = true;
      return w;
    });
    download("g_imp_rt", g, rts, [] { return new gpsdrts; });
    download("g_imp_tr", g, trk, [] { return new gpsdtrk; });
    download("m_imp_wp", m, wps, [] { return new gpsdwps; });
    download("m_imp_rt", m, rts, [] { return new gpsdrts; });
    download("m_imp_tr", m, trk, [] { return new gpsdtrk; });
    openers_[QStringLiteral("w_imp_wp")] = [](const WindowRequest&) { exchange::w_imp_wp_Click(); };
    openers_[QStringLiteral("w_imp_rt")] = [](const WindowRequest&) { exchange::w_imp_rt_Click(); };
    openers_[QStringLiteral("w_imp_tr")] = [](const WindowRequest&) { exchange::w_imp_tr_Click(); };
  }
  // Anchor watch, sound set-up and the history graphs.
  openers_[QStringLiteral("gpswatch")] = [this](const WindowRequest&) {
    showChild<gpswatch>(this, QStringLiteral("gpswatch"), [] { return new gpswatch; });
  };
  openers_[QStringLiteral("gpssound")] = [this](const WindowRequest&) {
    showChild<gpssound>(this, QStringLiteral("gpssound"), [] { return new gpssound; });
  };
  openers_[QStringLiteral("gpsgrapt")] = [this](const WindowRequest&) { showGraph<gpsgrapt>(this, "gpsgrapt"); };
  openers_[QStringLiteral("gpsgrapp")] = [this](const WindowRequest&) { showGraph<gpsgrapp>(this, "gpsgrapp"); };
  openers_[QStringLiteral("gpsgrapd")] = [this](const WindowRequest&) { showGraph<gpsgrapd>(this, "gpsgrapd"); };
  // The track trace: modal; it paints the whole chart the chart window shows into the chart's place.
  openers_[QStringLiteral("gpstshow")] = [this](const WindowRequest&) {
    gpstshow::setChartPictureSource(
        [this]() -> std::optional<WholeChart> { return chartWindow_ ? chartWindow_->wholeChart() : std::nullopt; });
    gpstshow w(this);
    w.exec();
  };
  // Information databases: the new database window in the area, the point dialog on its own.
  openers_[QStringLiteral("gpscinfo")] = [this](const WindowRequest&) {
    showChild<gpscinfo>(this, QStringLiteral("gpscinfo"), [] { return new gpscinfo; });
  };
  openers_[QStringLiteral("gpsainfo")] = [this](const WindowRequest& r) {
    showDialog<gpsainfo>(this, QStringLiteral("gpsainfo"), r);
  };
  services_.playSound = [](const QString& file) { sound::Play(file); };
  // Ships, the telephone book and the modem: ship calling dials on the modem port.
  openers_[QStringLiteral("gpscship")] = [this](const WindowRequest&) {
    showChild<gpscship>(this, QStringLiteral("gpscship"), [this] {
      auto* w = new gpscship;
      w->modemPort = [this] { return comm2_; };
      return w;
    });
  };
  openers_[QStringLiteral("gpsgsm")] = [this](const WindowRequest&) {
    showChild<gpsgsm>(this, QStringLiteral("gpsgsm"), [] { return new gpsgsm; });
  };
  openers_[QStringLiteral("gpsship")] = [this](const WindowRequest&) {
    showChild<gpsship>(this, QStringLiteral("gpsship"), [] { return new gpsship; });
  };
  openers_[QStringLiteral("gpstel")] = [this](const WindowRequest&) {
    showChild<gpstel>(this, QStringLiteral("gpstel"), [] { return new gpstel; });
  };
  openers_[QStringLiteral("gpsseltel")] = [this](const WindowRequest&) {
    // Modal whatever the command: starting telephone input reads its choice.
    gpsseltel w(this);
    w.exec();
  };
  openers_[QStringLiteral("gpspshow")] = [this](const WindowRequest&) {
    showChild<gpspshow>(this, QStringLiteral("gpspshow"), [] { return new gpspshow; });
  };
  openers_[QStringLiteral("gpssshow")] = [this](const WindowRequest&) {
    showChild<gpssshow>(this, QStringLiteral("gpssshow"), [] { return new gpssshow; });
  };

  services_.showTip = [this] {
    FormTip tip(this);
    tip.exec();
  };
  // The printer chosen here is the one print jobs go to.
  services_.printerSetupDialog = [this] { return printing::ShowPrinterSetup(this); };
  services_.setMenuTexts = [this] { SetMenuTexts(this, shared().settings.SearchScale); };
  services_.rebuildToolbar = [this] { RebuildToolbar(); };
  CalendarOpener() = [](QLineEdit* field) { logbook::ShowCalendar(field, field ? field->window() : nullptr); };
}

void gps::fillSetupLink() {
  // What the setup windows change on this window and on the chart window.
  SetupLink& link = setupLink();
  link.setMenuEnabled = [this](const QString& item, bool enabled) { setMenuEnabled(item, enabled); };
  link.setMenuCaption = [this](const QString& item, const QString& caption) { setMenuCaption(item, caption); };
  link.rebuildToolbar = [this] { RebuildToolbar(); };
  link.applyStatusbar = [this] { ApplyStatusbar(); };
  link.graphSampler = [this](bool running) {
    if (running)
      timer3_->start();
    else
      timer3_->stop();
  };
  link.currentposition = [this](bool forceCenter) {
    if (chartWindow_) chartWindow_->currentposition(forceCenter);
  };
  link.crosshair = [this](const QColor& colour, bool inverse) {
    if (chartWindow_) chartWindow_->setCrosshair(colour, inverse);
  };
  link.vesselSymbol = [this](const QImage& picture, bool) {
    if (chartWindow_) chartWindow_->setVesselPicture(picture);
  };
}

}  // namespace bw
