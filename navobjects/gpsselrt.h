#pragma once
// The route selection window `gpsselrt` ("Select route"): the route typed or picked from
// the list becomes the active route, travelled forwards or, with "Reverse route",
// backwards.
#include <QDialog>
#include <memory>

#include "texts/navselection_texts.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace bw {

namespace jet {
class Recordset;
}

class gpsselrt : public QDialog {
  Q_OBJECT
 public:
  explicit gpsselrt(QWidget* parent = nullptr);
  ~gpsselrt() override;

  void Command1_Click();  // Ok
  void Command2_Click();  // Cancel

  QLineEdit* route() const { return route_; }
  QListWidget* List1() const { return list1_; }
  QCheckBox* Check1() const { return check1_; }

 private:
  void Load();
  QLineEdit* route_;
  QListWidget* list1_;
  QCheckBox* check1_;
  std::unique_ptr<jet::Recordset> routes_;
};

}  // namespace bw
