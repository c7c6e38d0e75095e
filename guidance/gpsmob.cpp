#include "guidance/gpsmob.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "geodesy/positionsetup.h"
#include "geodesy/windowfields.h"
#include "guidance/anchorwatch.h"
#include "guidance/gotologic.h"
#include "guidance/gpsgoto.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "platform/help/help.h"
#include "platform/ui/windowfront.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1091;
constexpr int kTwips = 15;

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& r) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(r);
  return l;
}

}  // namespace

gpsmob::gpsmob(QWidget* parent) : QWidget(parent), position1_(new position(this)), timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsmob"));
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  position1_->setObjectName(QStringLiteral("Position1"));
  position1_->setDisplay(true);
  // Only a formatter: placed outside the visible area.
  position1_->setGeometry(-1000, -1000, 200, 40);

  const int x0 = 8, x1 = 84, x2 = 180;
  makeLabel(this, QStringLiteral("Label3"), {x0, 6, 74, 18});
  position_ = makeLabel(this, QStringLiteral("position"), {x1, 6, 200, 18});
  makeLabel(this, QStringLiteral("Label1"), {x0, 28, 74, 18});
  bearingT_ = makeLabel(this, QStringLiteral("bearing_t"), {x1, 28, 92, 18});
  bearingM_ = makeLabel(this, QStringLiteral("bearing_m"), {x2, 28, 100, 18});
  makeLabel(this, QStringLiteral("Label4"), {x0, 50, 74, 18});
  distance_ = makeLabel(this, QStringLiteral("distance"), {x1, 50, 92, 18});
  ete_ = makeLabel(this, QStringLiteral("ete"), {x2, 50, 100, 18});
  makeLabel(this, QStringLiteral("Label6"), {x0, 72, 74, 18});
  vmg_ = makeLabel(this, QStringLiteral("vmg"), {x1, 72, 92, 18});
  makeLabel(this, QStringLiteral("Label9"), {x0, 94, 74, 18});
  xte_ = makeLabel(this, QStringLiteral("xte"), {x1, 94, 92, 18});
  makeLabel(this, QStringLiteral("Label7"), {x0, 118, 74, 18});
  steer_ = makeLabel(this, QStringLiteral("steer"), {x1, 116, 36, 22});
  for (const char* name : {"none", "sb", "pt", "both"}) {
    QLabel* pic = makeLabel(this, QLatin1String(name), {x2, 116, 36, 22});
    ShowSteerPicture(pic, QLatin1String(name));
    pic->hide();
  }
  connect(timer1_, &QTimer::timeout, this, &gpsmob::Timer1_Timer);

  // Load.
  SharedState& s = shared();
  SetHelpContext(this, kHelpTopic);
  SetMainMenuEnabled(QStringLiteral("e_mob"), false);
  SetTexts_gpsmob(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  savedCaption_ = windowTitle();
  SetupPositionControl(*position1_, 0);
  // Designed 4400 x 2316 twips, wider when the position needs it under the user's grid.
  const int extra = PositionLabelShortfall(*position_, *position1_);
  position_->resize(position_->width() + extra, position_->height());
  resize(4400 / kTwips + extra, 2316 / kTwips);
  RecordControlStates(this);
  // Kept above the other windows of the main window's area.
  ui::KeepChildOnTop(this);
  ShowSteerPicture(steer_, steerPicture_);
  mobLegCourse_ = -1;
  // The command kept where the vessel is (the one rule: with no source running, where it was
  // last). While a source runs without its fix the vessel may be anywhere: the window waits.
  if (Readings().Position())
    takeMobPosition(s.mainwin.MobLat, s.mainwin.MobLon);
  else
    position_->setText(WaitingForFixText());
  timer1_->start();
}

