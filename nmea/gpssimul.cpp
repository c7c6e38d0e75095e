/*
 * Simulates a sailing vessel and feeds its sentences into the program's own NMEA input. ok_Click
 * checks the fields, copies them into vessel_ and starts a timer; each tick moves the vessel on by
 * one second, shows the new position and appends the sentences. The same button later applies
 * changed fields to the running simulation, while the sliders write to vessel_ directly.
 * coupling_, focusMark_ and speedTyped_ tell the program's own writes to the fields from the
 * user's. Load disables the other input menus, and Unload enables them and ends the simulated
 * source.
 */
#include "nmea/gpssimul.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "geodesy/compass.h"
#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "geodesy/positionsetup.h"
#include "nmea/activeinput.h"
#include "nmea/fixcurrency.h"
#include "nmea/handlersupport.h"
#include "nmea/nmeainput.h"
#include "nmea/readings.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/fieldtext.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "store/typednumber.h"
#include "texts/comm_texts.h"

namespace bw {

namespace {

// The menu entries disabled while this window exists. Load and Unload both go through this list,
// so an entry added here is also given back.
const char* const kInputMenus[] = {"t_simulate", "c_start", "c_telephone", "t_input", "t_output"};

QLabel* addLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

QFrame* addFrame(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(name));
  f->setFrameShape(QFrame::NoFrame);
  return f;
}

}  // namespace

