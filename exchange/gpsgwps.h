#pragma once
// `gpsgwps` ("Upload waypoints"): sends the waypoints of the chosen groups and types, or
// the proximity waypoints among them, to the receiver on the receiver port: Garmin
// waypoint records or Magellan $PMGNWPL sentences. One upload per opening.
#include <optional>

#include "exchange/uploadwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace bw {

class gpsgwps : public exchange::ReceiverUploadWindow {
  Q_OBJECT
 public:
  explicit gpsgwps(QWidget* parent = nullptr);
  ~gpsgwps() override;

  // Set by the transfer command before the window is shown: proximity waypoints instead
  // of ordinary ones.
  bool proximity = false;

  void Command3_Click();  // Export
  void Command2_Click();  // Close
  void CheckDescription_Click();
  void EditDescription_Validate();

 private:
  QListWidget* List1;
  QListWidget* List2;
  QLabel* Label1;
  QLabel* Label2;
  QCheckBox* CheckDescription;
  QLineEdit* EditDescription;
  QCheckBox* CheckAuto;
  bool rememberedAuto_ = false;
  QString customBase_;
  std::optional<int> wgs84_;
};

}  // namespace bw
