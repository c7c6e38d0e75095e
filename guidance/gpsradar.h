#pragma once
// The radar target window `gpsradar` ("Tracked radar target"): everything the radar table
// holds about the target in slot SelectedRadarTarget when it opened, refreshed every second. Modal, with a
// fixed dialog border and no buttons; the chart window opens it from a target's label.
#include <QDialog>
#include <array>
#include <optional>

#include "store/state/navigation.h"
#include "texts/alarm_texts.h"

class QLabel;
class QTimer;

namespace bw {

class position;

class gpsradar : public QDialog {
  Q_OBJECT
 public:
  explicit gpsradar(QWidget* parent = nullptr);

  void Timer1_Timer();

 private:
  void showTarget(const RadarTarget& target);

  std::array<QLabel*, 10> values_{};
  // The target shown, as last read: it is found again by its number (its slot changes
  // when the table is compacted), and once the chart has removed it as lost the window
  // goes on showing its last values as lost.
  std::optional<RadarTarget> target_;
  position* position1_;
  QTimer* timer1_;
};

// Sets SelectedRadarTarget and shows the window modally; returns when the user closes it.
void ShowRadarTargetWindow(QWidget* parent, int32_t slot);

}  // namespace bw
