/*
 * Supplies the ellipsoid list with its table, columns and usage queries, and edits one ellipsoid
 * in a modal dialog. RunDialog hands over a ReferenceValues map by reference; the dialog fills its
 * fields from it and writes it back only once Command1_Click has accepted the description and both
 * axes. While the user types, the axes and the aids DA and DF compute one another, and remembered_
 * tells which field is the source, so a value the program writes does not start a calculation
 * back.
 */
#include "geodesy/gpselips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "geodesy/referencerows.h"
#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/geodesy_texts.h"
#include "texts/inuse_texts.h"

namespace bw {

namespace {
constexpr int kHelpTopic = 1010;
}

// The query leaves out rows whose Ellipse key is 0 or less, so they never show in the list. The
// two COUNT queries look for references to a key in System and in Datums; the first also has a
// test on the grid ellipsoid in the settings held in memory.
gpselips::gpselips(QWidget* parent)
    : ReferenceListWindow(
          parent, Setup{QStringLiteral("gpselips"),
                        QStringLiteral("Ellipsoids"),
                        QStringLiteral("ellipse"),
                        QStringLiteral("el_elipse"),
                        kHelpTopic,
                        QStringLiteral("SELECT * FROM Ellipsoids WHERE Ellipse > 0 ORDER BY description"),
                        {QStringLiteral("description"), QStringLiteral("majoraxis"), QStringLiteral("minoraxis")},
                        {QStringLiteral("majoraxis"), QStringLiteral("minoraxis")},
                        {&shared().db.EllipsoidRs},
                        {{QStringLiteral("SELECT COUNT(*) FROM System WHERE ellipse = ?1"), &GridEllipsoidText,
                          [](long long key) { return shared().settings.GridEllipse == key; }},
                         {QStringLiteral("SELECT COUNT(*) FROM Datums WHERE ellipse = ?1"), &EllipsoidOfDatumsText}}}) {
  // Called from the body, when the base constructor is done: a virtual call made from here reaches
  // the overrides of this class, which it would not do from the base constructor.
  Load(&SetTexts_gpselips);
}

// The keys must match the column names given to Setup and those the dialog looks up. The empty
// axes leave DA and DF open for typing in the dialog.
ReferenceValues gpselips::NewValues() const {
  return {{QStringLiteral("description"), QString()},
          {QStringLiteral("majoraxis"), QString()},
          {QStringLiteral("minoraxis"), QString()}};
}

// On Cancel the result is false and `values` is as it was, because the dialog writes to it only
// just before accept().
bool gpselips::RunDialog(ReferenceValues& values) {
  gpseelips dialog(this, values);
  return dialog.exec() == QDialog::Accepted;
}

// ---- gpseelips ----------------------------------------------------------------------

gpseelips::gpseelips(QWidget* parent, ReferenceValues& values)
    : QDialog(parent), values_(values), aids_(new EntryFieldAids(this)) {
  setObjectName(QStringLiteral("gpseelips"));
  auto* g = new QGridLayout(this);
  const char* names[] = {"description", "majoraxis", "minoraxis", "da", "df"};
  const char* captions[] = {"Description", "Majoraxis", "Minoraxis", "DA", "DF"};
  QLineEdit* fields[5];
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(QLatin1String(captions[i]), this);
    // The names run from Label1 to Label5, so row 1, the major axis, is Label2. Command1_Click
    // finds the captions by these names and uses the result without a null test, so both places
    // must change together.
    l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    fields[i] = new QLineEdit(this);
    fields[i]->setObjectName(QLatin1String(names[i]));
    fields[i]->setMinimumWidth(170);  // room for the 15 digits of DF
    g->addWidget(l, i, 0);
    g->addWidget(fields[i], i, 1);
  }
  description_ = fields[0];
  majoraxis_ = fields[1];
  minoraxis_ = fields[2];
  da_ = fields[3];
  df_ = fields[4];
  description_->setMaxLength(50);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 5, 0, 1, 2);
  ui::SetWindowButtons(this, ok, cancel);
  aids_->attach(description_, EntryFieldAids::Kind::Description);
  // The description is left out, as it has no partner to compute.
  for (QLineEdit* f : {majoraxis_, minoraxis_, da_, df_}) {
    aids_->attach(f, EntryFieldAids::Kind::Number);
    // textChanged also fires when the program calls setText, and one keystroke can reach
    // PartnerChanged through both connections. The test on remembered_ drops the first case; in
    // the second the same result is written again.
    connect(f, &QLineEdit::textChanged, this, [this, f] { PartnerChanged(f); });
    // Typing in a field makes it the remembered one even when its focus went unnoticed.
    connect(f, &QLineEdit::textEdited, this, [this, f] {
      remembered_ = f;
      PartnerChanged(f);
    });
  }
  connect(aids_, &EntryFieldAids::focused, this, [this](QLineEdit* f) {
    // Moving to the description keeps the last number field remembered.
    if (f != description_) remembered_ = f;
  });
  connect(ok, &QPushButton::clicked, this, &gpseelips::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &gpseelips::Command2_Click);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetTexts_gpseelips(this);
  description_->setText(values_.value(QStringLiteral("description")));
  majoraxis_->setText(values_.value(QStringLiteral("majoraxis")));
  minoraxis_->setText(values_.value(QStringLiteral("minoraxis")));
  // The setText calls above computed nothing, since remembered_ is still null, so the aids of an
  // existing ellipsoid are filled in here.
  const auto major = FieldNumber(majoraxis_->text()), minor = FieldNumber(minoraxis_->text());
  if (major && minor) {
    da_->setText(NumberToFieldText(DaFromMajorAxis(*major)));
    // A zero major axis is kept out of DfFromAxes, and DF then stays empty.
    if (*major != 0) df_->setText(NumberToFieldText(DfFromAxes(*major, *minor)));
    // With both axes known the aids only display; for a new ellipsoid they stay enabled as another
    // way to enter the axes.
    da_->setEnabled(false);
    df_->setEnabled(false);
  }
  remembered_ = nullptr;
  description_->setFocus();
}

