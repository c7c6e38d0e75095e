#pragma once
// The position control: the one widget through which windows enter and show a position,
// in five grids (0 degrees and decimal minutes, 1 degrees/minutes/seconds, 2 UTM, 3 Dutch
// RD, 4 British national grid), either as labelled entry fields in two rows or, with
// Display set, as a caption and a one-line text. Windows set latitude and longitude, call
// InitGrid, and read latitude and longitude back (which reads the fields).
//
// Geometry is kept in twips (15 to a pixel) as the host windows count it.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QVariantMap>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <vector>

#include "geodesy/positionfields.h"
#include "store/layout/formlayout.h"

class QLabel;
class QLineEdit;

namespace bw {

class position : public QWidget, public SelfScalingControl {
  Q_OBJECT
  // Named properties, so text procedures and tests can address them by name.
  Q_PROPERTY(int grid READ grid WRITE setGrid)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(bool Display READ Display WRITE setDisplay)
  Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(double majoraxis READ majoraxis WRITE setMajoraxis)
  Q_PROPERTY(double minoraxis READ minoraxis WRITE setMinoraxis)
  Q_PROPERTY(QString North READ North WRITE setNorth)
  Q_PROPERTY(QString South READ South WRITE setSouth)
  Q_PROPERTY(QString East READ East WRITE setEast)
  Q_PROPERTY(QString West READ West WRITE setWest)
  Q_PROPERTY(QString PosCaption READ PosCaption WRITE setPosCaption)
  Q_PROPERTY(QString LatCaption READ LatCaption WRITE setLatCaption)
  Q_PROPERTY(QString LonCaption READ LonCaption WRITE setLonCaption)
  Q_PROPERTY(QString UTMCaption1 READ UTMCaption1 WRITE setUTMCaption1)
  Q_PROPERTY(QString UTMCaption2 READ UTMCaption2 WRITE setUTMCaption2)
  Q_PROPERTY(QString RDPXCaption READ RDPXCaption WRITE setRDPXCaption)
  Q_PROPERTY(QString RDPYCaption READ RDPYCaption WRITE setRDPYCaption)
  Q_PROPERTY(QString NGRCaption READ NGRCaption WRITE setNGRCaption)

 public:
  explicit position(QWidget* parent = nullptr);

  // Properties, named as the windows use them.
  bool enabled() const { return enabled_; }
  void setenabled(bool on);
  int BorderStyle() const { return borderStyle_; }
  void setBorderStyle(int style);  // kept in 0..2
  int decimals() const { return decimals_; }
  void setDecimals(int n);  // kept in 0..8
  bool Display() const { return display_; }
  void setDisplay(bool on);
  int grid() const { return grid_; }
  void setGrid(int g);
  bool Locked() const { return locked_; }
  void setLocked(bool on);
  double majoraxis() const { return majoraxis_; }
  void setMajoraxis(double a);
  double minoraxis() const { return minoraxis_; }
  void setMinoraxis(double b);
  QString North() const { return hemi_.North; }
  void setNorth(const QString& s);
  QString South() const { return hemi_.South; }
  void setSouth(const QString& s);
  QString East() const { return hemi_.East; }
  void setEast(const QString& s);
  QString West() const { return hemi_.West; }
  void setWest(const QString& s);

  QString PosCaption() const;
  void setPosCaption(const QString& s);
  QString LatCaption() const;
  void setLatCaption(const QString& s);
  QString LonCaption() const;
  void setLonCaption(const QString& s);
  QString UTMCaption1() const;
  void setUTMCaption1(const QString& s);
  QString UTMCaption2() const;
  void setUTMCaption2(const QString& s);
  QString RDPXCaption() const;
  void setRDPXCaption(const QString& s);
  QString RDPYCaption() const;
  void setRDPYCaption(const QString& s);
  QString NGRCaption() const;
  void setNGRCaption(const QString& s);

  // The control's font, given to every child.
  QFont Font() const { return baseFont_; }
  void setControlFont(const QFont& f);