// While a source runs without its fix (a receiver still searching, a dropout) the position is
// one left from earlier, maybe nowhere near the man in the water: the window waits and takes
// the first fix that comes.
void gpsmob::takeMobPosition(float lat, float lon) {
  SharedState& s = shared();
  mobKnown_ = true;
  mobLat_ = lat;
  mobLon_ = lon;
  s.mainwin.MobLat = lat;
  s.mainwin.MobLon = lon;
  position1_->setLatitude(mobLat_);
  position1_->setLongitude(mobLon_);
  position1_->InitGrid();
  position_->setText(position1_->positionText());
  // Raised at once, behind any row still waiting for the log writer: none is overwritten.
  s.mainwin.LogQueue.raise({s.texts.WordMOB, position_->text(), QString(), lat, lon});
}

gpsmob::~gpsmob() {
  if (!unloaded_) Unload();
}

void gpsmob::showFixLost() {
  for (QLabel* figure : {bearingT_, bearingM_, distance_, vmg_, ete_, xte_}) figure->setText(QStringLiteral("--"));
  steerPicture_ = QStringLiteral("none");
  ShowSteerPicture(steer_, steerPicture_);
  setWindowTitle(MobFixLostCaption(savedCaption_));
}

void gpsmob::SecondAlarm() {
  SharedState& s = shared();
  s.mainwin.MobLat = mobLat_;
  s.mainwin.MobLon = mobLon_;
  // Still waiting for the first fix: that fix is the MOB position and is logged once. The
  // second press logs where the vessel is now; without such a place there is nothing to log.
  if (!mobKnown_) return;
  const std::optional<VesselPoint> vessel = Readings().Position();
  if (!vessel) return;
  position1_->setLatitude(vessel->lat);
  position1_->setLongitude(vessel->lon);
  position1_->InitGrid();
  const QString second = position1_->positionText();
  position1_->setLatitude(mobLat_);
  position1_->setLongitude(mobLon_);
  position1_->InitGrid();
  s.mainwin.LogQueue.raise({s.texts.WordMOB, second, QString(), vessel->lat, vessel->lon});
}

void gpsmob::Timer1_Timer() {
  const SharedState& s = shared();
  const Readings now;
  const std::optional<VesselPoint> vessel = now.Position();
  if (!mobKnown_) {
    if (!vessel) return;
    takeMobPosition(vessel->lat, vessel->lon);
  }
  // Once a running source's fix is lost the window says so and shows no bearing or distance:
  // from where the vessel was they would read as now while the boat sails on.
  if (!vessel) {
    showFixLost();
    return;
  }
  setWindowTitle(savedCaption_);
  guidance::GotoInputs in;
  in.vesselLat = vessel->lat;
  in.vesselLon = vessel->lon;
  in.targetLat = mobLat_;
  in.targetLon = mobLon_;
  // The cross-track line runs through the MOB position along the bearing of the first tick
  // that has the vessel away from it.
  in.legStartLat = mobLat_;
  in.legStartLon = mobLon_;
  in.legCourse = mobLegCourse_;
  if (const auto sog = now.Sog()) in.sog = *sog;
  if (const auto cog = now.Cog()) in.cog = *cog;
  in.unitFactor = s.settings.UnitFactor;
  // The vessel is where the one rule puts it; its motion counts only while current (none
  // after a stop, so no VMG, time to go or side to steer).
  in.fixCurrent = true;
  const guidance::GotoFigures f = guidance::ComputeGoto(in);
  mobLegCourse_ = f.legCourse;
  const guidance::GotoTexts t = guidance::FormatGotoTexts(f, in.unitFactor);
  bearingT_->setText(t.bearingT);
  bearingM_->setText(t.bearingM);
  distance_->setText(t.distance);
  vmg_->setText(t.vmg);
  ete_->setText(t.ete);
  steerPicture_ = guidance::SteerPictureName(f.picture);
  ShowSteerPicture(steer_, steerPicture_);
  xte_->setText(t.xte);
}

void gpsmob::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsmob::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RescaleFormControls(this, *this);
}

void gpsmob::Unload() {
  unloaded_ = true;
  timer1_->stop();
  shared().mainwin.MobLat = shared().mainwin.MobLon = 0;
  SetMainMenuEnabled(QStringLiteral("e_mob"), true);
}

}  // namespace bw