// Without an input passed in, the one found by FindNmeaInput is used. input_ may still be null:
// the simulation then runs without the receive timer and the output port, and the uses of input_
// check for that.
gpssimul::gpssimul(QWidget* parent, nmea::NmeaInput* input)
    : QWidget(parent), input_(input ? input : nmea::FindNmeaInput()), timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpssimul"));
  setWindowTitle(QStringLiteral("Simulation"));
  // The tick takes the time for its sentences from this function.
  clock_ = [] { return QDateTime::currentDateTime(); };

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  tabs_->addTab(QStringLiteral("Vessel"));
  tabs_->addTab(QStringLiteral("Environment"));
  tabs_->addTab(QStringLiteral("Adjust"));
  tabs_->setExpanding(false);

  // Tab 1: the vessel.
  frame2_ = addFrame(this, "Frame2");
  auto* g2 = new QGridLayout(frame2_);
  wplist_ = new QComboBox(frame2_);
  wplist_->setObjectName(QStringLiteral("wplist"));
  g2->addWidget(wplist_, 0, 0, 1, 3);
  position1_ = new position(frame2_);
  position1_->setObjectName(QStringLiteral("Position1"));
  // Two rows of fields: the control needs no more than their height.
  position1_->setFixedSize(3870 / 15, 900 / 15);
  g2->addWidget(position1_, 1, 0, 1, 3);
  g2->addWidget(addLabel(frame2_, "Label5", QStringLiteral("Course")), 2, 0);
  course_ = addField(frame2_, "course", QStringLiteral("0"));
  g2->addWidget(course_, 2, 1);
  label1_ = addLabel(frame2_, "Label1", QStringLiteral("T"));
  g2->addWidget(label1_, 2, 2);
  courseM_ = addField(frame2_, "course_m", QStringLiteral("0"));
  g2->addWidget(courseM_, 3, 1);
  label4_ = addLabel(frame2_, "Label4", QStringLiteral("M"));
  g2->addWidget(label4_, 3, 2);
  g2->addWidget(addLabel(frame2_, "Label6", QStringLiteral("Speed")), 4, 0);
  speed_ = addField(frame2_, "speed", QStringLiteral("0"));
  g2->addWidget(speed_, 4, 1);
  measure_ = addLabel(frame2_, "measure", QStringLiteral("Kts"));
  g2->addWidget(measure_, 4, 2);
  g2->setRowStretch(5, 1);

  // Tab 2: the environment.
  frame1_ = addFrame(this, "Frame1");
  auto* g1 = new QGridLayout(frame1_);
  g1->addWidget(addLabel(frame1_, "Label10", QStringLiteral("Apparent wind")), 0, 0);
  windH_ = addField(frame1_, "wind_h", QStringLiteral("0"));
  g1->addWidget(windH_, 0, 1);
  g1->addWidget(addLabel(frame1_, "Label16", QStringLiteral("°")), 0, 2);
  g1->addWidget(addLabel(frame1_, "Label8", QStringLiteral("Wind speed")), 1, 0);
  windS_ = addField(frame1_, "wind_s", QStringLiteral("0"));
  g1->addWidget(windS_, 1, 1);
  g1->addWidget(addLabel(frame1_, "Label9", QStringLiteral("Kts")), 1, 2);
  g1->addWidget(addLabel(frame1_, "Label11", QStringLiteral("Temperature")), 2, 0);
  temp_ = addField(frame1_, "temp", QStringLiteral("15"));
  g1->addWidget(temp_, 2, 1);
  g1->addWidget(addLabel(frame1_, "Label12", QStringLiteral("° C")), 2, 2);
  g1->addWidget(addLabel(frame1_, "Label13", QStringLiteral("Pressure")), 3, 0);
  press_ = addField(frame1_, "press", QStringLiteral("1013"));
  g1->addWidget(press_, 3, 1);
  g1->addWidget(addLabel(frame1_, "Label14", QStringLiteral("Milibar")), 3, 2);
  g1->addWidget(addLabel(frame1_, "Label17", QStringLiteral("Depth")), 4, 0);
  depth_ = addField(frame1_, "depth", QStringLiteral("10"));
  g1->addWidget(depth_, 4, 1);
  g1->addWidget(addLabel(frame1_, "Label18", QStringLiteral("Meters")), 4, 2);
  g1->setRowStretch(5, 1);

  // Tab 3: adjusting while running.
  frame3_ = addFrame(this, "Frame3");
  auto* g3 = new QGridLayout(frame3_);
  g3->addWidget(addLabel(frame3_, "Label2", QStringLiteral("Track")), 0, 0);
  slider1_ = new QSlider(Qt::Horizontal, frame3_);
  slider1_->setObjectName(QStringLiteral("Slider1"));
  slider1_->setRange(0, 360);
  slider1_->setSingleStep(1);
  slider1_->setPageStep(10);
  slider1_->setTickInterval(30);
  slider1_->setTickPosition(QSlider::TicksBelow);
  g3->addWidget(slider1_, 1, 0);
  label7_ = addLabel(frame3_, "Label7", QString());
  g3->addWidget(label7_, 1, 1);
  g3->addWidget(addLabel(frame3_, "Label3", QStringLiteral("Speed")), 2, 0);
  slider2_ = new QSlider(Qt::Horizontal, frame3_);
  slider2_->setObjectName(QStringLiteral("Slider2"));
  slider2_->setRange(0, 150);
  slider2_->setSingleStep(1);
  slider2_->setPageStep(5);
  slider2_->setTickInterval(10);
  slider2_->setTickPosition(QSlider::TicksBelow);
  g3->addWidget(slider2_, 3, 0);
  label15_ = addLabel(frame3_, "Label15", QString());
  g3->addWidget(label15_, 3, 1);
  g3->setColumnStretch(0, 1);
  g3->setRowStretch(4, 1);

  ok_ = new QPushButton(QStringLiteral("&Ok"), this);
  ok_->setObjectName(QStringLiteral("ok"));
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel_->setObjectName(QStringLiteral("cancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs_);
  main->addWidget(frame2_);
  main->addWidget(frame1_);
  main->addWidget(frame3_);
  main->addLayout(buttons);

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);

  connect(ok_, &QPushButton::clicked, this, [this] { ok_Click(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  // Sent for each click, also on the tab already shown, so clicking the third tab again takes over
  // the fields anew. The index is set first because TabStrip1_Click reads it from the tab bar.
  // Changes of tab made by code do not come this way and must call showFrame themselves.
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
    tabs_->setCurrentIndex(index);
    TabStrip1_Click();
  });
  // activated is sent for the user's choices only, so clearing the selection in Load does not move
  // the start position.
  connect(wplist_, qOverload<int>(&QComboBox::activated), this, [this](int i) { wplist_Click(i); });
  // textChanged also comes when code sets the text, which is why the handlers check coupling_ and
  // focusMark_ before they act.
  connect(course_, &QLineEdit::textChanged, this, [this] { course_Change(); });
  connect(courseM_, &QLineEdit::textChanged, this, [this] { course_m_Change(); });
  for (QLineEdit* f : {speed_, windH_, windS_, temp_, press_, depth_})
    connect(f, &QLineEdit::textChanged, this, [this] { valueField_Change(); });
  // Code that sets the speed must therefore block the signal, as the tick does, or clear the flag
  // afterwards, as Slider2_Change does. Load sets it too, and ok_Click clears it before the first
  // tick.
  connect(speed_, &QLineEdit::textChanged, this, [this] { speedTyped_ = true; });
  connect(slider1_, &QSlider::valueChanged, this, [this](int v) { Slider1_Change(v); });
  connect(slider2_, &QSlider::valueChanged, this, [this](int v) { Slider2_Change(v); });
  // The sliders are watched for focus, so that focusMark_ knows when the user works with them.
  slider1_->installEventFilter(this);
  slider2_->installEventFilter(this);

  showFrame(0);
  Load();
}

// Passes false because a destructor cannot be refused, so there is no point in asking.
gpssimul::~gpssimul() {
  // A window destroyed without being closed still gives the input back.
  if (!unloaded_) Unload(false);
}

QLineEdit* gpssimul::addField(QWidget* page, const char* name, const QString& text) {
  auto* f = new QLineEdit(text, page);
  f->setObjectName(QLatin1String(name));
  // The window itself filters the field's events, which gives it selection on entry, the number
  // pad on double-click and, for the two courses, the focus mark.
  f->installEventFilter(this);
  return f;
}

bool gpssimul::running() const { return timer1_->isActive(); }

void gpssimul::Load() {
  SharedState& s = shared();
  SetTexts_gpssimul(this);
  SetupPositionControl(*position1_, 0);
  // The position's fields hold their widest texts under the user's grid and decimals.
  position1_->setFixedSize(position1_->width() + PositionControlShortfall(*position1_), position1_->height());
  label1_->setText(s.texts.WordT);
  label4_->setText(s.texts.WordM2);
  for (const char* item : kInputMenus) s.mainwin.menu(QLatin1String(item)).enabled = false;
  measure_->setText(nmea::SpeedUnitWord());

  if (!s.db.WaypointSql.isEmpty() && s.db.WaypointRs) {
    try {
      jet::Recordset& rs = *s.db.WaypointRs;
      if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        while (!rs.Eof()) {
          // Each item carries its waypoint number. The list is sorted by description afterwards,
          // so the row says nothing about the record, and wplist_Click looks it up by this number.
          wplist_->addItem(rs.Field(QStringLiteral("description")).toString(),
                           QVariant(rs.Field(QStringLiteral("Waypoint")).toLong()));
          rs.MoveNext();
        }
      }
    } catch (const jet::Error&) {
      // A selection that cannot be read offers what was read so far.
    }
    wplist_->model()->sort(0);
    // Nothing is preselected, since the position shown comes from the vessel and not from a
    // waypoint.
    wplist_->setCurrentIndex(-1);
  }

  // Used when no last position is known.
  position1_->setLatitude(50);
  position1_->setLongitude(0);
  // The simulator sets out from where the vessel was last, of any age.
  if (const auto at = Readings().LastPosition()) {
    position1_->setLatitude(at->lat);
    position1_->setLongitude(at->lon);
  }
  position1_->InitGrid();

  // The course sailed now: a current true heading, else a current course over ground; a
  // course of a GPS that stopped is not, and the simulation starts from north.
  const Readings now;
  const float course = now.HeadingTrue().value_or(now.Cog().value_or(0.0f));
  // Setting the true course runs course_Change, which fills in the magnetic one.
  course_->setText(nmea::ShortFieldText(course));
  // speedDisplay_, the speed field and the second slider hold the speed in the display unit; only
  // vessel_.speed is in knots.
  speedDisplay_ = s.settings.PlanSpeed * s.settings.UnitFactor;
  speed_->setText(nmea::FixedFieldText(speedDisplay_, 1));
}

