#pragma once
// "Show route": a snapshot table of the legs of the active route, one row per point with
// its position, the compass and true course and the length of the leg that ends there and
// the time it takes, then a total row.
#include <QWidget>

class QTableWidget;

namespace bw {
class position;
}

namespace bw::navobjects {

class gpsrshow : public QWidget {
  Q_OBJECT
 public:
  explicit gpsrshow(QWidget* parent = nullptr);
  ~gpsrshow() override;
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

void SetTexts_gpsrshow(QWidget* window);
// The first cell of the total row.
QString TotalDistanceRowText();

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsrshow;
}
