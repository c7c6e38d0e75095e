#pragma once
// The track trace window: an overview of the recorded track with the waypoint selection,
// the active route, the charts, the ships and the zones around it, drawn on a white
// picture in a Mercator projection fitted to the surface, with rulers, zoom, printing and
// saving as a bitmap. A snapshot: only its own events redraw it.
#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>
#include <vector>

#include "chartview/wholechart.h"
#include "logbook/tracetrace.h"
#include "texts/tracetrace_texts.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QScrollBar;

namespace bw {

// The picture box `chart`: keeps its drawing in a bitmap, so repaints never redraw.
class TraceSurface : public QWidget {
  Q_OBJECT
 public:
  explicit TraceSurface(QWidget* parent = nullptr);
  QImage image;  // the drawing at the surface's size
  std::function<void(Qt::MouseButton, QPoint)> mouseUp;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class gpstshow : public QDialog {
  Q_OBJECT
 public:
  explicit gpstshow(QWidget* parent = nullptr);
  ~gpstshow() override;

  // The whole chart the chart window shows; set by the main window.
  static void setChartPictureSource(std::function<std::optional<WholeChart>()> source);

  void initscreen();
  void drawrulers();
  void filchart();
  void filships();
  void filzones();

  // Events.
  void Form_Resize();
  void chart_MouseUp(Qt::MouseButton button, QPoint at);
  void HScroll1_Change();
  void VScroll1_Change();
  void zoom(int factor);  // z_100, z_200, z_400
  void m_print_Click();
  void m_save_Click();

  // What the last redraw drew, its scale and surface size (twips), for the tests.
  const std::vector<tracetrace::Op>& ops() const { return ops_; }
  const tracetrace::Scale& scale() const { return scale_; }
  const tracetrace::Layers& layers() const { return layers_; }
  QSizeF targetSize() const { return {w_, h_}; }
  TraceSurface* surface() const { return chart_; }
  QMenu* zoomMenu() const { return m_zoom_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Form_Load();
  void filtracks();
  void filwaypoints();
  void filroutes();
  void filfolders();
  void drawtrace();
  void drawOn(QPainter& painter, double w, double h, double pixelsPerTwip);
  bool checked(const char* item) const;
  QAction* item(const char* name) const;
  void exclusive(const char* clicked, const char* other);

  QMenuBar* menu_ = nullptr;
  QWidget* client_ = nullptr;
  TraceSurface* chart_ = nullptr;
  QLabel* pic_ = nullptr;
  QScrollBar* hscroll_ = nullptr;
  QScrollBar* vscroll_ = nullptr;
  QLineEdit* blok_ = nullptr;
  QMenu* m_zoom_ = nullptr;

  bool printing_ = false;
  int fullWidth_ = 0, fullHeight_ = 0;  // pixels of `chart` at 100 %
  QString baseCaption_;
  tracetrace::Placer placer_;
  tracetrace::Scale scale_;
  tracetrace::Layers layers_;
  std::vector<tracetrace::Op> ops_;
  double w_ = 0, h_ = 0;
  int pen_ = 1;
  std::optional<WholeChart> wholeChart_;  // the chart collected in this redraw
  bool failed_ = false;  // a layer failed in this redraw (reported once)
};

}  // namespace bw
