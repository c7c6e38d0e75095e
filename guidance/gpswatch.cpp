#include "guidance/gpswatch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/compass.h"
#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "geodesy/positionsetup.h"
#include "geodesy/windowfields.h"
#include "guidance/alarmsound.h"
#include "guidance/anchorwatch.h"
#include "nmea/nmeafields.h"
#include "nmea/readings.h"
#include "platform/help/help.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "platform/ui/yield.h"
#include "store/nightcues.h"
#include "store/state.h"
#include "store/typednumber.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1092;
const QString kMenuItem = QStringLiteral("c_anchor");
// Design size of the window in twips (15 to a pixel): wide enough for the anchor position in
// the widest form it takes (three-digit longitude, seconds or four decimals) beside the circle.
constexpr int kDesignHeight = 2748, kDesignWidth = 6150;
// The range circle, and the vessel's mark over it.
const QColor kRangeDisc(170, 210, 240), kVesselMark(200, 30, 30);

QLabel* label(QWidget* parent, const char* name, QRect g, bool framed = false) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(g);
  if (framed) l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken);
  return l;
}

}  // namespace

ShapeCircle::ShapeCircle(const QString& name, bool filled, QWidget* parent) : QWidget(parent), filled_(filled) {
  setObjectName(name);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeCircle::centreOn(QPointF c) {
  move(int(std::lround(c.x() - width() / 2.0)), int(std::lround(c.y() - height() / 2.0)));
}

void ShapeCircle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = palette().color(QPalette::WindowText);
  p.setPen(QPen(ink, 1));
  const QColor disc = ShownColour(kRangeDisc);
  if (filled_) p.setBrush(objectName() == QLatin1String("Shape1") ? disc : CueColour(kVesselMark, disc));
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

gpswatch::gpswatch(QWidget* parent)
    : QWidget(parent),
      range_(new QLineEdit(this)),
      measure_(label(this, "measure", {150, 12, 30, 20})),
      position_(label(this, "position", {70, 40, 218, 20}, true)),
      bearing_t_(label(this, "bearing_t", {70, 66, 70, 20}, true)),
      bearing_m_(label(this, "bearing_m", {146, 66, 70, 20}, true)),
      distance_(label(this, "distance", {70, 92, 90, 20}, true)),
      alarm_(new QCheckBox(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)),
      timer1_(new QTimer(this)),
      fixWait_(new QTimer(this)),
      alarm_signal_(new AlarmSignal(ProgramSound::Anchor, this)),
      shape1_(new ShapeCircle(QStringLiteral("Shape1"), true, this)),
      shape2_(nullptr),
      shape3_(nullptr),
      position1_(new position(this)),
      aids_(new EntryFieldAids(this)) {
  setObjectName(QStringLiteral("gpswatch"));
  label(this, "Label1", {8, 12, 60, 20});
  label(this, "Label3", {8, 40, 60, 20});
  label(this, "Label2", {8, 66, 60, 20});
  label(this, "Label4", {8, 92, 60, 20});
  range_->setObjectName(QStringLiteral("range"));
  range_->setMaxLength(25);
  range_->setGeometry(70, 10, 76, 22);
  alarm_->setObjectName(QStringLiteral("alarm"));
  alarm_->setGeometry(8, 120, 120, 22);
  alarm_->setChecked(true);
  ok_->setObjectName(QStringLiteral("ok"));
  ok_->setGeometry(8, 150, 80, 26);
  cancel_->setObjectName(QStringLiteral("cancel"));
  cancel_->setGeometry(96, 150, 80, 26);
  shape1_->setGeometry(296, 30, 104, 104);
  shape3_ = new ShapeCircle(QStringLiteral("Shape3"), false, this);
  shape3_->resize(12, 12);
  shape2_ = new ShapeCircle(QStringLiteral("Shape2"), true, this);
  shape2_->resize(8, 8);
  shape3_->centreOn(QRectF(shape1_->geometry()).center());
  shape2_->centreOn(QRectF(shape1_->geometry()).center());
  // Only a formatter of the anchor's position: it stays out of sight.
  position1_->setObjectName(QStringLiteral("Position1"));
  position1_->setDisplay(true);
  position1_->setGeometry(-2000, -2000, 10, 10);
  position1_->hide();
  timer1_->setObjectName(QStringLiteral("Timer1"));
  alarm_signal_->flasher()->setObjectName(QStringLiteral("Timer2"));
  alarm_signal_->soundTimer()->setObjectName(QStringLiteral("Timer3"));
  aids_->attach(range_, EntryFieldAids::Kind::Number);
  connect(ok_, &QPushButton::clicked, this, &gpswatch::ok_Click);
  connect(cancel_, &QPushButton::clicked, this, &gpswatch::cancel_Click);
  connect(timer1_, &QTimer::timeout, this, &gpswatch::Timer1_Timer);
  fixWait_->setInterval(1000);
  connect(fixWait_, &QTimer::timeout, this, &gpswatch::takeAnchorAtFix);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetMainMenuEnabled(kMenuItem, false);
  SetTexts_gpswatch(this);
  // Neither Ok nor Cancel answers a key: a stray Esc must not end the watch.
  ui::SetWindowButtons(this, nullptr, nullptr);
  savedCaption_ = windowTitle();
  SetupPositionControl(*position1_, 0);
  // The position shows whole in its widest form: the label widens and the circle moves over.
  positionExtra_ = PositionLabelShortfall(*position_, *position1_);
  position_->resize(position_->width() + positionExtra_, position_->height());
  for (ShapeCircle* shape : {shape1_, shape2_, shape3_}) shape->move(shape->x() + positionExtra_, shape->y());
  loading = true;
  resize(kDesignWidth / 15 + positionExtra_, kDesignHeight / 15);
  RecordControlStates(this);
  loading = false;
  const auto& s = shared().settings;
  measure_->setText(unitWord());
  range_->setText(FixedNumberText(double(s.AnchorWatch) * s.UnitFactor, 3));
  takeAnchorAtFix();
  if (!anchorKnown_) {
    position_->setText(AnchorWaitingForFixText());
    // No vessel in the circle before the first fix: it lies nowhere yet.
    shape2_->hide();
    fixWait_->start();
  }
}

// The anchor is where the vessel lies by a current fix. Before the first one the position is
// 0, 0 or one left from earlier, and the first real fix would lie far off it, in alarm.
void gpswatch::takeAnchorAtFix() {
  if (anchorKnown_ || unloaded_) return;
  const std::optional<VesselPoint> vessel = Readings().Fix();
  if (!vessel) return;
  anchorKnown_ = true;
  fixWait_->stop();
  AnchorLat = vessel->lat;
  AnchorLon = vessel->lon;
  position1_->setLatitude(AnchorLat);
  position1_->setLongitude(AnchorLon);
  position1_->InitGrid();
  position_->setText(position1_->positionText());
  shape2_->show();
}

gpswatch::~gpswatch() {
  if (!unloaded_) Unload();
}

void gpswatch::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpswatch::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!loading && !unloaded_) RescaleFormControls(this, *this);
}

