#pragma once
// The great-circle calculator `gpsgcalc` ("Great circle calculations"): initial course and
// distance of the great circle between two positions, its route points at a chosen
// interval, and a route made of them through the route-saving dialog. A child of the main
// window, one instance.
#include <QWidget>
#include <functional>
#include <vector>

#include "texts/guidancetools_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace bw {

class position;

class gpsgcalc : public QWidget {
  Q_OBJECT
 public:
  explicit gpsgcalc(QWidget* parent = nullptr);
  ~gpsgcalc() override;

  void Command1_Click();  // "&Calculate"
  void Command3_Click();  // "Create &route"
  void wplist1_Click();
  void wplist2_Click();

  // Index of the last computed point; -1 until the first calculation.
  int GreatCircleLastPoint() const { return lastPoint_; }
  const std::vector<float>& GreatCirclePointLat() const { return pointLat_; }
  const std::vector<float>& GreatCirclePointLon() const { return pointLon_; }

  // Shows the route-saving dialog modally over the lent clicked-point arrays; by default
  // through the main window's opener of `gpscroute`.
  std::function<void()> showRouteSaver;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Waypoint {
    QString description;
    long long key = 0;
    double lat = 0, lon = 0;
  };
  void FillWaypointLists();
  void PickWaypoint(QComboBox* list, position* target);
  void AddPoint(float lat, float lon);
  void Unload();

  QComboBox* wplist1_;
  QComboBox* wplist2_;
  position* position1_;
  position* position2_;
  position* position3_;
  QLineEdit* dr_;
  QLineEdit* course_;
  QLineEdit* courseM_;
  QLineEdit* dist_;
  QListWidget* list1_;
  std::vector<Waypoint> waypoints_;
  std::vector<float> pointLat_, pointLon_;
  int lastPoint_ = -1;
  bool unloaded_ = false;
};

}  // namespace bw
