#include "guidance/gpsgoto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "geodesy/compass.h"
#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "geodesy/positionsetup.h"
#include "geodesy/windowfields.h"
#include "guidance/alarmsound.h"
#include "guidance/anchorwatch.h"
#include "guidance/guidanceports.h"
#include "guidance/guidancesentences.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "platform/help/help.h"
#include "platform/sound/sound.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "platform/ui/yield.h"
#include "store/nightcues.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1076;
constexpr int kTwips = 15;

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& r) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(r);
  return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& r) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(r);
  return b;
}

QTimer* makeTimer(QObject* parent, const char* name, int interval) {
  auto* t = new QTimer(parent);
  t->setObjectName(QLatin1String(name));
  t->setInterval(interval);
  return t;
}

}  // namespace

QPixmap SteerPixmap(const QString& name, const QLabel& shownOn) {
  const QColor panel = shownOn.palette().color(shownOn.backgroundRole());
  QPixmap pm(36, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const bool port = name == QLatin1String("pt") || name == QLatin1String("both");
  const bool starboard = name == QLatin1String("sb") || name == QLatin1String("both");
  if (port) {
    p.setBrush(CueColour(Qt::red, panel));
    p.drawPolygon(QPolygon({QPoint(2, 10), QPoint(16, 2), QPoint(16, 18)}));
  }
  if (starboard) {
    p.setBrush(CueColour(QColor(0, 160, 0), panel));
    p.drawPolygon(QPolygon({QPoint(34, 10), QPoint(20, 2), QPoint(20, 18)}));
  }
  if (!port && !starboard) {
    p.setBrush(CueColour(Qt::darkGray, panel));
    p.drawEllipse(QPoint(18, 10), 5, 5);
  }
  return pm;
}

namespace {

const char* const kSteerPicture = "steerPicture";

// Draws a steer label's picture again for its new palette.
class SteerRedraw : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) {
      auto* label = static_cast<QLabel*>(watched);
      label->setPixmap(SteerPixmap(label->property(kSteerPicture).toString(), *label));
    }
    return false;
  }
};

}  // namespace

void ShowSteerPicture(QLabel* label, const QString& name) {
  if (!label->property(kSteerPicture).isValid()) label->installEventFilter(new SteerRedraw(label));
  label->setProperty(kSteerPicture, name);
  label->setPixmap(SteerPixmap(name, *label));
}

