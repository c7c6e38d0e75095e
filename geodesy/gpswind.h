#pragma once
// The wind calculator `gpswind` ("Calculate wind"): the apparent wind from the true wind
// and back, for the boat's heading and speed, with each wind's Beaufort number. A child of
// the main window, one instance.
#include <QWidget>
#include <optional>

#include "texts/geodesy_texts.h"

class QLabel;
class QLineEdit;

namespace bw {

class EntryFieldAids;

class gpswind : public QWidget {
  Q_OBJECT
 public:
  explicit gpswind(QWidget* parent = nullptr);
  ~gpswind() override;

  // The heading and speed fields start empty, for the user to type; the opener fills them
  // with the course and speed over ground while those are current.
  void SetBoatMotion(float course, float speed);
  void Command1_Click();  // "&True": the true wind from the apparent wind
  void Command2_Click();  // "&Apparent": the apparent wind from the true wind

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Each computes its side from the other, or names the first field it refuses and
  // changes nothing.
  struct Motion {
    float boatSpeed, heading, windSpeed, windDirection;
  };
  std::optional<Motion> AcceptMotion(QLineEdit* speed, QLineEdit* direction, int column);
  bool ComputeApparentWind();
  bool ComputeTrueWind();
  void Unload();

  QLineEdit *h_, *s_, *wht_, *wst_, *wha_, *wsa_;
  QLabel *wbt_, *wba_;
  EntryFieldAids* aids_;
  bool unloaded_ = false;
};

}  // namespace bw
