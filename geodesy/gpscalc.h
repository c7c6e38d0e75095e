#pragma once
// The rhumb-line calculator `gpscalc` ("Mercator calculations"): course and distance
// between two positions, the end position from a start, a course and a distance, and a new
// waypoint at the end position. A child of the main window, one instance.
#include <QWidget>

#include "texts/geodesy_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace bw {

class position;
class EntryFieldAids;

class gpscalc : public QWidget {
  Q_OBJECT
 public:
  explicit gpscalc(QWidget* parent = nullptr);
  ~gpscalc() override;

  void Command1_Click();  // "&Course/Dist"
  void Command2_Click();  // "End &position"
  void Command3_Click();  // "Add &waypoint"
  void wplist1_Click();
  void wplist2_Click();

  // "course" or "course_m": the course box the user edits last.
  QString EditingField() const { return editingField_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillWaypointLists();
  void PickWaypoint(QComboBox* list, position* target);
  void course_Change();
  void course_m_Change();
  void Unload();

  QComboBox* wplist1_;
  QComboBox* wplist2_;
  position* position1_;
  position* position2_;
  QLineEdit* course_;
  QLineEdit* courseM_;
  QLineEdit* dist_;
  QLabel* measure_;
  EntryFieldAids* aids_;
  QString editingField_;
  bool echoing_ = false;  // a course box is being written by the other's change
  bool unloaded_ = false;
};

}  // namespace bw
