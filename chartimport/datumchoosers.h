#pragma once
// The two datum choosers of the chart import. FormSelectDatum: a general datum picker;
// the caller preselects, calls Execute and reads the choice. FormBSBDatumQuery: the
// question for a chart that names no datum; it answers into the folder importer's
// DatumAnswers (pick a datum, ignore the chart, for all such charts, or abort).
#include <QDialog>
#include <vector>

#include "chartimport/bsbfolderimport.h"
#include "chartimport/datumlist.h"
#include "texts/bsbimport_texts.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QCheckBox;
class QPushButton;

namespace bw {

class FormSelectDatum : public QDialog {
  Q_OBJECT
 public:
  explicit FormSelectDatum(QWidget* parent = nullptr);

  void SetDatum(int datum);
  void SetDatumStr(const QString& description);
  bool Execute();
  int GetDatum() const;
  QString GetDatumStr() const;
  int GetDatumIndex() const { return chosen_; }

  void ButtonOk_Click();
  void ButonCancel_Click();

 private:
  QComboBox* ComboDatum_;
  std::vector<bsbimport::DatumEntry> datums_;
  bool cancelled_ = true;
  int chosen_ = 0;
};

class FormBSBDatumQuery : public QDialog {
  Q_OBJECT
 public:
  // Reads BSBName, NewDatum and IgnoreChart of `answers`; writes them back when it closes.
  explicit FormBSBDatumQuery(bsbimport::DatumAnswers& answers, QWidget* parent = nullptr);
  // For the text checks: a query over answers of its own.
  FormBSBDatumQuery();

  void ButtonContinue_Click();
  void ButtonCancel_Click();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void build();

  bsbimport::DatumAnswers own_;
  bsbimport::DatumAnswers& answers_;
  QComboBox* ComboDatum_ = nullptr;
  QRadioButton* OptionDatum_ = nullptr;
  QRadioButton* OptionIgnore_ = nullptr;
  QCheckBox* CheckAll_ = nullptr;
  bool closedWithoutButton_ = true;
};

}  // namespace bw
