#pragma once
// "Convert track to route": turns a stored track into a new route through new waypoints
// and makes it the active route. The work is done by tracktoroute.h; this window reads
// its fields, reports, and shows the chart's conversions to it.
#include <QWidget>

#include "texts/track_texts.h"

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

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpstrrt;
}
