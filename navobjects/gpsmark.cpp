#include "navobjects/gpsmark.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "geodesy/positionsetup.h"
#include "navobjects/gpswps.h"
#include "navobjects/tablelist.h"
#include "nmea/fixcurrency.h"
#include "nmea/readings.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/formcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::navobjects {

gpsmark::gpsmark(QWidget* parent) : QDialog(parent), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsmark"));
  setFixedSize(4440 / 15, 4815 / 15);
  ui::control<QLabel>(this, "Label3", 8, 8, 90, 22);
  auto* posLabel = ui::control<QLabel>(this, "position", 100, 8, 190, 36);
  posLabel->setFrameShape(QFrame::Box);
  posLabel->setAutoFillBackground(true);
  posLabel->setBackgroundRole(QPalette::ToolTipBase);
  posLabel->setForegroundRole(QPalette::ToolTipText);
  ui::control<QLabel>(this, "Label1", 8, 52, 90, 22);
  auto* desc = ui::control<QLineEdit>(this, "desc", 100, 52, 190, 22);
  desc->setMaxLength(kDescriptionLength);
  InstallFieldBehaviour(desc, FieldKind::Description);
  ui::control<QLabel>(this, "Label4", 8, 80, 90, 22);
  auto* prox = ui::control<QLineEdit>(this, "proximity", 100, 80, 90, 22);
  InstallFieldBehaviour(prox, FieldKind::Number);
  auto* proxlabel = ui::control<QLabel>(this, "proxlabel", 196, 80, 60, 22);
  ui::control<QLabel>(this, "Label5", 8, 108, 90, 22);
  auto* types = ui::control<QComboBox>(this, "types", 100, 108, 190, 22);
  ui::control<QLabel>(this, "Label6", 8, 136, 90, 22);
  auto* group = ui::control<QComboBox>(this, "group", 100, 136, 190, 22);
  auto* approachable = ui::control<QCheckBox>(this, "approachable", 8, 164, 282, 22);
  approachable->setLayoutDirection(Qt::RightToLeft);
  ui::control<QPlainTextEdit>(this, "memo", 8, 192, 282, 80);
  auto* ok = ui::control<QPushButton>(this, "c_ok", 8, 284, 80, 24);
  auto* cancel = ui::control<QPushButton>(this, "c_cancel", 100, 284, 80, 24);
  auto* average = ui::control<QPushButton>(this, "Command1", 192, 284, 90, 24);
  auto* pos = ui::control<position>(this, "Position1", -1000, -1000, 200, 40);  // formats only
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  connect(ok, &QPushButton::clicked, this, [this] { c_ok_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(average, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(group, &QComboBox::activated, this, [](int index) { shared().waypointlists.MarkGroupIndex = index; });

  auto& s = shared();
  SetWindowHelp(this, 1077);
  s.mainwin.menu(QStringLiteral("w_mark")).enabled = false;
  SetTexts_gpsmark(this);
  // Ok is no default button: Enter in a field stores nothing.
  ui::SetWindowButtons(this, nullptr, cancel);
  SetupPositionControl(*pos, 0);
  pos->setDisplay(true);
  average->setVisible(s.mainwin.MarkCurrentPosition);
  auto& m = s.mainwin;
  if (m.MarkLat == 0 && m.MarkLon == 0) {
    const VesselPoint vessel = Readings().Position().value_or(VesselPoint{});
    m.MarkLat = vessel.lat;
    m.MarkLon = vessel.lon;
  }
  average_.start(m.MarkLat, m.MarkLon);
  showPosition(m.MarkLat, m.MarkLon);
  prox->setText(QStringLiteral("0"));
  FillKeyCombo(types, QStringLiteral("SELECT * FROM [Waypoint types]"), QStringLiteral("description"),
               QStringLiteral("Type"), true, -1);
  if (types->count() > 0) types->setCurrentIndex(0);
  FillKeyCombo(group, QStringLiteral("SELECT * FROM [Waypoint groups]"), QStringLiteral("description"),
               QStringLiteral("Group"), true, -1);
  // The group chosen last, by its place in the list; a place that no longer exists (groups
  // deleted since) falls back to the first group.
  const int index = s.waypointlists.MarkGroupIndex;
  if (group->count() > 0) group->setCurrentIndex(index >= 0 && index < group->count() ? index : 0);
  const QDateTime now = QDateTime::currentDateTime();
  desc->setText(FitDescription(QLocale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                               QLocale().toString(now.time(), QLocale::LongFormat)));
  proxlabel->setText(UnitWord());
  approachable->setChecked(true);
}

gpsmark::~gpsmark() { Unload(); }

void gpsmark::showPosition(double lat, double lon) {
  auto* pos = findChild<position*>(QStringLiteral("Position1"));
  pos->setLatitude(lat);
  pos->setLongitude(lon);
  pos->InitGrid();
  auto* label = findChild<QLabel*>(QStringLiteral("position"));
  // The box has room for two lines: a position too long for one (seconds, many decimals)
  // shows its two halves one above the other rather than cut off.
  label->setText(PositionTextForLabel(*label, pos->positionText()));
  label->repaint();
}

void gpsmark::Command1_Click() {
  if (findChild<QLineEdit*>(QStringLiteral("desc"))->text().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    return;
  }
  findChild<QPushButton*>(QStringLiteral("Command1"))->setEnabled(false);
  setCursor(Qt::WaitCursor);
  timer_->start();
}

void gpsmark::Timer1_Timer() {
  // No yield before the sample: the dispatcher keeps the state current by its own timer,
  // which runs in this window's loop, and a window opened in a yield here would hold the
  // averaging until it closed.
  auto& s = shared();
  // Only fixes of now go into the mean: the last position of a source that stopped, taken
  // again each second, would pull the mark towards where the vessel was.
  const std::optional<VesselPoint> fix = Readings().Fix();
  if (fix) average_.add(fix->lat, fix->lon);
  s.mainwin.MarkLat = float(average_.latitude());
  s.mainwin.MarkLon = float(average_.longitude());
  if (fix) showPosition(fix->lat, fix->lon);  // the latest fix, not the mean
}

void gpsmark::c_ok_Click() {
  const auto& t = shared().texts;
  auto* desc = findChild<QLineEdit*>(QStringLiteral("desc"));
  auto* prox = findChild<QLineEdit*>(QStringLiteral("proximity"));
  auto* approachable = findChild<QCheckBox*>(QStringLiteral("approachable"));
  // Refused as the waypoint editor refuses it; the window stays, averaging goes on.
  if (!WaypointTypesAndGroupsEntered(findChild<QComboBox*>(QStringLiteral("types"))->count(),
                                     findChild<QComboBox*>(QStringLiteral("group"))->count()))
    return;
  if (desc->text().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    return;
  }
  const std::optional<double> typed = AcceptProximity(prox, findChild<QLabel*>(QStringLiteral("Label4"))->text());
  if (!typed) return;
  const double proximity = *typed;
  if (proximity != 0 && approachable->isChecked()) {
    ui::ShowMessage(t.MsgProximityWaypointsCannotBeApproachable, ui::Icon::Information);
    return;
  }
  const bool averaging = timer_->isActive();
  timer_->stop();

  auto& s = shared();
  const double factor = s.settings.UnitFactor > 0 ? s.settings.UnitFactor : 1;
  const QString memo = findChild<QPlainTextEdit*>(QStringLiteral("memo"))->toPlainText();
  const QString type = CurrentKeyText(findChild<QComboBox*>(QStringLiteral("types")));
  const QString group = CurrentKeyText(findChild<QComboBox*>(QStringLiteral("group")));
  bool stored = false;
  try {
    if (!s.db.MainDb) throw jet::Error(jet::err::ObjectClosed, QStringLiteral("MainDb"));
    auto rs = s.db.MainDb->OpenRecordset(QStringLiteral("SELECT * FROM Waypoints WHERE 1 = 0"));
    rs->AddNew();
    try {
      // The mean in full precision: the running sums are doubles.
      rs->SetField(QStringLiteral("latitude"), average_.latitude());
      rs->SetField(QStringLiteral("longitude"), average_.longitude());
      rs->SetField(QStringLiteral("description"), FitDescription(desc->text()));
      rs->SetField(QStringLiteral("proximity"), proximity / factor);
      rs->SetField(QStringLiteral("approachable"), approachable->isChecked());
      if (!memo.isEmpty()) rs->SetField(QStringLiteral("memo"), memo);
      if (!type.isEmpty()) rs->SetField(QStringLiteral("Type"), jet::Value(type.toLongLong()));
      if (!group.isEmpty()) rs->SetField(QStringLiteral("Group"), jet::Value(group.toLongLong()));
      rs->SetField(QStringLiteral("datum"), jet::Value(s.chart.ChartDatum));
      rs->SetField(QStringLiteral("created"), jet::Value::Now());
      RefuseTakenWaypointName(*rs);
      rs->Update();
      stored = true;
    } catch (...) {
      rs->CancelUpdate();
      throw;
    }
  } catch (const jet::Error& e) {
    ReportSaveError(e, t.MsgWaypointAlreadyExists);
  }
  if (!stored) {
    // The typed data and the position so far stay, so the user can mend and try again.
    if (averaging) timer_->start();
    return;
  }
  if (!s.db.WaypointSql.isEmpty()) {
    s.chart.MovingWaypoint = false;
    ReopenWaypointSelection();
    s.chart.RequestRedraw = true;
  }
  accept();
}

void gpsmark::done(int r) {
  Unload();
  QDialog::done(r);
}

void gpsmark::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  timer_->stop();
  auto& m = shared().mainwin;
  m.MarkLat = 0;
  m.MarkLon = 0;
  m.menu(QStringLiteral("w_mark")).enabled = true;
}

}  // namespace bw::navobjects
