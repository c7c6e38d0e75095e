#pragma once
// The grid conversion `gpsconv` ("Grid Conversion"): a latitude/longitude into the grid in
// use (UTM, or the Dutch RD grid or the British national grid when one of those is
// configured) and back, on the ellipsoid the user picks. A child of the main window, one
// instance.
#include <QWidget>

#include "texts/geodesy_texts.h"

class QComboBox;

namespace bw {

class position;

class gpsconv : public QWidget {
  Q_OBJECT
 public:
  explicit gpsconv(QWidget* parent = nullptr);
  ~gpsconv() override;

  void Command1_Click();  // "&Lat/Lon > Grid"
  void Command2_Click();  // "&Grid > Lat/Lon"

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ApplySelectedEllipsoid();
  void Unload();

  position* position1_;
  position* position2_;
  QComboBox* datum_;
  bool unloaded_ = false;
};

}  // namespace bw
