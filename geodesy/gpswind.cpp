/*
 * Computes the true wind from the apparent wind, or the reverse, out of the texts in the window's
 * fields. A button handler has AcceptMotion check the boat's motion and the wind on the source
 * side, passes the numbers to the wind functions and writes the other side with its Beaufort
 * number. Nothing is kept between clicks except the field texts, so a later click starts from the
 * whole numbers on display. The main menu entry is disabled while the window lives, and Unload
 * enables it again once.
 */
#include "geodesy/gpswind.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "geodesy/windcalc.h"
#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "store/typednumber.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1096;

QLineEdit* field(QWidget* parent, const char* name) {
  auto* f = new QLineEdit(QStringLiteral("0"), parent);
  f->setObjectName(QLatin1String(name));
  f->setMaximumWidth(70);
  return f;
}

QLabel* box(QWidget* parent, const char* name) {
  auto* l = new QLabel(QStringLiteral("0"), parent);
  l->setObjectName(QLatin1String(name));
  l->setFrameShape(QFrame::Box);
  l->setMaximumWidth(70);
  return l;
}

// What the calculation takes: a compass direction, a speed in knots a vessel or a wind can
// have. Beyond, the single-precision sums lose their figures or overflow to "nan".
constexpr NumberRange kDirection{0, 360};
constexpr NumberRange kSpeed{0, 999};

}  // namespace