// ---- Start, Adjust and the tick ------------------------------------------------------

void gpssimul::ok_Click() {
  SharedState& s = shared();
  // A slip in any field (a course above 360 included) is named with its range and changes
  // nothing: a running simulation sails on with the values it had, and nothing of what was
  // typed is taken until every field is.
  if (!position1_->AcceptFields()) return;
  if (!acceptEveryNumber()) return;
  // Stopped only after every field was accepted. Starting it again below begins a new interval, so
  // the next tick comes a full second after these values were taken.
  timer1_->stop();
  // On Adjust this is the position the last tick wrote into the control, so the vessel sails on
  // from where it is.
  vessel_.latitude = position1_->latitude();
  vessel_.longitude = position1_->longitude();
  const double course = nmea::FieldNumber(course_);
  const double speed = nmea::FieldNumber(speed_);
  vessel_.trueCourse = float(course);
  vessel_.waterTemp = float(nmea::FieldNumber(temp_));
  // The magnetic course is read from its own field and not worked out again; course_Change and
  // course_m_Change keep the two in step.
  vessel_.magCourse = float(nmea::FieldNumber(courseM_));
  label7_->setText(nmea::FixedFieldText(vessel_.magCourse, 1) + QStringLiteral(" °"));
  speedDisplay_ = float(speed);
  label15_->setText(nmea::FixedFieldText(speedDisplay_, 1) + nmea::SpeedUnitWord());
  // Converted from the display unit, since the simulated vessel sails in knots.
  vessel_.speed = float(nmea::DisplaySpeedToKnots(speedDisplay_, s.settings.Units));
  vessel_.windDirection = float(nmea::FieldNumber(windH_));
  vessel_.windSpeed = float(nmea::FieldNumber(windS_));
  vessel_.pressure = float(nmea::FieldNumber(press_));
  vessel_.depth = float(nmea::FieldNumber(depth_));
  // From now on the tick writes the position, so neither the fields nor the waypoint list may
  // change it.
  position1_->setLocked(true);
  wplist_->setEnabled(false);

  // Done on the first start only. Adjust comes through here as well, and must not clear the input
  // data or open the port again.
  if (!started_) {
    started_ = true;
    nmea::NmeaInput::ResetInputData();
    if (input_) {
      input_->rectimer()->start();
      const int out = s.settings.NmeaOutputPort;
      // The port setting counts from 1 and the channels from 0, so output port 2 is channel 1. A
      // value outside the range means that nothing is repeated.
      if (out >= 1 && out <= nmea::NmeaInput::kChannels) {
        // The channel is prepared and its use is set before the port is opened.
        input_->PrepareChannel(out - 1);
        comm::CommControl* c = input_->Comm1(out - 1);
        c->setUse(SimulatorOutputUse());
        // The simulation runs on without a repeater when its port cannot be opened.
        if (!c->setPortOpen(true)) {
          ui::ShowMessage(PortNotOpenedText(*c, QStringLiteral("COM") + s.settings.PortNumber[size_t(out - 1)].trimmed() +
                                                    QStringLiteral(": ") + s.texts.MsgCommSettingsNotCorrectPlease),
                          ui::Icon::Stop);
        }
      }
    }
  }
  s.mainwin.CommOn = true;
  // Cleared before the timer starts, so the tick may write the running speed into the field again.
  speedTyped_ = false;
  timer1_->start();
  // The button stays disabled until a field changes; the change handlers enable it unless the
  // sliders have the focus mark.
  ok_->setEnabled(false);
  ok_->setText(s.texts.WordAdjust);
  cancel_->setText(s.texts.WordStop);
}

