#pragma once
// "Convert track to route": turns a stored track into a new route through new waypoints
// and makes it the active route. The work is done by tracktoroute.h; this window reads
// its fields, reports, and shows the chart's conversions to it.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bw::navobjects {

class gpstrrt : public QWidget {
  Q_OBJECT
 public:
  explicit gpstrrt(QWidget* parent = nullptr);

  // Ok: validates and converts; the window closes after a stored route.
  void Command1_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool validate(int32_t& track, double& limit);
  void restore();  // buttons and pointer back after a conversion that stopped

  QComboBox* tracks_ = nullptr;
  QLineEdit* route_ = nullptr;
  QLineEdit* max_ = nullptr;
  QRadioButton* waypoints_ = nullptr;
  QRadioButton* xte_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  bool busy_ = false;
};

void SetTexts_gpstrrt(QWidget* window);
// "Track to large, only the first 10000 points are used".
QString TrackTooLargeText();
// Why a track cannot be placed on the chart on screen.
QString TrackNotPlaceableText();

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpstrrt;
}
