#pragma once
// "Update ships": the other ships of table Ships by name, with New, Edit and Delete, and
// the small dialog "Enter ship" for a ship's name and telephone number. Positions, courses
// and wind arrive by ship calling and the "$SHIPS" input, never here.
#include <QDialog>
#include <functional>

#include "navobjects/tablelist.h"

class QLineEdit;

namespace bw::ships {

// The ship carried between the list and its dialog.
struct ShipResult {
  QString sname;
  QString telephone;
  bool cancel = false;
};

class gpseship : public QDialog {
  Q_OBJECT
 public:
  gpseship(ShipResult& result, QWidget* parent = nullptr);
  void Command1_Click();  // OK
  QLineEdit* sname() const { return sname_; }
  QLineEdit* telephone() const { return telephone_; }

 private:
  ShipResult& result_;
  QLineEdit* sname_ = nullptr;
  QLineEdit* telephone_ = nullptr;
};

class gpsship : public navobjects::TableListWindow {
  Q_OBJECT
 public:
  explicit gpsship(QWidget* parent = nullptr);
  ~gpsship() override;
  void Command1_Click() override;
  void Command2_Click() override;
  QString listQuery() const override;

  ShipResult result;
  // Shows the dialog on the result; tests replace it to answer without a dialog.
  std::function<void(ShipResult&)> showDialog;

 protected:
  void setTexts() override;
};

}  // namespace bw::ships

namespace bw {
using ships::gpseship;
using ships::gpsship;
}  // namespace bw
