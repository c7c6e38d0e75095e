#pragma once
// The history graph windows: `gpsgrapt` (water temperature), `gpsgrapp` (barograph) and
// `gpsgrapd` (depth), one design in three instances. Each is a window of its own that stays
// on top, exists once, and redraws its graph from the main window's samples every graph
// interval, counted on its own minute timer.
#include <QWidget>
#include <cstdint>

class QTimer;

namespace bw {

class GraphControl;

class gpsgraph : public QWidget {
  Q_OBJECT
 public:
  int kind() const { return kind_; }
  GraphControl* graph() const { return graph_; }
  void Timer1_Timer();  // every minute
  void FillGraph();

  ~gpsgraph() override;

 protected:
  gpsgraph(int kind, const QString& name, QWidget* parent);
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Unload();

  int kind_;
  int64_t GraphTick = 0;  // minutes since the last redraw
  GraphControl* graph_;
  QTimer* timer1_;
  bool unloaded_ = false;
};

class gpsgrapt : public gpsgraph {
  Q_OBJECT
 public:
  explicit gpsgrapt(QWidget* parent = nullptr) : gpsgraph(0, QStringLiteral("gpsgrapt"), parent) {}
};

class gpsgrapp : public gpsgraph {
  Q_OBJECT
 public:
  explicit gpsgrapp(QWidget* parent = nullptr) : gpsgraph(1, QStringLiteral("gpsgrapp"), parent) {}
};

class gpsgrapd : public gpsgraph {
  Q_OBJECT
 public:
  explicit gpsgrapd(QWidget* parent = nullptr) : gpsgraph(2, QStringLiteral("gpsgrapd"), parent) {}
};

}  // namespace bw
