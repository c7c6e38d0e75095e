#pragma once
// Choosing what the chart window shows: "Select chart" (`gpsselch`) makes a chart the
// current chart, "Select folder" (`gpsselfl`) makes a folder the current folder, narrows
// the main chart list to it and requests its first chart. Neither draws: both hand the
// choice to the chart window through ChartName, ChartId and RequestLoadChart.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace bw {

namespace catalogue {
class SortedList;
}

class gpsselch : public QDialog {
  Q_OBJECT
 public:
  explicit gpsselch(QWidget* parent = nullptr);
  void Command1_Click();
  QLineEdit* chart = nullptr;
  catalogue::SortedList* List1 = nullptr;
};

class gpsselfl : public QDialog {
  Q_OBJECT
 public:
  explicit gpsselfl(QWidget* parent = nullptr);
  void Command1_Click();
  QLineEdit* folder = nullptr;
  catalogue::SortedList* List1 = nullptr;
};

}  // namespace bw