  // Reading latitude or longitude first reads the fields of the current grid; only fields
  // changed since the last fill are converted, so an untouched control gives back exactly
  // the position it was given.
  double latitude();
  double longitude();
  void setLatitude(double v);
  void setLongitude(double v);
  // Reads the fields of the current grid as a window's Ok takes them. A field the read
  // refuses is named in a message and gets the focus, the stored position stays, and
  // false comes back: the window keeps what was typed and stays open.
  bool AcceptFields();
  // The stored values, without reading the fields.
  double storedLatitude() const { return latitude_; }
  double storedLongitude() const { return longitude_; }

  // Fills the fields of the current grid from the stored position and rebuilds the text.
  void InitGrid();
  // The one-line text as last built by a fill (the Part's `position` get).
  QString positionText() const;
  // Scales every child by the factor (1 restores the laid-out geometry).
  using QWidget::size;
  void size(double factor) override;
  double ScaleFactor() const { return scaleFactor_; }

  // Upper-cased name of the field that last had the focus; empty until one had it.
  QString FocusField() const { return focusField_; }
  QString DecimalsFormat() const { return decimalsFormat_; }

  // Stored properties: read in the host's order (no layout, no fill), written with a
  // value equal to its default left out.
  void readProperties(const QVariantMap& bag);
  QVariantMap writeProperties() const;

  // The bevel border as drawn: eight lines in twips with their colours.
  struct BevelLine {
    QLineF line;
    QColor colour;
  };
  std::vector<BevelLine> bevelLines() const;

  // Twips geometry of a child after the last layout and scaling.
  QRect childTwips(const QString& name) const;

 signals:
  // Any of the 17 text fields changed its text: typed, stepped or filled.
  void Change();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  struct Child {
    QWidget* widget = nullptr;
    int row = 0;          // 0 first row, 420 second
    QRect twips;          // laid out, unscaled
    int designWidth = 0;  // twips; a field or the display label is never narrower
  };

  QLineEdit* addField(const char* name, int designLeft, int width, int row, const char* text, int maxLength = 0);
  QLabel* addCaption(const char* name, int row, const QString& text);
  QLineEdit* field(const QString& name) const;
  QLabel* label(const QString& name) const;

  void ArrangeFields();
  void placeChildren();
  void widenForWidestTexts();
  void setHemisphere(QString& letter, const QString& s);
  void applyScale();
  double widestTextRoom(const QFont& font) const;
  void applyFieldState();
  void fillCurrentGrid();
  void refreshPositionText();
  // The reads: the field refused, or nothing when the fields were taken (or untouched).
  std::optional<posfields::Refusal> readCurrentGrid();
  std::optional<posfields::Refusal> ReadDegreeFields();
  std::optional<posfields::Refusal> ReadUtmFields();
  std::optional<posfields::Refusal> ReadRdFields();
  std::optional<posfields::Refusal> ReadNgrFields();
  QString RefusalText(const posfields::Refusal& r) const;
  void FillDegreeFields();
  void FillUtmFields();
  void FillRdFields();
  void FillNgrFields();
  void setFieldText(const QString& name, const QString& text);
  QStringList gridFields(int g) const;
  bool changedSinceFill(const QStringList& names) const;
  // The fields of the current grid hold an edit of the user's since they were last filled.
  bool holdsTypedText() const;
  void enterField(QLineEdit* f, QEvent* event);
  void leaveField(QLineEdit* f);
  bool stepKey(QKeyEvent* ke);

  double latitude_ = 0, longitude_ = 0;
  int grid_ = 1, decimals_ = 2, borderStyle_ = 0;
  double majoraxis_ = 6378137, minoraxis_ = 6356752.3;
  bool locked_ = false, display_ = false, enabled_ = true;
  posfields::Hemispheres hemi_;
  QString focusField_, decimalsFormat_ = QStringLiteral("00.00");
  double scaleFactor_ = 0;
  QFont baseFont_;

  std::vector<Child> children_;
  QHash<QString, QLineEdit*> fields_;
  QHash<QString, QLabel*> labels_;
  QLabel* displaylabel_ = nullptr;

  // What the last fill wrote, to tell the user's edits from the control's own texts.
  int filledGrid_ = -1;
  // A refused field is getting the focus back; leaving another field meanwhile is no refusal.
  bool returningFocus_ = false;
  QHash<QString, QString> filledTexts_;
};

// AcceptFields of each control in turn, up to the first that refuses: the one path of
// every window whose Ok or action button takes typed positions.
bool AcceptPositionFields(std::initializer_list<position*> controls);

}  // namespace bw
