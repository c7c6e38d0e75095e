#pragma once
// The waypoint selection window `gpsswps`: the user chooses waypoint groups and types;
// Ok makes every waypoint of them ("Select waypoints"), or only those on the current
// chart ("Search waypoints"), the selection the chart draws.
#include <QDialog>

#include "texts/navselection_texts.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace bw {

class gpsswps : public QDialog {
  Q_OBJECT
 public:
  explicit gpsswps(QWidget* parent = nullptr);

  void Command1_Click();  // Ok
  void Command2_Click();  // Cancel

  QListWidget* List1() const { return list1_; }
  QListWidget* List2() const { return list2_; }

 private:
  void Load();
  QListWidget *list1_, *list2_;
};

}  // namespace bw