void gpswatch::Unload() {
  unloaded_ = true;
  timer1_->stop();
  fixWait_->stop();
  alarm_signal_->clear();
  SetMainMenuEnabled(kMenuItem, true);
}

QString gpswatch::unitWord() const {
  const auto& s = shared().settings;
  const auto& t = shared().texts;
  if (s.Units == QLatin1String("M")) return t.WordM;
  if (s.Units == QLatin1String("Km")) return t.WordKm;
  return t.WordNm;
}

void gpswatch::ok_Click() {
  const auto& s = shared().settings;
  // 0 would hold the alarm from the first check on, and is said in the window's own words;
  // a slip, a negative range or one too small to be kept is named with the range.
  const auto noRange = [this] {
    ui::ShowMessage(shared().texts.MsgNoRange, ui::Icon::Information);
    range_->setFocus();
    range_->selectAll();
  };
  if (TypedNumberIsZero(range_->text())) return noRange();
  const auto typed = AcceptTypedNumber(range_, findChild<QLabel*>(QStringLiteral("Label1"))->text(), kAnchorRange);
  if (!typed) return;
  // Only a unit factor that is no positive number is left to refuse here.
  const std::optional<double> nm = AnchorRangeFromText(range_->text(), s.UnitFactor);
  if (!nm) return noRange();
  range_->setText(FixedNumberText(*typed, 3));
  // A range too small for the setting still watches a circle, not none.
  shared().settings.AnchorWatch = std::max(float(*nm), std::numeric_limits<float>::min());
  timer1_->setInterval(1000);
  timer1_->start();
  ok_->setEnabled(false);
  range_->setEnabled(false);
}

