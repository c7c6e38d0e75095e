#pragma once
// "Waypoint" as the chart opens it for a clicked label or icon: edit, delete or move one
// waypoint. The window holds the waypoint's key, so a redraw of the chart while it is open
// (which moves the shared selection) cannot make it act on another row.
#include <QDialog>
#include <cstdint>
#include <memory>

#include "texts/waypoint_texts.h"

namespace bw::jet {
class Recordset;
}

namespace bw::navobjects {

class gpsewp : public QDialog {
  Q_OBJECT
 public:
  gpsewp(int32_t waypoint, QWidget* parent = nullptr);
  ~gpsewp() override;
  bool loaded() const { return row_ != nullptr; }
  int32_t waypoint() const { return waypoint_; }
  bool changed() const { return changed_; }
  // The user chose Move: the chart's next click moves this waypoint.
  bool moveChosen() const { return moveChosen_; }
  void c_ok_Click();
  void c_delete_Click();
  void c_move_Click();
  bool desc_GotFocus();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  int32_t waypoint_;
  std::unique_ptr<jet::Recordset> row_;
  QString shownProximity_;
  bool changed_ = false;
  bool moveChosen_ = false;
};

// What the chart calls for a click on a waypoint's label or icon: shows the window
// modally for the waypoint with that key; nothing when no such waypoint is stored. True
// when the user chose Move there: the chart's next click moves this waypoint.
bool ShowChartWaypoint(QWidget* parent, int32_t waypoint);

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsewp;
}
