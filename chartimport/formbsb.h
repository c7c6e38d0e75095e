#pragma once
// The BSB import wizard `FormBSB`: five pages. 1 the folder to search; 2 the charts found,
// with their own datum, the datum to store and check marks; 3 where the chart files go;
// 4 the chart folder and Start; 5 one result line per chart. The per-chart work is
// bsbimport::ImportBSBChart. Placement and choices live in settings section "BSBImport".
#include <QDialog>
#include <vector>

#include "chartimport/datumlist.h"
#include "texts/bsbimport_texts.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bw {

class FormBSB : public QDialog {
  Q_OBJECT
 public:
  struct BSBChartEntry {
    QString Description, BSBDatum;
    int DatumIndex = -1;
    int Status = 0;
    bool Checked = false;
  };

  explicit FormBSB(QWidget* parent = nullptr);
  ~FormBSB() override;

  void ButtonBrowse_Click();
  void ButtonBrowseDestDir_Click();
  void ButtonNext_Click();
  void ButtonPrev_Click();
  void ButtonCancel_Click();
  void ButtonDatum_Click();
  void ButtonToggle_Click();
  void ListView_ItemCheck(QTreeWidgetItem* item);
  void CheckFolder_Click();
  void OptionDest_Click();

  int CurrentPage() const { return CurrentPage_; }
  const std::vector<BSBChartEntry>& ChartEntries() const { return ChartEntries_; }
  const QStringList& FoundFiles() const { return FoundFiles_; }

 protected:
  void done(int r) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ShowPage(int page);
  void FindChartFiles();
  void ReadChartHeaders();
  void FillChartList(bool checkAll);
  void StartImport();
  void loadSettings();
  void saveSettings();
  void setPageControlsEnabled(bool enabled);
  void refusePath();

  QFrame* Page_[5] = {};
  QLabel *LabelPage1_, *LabelPath_, *LabelWait_, *LabelGpsDir_, *LabelFolder_, *LabelFile_, *LabelPage4_;
  QLineEdit *EditPath_, *EditDestDir_;
  QPushButton *ButtonBrowse_, *ButtonDatum_, *ButtonToggle_, *ButtonBrowseDestDir_;
  QPushButton *ButtonPrev_, *ButtonNext_, *ButtonCancel_;
  QTreeWidget *ListView_, *ListViewResults_;
  QRadioButton *OptionSource_, *OptionGpsDir_, *OptionUser_;
  QComboBox* ComboFolder_;
  QCheckBox* CheckFolder_;
  QProgressBar* ProgressBar_;

  QStringList FoundFiles_;
  std::vector<BSBChartEntry> ChartEntries_;
  std::vector<bsbimport::DatumEntry> DatumList_;
  int DefaultDatumIndex_ = -1;
  QString SearchFolder_, ImportFolder_, ScannedFolder_;
  bool RescanNeeded_ = true;
  int CurrentPage_ = 1;
  int UntitledCount_ = 0;
  int TargetFolderNr_ = 0;
  bool running_ = false;
  bool filling_ = false;
  bool settingsSaved_ = false;
  struct Result {
    QString FileName, StatusText;
  };
  std::vector<Result> ImportResults_;
};

}  // namespace bw
