/*
 * Two dialogs fill a combo box from the Datums table and hand the user's choice back.
 * FormSelectDatum is preselected by its caller, run with Execute and then asked for the row that
 * OK saved. FormBSBDatumQuery instead writes into the DatumAnswers it refers to, and counts a
 * close without either button as an abort. Both read the table once, during construction, so a
 * later change to Datums does not show in a dialog that already exists.
 */
#include "chartimport/datumchoosers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/jet/database.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

void SetTexts_FormSelectDatum(QWidget* window);

namespace {

// The combo and `datums` are filled in the same order, so a combo index is also an index into the
// vector. Each item carries its datum key as data, which findData and currentData rely on. Without
// an open database both end up empty.
void fillDatums(QComboBox* combo, std::vector<bsbimport::DatumEntry>& datums) {
  datums = bsbimport::ReadDatumList(shared().db.MainDb.get());
  combo->clear();
  for (const auto& d : datums) combo->addItem(d.Description, d.DatumId);
}

QPushButton* button(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

FormSelectDatum::FormSelectDatum(QWidget* parent) : QDialog(parent), ComboDatum_(new QComboBox(this)) {
  setObjectName(QStringLiteral("FormSelectDatum"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  ComboDatum_->setObjectName(QStringLiteral("ComboDatum"));
  ComboDatum_->setMinimumWidth(260);
  auto* ok = button(this, "ButtonOk");
  auto* cancel = button(this, "ButonCancel");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ComboDatum_);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &FormSelectDatum::ButtonOk_Click);
  connect(cancel, &QPushButton::clicked, this, &FormSelectDatum::ButonCancel_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);
  SetTexts_FormSelectDatum(this);
  fillDatums(ComboDatum_, datums_);
  if (ComboDatum_->count() > 0) ComboDatum_->setCurrentIndex(0);
  // Closing by the title bar runs neither button handler, so "cancelled" has to be the starting
  // state.
  cancelled_ = true;
}

// An unknown key falls back to the first row, and an empty list to -1, Qt's "no selection".
void FormSelectDatum::SetDatum(int datum) {
  const int i = ComboDatum_->findData(datum);
  ComboDatum_->setCurrentIndex(i >= 0 ? i : (ComboDatum_->count() > 0 ? 0 : -1));
}

// The loop does not stop at a match, so among descriptions that differ only in letter case the
// last one is selected.
void FormSelectDatum::SetDatumStr(const QString& description) {
  int found = -1;
  for (int i = 0; i < ComboDatum_->count(); ++i)
    if (ComboDatum_->itemText(i).compare(description, Qt::CaseInsensitive) == 0) found = i;
  ComboDatum_->setCurrentIndex(found >= 0 ? found : (ComboDatum_->count() > 0 ? 0 : -1));
}

bool FormSelectDatum::Execute() {
  exec();
  return !cancelled_;
}

// This reads the row saved by OK, not the one the combo shows now. An index outside the list, as
// with an empty table, gives 0.
int FormSelectDatum::GetDatum() const {
  return chosen_ >= 0 && chosen_ < int(datums_.size()) ? datums_[size_t(chosen_)].DatumId : 0;
}

QString FormSelectDatum::GetDatumStr() const {
  return chosen_ >= 0 && chosen_ < int(datums_.size()) ? datums_[size_t(chosen_)].Description : QString();
}

void FormSelectDatum::ButtonOk_Click() {
  // An empty datum table gives nothing to choose: that is no choice.
  if (ComboDatum_->currentIndex() < 0) {
    cancelled_ = true;
    reject();
    return;
  }
  cancelled_ = false;
  chosen_ = ComboDatum_->currentIndex();
  accept();
}

void FormSelectDatum::ButonCancel_Click() {
  cancelled_ = true;
  reject();
}

// The answers are held by reference, so the caller's object must outlive the dialog.
FormBSBDatumQuery::FormBSBDatumQuery(bsbimport::DatumAnswers& answers, QWidget* parent)
    : QDialog(parent), answers_(answers) {
  build();
}

// Members are initialised before the constructor body runs, so own_ is complete when build() reads
// it through answers_.
FormBSBDatumQuery::FormBSBDatumQuery() : QDialog(nullptr), answers_(own_) { build(); }

void FormBSBDatumQuery::build() {
  setObjectName(QStringLiteral("FormBSBDatumQuery"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  closedWithoutButton_ = true;
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  QLabel* noDatum = label("LabelNoDatum");
  QLabel* chartName = label("LabelChart");
  QFont bold = chartName->font();
  bold.setBold(true);
  chartName->setFont(bold);
  QLabel* info = label("LabelInfo");
  info->setWordWrap(true);
  OptionDatum_ = new QRadioButton(this);
  OptionDatum_->setObjectName(QStringLiteral("OptionDatum"));
  QLabel* datumLabel = label("LabelDatum");
  ComboDatum_ = new QComboBox(this);
  ComboDatum_->setObjectName(QStringLiteral("ComboDatum"));
  OptionIgnore_ = new QRadioButton(this);
  OptionIgnore_->setObjectName(QStringLiteral("OptionIgnore"));
  CheckAll_ = new QCheckBox(this);
  CheckAll_->setObjectName(QStringLiteral("CheckAll"));
  auto* cont = button(this, "ButtonContinue");
  auto* cancel = button(this, "ButtonCancel");

  auto* grid = new QGridLayout(this);
  grid->addWidget(noDatum, 0, 0, 1, 2);
  grid->addWidget(chartName, 1, 0, 1, 2);
  grid->addWidget(info, 2, 0, 1, 2);
  grid->addWidget(OptionDatum_, 3, 0, 1, 2);
  grid->addWidget(datumLabel, 4, 0);
  grid->addWidget(ComboDatum_, 4, 1);
  grid->addWidget(OptionIgnore_, 5, 0, 1, 2);
  grid->addWidget(CheckAll_, 6, 0, 1, 2);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(cont);
  row->addWidget(cancel);
  grid->addLayout(row, 7, 0, 1, 2);
  connect(cont, &QPushButton::clicked, this, &FormBSBDatumQuery::ButtonContinue_Click);
  connect(cancel, &QPushButton::clicked, this, &FormBSBDatumQuery::ButtonCancel_Click);
  ui::SetWindowButtons(this, cont, cancel);

  // The texts are set before the chart name is filled in below, so they cannot replace it.
  SetTexts_FormBSBDatumQuery(this);
  std::vector<bsbimport::DatumEntry> datums;
  fillDatums(ComboDatum_, datums);
  OptionDatum_->setChecked(true);
  // The key already in the answers is preselected: a datum taken for one chart is offered again
  // for the next when the same answers are passed.
  int i = ComboDatum_->findData(answers_.NewDatum);
  // A key that is not in the list falls back to WGS-84, or the first datum.
  if (i < 0) i = bsbimport::DefaultDatumIndex(datums);
  ComboDatum_->setCurrentIndex(i);
  // Radio buttons with the same parent exclude each other, so checking this one clears
  // OptionDatum_, which was checked above.
  if (answers_.IgnoreChart) OptionIgnore_->setChecked(true);
  chartName->setText(answers_.BSBName);
}

// The datum key is stored even when the chart is to be ignored, so IgnoreChart must be looked at
// before NewDatum.
void FormBSBDatumQuery::ButtonContinue_Click() {
  answers_.AbortImport = false;
  answers_.IgnoreChart = OptionIgnore_->isChecked();
  const QVariant key = ComboDatum_->currentData();
  // With no datum in the table there is none to take: the chart can only be ignored.
  if (key.isValid())
    answers_.NewDatum = key.toInt();
  else
    answers_.IgnoreChart = true;
  answers_.ApplyAll = CheckAll_->isChecked();
  closedWithoutButton_ = false;
  accept();
}

// Only the abort is recorded; the other answers keep the values they had when the dialog opened.
void FormBSBDatumQuery::ButtonCancel_Click() {
  answers_.AbortImport = true;
  closedWithoutButton_ = false;
  QDialog::reject();
}

// After either button the flag is false, so a close event that still arrives leaves the answers
// alone.
void FormBSBDatumQuery::closeEvent(QCloseEvent* e) {
  if (closedWithoutButton_) answers_.AbortImport = true;
  QDialog::closeEvent(e);
}

}  // namespace bw
