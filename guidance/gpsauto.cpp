/*
 * Keeps a magnetic heading or a relative wind angle and turns it, once a second, into the heading
 * an autopilot is told to steer. A lock button takes the current readings, makes sure the channel
 * is open and stores the target; the trim and tack buttons only change that stored target. The
 * timer does the rest: it reads afresh, updates the labels, works out the heading for a wind lock
 * and writes the sentence. Both kinds of lock send lockedHeading_. No button releases a lock, so
 * it lasts until the window closes.
 */
#include "guidance/gpsauto.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "geodesy/windowfields.h"
#include "guidance/autopilotlogic.h"
#include "guidance/guidanceports.h"
#include "guidance/guidancesentences.h"
#include "nmea/readings.h"
#include "platform/comm/commcontrol.h"
#include "platform/help/help.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "platform/ui/yield.h"
#include "store/numbers.h"
#include "store/nightcues.h"
#include "store/state.h"
#include "texts/comm_texts.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1093;

QLabel* makeLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

QString degrees(float value) { return GeneralNumberText(value) + QStringLiteral("\u00b0"); }

}  // namespace

gpsauto::gpsauto(QWidget* parent)
    : QWidget(parent),
      label1_(makeLabel(this, "Label1")),
      label5_(makeLabel(this, "Label5")),
      label6_(makeLabel(this, "Label6")),
      label8_(makeLabel(this, "Label8")),
      timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsauto"));
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  // Slot 0 of the array stays null, so that an index equals the number in the button's name.
  for (int i = 1; i <= 8; ++i) {
    buttons_[i] = new QPushButton(this);
    buttons_[i]->setObjectName(QStringLiteral("Command%1").arg(i));
  }
  QLabel* warning = makeLabel(this, "Label2");
  KeepCueColour(warning, Qt::red);  // stays legible on the red panels of the night screen

  auto* g = new QGridLayout(this);
  g->addWidget(warning, 0, 0, 1, 4);
  g->addWidget(makeLabel(this, "Label9"), 1, 1);
  g->addWidget(makeLabel(this, "Label10"), 1, 2);
  g->addWidget(makeLabel(this, "Label3"), 2, 0);
  g->addWidget(label1_, 2, 1);
  g->addWidget(label8_, 2, 2);
  g->addWidget(buttons_[1], 2, 3);
  g->addWidget(makeLabel(this, "Label7"), 3, 0);
  g->addWidget(label6_, 3, 1);
  g->addWidget(label5_, 3, 2);
  g->addWidget(buttons_[2], 3, 3);
  auto* trims = new QHBoxLayout;
  // Left to right this gives -10, -1, +1, +10, although the button numbers do not run that way.
  for (int i : {7, 4, 5, 8}) trims->addWidget(buttons_[i]);
  g->addLayout(trims, 4, 0, 1, 4);
  auto* last = new QHBoxLayout;
  last->addWidget(buttons_[6]);
  last->addStretch();
  last->addWidget(buttons_[3]);
  g->addLayout(last, 5, 0, 1, 4);

  connect(buttons_[1], &QPushButton::clicked, this, &gpsauto::Command1_Click);
  connect(buttons_[2], &QPushButton::clicked, this, &gpsauto::Command2_Click);
  connect(buttons_[3], &QPushButton::clicked, this, &gpsauto::Command3_Click);
  connect(buttons_[4], &QPushButton::clicked, this, &gpsauto::Command4_Click);
  connect(buttons_[5], &QPushButton::clicked, this, &gpsauto::Command5_Click);
  connect(buttons_[6], &QPushButton::clicked, this, &gpsauto::Command6_Click);
  connect(buttons_[7], &QPushButton::clicked, this, &gpsauto::Command7_Click);
  connect(buttons_[8], &QPushButton::clicked, this, &gpsauto::Command8_Click);
  connect(timer1_, &QTimer::timeout, this, &gpsauto::Timer1_Timer);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetTexts_gpsauto(this);
  // Cancel answers Esc; no button answers Enter, so a stray Enter never locks or trims.
  ui::SetWindowButtons(this, nullptr, buttons_[3]);
  // Read only after the texts are set: the timer puts this title back and builds the lost-input
  // title from it.
  savedCaption_ = windowTitle();
  courseLocked_ = windLocked_ = false;
  for (int i : {4, 5, 6, 7, 8}) buttons_[i]->setEnabled(false);
  const QString& noInput = shared().texts.WordNoInput;
  if (!guidance::WindKnown()) label6_->setText(noInput);
  if (!guidance::HeadingKnown()) label1_->setText(noInput);
  // A wind lock needs the heading too, because the heading to steer is worked out from both.
  buttons_[2]->setEnabled(guidance::WindKnown() && guidance::HeadingKnown());
  buttons_[1]->setEnabled(guidance::HeadingKnown());
  autopilotChannel_ = guidance::AutopilotChannelIndex();
  timer1_->start();
  UseFixedDialogFrame(this);
}

// Covers a window destroyed without a close event; after a close, Unload has already run.
gpsauto::~gpsauto() {
  if (!unloaded_) Unload();
}

