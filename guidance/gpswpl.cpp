/*
 * Edits the settings for waypoint sentences and shows an example sentence that follows the typing.
 * The constructor loads the settings into shared().wpl, lets Combo1_Click lay out the fields for
 * the stored format, then writes the stored values over them. Changes to the fields and tick boxes
 * run fillnmeastring, which rebuilds the example without storing anything. Only Command1_Click
 * writes the fields back: it checks them all first, then fills shared().wpl, clamps it and saves
 * it.
 */
#include "guidance/gpswpl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "geodesy/windowfields.h"
#include "guidance/waypointsentences.h"
#include "platform/help/help.h"
#include "platform/ui/windowkeys.h"
#include "store/keypads/keypadlogic.h"
#include "store/numbers.h"
#include "store/typednumber.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1035;

QLineEdit* makeField(QWidget* parent, const char* name) {
  auto* f = new QLineEdit(parent);
  f->setObjectName(QLatin1String(name));
  return f;
}

// Combo1_Click and Command1_Click find these labels again by object name, so a name changed here
// must change there too.
QLabel* makeLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// A typed count as the dialog reads it: its leading number, rounded, kept within int.
long long wholeField(const QLineEdit* field) {
  // The upper bound is the largest int32_t: 3000000000 typed comes out as 2147483647, so the later
  // cast for WPLMaxnumber cannot overflow.
  return std::clamp<long long>(RoundToWhole(Val(field->text())), -1000000000LL, 2147483647LL);
}

}  // namespace

