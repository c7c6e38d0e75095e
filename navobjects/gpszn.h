#pragma once
// Zones ("Update zones"): the list window of the table-list pattern over table Zones with
// its dialog "Enter zone ", and the point editor of one zone ("Update zone points") with
// its dialog "Zone point".
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "navobjects/tablelist.h"
#include "texts/zone_texts.h"

class QComboBox;
class QListWidget;

namespace bw {
class position;
}

namespace bw::navobjects {

// The list window's result record: the zone's name, its key as decimal text and the
// cancelled flag.
struct ZoneResult {
  QString zname;
  QString zone;
  bool cancel = false;
};

class gpsezn : public DescriptionDialog {
  Q_OBJECT
 public:
  gpsezn(ZoneResult& result, QWidget* parent = nullptr);
};

class gpszn : public TableListWindow {
  Q_OBJECT
 public:
  explicit gpszn(QWidget* parent = nullptr);
  ~gpszn() override;
  void Command1_Click() override;  // New
  void Command2_Click() override;  // rename
  void Command3_Click() override;  // delete with the points
  void Command4_Click() override;  // the point editor
  QString listQuery() const override;
  ZoneResult result;
  // Shows the dialog on the result record; tests replace it to answer without a dialog.
  std::function<void(ZoneResult&)> showDialog;
  // Shows the point editor modally for the zone of the result record; tests replace it.
  std::function<void(const ZoneResult&)> showPoints;

 protected:
  void setTexts() override;

 private:
  // Disabled while a change is stored, so it cannot run twice; enabled again after.
  void setButtonsEnabled(bool on);
  // The key of the current entry's zone; reports and refills when it is gone.
  std::optional<int32_t> currentZone();
};

// The point editor's hidden fields: the position and datum carried to and from the
// dialog, and the cancelled flag.
struct ZonePointResult {
  double latitude = 0, longitude = 0;
  int32_t datum = 0;
  bool cancel = false;
};

class gpseznw : public QDialog {
  Q_OBJECT
 public:
  gpseznw(ZonePointResult& result, QWidget* parent = nullptr);
  void c_ok_Click();
  position* Position1() const { return position_; }
  QComboBox* datum() const { return datum_; }

 private:
  ZonePointResult& result_;
  position* position_ = nullptr;
  QComboBox* datum_ = nullptr;
};

class gpsznw : public QDialog {
  Q_OBJECT
 public:
  gpsznw(int32_t zone, QWidget* parent = nullptr);
  ~gpsznw() override;
  void Command1_Click();  // New
  void Command2_Click();  // Edit
  void Command3_Click();  // Delete
  // As the list windows refill: the first point current, or none when the one acted on is gone.
  using RefillChoice = TableListWindow::RefillChoice;
  void Refill(RefillChoice choice = RefillChoice::First);
  QListWidget* List1() const { return list_; }
  int32_t zone() const { return zone_; }
  ZonePointResult result;
  std::function<void(ZonePointResult&)> showDialog;

 private:
  // The chosen point's number; "No record selected" and none without one.
  std::optional<int32_t> selectedPoint();
  int32_t zone_;
  QListWidget* list_ = nullptr;
  position* position_ = nullptr;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsezn;
using navobjects::gpseznw;
using navobjects::gpszn;
using navobjects::gpsznw;
}  // namespace bw
