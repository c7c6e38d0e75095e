#pragma once
// "Waypoints from current position": a snapshot table of the waypoints of the current
// selection as seen from the vessel (position, compass and true course, distance, time to
// go and proximity range), ordered by the time to go.
#include <QWidget>

class QTableWidget;

namespace bw {
class position;
}

namespace bw::navobjects {

class gpswshow : public QWidget {
  Q_OBJECT
 public:
  explicit gpswshow(QWidget* parent = nullptr);
  ~gpswshow() override;
  QTableWidget* Grid1() const { return grid_; }
  // Double-click: the whole table to the clipboard; returns the text.
  QString Grid1_DblClick();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void fill();
  void Unload();
  QTableWidget* grid_ = nullptr;
  position* position_ = nullptr;
  bool unloaded_ = false;
};

void SetTexts_gpswshow(QWidget* window);
// The first cell of the vessel's own row.
QString CurrentPositionRowText();

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpswshow;
}