// Checks the fields in table order and stops at the first that fails. With a course of 400 and a
// depth of -5 only the course is named; the depth comes up at the next try.
bool gpssimul::acceptEveryNumber() {
  // What each value's sentence and the program's own input take back: a speed in the
  // display unit, knots of wind, millibars, degrees Celsius, metres below the keel.
  struct Checked {
    QLineEdit* field;
    const char* label;
    NumberRange range;
    int tab;
  };
  const Checked checked[] = {
      {course_, "Label5", {0, 360}, 0},        {courseM_, "Label5", {0, 360}, 0}, {speed_, "Label6", {0, 999}, 0},
      {windH_, "Label10", {0, 360}, 1},        {windS_, "Label8", {0, 999}, 1},   {temp_, "Label11", {-50, 100}, 1},
      {press_, "Label13", {0, 2000}, 1},       {depth_, "Label17", {0, 10000}, 1},
  };
  for (const Checked& c : checked) {
    // This first test is silent. AcceptTypedNumber, which names the slip, is called only once the
    // field's tab is in front.
    if (TypedNumberIn(c.field->text(), c.range)) continue;
    // The refused field is brought into sight before it is named.
    if (tabs_->currentIndex() != c.tab) {
      tabs_->setCurrentIndex(c.tab);
      showFrame(c.tab);
    }
    // The name is read from the label on screen, so the message uses the same words as the window.
    QString label = findChild<QLabel*>(QLatin1String(c.label))->text();
    // Both courses share one label, so the magnetic one gets its letter added to tell them apart.
    if (c.field == courseM_) label += QLatin1Char(' ') + label4_->text();
    AcceptTypedNumber(c.field, label, c.range);
    return false;
  }
  return true;
}