gpsgoto::gpsgoto(QWidget* parent)
    : QWidget(parent),
      wplist_(new QComboBox(this)),
      position1_(new position(this)),
      timer1_(makeTimer(this, "Timer1", 2000)),
      alarm_(new AlarmSignal(ProgramSound::Approach, this)) {
  // The approach alarm behaves as every alarm of the program; its flasher and its sound
  // are the window's Timer2 and Timer3.
  alarm_->flasher()->setObjectName(QStringLiteral("Timer2"));
  alarm_->soundTimer()->setObjectName(QStringLiteral("Timer3"));
  setObjectName(QStringLiteral("gpsgoto"));
  wplist_->setObjectName(QStringLiteral("wplist"));
  wplist_->setGeometry(8, 6, 256, 22);
  position1_->setObjectName(QStringLiteral("Position1"));
  position1_->setGeometry(8, 32, 256, 48);

  const int x0 = 8, x1 = 78, x2 = 172, rowH = 20;
  int y = 84;
  makeLabel(this, QStringLiteral("Label1"), {x0, y, 68, 18});
  bearingT_ = makeLabel(this, QStringLiteral("bearing_t"), {x1, y, 90, 18});
  bearingM_ = makeLabel(this, QStringLiteral("bearing_m"), {x2, y, 92, 18});
  y += rowH;
  makeLabel(this, QStringLiteral("Label4"), {x0, y, 68, 18});
  distance_ = makeLabel(this, QStringLiteral("distance"), {x1, y, 90, 18});
  ete_ = makeLabel(this, QStringLiteral("ete"), {x2, y, 92, 18});
  y += rowH;
  makeLabel(this, QStringLiteral("Label6"), {x0, y, 68, 18});
  vmg_ = makeLabel(this, QStringLiteral("vmg"), {x1, y, 90, 18});
  y += rowH;
  makeLabel(this, QStringLiteral("Label9"), {x0, y, 68, 18});
  xte_ = makeLabel(this, QStringLiteral("xte"), {x1, y, 90, 18});
  y += rowH;
  makeLabel(this, QStringLiteral("Label7"), {x0, y + 2, 68, 18});
  steer_ = makeLabel(this, QStringLiteral("steer"), {x1, y, 36, 22});
  // The four pictures the steer field chooses from; held, never shown themselves.
  for (const char* name : {"pt", "sb", "both", "none"}) {
    QLabel* pic = makeLabel(this, QLatin1String(name), {x2, y, 36, 22});
    ShowSteerPicture(pic, QLatin1String(name));
    pic->hide();
  }
  y += 26;
  for (int i = 0; i < 10; ++i) {
    cells_[size_t(i)] = makeLabel(this, QStringLiteral("Label2(%1)").arg(i), {x0 + i * 26, y, 24, 14});
    cells_[size_t(i)]->setText(i < 5 ? QStringLiteral("\u25c4") : QStringLiteral("\u25ba"));
    cells_[size_t(i)]->setAlignment(Qt::AlignCenter);
    cells_[size_t(i)]->hide();
  }
  y += 20;
  ok_ = makeButton(this, "ok", {x0, y, 80, 26});
  cnext_ = makeButton(this, "cnext", {x0 + 88, y, 80, 26});
  cancel_ = makeButton(this, "cancel", {x0 + 176, y, 80, 26});

  connect(wplist_, qOverload<int>(&QComboBox::activated), this, [this] { wplist_Click(); });
  connect(ok_, &QPushButton::clicked, this, &gpsgoto::ok_Click);
  connect(cnext_, &QPushButton::clicked, this, &gpsgoto::cnext_Click);
  connect(cancel_, &QPushButton::clicked, this, &gpsgoto::cancel_Click);
  connect(timer1_, &QTimer::timeout, this, &gpsgoto::Timer1_Timer);

  // Load.
  SharedState& s = shared();
  SetHelpContext(this, kHelpTopic);
  // Designed 4080 x 3756 twips; no re-layout until the first start.
  resize(4080 / kTwips, 3756 / kTwips);
  RecordControlStates(this);
  loading = true;
  SetMainMenuEnabled(QStringLiteral("w_goto"), false);
  SetTexts_gpsgoto(this);
  // Enter starts (later steps back); Cancel takes no Esc: a stray Esc must not end the
  // guidance the autopilot steers by.
  ui::SetWindowButtons(this, ok_, nullptr);
  SetupPositionControl(*position1_, 0);
  // The position's fields hold their widest texts: the window widens by what they need.
  if (const int extra = PositionControlShortfall(*position1_); extra > 0) {
    position1_->resize(position1_->width() + extra, position1_->height());
    resize(width() + extra, height());
    RecordControlStates(this);
    loading = true;
  }
  normalHeight_ = height();
  savedCaption_ = windowTitle();
  ShowSteerPicture(steer_, steerPicture_);
  cnext_->setEnabled(false);

  entries_ = guidance::LoadGotoEntries();
  listIsRoute_ = !s.db.RouteSql.isEmpty();
  for (const auto& e : entries_) wplist_->addItem(e.description, e.id);
  if (!entries_.empty()) {
    wplist_->setCurrentIndex(0);
    wplist_Click();
  }

  legCourse_ = -1;
  s.guidance.GotoLegStartLat = s.guidance.GotoLegStartLon = 0;
  s.guidance.GotoNextRequest = s.guidance.GotoPreviousRequest = false;

  const bool routeActive = !s.db.RouteSql.isEmpty();
  if (s.mainwin.GotoLat != 0 || s.mainwin.GotoLon != 0) {
    TakeGotoRequest();
    // A handed-over position is no entry of the list: the sentences then name "CHART".
    wplist_->setCurrentIndex(-1);
    ok_Click();
  } else if (routeActive && !entries_.empty()) {
    s.mainwin.GotoLat = float(entries_.front().latitude);
    s.mainwin.GotoLon = float(entries_.front().longitude);
    ok_->setEnabled(false);
    cnext_->setEnabled(true);
    TakeGotoRequest();
    ok_Click();
  } else if (!routeActive) {
    cnext_->hide();
  }

  if (s.mainwin.StartedByAutomation && (s.guidance.GotoTargetLat != 0 || s.guidance.GotoTargetLon != 0)) {
    QPointer<gpsgoto> self(this);
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      if (auto* sub = qobject_cast<QMdiSubWindow*>(self->parentWidget()))
        sub->showMinimized();
      else
        self->showMinimized();
    });
  }
}

