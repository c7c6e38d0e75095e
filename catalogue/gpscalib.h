#pragma once
// The calibration window `gpscalib`: a scanned chart picture becomes a chart of the
// catalogue. The user loads a picture (or an old .CHT calibration file), marks two
// reference points (three for a chart that is not Mercator) and the margins of the
// drawn area, gives positions, datum and properties, and saves the chart's Charts row.
//
// Picture coordinates are twips at the picture's natural size (15 to a pixel); the row
// stores pixels (catalogue/calibcompute.h).
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "texts/catalogue_texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace bw {

namespace jet {
class Recordset;
}
class position;
struct CalibInput;

// The picture box `chart`: the picture at its natural size, the pointer read-out and the
// click that marks a point.
class CalibPictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit CalibPictureBox(QWidget* parent);
  void setPicture(const QImage& image);
  const QImage& picture() const { return picture_; }

 signals:
  void pointerMoved(QPoint pixel);
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QImage picture_;
};

// The magnifier `glas`: the square of 300 twips round the pointer, 10/3 times enlarged,
// with a crosshair; the user drags it out of the way.
class CalibMagnifier : public QWidget {
  Q_OBJECT
 public:
  CalibMagnifier(QWidget* parent, const CalibPictureBox* picture);
  void showAround(QPointF twips);
  void clearView();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  const CalibPictureBox* picture_;
  QPointF centre_;  // twips of the picture
  bool showing_ = false;
  QPoint grab_;  // pixels inside the magnifier where the user holds it
};

class gpscalib : public QWidget {
  Q_OBJECT
 public:
  explicit gpscalib(QWidget* parent = nullptr);
  ~gpscalib() override;

  void load_Click();
  void save_Click();
  // Reads an old calibration file and loads the picture it names; `file_name` holds the
  // .CHT path and, after success, the picture's path.
  void convert_cht(QString& file_name);
  void LayoutCalibWindow();

  // The pointer over the picture and a click on it, in picture twips.
  void chart_MouseMove(float x, float y);
  void chart_Click();
  void wplist_Click(int index);  // 0..2
  void TabStrip1_Click();

  QString BitmapPath() const { return BitmapPath_; }
  QString BaseCaption() const { return BaseCaption_; }
  float PointerX() const { return PointerX_; }
  float PointerY() const { return PointerY_; }
  // Scroll values as the window counts them: 0 down to a negative maximum, units of 100
  // twips; the picture's left and top are value x 100 twips.
  int hValue() const;
  int vValue() const;
  int hMaximum() const { return hMax_; }
  int vMaximum() const { return vMax_; }
  CalibPictureBox* chart() const { return chart_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControls();
  void Form_Load();
  void Form_Unload();
  bool Form_KeyDown(QKeyEvent* e);
  void applyScroll();
  void moveMarkers();
  void setLabel(QLabel* label, const QString& text);
  void setPosition(position* p, double lat, double lon);
  bool showPicture(const QString& localPath, const QString& shownPath);
  void fillFromRow(const QString& bitmap);
  bool findRowByBitmap(const QString& bitmap);
  void fillNewChart();
  void loadFailed(long number, const QString& text);
  void clearToEmpty();
  CalibInput readInput() const;
  // Whether the row carrying `description` may be rewritten: asks when it is another
  // chart's (another file, or a BSB chart).
  bool mayReplaceChartRow(const QString& description);
  void setCalibrateMenu(bool enabled);

  QString BitmapPath_;
  QString BaseCaption_;
  float PointerX_ = 0, PointerY_ = 0;
  std::unique_ptr<jet::Recordset> CalibChartRs;
  bool unloaded_ = false;
  const QEvent* seenKey_ = nullptr;
  int hMax_ = 0, vMax_ = 0;

  QWidget* pic1_ = nullptr;
  CalibPictureBox* chart_ = nullptr;
  CalibMagnifier* glas_ = nullptr;
  QWidget* shapes_[3] = {};
  QScrollBar* HScroll1_ = nullptr;
  QScrollBar* VScroll1_ = nullptr;
  QWidget* blok_ = nullptr;
  QWidget* pic2_ = nullptr;
  QPushButton* load_ = nullptr;
  QPushButton* save_ = nullptr;
  QTabWidget* TabStrip1_ = nullptr;
  QComboBox* wplist_[3] = {};
  position* Position_[3] = {};
  QLabel* x_[3] = {};
  QLabel* y_[3] = {};
  QRadioButton* Option_[4] = {};
  QLabel* t_marge_ = nullptr;
  QLabel* b_marge_ = nullptr;
  QLabel* l_marge_ = nullptr;
  QLabel* r_marge_ = nullptr;
  QLineEdit* desc_ = nullptr;
  QComboBox* datum_ = nullptr;
  QCheckBox* mercator_ = nullptr;
  QLineEdit* ch_scale_ = nullptr;
  QLineEdit* ch_depth_ = nullptr;
  QLineEdit* ch_date_ = nullptr;
};

}  // namespace bw
