#pragma once
// The satellite status window `gpsstatus`: once a second the fix, the three dilutions of
// precision, a sky plot of the satellites in view and a signal bar for each of the first
// twelve, as the receiver last reported them in GSA and GSV.
#include <QWidget>
#include <array>
#include <vector>

class QFrame;
class QLabel;
class QTimer;

namespace bw {

// The sky plot `Picture1`: the horizon circle, the dotted 45-degree circle and one marker
// per satellite, in twips (15 to a pixel).
class SkyPlot : public QWidget {
  Q_OBJECT
 public:
  struct Marker {
    double x = 0, y = 0;  // twips
    int prn = 0;
    bool tracked = false;  // SNR 1 or more: filled
  };
  explicit SkyPlot(QWidget* parent = nullptr);
  void setMarkers(std::vector<Marker> markers);
  const std::vector<Marker>& markers() const { return markers_; }

  double SkyCentreX = 1520, SkyCentreY = 1520, SkyRadius = 1400;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Marker> markers_;
};

class gpsstatus : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBars = 12;
  static constexpr int kBarBase = 3840;  // twips from the window's top

  explicit gpsstatus(QWidget* parent = nullptr);
  ~gpsstatus() override;

  void Timer1_Timer();
  QTimer* Timer1() const { return timer1_; }
  SkyPlot* skyPlot() const { return sky_; }
  // The window is laid out by hand at a fixed size.
  QSize sizeHint() const override { return minimumSize(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Unload();

  QLabel* fixstatus_;
  QLabel* pdop_;
  QLabel* hdop_;
  QLabel* vdop_;
  SkyPlot* sky_;
  std::array<QFrame*, kBars> bars_{};
  std::array<QLabel*, kBars> numbers_{};
  QTimer* timer1_;
  bool unloaded_ = false;
};

}  // namespace bw