// False only when the channel refuses to open, after its reason was shown; Lock then gives up.
bool gpsauto::OpenAutopilotPort() {
  // Without an autopilot channel nothing is ever sent, so no port is opened either.
  if (shared().settings.AutopilotPort == 0) return true;
  if (guidance::ChannelOpen(autopilotChannel_)) return true;
  QString refusal;
  if (guidance::OpenChannel(autopilotChannel_, AutopilotUse(), &refusal)) return true;
  ui::ShowMessage(refusal, ui::Icon::Stop);
  return false;
}

// Takes the target from one set of readings. A missing heading stops either kind of lock, a
// missing wind angle only the wind lock. The port is opened before any member changes, so a
// refusal leaves the window unlocked with its buttons as they were.
void gpsauto::Lock(bool wind) {
  const Readings now;
  const std::optional<float> heading = now.HeadingMag();
  const std::optional<RelativeWind> angle = now.WindAngle();
  if (!heading || (wind && !angle)) return;
  if (!OpenAutopilotPort()) return;
  if (wind) {
    // The side is folded into the sign, which lets the tack button work by negating the angle.
    lockedWind_ = float(guidance::SignedWind(angle->angle, angle->side));
    courseLocked_ = false;
    windLocked_ = true;
  } else {
    lockedHeading_ = *heading;
    courseLocked_ = true;
    windLocked_ = false;
  }
  // The timer enables these two only while nothing is locked, so from here on they stay off and
  // one kind of lock cannot be swapped for the other.
  buttons_[1]->setEnabled(false);
  buttons_[2]->setEnabled(false);
  for (int i : {4, 5, 7, 8}) buttons_[i]->setEnabled(true);
  buttons_[6]->setEnabled(wind);
}

void gpsauto::Command1_Click() { Lock(false); }
void gpsauto::Command2_Click() { Lock(true); }
void gpsauto::Command3_Click() { CloseChildWindow(this); }

// In a wind lock the step moves the wind angle and the heading follows from it; in a course lock
// it moves the heading itself. Labels and sentence take up the change at the next tick.
void gpsauto::Trim(double step) {
  if (!courseLocked_ && !windLocked_) return;
  if (windLocked_)
    lockedWind_ = float(guidance::TrimWind(lockedWind_, step, step < 0));
  else
    lockedHeading_ = float(guidance::TrimHeading(lockedHeading_, step));
}

void gpsauto::Command4_Click() { Trim(-1); }
void gpsauto::Command5_Click() { Trim(1); }
void gpsauto::Command7_Click() { Trim(-10); }
void gpsauto::Command8_Click() { Trim(10); }

// Mirrors the wind angle: 40 becomes -40, and the next tick that has both readings makes a new
// heading from it.
void gpsauto::Command6_Click() {
  if (windLocked_) lockedWind_ = -lockedWind_;
}

void gpsauto::Timer1_Timer() {
  const ui::VesselWork work;
  const SharedState& s = shared();
  const Readings now;
  const std::optional<float> headingMag = now.HeadingMag();
  const std::optional<RelativeWind> angle = now.WindAngle();
  const bool heading = headingMag.has_value();
  const bool wind = angle.has_value();
  // The 0 is a filler, neither shown nor used for a heading: both uses below require a wind
  // reading.
  const float w = wind ? float(guidance::SignedWind(angle->angle, angle->side)) : 0.0f;
  const bool locked = courseLocked_ || windLocked_;
  // A heading or wind that stopped is not shown as one of now: unlocked there is nothing to
  // lock on, and a lock that steers by it says it is lost.
  const QString& noInput = s.texts.WordNoInput;
  label1_->setText(heading ? degrees(*headingMag) : locked ? AutopilotHeadingLostText() : noInput);
  // A course lock does not depend on the wind, so a missing wind then gets the plain no-input
  // word.
  label6_->setText(wind ? degrees(w) : windLocked_ ? AutopilotWindLostText() : noInput);
  // Unlocked, the lock buttons follow the readings each second, and the return comes before any
  // sentence is written.
  if (!locked) {
    setWindowTitle(savedCaption_);
    buttons_[2]->setEnabled(wind && heading);
    buttons_[1]->setEnabled(heading);
    return;
  }
  // A course lock needs only the heading, a wind lock both. When a wind lock has lost both, the
  // title names the heading.
  const bool valid = heading && (!windLocked_ || wind);
  setWindowTitle(
      valid ? savedCaption_
            : AutopilotLostCaption(savedCaption_, heading ? AutopilotWindLostText() : AutopilotHeadingLostText()));
  // The target of a wind lock is kept while what it is made from is lost.
  if (windLocked_ && valid) lockedHeading_ = float(guidance::WindLockHeading(w, lockedWind_, *headingMag));
  label8_->setText(degrees(lockedHeading_));
  label5_->setText(degrees(courseLocked_ ? 0.0f : lockedWind_));
  // Tested after the labels are set, so without a channel the window still shows the heading to
  // steer.
  if (s.settings.AutopilotPort == 0) return;
  // A heading that stopped (or never came from this source) is no heading: the autopilot is
  // told the sentence is not valid rather than to steer by a frozen one.
  guidance::WriteSentence(autopilotChannel_,
                          guidance::BuildLockApb(lockedHeading_, headingMag.value_or(lockedHeading_), valid));
}

void gpsauto::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

// The flag keeps the destructor from repeating this after a close. Stopping the timer ends the
// sentences even if the closed window object lives on.
void gpsauto::Unload() {
  unloaded_ = true;
  timer1_->stop();
}

}  // namespace bw