void gpseelips::PartnerChanged(QLineEdit* field) {
  // Only the field the user is in drives its partner, so a written partner starts nothing.
  if (field != remembered_) return;
  const auto major = FieldNumber(majoraxis_->text());
  if (field == majoraxis_) {
    if (major) da_->setText(NumberToFieldText(DaFromMajorAxis(*major)));
    // DA can be typed only while the major axis holds no number, so the two cannot contradict each
    // other by typing.
    da_->setEnabled(!major);
  } else if (field == minoraxis_) {
    const auto minor = FieldNumber(minoraxis_->text());
    if (major && minor && *major != 0) df_->setText(NumberToFieldText(DfFromAxes(*major, *minor)));
    // DF depends on both axes, so it stays open until both hold a number.
    df_->setEnabled(!(major && minor));
  } else if (field == da_) {
    // The major axis written here sends its own textChanged, but remembered_ is still DA, so that
    // call returns at the top. DA is thus neither rewritten nor disabled while the user is typing
    // in it.
    if (const auto da = FieldNumber(da_->text())) majoraxis_->setText(NumberToFieldText(MajorAxisFromDa(*da)));
  } else if (field == df_) {
    const auto df = FieldNumber(df_->text());
    // DF gives a minor axis only relative to a major one; without a major axis nothing is written.
    if (df && major) minoraxis_->setText(NumberToFieldText(MinorAxisFromDf(*major, *df)));
  }
}

void gpseelips::Command1_Click() {
  const auto& t = shared().texts;
  if (description_->text().trimmed().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    description_->setFocus();
    return;
  }
  // The earth's ellipsoids, in metres: a figure far beyond is a typing slip the datum
  // conversions would carry into every position. An empty or zero axis is one not filled.
  constexpr NumberRange kAxis{6000000, 7000000};
  // Returns the axis, or nothing when the field is refused. Empty and zero get the "not filled"
  // message; other input goes to the range check, where an axis in kilometres such as 6378.137
  // falls outside 6000000 to 7000000.
  const auto axis = [&](QLineEdit* field, const QString& notFilled, const char* label) -> std::optional<double> {
    const std::optional<double> typed = FieldNumber(field->text());
    if (field->text().trimmed().isEmpty() || (typed && *typed == 0)) {
      ui::ShowMessage(notFilled, ui::Icon::Information);
      field->setFocus();
      return std::nullopt;
    }
    return AcceptTypedNumber(field, findChild<QLabel*>(QLatin1String(label))->text(), kAxis);
  };
  const auto major = axis(majoraxis_, t.MsgMajoraxisMustBeFilled, "Label2");
  if (!major) return;
  const auto minor = axis(minoraxis_, t.MsgMinoraxisMustBeFilled, "Label3");
  if (!minor) return;
  // Swapped axes, say 6356752 as major and 6378137 as minor, each lie within kAxis, so only a
  // comparison of the two finds them.
  if (CheckAxes(*major, *minor) != AxesProblem::None) {
    // Each axis within its range, the minor longer than the major.
    ui::ShowMessage(MinorAxisLongerText(), ui::Icon::Information);
    minoraxis_->setFocus();
    return;
  }
  // Reached only when every check has passed, so a refused entry leaves the caller's map
  // untouched. The axes are handed back as the typed text, not as the parsed numbers; DA and DF
  // are not handed back.
  values_[QStringLiteral("description")] = description_->text();
  values_[QStringLiteral("majoraxis")] = majoraxis_->text();
  values_[QStringLiteral("minoraxis")] = minoraxis_->text();
  accept();
}

}  // namespace bw