void gpswatch::cancel_Click() { CloseChildWindow(this); }

void gpswatch::Timer1_Timer() {
  if (unloaded_) return;
  const ui::VesselWork work;
  const auto& s = shared().settings;
  const double factor = std::isfinite(s.UnitFactor) && s.UnitFactor > 0 ? s.UnitFactor : 1.0;
  // The stored range is the one watched; the field follows the unit now shown.
  const double rangeNm = s.AnchorWatch;
  const QString unit = unitWord();
  measure_->setText(unit);
  range_->setText(FixedNumberText(rangeNm * factor, 3));
  takeAnchorAtFix();
  if (!anchorKnown_) {
    // Nothing to measure from yet: no figures and no alarm.
    alarm_signal_->clear();
    return;
  }
  const bool ticked = alarm_->checkState() == Qt::Checked;
  const std::optional<VesselPoint> vessel = Readings().Fix();
  if (!vessel) {
    showPositionLost(ticked);
    return;
  }
  if (positionLost_) {
    positionLost_ = false;
    setWindowTitle(savedCaption_);
    shape2_->show();
  }
  const AnchorCheck check = CheckAnchor(AnchorLat, AnchorLon, vessel->lat, vessel->lon, rangeNm, ticked);
  const QString degree = QStringLiteral("° ");
  const QString none = QStringLiteral("--");
  bearing_t_->setText(check.courseKnown ? FixedNumberText(check.courseTrue, 1) + degree + QStringLiteral("T") : none);
  bearing_m_->setText(check.courseKnown
                          ? FixedNumberText(TrueToCompass(float(check.courseTrue)), 1) + degree + QStringLiteral("M")
                          : none);
  distance_->setText(FixedNumberText(check.distance * factor, 2) + QLatin1Char(' ') + unit);

  if (check.alarm) {
    showDuringAlarm();
    alarm_signal_->raise();
  } else {
    alarm_signal_->clear();
  }
  drawPicture(check.courseTrue, check.distance);
}

// The receiver stopped (a cut cable, the input ended) or has no fix: where the vessel lies
// now is not known, and the last distance would say it lies still. The watch says so and
// wakes the skipper as for a drag, until fixes come again.
void gpswatch::showPositionLost(bool alarmTicked) {
  positionLost_ = true;
  bearing_t_->clear();
  bearing_m_->clear();
  distance_->setText(AnchorPositionLostText());
  shape2_->hide();
  setWindowTitle(AnchorPositionLostCaption(savedCaption_));
  if (alarmTicked) {
    showDuringAlarm();
    alarm_signal_->raise();
  } else {
    alarm_signal_->clear();
  }
}

void gpswatch::showDuringAlarm() {
  // Brought up without taking the focus from what the user is doing.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  if (frame->isMinimized()) frame->showNormal();
  if (!frame->isVisible()) {
    frame->setAttribute(Qt::WA_ShowWithoutActivating);
    frame->show();
  }
}

void gpswatch::drawPicture(double courseTrue, double distanceNm) {
  const QRectF circle(shape1_->geometry());
  const QPointF centre = circle.center();
  shape3_->centreOn(centre);
  const QPointF offset =
      VesselMarkOffset(courseTrue, distanceNm, shared().settings.AnchorWatch, circle.width() / 2, circle.height() / 2);
  shape2_->centreOn(centre + offset);
}

}  // namespace bw
