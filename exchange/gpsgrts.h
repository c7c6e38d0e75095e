#pragma once
// `gpsgrts` ("Upload routes - " and the receiver kind): sends one stored route with its
// waypoints to the receiver: Garmin route header, route waypoints and links, or Magellan
// $PMGNWPL sentences interleaved with $PMGNRTE point lists and the route message.
#include <optional>

#include "exchange/uploadwindow.h"
#include "store/typednumber.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace bw {

class gpsgrts : public exchange::ReceiverUploadWindow {
  Q_OBJECT
 public:
  explicit gpsgrts(QWidget* parent = nullptr);
  ~gpsgrts() override;

  void Command3_Click();  // Export
  void Command2_Click();  // Close
  void List1_Click();
  void EditRouteNr_Validate();
  void EditRouteDescription_Validate();
  void EditWpDescription_Validate();
  void CheckDescription_Click();

  int routeNumber() const { return routeNumber_; }

 private:
  // The route numbers the receiver's protocol can carry.
  NumberRange routeNumberRange() const;

  QListWidget* List1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* EditRouteNr;
  QLineEdit* EditRouteDescription;
  QCheckBox* CheckDescription;
  QLineEdit* EditWpDescription;
  QCheckBox* CheckBoxAutoNumber;
  int routeNumber_ = 0;
  QString routeDescription_;
  QString customBase_;
  bool rememberedAuto_ = true;
  std::optional<int> wgs84_;
};

}  // namespace bw