// The fields are created in the order the class declares them, which by default is also Qt's Tab
// order: heading, speed, then direction and speed of the true wind, then those of the apparent
// wind.
gpswind::gpswind(QWidget* parent)
    : QWidget(parent),
      h_(field(this, "h")),
      s_(field(this, "s")),
      wht_(field(this, "wht")),
      wst_(field(this, "wst")),
      wha_(field(this, "wha")),
      wsa_(field(this, "wsa")),
      wbt_(box(this, "wbt")),
      wba_(box(this, "wba")),
      aids_(new EntryFieldAids(this)) {
  setObjectName(QStringLiteral("gpswind"));
  const char* captions[] = {"Heading (Magnetic)", "Speed (Knots)", "Wind (Magnetic)", "Wind (Knots)",
                            "Wind (Beaufort)",    "True",          "Apparent"};
  QLabel* labels[7];
  for (int i = 0; i < 7; ++i) {
    labels[i] = new QLabel(QLatin1String(captions[i]), this);
    // AcceptMotion looks captions up by these indexes: 0 to 3 name the quantities, 5 and 6 the
    // True and Apparent columns. Reordering the captions would put wrong names in its messages.
    labels[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
  }
  auto* command1 = new QPushButton(this);
  command1->setObjectName(QStringLiteral("Command1"));
  auto* command2 = new QPushButton(this);
  command2->setObjectName(QStringLiteral("Command2"));

  auto* g = new QGridLayout(this);
  g->addWidget(labels[0], 0, 0);
  g->addWidget(h_, 0, 1);
  g->addWidget(labels[1], 1, 0);
  g->addWidget(s_, 1, 1);
  g->addWidget(labels[5], 2, 1);
  g->addWidget(labels[6], 2, 2);
  g->addWidget(labels[2], 3, 0);
  g->addWidget(wht_, 3, 1);
  g->addWidget(wha_, 3, 2);
  g->addWidget(labels[3], 4, 0);
  g->addWidget(wst_, 4, 1);
  g->addWidget(wsa_, 4, 2);
  g->addWidget(labels[4], 5, 0);
  g->addWidget(wbt_, 5, 1);
  g->addWidget(wba_, 5, 2);
  g->addWidget(command1, 6, 1);
  g->addWidget(command2, 6, 2);
  for (QLineEdit* f : {h_, s_, wht_, wst_, wha_, wsa_}) aids_->attach(f, EntryFieldAids::Kind::Number);
  connect(command1, &QPushButton::clicked, this, &gpswind::Command1_Click);
  connect(command2, &QPushButton::clicked, this, &gpswind::Command2_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);

  // Load.
  SetHelpContext(this, kHelpTopic);
  // Paired with Unload, which enables the entry again; together they keep the window to one
  // instance.
  SetMainMenuEnabled(QStringLiteral("w_wind"), false);
  SetTexts_gpswind(this);
  // Heading and speed start empty, for the user to type: a 0 would read as a course and a
  // speed of now.
  h_->clear();
  s_->clear();
}

// Written without decimals, so a course of 359.7 reads 360, the upper end of kDirection.
void gpswind::SetBoatMotion(float course, float speed) {
  h_->setText(FixedNumberText(course, 0));
  s_->setText(FixedNumberText(speed, 0));
}

gpswind::~gpswind() {
  // A window destroyed along with its parent may never get a close event, and the menu entry must
  // be enabled then too. unloaded_ keeps a closed window from doing it a second time.
  if (!unloaded_) Unload();
}

void gpswind::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpswind::Unload() {
  unloaded_ = true;
  SetMainMenuEnabled(QStringLiteral("w_wind"), true);
}

// Each button computes its side from what the user typed on the other side and leaves the
// typed side as it stands: recomputing it from the rounded results would change the input.
// Only the typed side's Beaufort number is brought up to date.
void gpswind::Command1_Click() {
  if (!ComputeTrueWind()) return;
  // The optional is used without a test because ComputeTrueWind has just accepted this same field
  // against kSpeed and writes only to the true side. Changing the range in one place only would
  // break that.
  wba_->setText(QString::number(Beaufort(float(*TypedNumberIn(wsa_->text(), kSpeed)))));
}

void gpswind::Command2_Click() {
  if (!ComputeApparentWind()) return;
  // Relies in the same way on ComputeApparentWind having accepted the true wind speed and left it
  // unchanged.
  wbt_->setText(QString::number(Beaufort(float(*TypedNumberIn(wst_->text(), kSpeed)))));
}

// `column` is the index of the caption that tells the two winds apart: with 5 the wind speed is
// named "Wind (Knots) True" under the captions set in the constructor. Checking stops at the first
// refused field, so later fields are not looked at until that one is corrected.
std::optional<gpswind::Motion> gpswind::AcceptMotion(QLineEdit* speed, QLineEdit* direction, int column) {
  const auto caption = [this](int i) { return findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(i))->text(); };
  const QString side = QLatin1Char(' ') + caption(column);
  const auto boatSpeed = AcceptTypedNumber(s_, caption(1), kSpeed);
  if (!boatSpeed) return std::nullopt;
  const auto heading = AcceptTypedNumber(h_, caption(0), kDirection);
  if (!heading) return std::nullopt;
  const auto windSpeed = AcceptTypedNumber(speed, caption(3) + side, kSpeed);
  if (!windSpeed) return std::nullopt;
  const auto windDirection = AcceptTypedNumber(direction, caption(2) + side, kDirection);
  if (!windDirection) return std::nullopt;
  // The values must follow the member order of Motion. All four are floats, so a swapped pair
  // would still compile.
  return Motion{float(*boatSpeed), float(*heading), float(*windSpeed), float(*windDirection)};
}

bool gpswind::ComputeApparentWind() {
  const auto m = AcceptMotion(wst_, wht_, 5);
  if (!m) return false;
  // The heading comes before the boat speed here, the reverse of their order in Motion, and the
  // wind goes in as speed, then direction.
  const WindVector w = ApparentWind(m->heading, m->boatSpeed, {m->windSpeed, m->windDirection});
  wsa_->setText(FixedNumberText(w.speed, 0));
  wha_->setText(FixedNumberText(w.direction, 0));
  // Beaufort gets the unrounded speed: a result of 10.6 knots is shown as 11 but classed as 10.6.
  wba_->setText(QString::number(Beaufort(w.speed)));
  return true;
}

// Mirrors ComputeApparentWind with the sides exchanged. Results are written only after all four
// inputs are accepted, so a refusal leaves the earlier true wind on display.
bool gpswind::ComputeTrueWind() {
  const auto m = AcceptMotion(wsa_, wha_, 6);
  if (!m) return false;
  const WindVector w = TrueWind(m->heading, m->boatSpeed, {m->windSpeed, m->windDirection});
  wst_->setText(FixedNumberText(w.speed, 0));
  wht_->setText(FixedNumberText(w.direction, 0));
  wbt_->setText(QString::number(Beaufort(w.speed)));
  return true;
}

}  // namespace bw