void gpssimul::Timer1_Timer() {
  SharedState& s = shared();
  // Set only when empty, so a label that is already there is kept. Unload ends the source under
  // the same name.
  if (s.mainwin.InputLabel.isEmpty()) s.mainwin.InputLabel = QStringLiteral("Simul");
  measure_->setText(nmea::SpeedUnitWord());
  // The field shows the running speed, but not over a speed the user typed and has yet to
  // apply with Adjust. The program's own rewrite is no edit of the user's: Adjust stays as
  // it was.
  if (!speedTyped_) {
    const QSignalBlocker block(speed_);
    const QString text = nmea::ShortFieldText(speedDisplay_);
    // Written only when it differs, because setText would move the cursor and drop the selection
    // every second.
    if (speed_->text() != text) speed_->setText(text);
  }
  // The vessel moves first, so the position shown and the sentences sent belong to the same
  // second.
  nmea::AdvanceOneSecond(vessel_);
  position1_->setLatitude(vessel_.latitude);
  position1_->setLongitude(vessel_.longitude);
  position1_->InitGrid();

  nmea::SimulatorClock clock;
  clock.localNow = clock_();
  clock.localTimeHours = s.settings.LocalTime;
  clock.nmeaVariation = s.nav.NmeaVariation;
  clock.positionDecimals = s.settings.PositionDecimals;
  // No yield after them: a window opened in it would hold the simulated vessel still.
  for (const QString& line : nmea::SimulatorSentences(vessel_, clock)) nmea::NmeaInput::AppendInputLine(line);
}

// ---- Field coupling and sliders ------------------------------------------------------

void gpssimul::course_Change() {
  const float value = float(nmea::FieldNumber(course_));
  // A text that is no number leaves the partner as it was; Start or Adjust names the slip.
  if (!coupling_ && focusMark_ != QLatin1String("course_m") && IsNumeric(course_->text())) {
    coupling_ = true;
    courseM_->setText(nmea::FixedFieldText(TrueToCompass(value), 1));
    coupling_ = false;
  }
  if (focusMark_ != QLatin1String("slider")) ok_->setEnabled(true);
}

// The mirror of course_Change. The slider's focus mark does not stop it, so a magnetic course set
// by the first slider also reaches the true course field.
void gpssimul::course_m_Change() {
  const float value = float(nmea::FieldNumber(courseM_));
  if (!coupling_ && focusMark_ != QLatin1String("course") && IsNumeric(courseM_->text())) {
    coupling_ = true;
    course_->setText(nmea::FixedFieldText(CompassToTrue(value), 1));
    coupling_ = false;
  }
  if (focusMark_ != QLatin1String("slider")) ok_->setEnabled(true);
}

// Serves the speed and environment fields, whose values reach the vessel only through ok_Click.
// The slider's own write to the speed field needs no Adjust, since it takes effect at once.
void gpssimul::valueField_Change() {
  if (focusMark_ != QLatin1String("slider")) ok_->setEnabled(true);
}

// The slider holds a magnetic course, so the true one is derived from it. The vessel changes
// course without Adjust; the field is set too, so that a later ok_Click reads the same course and
// does not undo it.
void gpssimul::Slider1_Change(int value) {
  courseM_->setText(QString::number(value));
  vessel_.trueCourse = CompassToTrue(float(value));
  vessel_.magCourse = float(value);
  label7_->setText(nmea::FixedFieldText(value, 1) + QStringLiteral(" °"));
}

void gpssimul::Slider2_Change(int value) {
  speed_->setText(QString::number(value));
  // Must follow setText, which has just set the flag through the textChanged handler.
  speedTyped_ = false;  // the slider applies its speed at once
  speedDisplay_ = float(value);
  vessel_.speed = float(nmea::DisplaySpeedToKnots(value, shared().settings.Units));
  label15_->setText(nmea::FixedFieldText(value, 1) + QLatin1Char(' ') + nmea::SpeedUnitWord());
}

// The three frames are stacked in one layout, where hidden ones take no room, so the visible one
// appears in the same place each time.
void gpssimul::showFrame(int tab) {
  frame2_->setVisible(tab == 0);
  frame1_->setVisible(tab == 1);
  frame3_->setVisible(tab == 2);
}