gpsgoto::~gpsgoto() {
  if (!unloaded_) Unload();
}

const guidance::GotoEntry* gpsgoto::selectedEntry() const {
  const int i = wplist_->currentIndex();
  if (i < 0 || size_t(i) >= entries_.size()) return nullptr;
  return &entries_[size_t(i)];
}

std::optional<int> gpsgoto::routePoint() const {
  if (!listIsRoute_ || !selectedEntry()) return std::nullopt;
  return wplist_->currentIndex();
}

void gpsgoto::wplist_Click() {
  const guidance::GotoEntry* e = selectedEntry();
  if (!e) return;
  position1_->setLongitude(e->longitude);
  position1_->setLatitude(e->latitude);
  position1_->InitGrid();
  if (!e->approachable) {
    // Told once the present handler has ended: a message box must not open an event loop
    // in the middle of a tick.
    QTimer::singleShot(0, this,
                       [] { ui::ShowMessage(shared().texts.MsgWaypointNotApproachable, ui::Icon::Information); });
  }
}

void gpsgoto::TakeGotoRequest() {
  MainWindowState& m = shared().mainwin;
  position1_->setLatitude(m.GotoLat);
  position1_->setLongitude(m.GotoLon);
  position1_->InitGrid();
  m.GotoLat = m.GotoLon = 0;
}

void gpsgoto::StopAlarm() {
  setWindowTitle(savedCaption_);
  alarm_->clear();
}

// Whether the vessel's position can be steered from: once the vessel is somewhere by the one
// rule (a fix of now, where it was last while no source runs, or placed by hand), the window
// goes on with the last position as every chart plotter does when input drops.
bool gpsgoto::vesselKnown() {
  if (!vesselKnown_ && Readings().Position()) {
    vesselKnown_ = true;
    if (!alarm_->active()) setWindowTitle(savedCaption_);
  }
  return vesselKnown_;
}

// The leg's row for the log, with the vessel's position: while a source runs without its fix
// it waits for it, or a row at 0, 0 (or wherever the vessel was before) would be logged.
void gpsgoto::raiseLegRow() {
  if (!legRowWaiting_ || !vesselKnown()) return;
  legRowWaiting_ = false;
  SharedState& s = shared();
  const VesselPoint vessel = Readings().Position().value_or(VesselPoint{});
  PendingLogRow row = legRow_;
  row.type = s.texts.WordGoTo;
  row.lat = vessel.lat;
  row.lon = vessel.lon;
  s.mainwin.LogQueue.raise(row);
}

// The selected entry's point becomes the target of a new leg.
void gpsgoto::StartLeg(bool memo) {
  SharedState& s = shared();
  // The target is what the fields hold now, typed or filled (Ok has refused fields it
  // cannot read). Filling them again from it makes the position text (built only at a
  // fill) name that target in the log row.
  position1_->latitude();
  position1_->InitGrid();
  s.guidance.GotoTargetLat = float(position1_->storedLatitude());
  s.guidance.GotoTargetLon = float(position1_->storedLongitude());
  s.chart.GotoLineLat = s.guidance.GotoTargetLat;
  s.chart.GotoLineLon = s.guidance.GotoTargetLon;
  legRow_ = {};
  (memo ? legRow_.memo : legRow_.position) = position1_->positionText();
  legRowWaiting_ = true;
  raiseLegRow();
  if (!vesselKnown_) setWindowTitle(GotoWaitingForFixCaption(savedCaption_));
  position1_->setLocked(true);
  wplist_->setEnabled(false);
  timer1_->start();
}