gpswpl::gpswpl(QWidget* parent)
    : QDialog(parent),
      combo1_(new QComboBox(this)),
      label1_(makeField(this, "label1")),
      nmea_(makeField(this, "nmea")),
      decimals_(makeField(this, "decimals")),
      number_(new QCheckBox(this)),
      maxnumber_(makeField(this, "maxnumber")),
      naam_(new QCheckBox(this)),
      maxnaam_(makeField(this, "maxnaam")),
      fillchar_(makeField(this, "fillchar")),
      interval_(makeField(this, "interval")) {
  setObjectName(QStringLiteral("gpswpl"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setEditable(false);
  number_->setObjectName(QStringLiteral("number"));
  naam_->setObjectName(QStringLiteral("naam"));
  // An output despite being a line edit: fillnmeastring writes the example here.
  label1_->setReadOnly(true);
  label1_->setMinimumWidth(420);
  fillchar_->setMaxLength(1);
  for (QLineEdit* f : {decimals_, maxnumber_, maxnaam_, fillchar_, interval_}) f->setMaximumWidth(90);

  auto* g = new QGridLayout(this);
  g->addWidget(makeLabel(this, "Label8"), 0, 0, 1, 2);
  g->addWidget(combo1_, 1, 0, 1, 4);
  g->addWidget(makeLabel(this, "Label9"), 2, 0, 1, 2);
  g->addWidget(label1_, 3, 0, 1, 4);
  g->addWidget(makeLabel(this, "Label2"), 4, 0);
  g->addWidget(nmea_, 5, 0);
  g->addWidget(makeLabel(this, "Label3"), 4, 1);
  g->addWidget(decimals_, 5, 1);
  g->addWidget(number_, 6, 0);
  g->addWidget(makeLabel(this, "Label4"), 6, 1);
  g->addWidget(maxnumber_, 7, 1);
  g->addWidget(naam_, 8, 0);
  g->addWidget(makeLabel(this, "Label5"), 8, 1);
  g->addWidget(maxnaam_, 9, 1);
  g->addWidget(makeLabel(this, "Label6"), 8, 2);
  g->addWidget(fillchar_, 9, 2);
  g->addWidget(makeLabel(this, "Label7"), 4, 2);
  g->addWidget(interval_, 5, 2);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  g->addWidget(ok, 10, 2);
  g->addWidget(cancel, 10, 3);
  // The dialog takes its size from the layout, so it shrinks when Combo1_Click hides the fields
  // and grows when they return.
  g->setSizeConstraint(QLayout::SetFixedSize);

  auto* aids = new EntryFieldAids(this);
  for (QLineEdit* f : {nmea_, decimals_, maxnumber_, maxnaam_, fillchar_})
    aids->attach(f, EntryFieldAids::Kind::Number);
  connect(ok, &QPushButton::clicked, this, &gpswpl::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &gpswpl::Command2_Click);
  connect(number_, &QCheckBox::toggled, this, &gpswpl::number_Click);
  connect(naam_, &QCheckBox::toggled, this, &gpswpl::naam_Click);
  // interval_ is left out because the example sentence does not depend on it.
  for (QLineEdit* f : {nmea_, decimals_, maxnumber_, maxnaam_, fillchar_})
    connect(f, &QLineEdit::textChanged, this, &gpswpl::fillnmeastring);

  // Load.
  SetHelpContext(this, kHelpTopic);
  combo1_->clear();
  SetTexts_gpswpl(this);
  ui::SetWindowButtons(this, ok, cancel);
  // Must stay a reference: the next line replaces the shared settings themselves, and the rest of
  // the constructor reads from them.
  WaypointSentenceSettings& s = shared().wpl;
  s = ReadWaypointSentenceSettings();
  {
    // Both boxes are designed ticked; from here on a change runs its handler.
    const QSignalBlocker b1(number_), b2(naam_);
    number_->setChecked(true);
    naam_->setChecked(true);
  }
  combo1_->setCurrentIndex(s.WPLFormat);
  // Called by hand because setCurrentIndex signals only a change of index, and the signal is not
  // connected until the next line anyway; without this call the stored format would not get its
  // layout.
  Combo1_Click();
  connect(combo1_, qOverload<int>(&QComboBox::currentIndexChanged), this, &gpswpl::Combo1_Click);
  // The stored values replace whatever the layout choice put into the fields.
  nmea_->setText(s.WPLNmea);
  decimals_->setText(QString::number(s.WPLDecimals));
  // Each box is set before the fields it rules. Going from ticked to unticked runs number_Click or
  // naam_Click, which clears those fields, so a stored number written earlier would be lost.
  number_->setChecked(s.WPLNumber != 0);
  maxnumber_->setText(QString::number(s.WPLMaxnumber));
  naam_->setChecked(s.WPLName != 0);
  maxnaam_->setText(QString::number(s.WPLMaxname));
  fillchar_->setText(s.WPLFillchar);
  interval_->setText(keypads::SingleToFieldText(s.WPLInterval));
  // textChanged stays silent when a field already holds the text it is given, so the example is
  // built once more from the final state.
  fillnmeastring();
}

// Limits only the copies used for the example and leaves the fields as typed: with 12 in decimals_
// the example has 9 decimals, and the 12 stays until Ok checks it.
void gpswpl::fillnmeastring() {
  const auto d = static_cast<int>(std::clamp<long long>(wholeField(decimals_), 0, kWplMaxDecimals));
  const auto m = static_cast<int>(std::clamp<long long>(wholeField(maxnaam_), 0, kWplMaxNameWidth));
  label1_->setText(
      WaypointSentenceExample(nmea_->text(), d, number_->isChecked(), wholeField(maxnumber_), naam_->isChecked(), m));
}

void gpswpl::Combo1_Click() {
  const int format = combo1_->currentIndex();
  // All that depends on the format. The format box and its caption Label8 are left out, so another
  // format can still be chosen when the rest is hidden.
  const QList<QWidget*> parts = {findChild<QWidget*>(QStringLiteral("Label9")),
                                 label1_,
                                 findChild<QWidget*>(QStringLiteral("Label2")),
                                 nmea_,
                                 findChild<QWidget*>(QStringLiteral("Label3")),
                                 decimals_,
                                 number_,
                                 findChild<QWidget*>(QStringLiteral("Label4")),
                                 maxnumber_,
                                 naam_,
                                 findChild<QWidget*>(QStringLiteral("Label5")),
                                 maxnaam_,
                                 findChild<QWidget*>(QStringLiteral("Label6")),
                                 fillchar_,
                                 findChild<QWidget*>(QStringLiteral("Label7")),
                                 interval_};
  // This format has fixed values. They go into the hidden fields because Command1_Click reads the
  // same fields whatever the format, and they remain there when another format is chosen.
  if (format == kWplFormatFuruno) {
    for (QWidget* w : parts) w->setVisible(false);
    nmea_->setText(QStringLiteral("$GPWPL"));
    decimals_->setText(QStringLiteral("3"));
    interval_->setText(QStringLiteral("1"));
    fillchar_->setText(QStringLiteral(" "));
    // Has to come before the 99: unticking runs number_Click, which empties maxnumber_.
    number_->setChecked(false);
    maxnumber_->setText(QStringLiteral("99"));
    naam_->setChecked(true);
    maxnaam_->setText(QStringLiteral("6"));
    return;
  }
  for (QWidget* w : parts) {
    w->setVisible(true);
    // With kWplFormatMlr the fields can be seen but not edited, and they keep what they held
    // before.
    w->setEnabled(format != kWplFormatMlr);
  }
  // Enabled again by the layout: the boxes still rule their own fields.
  if (format != kWplFormatMlr) {
    maxnumber_->setEnabled(number_->isChecked());
    maxnaam_->setEnabled(naam_->isChecked());
    fillchar_->setEnabled(naam_->isChecked());
  }
}

// Ticking changes no text, so the example needs the explicit call at the end; unticking also
// reaches it through the cleared field.
void gpswpl::number_Click() {
  if (number_->isChecked()) {
    maxnumber_->setEnabled(combo1_->currentIndex() != kWplFormatMlr);
  } else {
    maxnumber_->setEnabled(false);
    maxnumber_->clear();
  }
  fillnmeastring();
}

void gpswpl::naam_Click() {
  if (naam_->isChecked()) {
    // Ticking the box must not open fields that the chosen format keeps locked.
    const bool editable = combo1_->currentIndex() != kWplFormatMlr;
    maxnaam_->setEnabled(editable);
    fillchar_->setEnabled(editable);
  } else {
    maxnaam_->setEnabled(false);
    fillchar_->setEnabled(false);
    maxnaam_->clear();
    fillchar_->setText(QStringLiteral(" "));
  }
  fillnmeastring();
}

void gpswpl::Command1_Click() {
  // What each field's sentence can carry; a field the format fixes or leaves out (hidden or
  // disabled) keeps what the program put there. Nothing is stored until every field is taken.
  struct Checked {
    QLineEdit* field;
    const char* label;
    NumberRange range;
  };
  // The fields are checked in this order. nmea_ and fillchar_ are missing because they are stored
  // as text, not as numbers.
  const Checked checked[] = {
      {decimals_, "Label3", {0, double(kWplMaxDecimals), true}},
      {maxnumber_, "Label4", {1, 999999999, true}},
      {maxnaam_, "Label5", {0, double(kWplMaxNameWidth), true}},
      // The seconds between two sends, at most a day.
      {interval_, "Label7", {0, 86400}},
  };
  for (const Checked& c : checked) {
    // isVisibleTo asks whether the field itself was hidden, whether or not the dialog is on
    // screen.
    if (!c.field->isEnabled() || !c.field->isVisibleTo(this)) continue;
    // The first refused field ends Ok with the dialog still open and shared().wpl untouched.
    if (!AcceptTypedNumber(c.field, findChild<QLabel*>(QLatin1String(c.label))->text(), c.range)) return;
  }
  fillnmeastring();
  WaypointSentenceSettings& s = shared().wpl;
  s.WPLNmea = nmea_->text();
  // Disabled fields may hold what the format put there: brought into range (decimals 0..9,
  // widths 0..80, at least one number).
  s.WPLDecimals = static_cast<int16_t>(std::clamp<long long>(wholeField(decimals_), 0, kWplMaxDecimals));
  // Ticked is stored as -1; the constructor takes any value but 0 as ticked.
  s.WPLNumber = number_->isChecked() ? -1 : 0;
  s.WPLMaxnumber = static_cast<int32_t>(std::max<long long>(wholeField(maxnumber_), 1));
  s.WPLName = naam_->isChecked() ? -1 : 0;
  s.WPLMaxname = static_cast<int16_t>(std::clamp<long long>(wholeField(maxnaam_), 0, kWplMaxNameWidth));
  // The single space left by an unticked name box or by the fixed format is stored as an empty
  // string.
  s.WPLFillchar = fillchar_->text().trimmed();
  // A hidden or disabled interval was not checked above, so text that gives no number in range is
  // stored as 0.
  s.WPLInterval = static_cast<float>(TypedNumberIn(interval_->text(), {0, 86400}).value_or(0));
  // currentIndex() is -1 when nothing is selected; that is stored as format 0.
  s.WPLFormat = static_cast<int16_t>(std::max(combo1_->currentIndex(), 0));
  ClampWaypointSentenceSettings(s);
  SaveWaypointSentenceSettings(s);
  accept();
}

void gpswpl::Command2_Click() { QDialog::reject(); }

// Esc and the close button of a QDialog arrive here and so take the same path as Cancel.
// Command2_Click must name QDialog::reject explicitly, or the two would call each other without
// end.
void gpswpl::reject() { Command2_Click(); }

}  // namespace bw
