/*
 * Lets the user edit the go-to settings: alarm and turn distances, autopilot output, talker id and
 * which sentences are sent. The constructor builds the widgets and then calls Load, which fills
 * them from the shared settings. From there the widgets hold the edits, and the settings stay as
 * they were until Ok. Ok checks both distances first and writes everything together, while Cancel
 * just closes. Distances are shown in the display unit but stored in nautical miles, so both
 * directions go through UnitFactor.
 */
#include "nmea/gpscauto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "nmea/commsetup.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/fieldtext.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"

namespace bw {

namespace {

QCheckBox* box(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QCheckBox(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// The object name matters beyond styling: Command3_Click finds the captions Label3 and Label4 by
// it, so those two must keep their names.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

}  // namespace

gpscauto::gpscauto(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpscauto"));
  setWindowTitle(QStringLiteral("Setup Autopilot/Go to"));

  alarm_ = box(this, "alarm", QStringLiteral("Alarm at arrival"));
  automatic_ = box(this, "automatic", QStringLiteral("Turn automatically"));
  autopilot_ = box(this, "autopilot", QStringLiteral("Autopilot"));
  alarmDist_ = new QLineEdit(this);
  alarmDist_->setObjectName(QStringLiteral("alarm_dist"));
  turnDist_ = new QLineEdit(this);
  turnDist_->setObjectName(QStringLiteral("turn_dist"));
  // Only the two distance fields are watched, so eventFilter's select-on-entry and number pad
  // apply to them alone.
  for (QLineEdit* f : {alarmDist_, turnDist_}) {
    f->setMaximumWidth(80);
    f->installEventFilter(this);
  }
  label5_ = label(this, "Label5", QStringLiteral("Nm"));
  label6_ = label(this, "Label6", QStringLiteral("Nm"));
  combo1_ = new QComboBox(this);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  apa_ = box(this, "apa", QStringLiteral("APA"));
  apb_ = box(this, "apb", QStringLiteral("APB"));
  bod_ = box(this, "bod", QStringLiteral("BOD"));
  bwc_ = box(this, "bwc", QStringLiteral("BWC"));
  vtg_ = box(this, "vtg", QStringLiteral("VTG"));
  xte_ = box(this, "xte", QStringLiteral("XTE"));
  aam_ = box(this, "aam", QStringLiteral("AAM"));
  rmb_ = box(this, "Check1", QStringLiteral("RMB"));
  // RMB is always sent; the box only says so.
  rmb_->setChecked(true);
  rmb_->setEnabled(false);

  auto* g = new QGridLayout;
  g->addWidget(alarm_, 0, 0, 1, 3);
  g->addWidget(label(this, "Label3", QStringLiteral("Alarm at")), 1, 0);
  g->addWidget(alarmDist_, 1, 1);
  g->addWidget(label5_, 1, 2);
  g->addWidget(automatic_, 2, 0, 1, 3);
  g->addWidget(label(this, "Label4", QStringLiteral("Turn at")), 3, 0);
  g->addWidget(turnDist_, 3, 1);
  g->addWidget(label6_, 3, 2);
  g->addWidget(autopilot_, 4, 0, 1, 3);
  g->addWidget(label(this, "Label1", QStringLiteral("Talker Id")), 5, 0);
  g->addWidget(combo1_, 5, 1);
  g->addWidget(label(this, "Label2", QStringLiteral("NMEA messages")), 6, 0, 1, 3);
  auto* sentences = new QGridLayout;
  int i = 0;
  // Four boxes to a row. The comma operator places the box before i goes up, so vtg_ with i = 4
  // lands in row 1, column 0, and rmb_ with i = 7 in row 1, column 3.
  for (QCheckBox* b : {apa_, apb_, bod_, bwc_, vtg_, xte_, aam_, rmb_}) sentences->addWidget(b, i / 4, i % 4), ++i;
  g->addLayout(sentences, 7, 0, 1, 3);

  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setObjectName(QStringLiteral("Command3"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(g);
  main->addStretch(1);
  main->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  // Tab goes down the window as it is drawn: each check box, then the distance under it.
  QWidget* order[] = {alarm_, alarmDist_, automatic_, turnDist_, autopilot_, combo1_, apa_, apb_, bod_, bwc_,
                      vtg_,   xte_,       aam_,       rmb_,      ok,         cancel};
  // Qt chains the tab order pair by pair, so each call must start from the widget the previous one
  // ended on. The disabled rmb_ takes no focus and is passed over.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  ui::SetWindowButtons(this, nullptr, nullptr);
  // Comes last because Load writes to widgets that must all exist by then.
  Load();
}

// Meant to run once per window: addItems appends, so a second call would list the talker ids
// twice.
void gpscauto::Load() {
  const SharedState& sh = shared();
  const SettingsMirrors& s = sh.settings;
  SetTexts_gpscauto(this);
  combo1_->addItems({QStringLiteral("II"), QStringLiteral("GP"), QStringLiteral("LC"), QStringLiteral("DE")});
  combo1_->setCurrentIndex(0);
  // A unit other than these three keeps the text the label already has.
  const QString unit = s.Units == QLatin1String("Nm")   ? sh.texts.WordNm
                       : s.Units == QLatin1String("M")  ? sh.texts.WordM
                       : s.Units == QLatin1String("Km") ? sh.texts.WordKm
                                                        : label5_->text();
  label5_->setText(unit);
  label6_->setText(unit);
  alarm_->setChecked(s.GotoAlarmEnabled);
  automatic_->setChecked(s.GotoAutomatic);
  autopilot_->setChecked(s.GotoAutoPilot);
  apa_->setChecked(s.GotoSendAPA);
  apb_->setChecked(s.GotoSendAPB);
  bod_->setChecked(s.GotoSendBOD);
  bwc_->setChecked(s.GotoSendBWC);
  vtg_->setChecked(s.GotoSendVTG);
  xte_->setChecked(s.GotoSendXTE);
  aam_->setChecked(s.GotoSendAAM);
  // Nautical miles times the factor gives the shown figure: with a factor of 1.852, a stored 0.5
  // appears as 0.926, and Command3_Click divides it back to 0.5.
  alarmDist_->setText(nmea::FixedFieldText(double(s.GotoAlarmDistance) * s.UnitFactor, 3));
  turnDist_->setText(nmea::FixedFieldText(double(s.GotoTurnDistance) * s.UnitFactor, 3));
  // The match is exact and case-sensitive. A stored id missing from the list leaves the first
  // entry, II, selected, and Ok would then store that.
  const int stored = combo1_->findText(s.GotoTalkerID);
  if (stored >= 0) combo1_->setCurrentIndex(stored);
}

void gpscauto::Command3_Click() {
  SettingsMirrors& s = shared().settings;
  // A distance the settings can keep, and that still means a place on this earth; a slip,
  // an empty field or a negative radius (never reached: no alarm, no turn) is named.
  const QLabel* const captions[] = {findChild<QLabel*>(QStringLiteral("Label3")),
                                    findChild<QLabel*>(QStringLiteral("Label4"))};
  // Typed in the display unit, kept in nautical miles.
  const float factor = s.UnitFactor > 0 && std::isfinite(s.UnitFactor) ? s.UnitFactor : 1.0f;
  // Both results wait here until the second field has passed too. A good alarm distance beside a
  // rejected turn distance therefore changes no setting, and the window stays open for correction.
  float alarmNm = 0, turnNm = 0;
  for (int i = 0; i < 2; ++i) {
    const auto typed = AcceptTypedNumber(i == 0 ? alarmDist_ : turnDist_, captions[i]->text(), kTypedDistanceRange);
    if (!typed) return;
    (i == 0 ? alarmNm : turnNm) = float(*typed / factor);
  }
  s.GotoAlarmEnabled = alarm_->isChecked();
  s.GotoAutomatic = automatic_->isChecked();
  s.GotoAutoPilot = autopilot_->isChecked();
  s.GotoSendAPA = apa_->isChecked();
  s.GotoSendAPB = apb_->isChecked();
  s.GotoSendBOD = bod_->isChecked();
  s.GotoSendBWC = bwc_->isChecked();
  s.GotoSendVTG = vtg_->isChecked();
  s.GotoSendXTE = xte_->isChecked();
  s.GotoSendAAM = aam_->isChecked();
  s.GotoAlarmDistance = alarmNm;
  s.GotoTurnDistance = turnNm;
  // Stored as text rather than as an index, so the order of the list can change without altering
  // what a saved setting means.
  s.GotoTalkerID = combo1_->currentText();
  closeWindow();
}

void gpscauto::Command2_Click() { closeWindow(); }

// Inside an MDI area the parent is the subwindow framing this widget, and that frame has to be
// closed with it. With no parent, or one of another kind, the cast gives null and the widget
// closes itself.
void gpscauto::closeWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

// Sees the events of the distance fields before they do. Entry handling only looks on and lets the
// event continue, whereas a double click is consumed by returning true, so the field doesn't also
// select the word under the pointer.
bool gpscauto::eventFilter(QObject* watched, QEvent* event) {
  if (auto* field = qobject_cast<QLineEdit*>(watched)) {
    SelectAllOnEntry(field, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
      OpenNumberPad(field);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace bw