void gpsgoto::ok_Click() {
  const double shownLat = position1_->storedLatitude(), shownLon = position1_->storedLongitude();
  // A typed target the fields cannot hold is said, not steered to as the old one; the
  // guidance, its alarm included, goes on as it was.
  if (!position1_->AcceptFields()) return;
  // Untouched fields give back exactly the position they were filled with: a position that
  // differs was typed over the entry chosen, and is no entry of the list.
  if (position1_->storedLatitude() != shownLat || position1_->storedLongitude() != shownLon)
    wplist_->setCurrentIndex(-1);
  StopAlarm();
  SharedState& s = shared();
  if (ok_->text() == s.texts.WordPrevious) {
    const std::optional<int> i = routePoint();
    if (!i || *i <= 0) return;
    wplist_->setCurrentIndex(*i - 1);
    wplist_Click();
    const guidance::GotoEntry* e = selectedEntry();
    if (!e) return;
    s.mainwin.GotoLat = float(e->latitude);
    s.mainwin.GotoLon = float(e->longitude);
    TakeGotoRequest();
    s.guidance.GotoLegStartLat = s.guidance.GotoLegStartLon = 0;
    legCourse_ = -1;
  }
  if (cnext_->isEnabled())
    ok_->setText(s.texts.WordPrevious);
  else
    ok_->setEnabled(false);
  if (loading) {
    position1_->setenabled(false);
    // The reference is the height the window has in its normal state: started while
    // maximised, it would otherwise shrink below its design when restored.
    const bool maximised = FrameIsMaximised(this);
    h = float((maximised ? normalHeight_ : height()) * kTwips);
    loading = false;
    if (maximised) RescaleFormControls(this, *this);
  }
  StartLeg(false);
}

void gpsgoto::cnext_Click() {
  StopAlarm();
  const std::optional<int> i = routePoint();
  if (!i || *i >= wplist_->count() - 1) return;
  wplist_->setCurrentIndex(*i + 1);
  wplist_Click();
  const guidance::GotoEntry* e = selectedEntry();
  if (!e) return;
  SharedState& s = shared();
  s.mainwin.GotoLat = float(e->latitude);
  s.mainwin.GotoLon = float(e->longitude);
  TakeGotoRequest();
  s.guidance.GotoLegStartLat = s.guidance.GotoLegStartLon = 0;
  legCourse_ = -1;
  ok_->setEnabled(true);
  StartLeg(true);
}

void gpsgoto::cancel_Click() { CloseChildWindow(this); }

