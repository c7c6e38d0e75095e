#pragma once
// The chart information export `gpsexpch`: the chosen charts written as a chart
// information file of version 3.0 (with their folders when asked) or 2.0.
#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace bw {

namespace catalogue {
class SortedList;
// Asks for the file to write, starting in initDir; false when cancelled. Tests replace it.
using SaveFilePicker = std::function<bool(const QString& initDir, QString* file)>;
void setExportFilePicker(SaveFilePicker picker);
}  // namespace catalogue

class gpsexpch : public QDialog {
  Q_OBJECT
 public:
  explicit gpsexpch(QWidget* parent = nullptr);
  ~gpsexpch() override;
  void Command1_Click();
  void v30_Click();

  catalogue::SortedList* List1 = nullptr;
  QRadioButton* v30 = nullptr;
  QRadioButton* v20 = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 private:
  void enableButtons(bool on);
};

}  // namespace bw