void gpssimul::TabStrip1_Click() {
  const int tab = tabs_->currentIndex();
  if (tab == 2) {
    // Set before the values are taken over, so that writing them into the fields does not enable
    // the Ok button.
    focusMark_ = QStringLiteral("slider");
    // Values outside a slider's range are held to its ends. A field that holds no number
    // gives the slider the value the vessel sails with, not 0.
    const double typedCourse = TypedNumberIn(courseM_->text(), {-1e6, 1e6}).value_or(vessel_.magCourse);
    const double typedSpeed = TypedNumberIn(speed_->text(), {-1e6, 1e6}).value_or(speedDisplay_);
    // A typed course of 725 gives 360, and a typed speed of 12.6 gives 13. The wide limits above
    // let such numbers through to be held here, where a narrower range would have replaced them
    // with the vessel's own value.
    const int course = int(std::clamp<long long>(RoundToWhole(typedCourse), 0, 360));
    const int speed = int(std::clamp<long long>(RoundToWhole(typedSpeed), 0, 150));
    {
      // The sliders are moved silently and their handlers called by hand below. setValue sends
      // nothing when the value stays the same, so a course of 0.4 on a slider already at 0 would
      // never be rounded in the vessel.
      const QSignalBlocker b1(slider1_), b2(slider2_);
      slider1_->setValue(course);
      slider2_->setValue(speed);
    }
    // The running course and speed become the sliders' whole numbers.
    Slider1_Change(course);
    Slider2_Change(speed);
  }
  showFrame(tab);
}

void gpssimul::wplist_Click(int index) {
  // The recordset may be gone by the time an item is chosen, so it is checked again here.
  if (index < 0 || !shared().db.WaypointRs) return;
  try {
    jet::Recordset& rs = *shared().db.WaypointRs;
    // Found by the number stored with the item. If the waypoint no longer exists, the position
    // stays as it was.
    rs.FindFirst(QStringLiteral("Waypoint = %1").arg(wplist_->itemData(index).toLongLong()));
    if (rs.NoMatch()) return;
    position1_->setLatitude(rs.Field(QStringLiteral("latitude")).toDouble());
    position1_->setLongitude(rs.Field(QStringLiteral("longitude")).toDouble());
    position1_->InitGrid();
  } catch (const jet::Error&) {
    // A row that cannot be read leaves the start position as it was.
  }
}

bool gpssimul::eventFilter(QObject* watched, QEvent* event) {
  if (auto* field = qobject_cast<QLineEdit*>(watched)) SelectAllOnEntry(field, event);
  // The mark stays with the last of these four controls to receive the focus; losing the focus or
  // entering another field does not clear it.
  if (event->type() == QEvent::FocusIn) {
    if (watched == course_)
      focusMark_ = QStringLiteral("course");
    else if (watched == courseM_)
      focusMark_ = QStringLiteral("course_m");
    else if (watched == slider1_ || watched == slider2_)
      focusMark_ = QStringLiteral("slider");
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
      OpenNumberPad(field);
      // The double-click ends here, so the field does not also select a word behind the number
      // pad.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Closing -------------------------------------------------------------------------

void gpssimul::cancel_Click() { closeWindow(); }

// Inside an MDI area the parent is the subwindow, and closing only this widget would leave its
// empty frame behind. Closing the subwindow asks this widget in turn, so closeEvent can still
// refuse.
void gpssimul::closeWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void gpssimul::closeEvent(QCloseEvent* event) {
  // When the user chooses to go on, the event is ignored and the window stays open with the
  // simulation running. After an earlier Unload there is nothing left to ask.
  if (!unloaded_ && !Unload(true)) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// Gives back what Load and ok_Click took. It returns false only when the user answers No, before
// anything has been changed. The question is put only while the timer runs, so a window that was
// never started closes without one.
bool gpssimul::Unload(bool ask) {
  SharedState& s = shared();
  if (ask && timer1_->isActive() &&
      ui::ShowMessage(s.texts.MsgCancelSimulation, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::No)
    return false;
  // Set at once, so that the destructor after a normal close does not do all this again and enable
  // menus that another window may have disabled since.
  unloaded_ = true;
  if (input_) {
    input_->rectimer()->stop();
    const int out = s.settings.NmeaOutputPort;
    // The port may never have been opened, either because the simulation was not started or
    // because opening failed, so it is closed only when open.
    if (out >= 1 && out <= nmea::NmeaInput::kChannels && input_->Comm1(out - 1)->PortOpen())
      input_->Comm1(out - 1)->setPortOpen(false);
  }
  timer1_->stop();
  nmea::EndLineSource(QStringLiteral("Simul"));
  MainWindowState& w = s.mainwin;
  for (const char* item : kInputMenus) w.menu(QLatin1String(item)).enabled = true;
  s.nav.SentenceCount[SlotVHW] = 0;
  return true;
}

}  // namespace bw