void gpsgoto::Timer1_Timer() {
  const ui::VesselWork work;
  SharedState& s = shared();
  GuidanceState& g = s.guidance;
  const SettingsMirrors& st = s.settings;

  if (g.GotoNextRequest) {
    g.GotoNextRequest = false;
    if (cnext_->isEnabled()) {
      cnext_Click();
      return;
    }
  }
  if (g.GotoPreviousRequest) {
    g.GotoPreviousRequest = false;
    if (ok_->isEnabled()) {
      ok_Click();
      return;
    }
  }
  const guidance::GotoEntry* entry = selectedEntry();
  g.GotoResultWp = entry ? entry->id : 0;

  // No position yet: no figures, no arrival, no advance, and nothing to the autopilot; the
  // leg starts once the vessel is somewhere.
  if (!vesselKnown()) return;
  raiseLegRow();

  // The window goes on with where the vessel was last when the input drops, but makes
  // nothing of the last speed and course and tells the autopilot the data are not valid.
  const Readings now;
  const VesselPoint vessel = s.nav.LastPosition().value_or(VesselPoint{});
  const bool fixCurrent = FixIsCurrent();
  guidance::GotoInputs in;
  in.vesselLat = vessel.lat;
  in.vesselLon = vessel.lon;
  in.targetLat = g.GotoTargetLat;
  in.targetLon = g.GotoTargetLon;
  // Until the leg's course is taken the leg starts where the vessel is now.
  if (legCourse_ < 0) {
    g.GotoLegStartLat = vessel.lat;
    g.GotoLegStartLon = vessel.lon;
  }
  in.legStartLat = g.GotoLegStartLat;
  in.legStartLon = g.GotoLegStartLon;
  in.legCourse = legCourse_;
  if (const auto sog = now.Sog()) in.sog = *sog;
  if (const auto cog = now.Cog()) in.cog = *cog;
  in.unitFactor = st.UnitFactor;
  in.fixCurrent = fixCurrent;
  const guidance::GotoFigures f = guidance::ComputeGoto(in);
  legCourse_ = f.legCourse;
  s.chart.RequestDrawGoto = true;

  const guidance::GotoTexts t = guidance::FormatGotoTexts(f, st.UnitFactor);
  bearingT_->setText(t.bearingT);
  g.GotoResultBearingT = float(f.bearingT);
  bearingM_->setText(t.bearingM);
  g.GotoResultBearingM = float(f.bearingM);
  distance_->setText(t.distance);
  g.GotoResultDistance = float(f.distance);

  if (st.GotoAlarmEnabled) {
    if (!fixCurrent) {
      // From the last position the vessel is known neither to arrive nor to be away: the
      // alarm and the automation client's flag stay as the last fix left them.
    } else if (s.mainwin.StartedByAutomation) {
      g.GotoResultAlarm = f.distance <= st.GotoAlarmDistance;
    } else if (f.distance <= st.GotoAlarmDistance && !alarm_->active()) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setAttribute(Qt::WA_ShowWithoutActivating);
        sub->showNormal();
      }
      setWindowTitle(s.texts.MsgApproaching01M);
      alarm_->raise();
    }
  } else {
    StopAlarm();
    g.GotoResultAlarm = false;
  }
  // Unless it raises the alarm, the caption says the figures are the last position's until
  // fixes come again.
  if (!alarm_->active()) setWindowTitle(fixCurrent ? savedCaption_ : GotoWaitingForFixCaption(savedCaption_));

  const std::optional<int> point = routePoint();
  if (fixCurrent && !s.db.RouteSql.isEmpty() && st.GotoAutomatic && f.distance <= st.GotoTurnDistance && point &&
      *point < wplist_->count() - 1) {
    cnext_Click();
    return;
  }

  vmg_->setText(t.vmg);
  g.GotoResultVmg = float(f.vmg);
  ete_->setText(t.ete);
  g.GotoResultEte = float(f.eteResult);
  steerPicture_ = guidance::SteerPictureName(f.picture);
  ShowSteerPicture(steer_, steerPicture_);
  g.GotoResultSteer = f.steer;
  xte_->setText(t.xte);
  g.GotoResultXte = float(f.xte);
  for (size_t i = 0; i < cells_.size(); ++i) cells_[i]->setVisible(f.cells[i]);

  // The sentences of this tick, written in one go.
  guidance::GuidanceFigures out;
  out.vesselLat = vessel.lat;
  out.vesselLon = vessel.lon;
  out.targetLat = g.GotoTargetLat;
  out.targetLon = g.GotoTargetLon;
  out.bearingT = f.bearingT;
  out.bearingM = f.bearingM;
  out.distance = f.distance;
  if (f.vmgKnown) out.vmg = f.vmg;
  out.xteNm = f.xteNm;
  if (f.steerKnown) out.steerAngle = f.steerAngle;
  // A leg whose course is not taken yet runs from here: its course is the bearing.
  out.legCourseM = legCourse_ >= 0 ? TrueToCompass(float(legCourse_)) : f.bearingM;
  out.cog = in.cog;
  if (in.cog) out.cogM = TrueToCompass(float(*in.cog));
  out.sog = in.sog;
  const std::optional<float> heading = now.HeadingTrue();
  out.headingTrue = heading.value_or(0.0f);
  out.headingKnown = heading.has_value();
  out.units = st.Units;
  out.alarmDistance = st.GotoAlarmDistance;
  const int i = wplist_->currentIndex();
  if (entry) {
    out.dest = entry->identifier;
    if (i > 0) out.origin = entries_[size_t(i - 1)].identifier;
  }
  // RMB names an origin only on a route: a list of waypoints has none before the target.
  out.routeActive = listIsRoute_ && !s.db.RouteSql.isEmpty();
  out.utc = QDateTime::currentDateTimeUtc().time();
  out.positionDecimals = st.PositionDecimals;
  out.talker = st.GotoTalkerID;
  out.fixCurrent = fixCurrent;
  guidance::SendGuidanceSentences(out);
}

void gpsgoto::Timer2_Timer() { alarm_->flasherTick(); }

void gpsgoto::Timer3_Timer() { alarm_->soundTick(); }

void gpsgoto::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsgoto::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!FrameIsMaximised(this) && !FrameOf(this)->isMinimized()) normalHeight_ = height();
  RescaleFormControls(this, *this);
}

void gpsgoto::Unload() {
  unloaded_ = true;
  timer1_->stop();
  alarm_->clear();
  SharedState& s = shared();
  GuidanceState& g = s.guidance;
  g.GotoResultBearingM = g.GotoResultBearingT = g.GotoResultDistance = 0;
  g.GotoResultEte = g.GotoResultVmg = g.GotoResultXte = 0;
  g.GotoTargetLat = g.GotoTargetLon = 0;
  s.chart.GotoLineLat = s.chart.GotoLineLon = 0;
  s.chart.RequestDrawGoto = true;
  g.GotoResultSteer = QStringLiteral(" ");
  g.GotoResultWp = 0;
  g.GotoResultAlarm = false;
  SetMainMenuEnabled(QStringLiteral("w_goto"), true);
}

}  // namespace bw
