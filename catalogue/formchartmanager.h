#pragma once
// The chart manager `FormChartManager`: corrects the description and file location of
// one catalogue entry, or gives several entries one directory. Listing a folder here does
// not change the current folder; closing refreshes the main chart list and reselects the
// current chart by its key.
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace bw {

namespace catalogue {
class SortedList;
// Picks a directory starting at initDir; false when cancelled. Without one the Browse
// button shows the directory picker FormDirectory (tests replace it).
using DirectoryPicker = std::function<bool(const QString& initDir, QString* picked)>;
void setDirectoryPicker(DirectoryPicker picker);
// Picks a chart file (full path); false when cancelled.
using FilePicker = std::function<bool(const QString& initDir, const QString& initFile, QString* picked)>;
void setChartFilePicker(FilePicker picker);
}  // namespace catalogue

class FormChartManager : public QDialog {
  Q_OBJECT
 public:
  explicit FormChartManager(QWidget* parent = nullptr);

  void ComboFolders_Click();
  void ListCharts_Click();
  void EditPath_Validate();
  void EditBitmap_Validate();
  void ButtonBrowse_Click();
  void ButtonBitmap_Click();
  void ButtonInfo_Click();
  void ButtonApply_Click();
  void ButtonClose_Click();
  void done(int result) override;

  QComboBox* ComboFolders = nullptr;
  catalogue::SortedList* ListCharts = nullptr;
  QLineEdit* EditDescription = nullptr;
  QLineEdit* EditPath = nullptr;
  QLineEdit* EditBitmap = nullptr;
  QPushButton *ButtonBrowse = nullptr, *ButtonBitmap = nullptr, *ButtonInfo = nullptr, *ButtonApply = nullptr,
              *ButtonClose = nullptr;

 private:
  void SelectChartInList(int chart);
  bool closing_ = false;
};

}  // namespace bw
