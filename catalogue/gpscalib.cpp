/*
 * Calibrates a chart picture: the user marks up to three reference points and the margins on it,
 * gives the points' positions, and the result is written to the Charts table. Loading shows the
 * picture and fills the fields from its existing row, from a cht file or with defaults. Pointer
 * moves store the place, a click copies it into the labels of the current tab, and saving reads
 * those labels back, so the labels themselves hold the calibration. BitmapPath_ is empty while no
 * picture is loaded, which blocks marking and saving; clearToEmpty restores that state.
 */
#include "catalogue/gpscalib.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "catalogue/calibcompute.h"
#include "catalogue/calibpicture.h"
#include "catalogue/catalogue.h"
#include "catalogue/chtfile.h"
#include "catalogue/mainlink.h"
#include "chartview/chartdescription.h"
#include "chartview/screenconvert.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/database/databaseui.h"
#include "store/files.h"
#include "store/keypads/keypads.h"
#include "store/mainwinservices.h"
#include "store/nightcues.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/chartfolders_texts.h"
#include "texts/commontexts.h"
#include "texts/textbinding.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1039;
// Pointer places, labels and layout are in twips, while widgets, pictures and the stored x and y
// are in pixels. Every crossing between the two multiplies or divides by this.
constexpr double kTpp = kTwipsPerPixel;
constexpr int kPanelTwips = 2936;  // the lower panel
constexpr int kBarTwips = 264;     // a scroll bar's strip
constexpr int kHBarCutTwips = 270;
// One scroll step moves the picture by this much.
constexpr int kScrollUnitTwips = 100;
constexpr int kMagnifierTwips = 1000;
// This much of the picture is stretched over the magnifier's 1000 twips, an enlargement of about
// 3.3 times.
constexpr int kMagnifiedTwips = 300;
constexpr int kMarkerTwips = 252;
// load_Click refuses longer paths; exactly 100 characters still pass.
constexpr int kMaxPathLength = 100;
// Indexed by reference point: a marker and its x and y labels share one colour.
const QColor kMarkerColours[3] = {Qt::red, QColor(0, 160, 0), Qt::blue};

// Rounds to the nearest pixel, also for the negative offsets of a scrolled picture.
int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTpp)); }

// A label's number: twips; an empty label counts as 0.
double LabelNumber(const QLabel* l) { return l->text().isEmpty() ? 0.0 : ParseLocaleNumber(l->text()); }

// Twips as the labels show them: the shortest text that gives back the value.
QString TwipsText(double twips) { return NumberToFieldText(twips); }

// The hourglass over the whole program while a picture loads, back on every way out.
struct BusyPointer {
  BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// A circle marking a reference point.
class PointMarker : public QWidget {
 public:
  PointMarker(QWidget* parent, QColor colour) : QWidget(parent), colour_(colour) {
    // The markers lie on top of the picture. Without this a click on a marked place would hit the
    // marker and never reach the picture box.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(ToPixels(kMarkerTwips), ToPixels(kMarkerTwips));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour_, 2));
    // The pen is 2 pixels wide and centred on the line, so one pixel of inset keeps the circle
    // from being cut at the edges.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }

 private:
  QColor colour_;
};

}  // namespace

// ---------------------------------------------------------------- picture box

CalibPictureBox::CalibPictureBox(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events arrive only while a button is held, and the magnifier could not
  // follow the free pointer.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void CalibPictureBox::setPicture(const QImage& image) {
  picture_ = image;
  // The widget is as large as the picture, pixel for pixel. Mouse places are therefore picture
  // places, and the window takes the picture's size from this widget's width and height.
  resize(image.isNull() ? QSize(0, 0) : image.size());
  update();
}

void CalibPictureBox::paintEvent(QPaintEvent* e) {
  if (picture_.isNull()) return;
  QPainter p(this);
  // Source and target are the same rectangle, so just the exposed part is drawn, unscaled.
  p.drawImage(e->rect(), picture_, e->rect());
}

void CalibPictureBox::mouseMoveEvent(QMouseEvent* e) { emit pointerMoved(e->position().toPoint()); }

void CalibPictureBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // clicked carries no position. The place must be sent first, so that chart_Click finds this very
  // point in PointerX_ and PointerY_.
  emit pointerMoved(e->position().toPoint());
  emit clicked();
}

// ---------------------------------------------------------------- magnifier

CalibMagnifier::CalibMagnifier(QWidget* parent, const CalibPictureBox* picture) : QWidget(parent), picture_(picture) {
  resize(ToPixels(kMagnifierTwips), ToPixels(kMagnifierTwips));
  setCursor(Qt::SizeAllCursor);
  setAutoFillBackground(true);
}

// Takes the centre in twips; the picture itself is read when painting.
void CalibMagnifier::showAround(QPointF twips) {
  centre_ = twips;
  showing_ = true;
  update();
}

void CalibMagnifier::clearView() {
  showing_ = false;
  update();
}

void CalibMagnifier::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (showing_ && !picture_->picture().isNull()) {
    const double half = kMagnifiedTwips / 2.0;
    // The source is in picture pixels. At 15 twips per pixel, a centre of (1500, 1500) gives a
    // source from (90, 90), 20 pixels wide and high.
    const QRectF source((centre_.x() - half) / kTpp, (centre_.y() - half) / kTpp, kMagnifiedTwips / kTpp,
                        kMagnifiedTwips / kTpp);
    p.drawImage(QRectF(rect()), picture_->picture(), source);
  }
  // The source is centred on the pointer, so the cross shows the exact place a click would mark.
  p.setPen(QPen(Qt::red, 1));
  p.drawLine(0, height() / 2, width(), height() / 2);
  p.drawLine(width() / 2, 0, width() / 2, height());
  p.setPen(QPen(Qt::black, 1));
  // drawRect paints its right and bottom lines one pixel beyond the given size; the inset keeps
  // them visible.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Remembers where inside the magnifier it was taken hold of, for the drag in mouseMoveEvent.
void CalibMagnifier::mousePressEvent(QMouseEvent* e) { grab_ = e->position().toPoint(); }

void CalibMagnifier::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  // The point by which the magnifier is held stays under the pointer.
  move(pos() + e->position().toPoint() - grab_);
}

// ---------------------------------------------------------------- window

gpscalib::gpscalib(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpscalib"));
  // Closing leaves the object alive for its owner to delete, so Form_Unload can run from
  // closeEvent and again from the destructor.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Must come before Form_Load, which fills the controls made here.
  buildControls();
  Form_Load();
  resize(760, 560);
}

gpscalib::~gpscalib() { Form_Unload(); }

void gpscalib::buildControls() {
  // Returns a plain QWidget; the casts around its calls go back to the type that was just created.
  auto named = [](QWidget* w, const QString& name) {
    w->setObjectName(name);
    return w;
  };
  pic1_ = named(new QWidget(this), QStringLiteral("pic1"));
  pic1_->setAutoFillBackground(true);
  chart_ = static_cast<CalibPictureBox*>(named(new CalibPictureBox(pic1_), QStringLiteral("chart")));
  // The magnifier is a child of the picture and moves along with it when scrolling; applyScroll
  // has to make up for that.
  glas_ = new CalibMagnifier(chart_, chart_);
  glas_->setObjectName(QStringLiteral("glas"));
  glas_->hide();
  for (int i = 0; i < 3; ++i) {
    shapes_[i] = named(new PointMarker(chart_, kMarkerColours[i]), texts::ElementName(QStringLiteral("Shape1"), i));
  }
  HScroll1_ = static_cast<QScrollBar*>(named(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HScroll1")));
  VScroll1_ = static_cast<QScrollBar*>(named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll1")));
  blok_ = named(new QWidget(this), QStringLiteral("blok"));
  blok_->setAutoFillBackground(true);
  for (QScrollBar* bar : {HScroll1_, VScroll1_}) {
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    // Every change of a bar, by mouse, key or code, reaches the picture through this one
    // connection.
    connect(bar, &QScrollBar::valueChanged, this, [this] { applyScroll(); });
  }

  pic2_ = named(new QWidget(this), QStringLiteral("pic2"));
  // The panel leaves the horizontal bar's strip free above it.
  pic2_->setFixedHeight(ToPixels(kPanelTwips - kBarTwips));
  auto* panel = new QHBoxLayout(pic2_);
  panel->setContentsMargins(4, 4, 4, 4);
  auto* buttons = new QVBoxLayout;
  load_ = static_cast<QPushButton*>(named(new QPushButton(pic2_), QStringLiteral("load")));
  save_ = static_cast<QPushButton*>(named(new QPushButton(pic2_), QStringLiteral("save")));
  buttons->addWidget(load_);
  buttons->addWidget(save_);
  buttons->addStretch();
  panel->addLayout(buttons);
  TabStrip1_ = static_cast<QTabWidget*>(named(new QTabWidget(pic2_), QStringLiteral("TabStrip1")));
  panel->addWidget(TabStrip1_, 1);
  connect(load_, &QPushButton::clicked, this, &gpscalib::load_Click);
  connect(save_, &QPushButton::clicked, this, &gpscalib::save_Click);

  // Pages 1 to 3: a reference point each.
  for (int i = 0; i < 3; ++i) {
    QWidget* page = named(new QWidget, texts::ElementName(QStringLiteral("Picture1"), i));
    auto* grid = new QGridLayout(page);
    wplist_[i] = static_cast<QComboBox*>(named(new QComboBox(page), QStringLiteral("wplist%1").arg(i + 1)));
    wplist_[i]->setMinimumWidth(160);
    Position_[i] = static_cast<position*>(named(new position(page), QStringLiteral("Position%1").arg(i + 1)));
    Position_[i]->setMinimumSize(360, 60);
    auto* xy = named(new QLabel(QStringLiteral("X / Y"), page), QStringLiteral("Label%1").arg(i + 1));
    x_[i] = static_cast<QLabel*>(named(new QLabel(page), QStringLiteral("x%1").arg(i + 1)));
    y_[i] = static_cast<QLabel*>(named(new QLabel(page), QStringLiteral("y%1").arg(i + 1)));
    for (QLabel* l : {x_[i], y_[i]}) {
      l->setMinimumWidth(60);
      l->setFrameShape(QFrame::Panel);
      l->setFrameShadow(QFrame::Sunken);
      KeepCueColour(l, kMarkerColours[i]);  // the marker's colour, legible by night too
    }
    grid->addWidget(wplist_[i], 0, 0, 1, 3);
    grid->addWidget(Position_[i], 1, 0, 1, 4);
    grid->addWidget(xy, 0, 3);
    grid->addWidget(x_[i], 0, 4);
    grid->addWidget(y_[i], 0, 5);
    if (i == 2) grid->addWidget(named(new QLabel(page), QStringLiteral("Label4")), 2, 0, 1, 4);
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(3, 1);
    TabStrip1_->addTab(page, QString());
    // activated reports only the user's choices. Filling the lists or setting them to no selection
    // does not overwrite a position.
    connect(wplist_[i], qOverload<int>(&QComboBox::activated), this, [this, i] { wplist_Click(i); });
  }
  // Page 4: the margins.
  {
    QWidget* page = named(new QWidget, texts::ElementName(QStringLiteral("Picture1"), 3));
    auto* grid = new QGridLayout(page);
    // Pointers to the members, so that one loop can create all four labels. The order top, bottom,
    // left, right must match the Option_ indexes that chart_Click tests.
    QLabel** marges[4] = {&t_marge_, &b_marge_, &l_marge_, &r_marge_};
    const char* names[4] = {"t_marge", "b_marge", "l_marge", "r_marge"};
    for (int k = 0; k < 4; ++k) {
      Option_[k] = static_cast<QRadioButton*>(named(new QRadioButton(page), QStringLiteral("Option%1").arg(k + 1)));
      *marges[k] = static_cast<QLabel*>(named(new QLabel(QStringLiteral("0"), page), QLatin1String(names[k])));
      (*marges[k])->setFrameShape(QFrame::Panel);
      (*marges[k])->setFrameShadow(QFrame::Sunken);
      (*marges[k])->setMinimumWidth(60);
      grid->addWidget(Option_[k], k, 0);
      grid->addWidget(*marges[k], k, 1);
    }
    grid->setColumnStretch(2, 1);
    TabStrip1_->addTab(page, QString());
  }
  // Page 5: the chart's properties.
  {
    QWidget* page = named(new QWidget, texts::ElementName(QStringLiteral("Picture1"), 4));
    auto* grid = new QGridLayout(page);
    // The labels start without text; SetTexts_gpscalib runs later, in Form_Load.
    auto label = [&](const char* name, int row, int col) {
      grid->addWidget(named(new QLabel(page), QLatin1String(name)), row, col);
    };
    label("Label5", 0, 0);
    desc_ = static_cast<QLineEdit*>(named(new QLineEdit(page), QStringLiteral("desc")));
    desc_->setMaxLength(50);
    grid->addWidget(desc_, 0, 1, 1, 3);
    label("Label7", 1, 0);
    datum_ = static_cast<QComboBox*>(named(new QComboBox(page), QStringLiteral("datum")));
    grid->addWidget(datum_, 1, 1);
    mercator_ = static_cast<QCheckBox*>(named(new QCheckBox(page), QStringLiteral("mercator")));
    grid->addWidget(mercator_, 1, 2, 1, 2);
    label("Label6", 2, 0);
    ch_scale_ = static_cast<QLineEdit*>(named(new QLineEdit(page), QStringLiteral("ch_scale")));
    grid->addWidget(ch_scale_, 2, 1);
    label("Label8", 2, 2);
    ch_depth_ = static_cast<QLineEdit*>(named(new QLineEdit(page), QStringLiteral("ch_depth")));
    grid->addWidget(ch_depth_, 2, 3);
    label("Label9", 3, 0);
    ch_date_ = static_cast<QLineEdit*>(named(new QLineEdit(page), QStringLiteral("ch_date")));
    grid->addWidget(ch_date_, 3, 1);
    for (QLineEdit* f : {ch_scale_, ch_depth_, ch_date_}) f->setMaxLength(15);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4, 1);
    TabStrip1_->addTab(page, QString());
  }
  connect(TabStrip1_, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
  // The picture box reports pixels; from here on the pointer place is in twips.
  connect(chart_, &CalibPictureBox::pointerMoved, this,
          [this](QPoint px) { chart_MouseMove(static_cast<float>(px.x() * kTpp), static_cast<float>(px.y() * kTpp)); });
  connect(chart_, &CalibPictureBox::clicked, this, &gpscalib::chart_Click);

  // No button stands for Esc: the window's own key handling below closes it.
  ui::SetWindowButtons(this, nullptr, nullptr);

  // The window sees keys before its controls, and the fields their focus and double-click.
  installEventFilter(this);
  // findChildren goes through all levels, so the inner parts of the position controls that exist
  // by now are included. A widget created after this line gets no filter, hence its place at the
  // end.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Runs once, from the constructor. Missing or unreadable data leaves lists empty but does not keep
// the window from opening.
void gpscalib::Form_Load() {
  SetHelpContext(this, kHelpTopic);
  // The menu entry is off while the window is loaded; Form_Unload turns it on again.
  setCalibrateMenu(false);
  SetTexts_gpscalib(this);
  for (int i = 0; i < 3; ++i) SetupPositionControl(*Position_[i], static_cast<int16_t>(i + 1));
  // Read after the texts are set, as chart_MouseMove builds each new title on it.
  BaseCaption_ = windowTitle();
  TabStrip1_->setCurrentIndex(0);
  Option_[0]->setChecked(true);
  mercator_->setChecked(true);
  for (QLabel* l : {x_[0], y_[0]}) setLabel(l, QString());

  const auto& db = shared().db.MainDb;
  if (db && db->IsOpen()) {
    try {
      auto datums = db->OpenRecordset(QStringLiteral("Datums"));
      // Text and number travel together through the sort; the number becomes the item's data,
      // which save_Click stores as the chart's datum.
      struct Entry {
        QString text;
        int datum;
      };
      std::vector<Entry> entries;
      for (; !datums->Eof(); datums->MoveNext())
        entries.push_back({datums->Field(QStringLiteral("description")).toString(),
                           static_cast<int>(datums->Field(QStringLiteral("datum")).toLong())});
      // A sorted list, as the user looks for a datum by its name.
      std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
      });
      for (const Entry& e : entries) datum_->addItem(e.text, e.datum);
    } catch (const jet::Error&) {
      // Without datums the save asks for one; the window still opens.
    }
    try {
      // The window's own recordset, apart from the shared ChartRs. findRowByBitmap moves its
      // current row and fillFromRow reads from there, so the two belong together. Form_Unload
      // closes it.
      CalibChartRs = db->OpenRecordset(QStringLiteral("Charts"));
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  datum_->setCurrentIndex(datum_->count() > 0 ? 0 : -1);

  HScroll1_->setValue(0);
  VScroll1_->setValue(0);
  chart_->move(0, 0);

  const auto& sel = shared().db;
  // Without a waypoint selection the three lists stay empty and positions are typed in by hand.
  if (sel.WaypointSql.isEmpty() || !sel.WaypointRs) return;
  try {
    auto& rs = *sel.WaypointRs;
    // MoveFirst is called only when there is some row to move to.
    if (rs.RecordCount() > 0 || !rs.Eof()) {
      rs.MoveFirst();
      for (; !rs.Eof(); rs.MoveNext()) {
        const QString text = rs.Field(QStringLiteral("description")).toString();
        const int number = static_cast<int>(rs.Field(QStringLiteral("Waypoint")).toLong());
        // All three lists get the same waypoints, each with its number as data, since wplist_Click
        // looks the row up by number and not by text.
        for (QComboBox* list : wplist_) list->addItem(text, number);
      }
    }
  } catch (const jet::Error&) {
    // A selection that cannot be read leaves the lists as far as they got.
  }
  for (QComboBox* list : wplist_) {
    // Sorting moves each number along with its text.
    list->model()->sort(0);
    // A combo box selects its first item by itself when filled; this takes that back, so no
    // waypoint seems chosen for a position that did not come from it.
    list->setCurrentIndex(-1);
  }
}

void gpscalib::Form_Unload() {
  // Closing and destroying both come here; the second call must not switch the menu entry again.
  if (unloaded_) return;
  unloaded_ = true;
  chart_->setPicture(QImage());
  if (CalibChartRs) CalibChartRs->Close();
  CalibChartRs.reset();
  setCalibrateMenu(true);
}

void gpscalib::closeEvent(QCloseEvent* e) {
  Form_Unload();
  QWidget::closeEvent(e);
}

// Without a main window to ask, the state is noted in the shared menu record instead.
void gpscalib::setCalibrateMenu(bool enabled) {
  if (MainWindowServices* main = mainWindowServices())
    main->setMenuEnabled(QStringLiteral("ch_calibrate"), enabled);
  else
    shared().mainwin.menu(QStringLiteral("ch_calibrate")).enabled = enabled;
}

// ---------------------------------------------------------------- layout and scrolling

void gpscalib::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!isMinimized()) LayoutCalibWindow();
}

// Computes in twips and places the view, the bars and the panel from the window's size. It must
// also run after each change of picture, because the scroll ranges depend on the picture's size.
void gpscalib::LayoutCalibWindow() {
  const double innerH = height() * kTpp, innerW = width() * kTpp;
  // A window no taller than the panel, or narrower than a scroll bar, has no room for a view; the
  // old layout stays.
  if (innerH <= kPanelTwips || innerW < kBarTwips) return;
  // The view ends 2936 twips above the bottom. The horizontal bar takes the first 264 of them and
  // the panel the remaining 2672.
  pic2_->setGeometry(0, height() - pic2_->height(), width(), pic2_->height());
  const double viewW = innerW - kBarTwips, viewH = innerH - kPanelTwips;
  pic1_->setGeometry(0, 0, ToPixels(viewW), ToPixels(viewH));
  VScroll1_->setGeometry(ToPixels(viewW), 0, ToPixels(kBarTwips), ToPixels(viewH));
  HScroll1_->setGeometry(0, ToPixels(viewH), ToPixels(innerW - kHBarCutTwips), ToPixels(kBarTwips));
  blok_->setGeometry(ToPixels(viewW), ToPixels(viewH), ToPixels(kBarTwips), ToPixels(kBarTwips));

  const double picW = chart_->width() * kTpp, picH = chart_->height() * kTpp;
  // Negative maxima: moving a bar down or right lowers the value and moves the picture
  // up or left. QScrollBar counts the other way, so it shows minus the value.
  const bool vShown = picH > viewH, hShown = picW > viewW;
  // With a view 6000 twips high and a picture of 9000, the maximum is (6000 - 9000) / 100 = -30.
  // The bar then runs from 0 to 30, and at 30 the picture stands at -3000 with its lower edge at
  // the view's.
  vMax_ = vShown ? static_cast<int>(std::lround((viewH - picH) / kScrollUnitTwips)) : 0;
  hMax_ = hShown ? static_cast<int>(std::lround((viewW - picW) / kScrollUnitTwips)) : 0;
  VScroll1_->setRange(0, -vMax_);
  HScroll1_->setRange(0, -hMax_);
  VScroll1_->setVisible(vShown);
  HScroll1_->setVisible(hShown);
  blok_->setVisible(vShown && hShown);
  // Called directly as well, because an unchanged bar value sends no signal while the magnifier
  // and picture must still be placed.
  applyScroll();
}

// Gives the value in the negative count that vMax_ and hMax_ use.
int gpscalib::hValue() const { return -HScroll1_->value(); }
int gpscalib::vValue() const { return -VScroll1_->value(); }

void gpscalib::applyScroll() {
  // A value of -30 puts the picture's left edge at -3000 twips. The magnifier, placed inside the
  // picture, then needs 3010 to appear 10 twips from the view's edge.
  const double left = hValue() * static_cast<double>(kScrollUnitTwips);
  const double top = vValue() * static_cast<double>(kScrollUnitTwips);
  chart_->move(ToPixels(left), ToPixels(top));
  // The magnifier comes back to the view's top-left corner with every scroll step.
  glas_->move(ToPixels(10 - left), ToPixels(10 - top));
}

// Returns true when the key belongs to the window, even if the step was not possible; eventFilter
// decides from that whether the control gets it too.
bool gpscalib::Form_KeyDown(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Escape) {
    // Inside an MDI area the frame has to be closed; closing just the content would not go through
    // the subwindow.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      close();
    return true;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return false;
  if (e->modifiers() & Qt::ControlModifier) {
    // With Ctrl the arrows move the mouse pointer itself by one pixel, for marking a place more
    // exactly than by hand.
    const QPoint d = key == Qt::Key_Up     ? QPoint(0, -1)
                     : key == Qt::Key_Down ? QPoint(0, 1)
                     : key == Qt::Key_Left ? QPoint(-1, 0)
                                           : QPoint(1, 0);
    QCursor::setPos(QCursor::pos() + d);
    return true;
  }
  const int step = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
  // A step that would pass the end of the range is not taken at all.
  const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
  QScrollBar* bar = vertical ? VScroll1_ : HScroll1_;
  const int value = vertical ? vValue() : hValue();
  const int max = vertical ? vMax_ : hMax_;
  const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
  // Values run from 0 down to max. With Shift at -12, -10 >= -12 holds and the value becomes -2;
  // at -3 the test fails and nothing moves.
  if (back && 0 - step >= value) bar->setValue(-(value + step));
  // With max at -30 and a step of 10, a value of -20 goes to -30 exactly, while -25 stays.
  if (!back && max + step <= value) bar->setValue(-(value - step));
  return true;
}

// ---------------------------------------------------------------- pointer and clicks

void gpscalib::chart_MouseMove(float x, float y) {
  // Kept for chart_Click, which gets no coordinates of its own.
  PointerX_ = x;
  PointerY_ = y;
  setWindowTitle(BaseCaption_ + InvariantNumberText(x) + InvariantNumberText(y));
  glas_->showAround(QPointF(x, y));
}

void gpscalib::chart_Click() {
  if (BitmapPath_.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoChartLoaded, ui::Icon::Exclamation);
    return;
  }
  // Tabs 0 to 2 are the reference points and serve directly as their index; tab 3 holds the
  // margins. On the properties tab a click marks nothing.
  const int tab = TabStrip1_->currentIndex();
  if (tab >= 0 && tab <= 2) {
    setLabel(x_[tab], TwipsText(PointerX_));
    setLabel(y_[tab], TwipsText(PointerY_));
  } else if (tab == 3) {
    const double w = chart_->width() * kTpp, h = chart_->height() * kTpp;
    if (Option_[0]->isChecked()) t_marge_->setText(TwipsText(PointerY_));
    // Bottom and right margins are measured from the far edge: in a picture 9000 twips high, a
    // click at 8700 gives a bottom margin of 300.
    if (Option_[1]->isChecked()) b_marge_->setText(TwipsText(h - PointerY_));
    if (Option_[2]->isChecked()) l_marge_->setText(TwipsText(PointerX_));
    if (Option_[3]->isChecked()) r_marge_->setText(TwipsText(w - PointerX_));
  }
}

// Coordinates of reference points must be set through here, or the circles on the picture would no
// longer match the labels. Margins have no marker and are set directly.
void gpscalib::setLabel(QLabel* label, const QString& text) {
  label->setText(text);
  moveMarkers();
}

void gpscalib::moveMarkers() {
  for (int i = 0; i < 3; ++i) {
    const double x = LabelNumber(x_[i]), y = LabelNumber(y_[i]);
    // Moves the circle's centre, not its corner, onto the point. An empty label counts as 0, so a
    // point not yet marked has its circle at the picture's top-left corner.
    const int half = shapes_[i]->width() / 2;
    shapes_[i]->move(ToPixels(x) - half, ToPixels(y) - half);
  }
}

void gpscalib::TabStrip1_Click() {
  // The tab widget brings its page to the front itself.
}

void gpscalib::wplist_Click(int index) {
  QComboBox* list = wplist_[index];
  if (list->currentIndex() < 0 || !shared().db.WaypointRs) return;
  try {
    auto& rs = *shared().db.WaypointRs;
    // Searches the shared waypoint recordset, so its current row moves as well.
    rs.FindFirst(QStringLiteral("Waypoint = ") + QString::number(list->currentData().toInt()));
    // A waypoint the selection no longer holds leaves the position as it was.
    if (rs.NoMatch()) return;
    const double lat = rs.Field(QStringLiteral("latitude")).toDouble();
    const double lon = rs.Field(QStringLiteral("longitude")).toDouble();
    setPosition(Position_[index], lat, lon);
  } catch (const jet::Error&) {
    // The selection was closed or its row deleted meanwhile: the position stays.
  }
}

void gpscalib::setPosition(position* p, double lat, double lon) {
  p->setLatitude(lat);
  p->setLongitude(lon);
  // Comes after both values are set, so that it works with the new position.
  p->InitGrid();
}

// Sees the events of the window and its controls before they do. Returning true swallows an event;
// break passes it on.
bool gpscalib::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      // Neither quote character can be typed into the description.
      if (watched == desc_ && (ke->text() == QLatin1String("'") || ke->text() == QLatin1String("\""))) return true;
      // A key a control leaves alone travels on to the window: it is handled once only.
      if (event == seenKey_) break;
      // The window sees the key first; a control that has a use of its own for the
      // arrows (a list, a field) still gets them.
      const bool ownUse = watched != this && !qobject_cast<QScrollBar*>(watched);
      if (Form_KeyDown(ke)) {
        // A plain Down in a list scrolls the picture and still reaches the list; Esc and the Ctrl
        // arrows end here.
        if (!ownUse || ke->key() == Qt::Key_Escape || (ke->modifiers() & Qt::ControlModifier)) return true;
        // Qt offers an ignored key to the parents with the same event object, and each parent has
        // this filter too. Remembering its address prevents a second scroll step.
        seenKey_ = event;
        // The address is forgotten once control returns to the event loop, as a later key event
        // may be created at the same place.
        QMetaObject::invokeMethod(
            this, [this] { seenKey_ = nullptr; }, Qt::QueuedConnection);
      }
      break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (watched == ch_scale_ || watched == ch_depth_ || watched == ch_date_)
        SelectAllOnEntry(static_cast<QWidget*>(watched), event);
      break;
    // A double-click opens the keypad that suits the field, and the field itself does not see the
    // click.
    case QEvent::MouseButtonDblClick:
      if (watched == desc_) {
        OpenKeyboard(desc_);
        return true;
      }
      if (watched == ch_scale_ || watched == ch_depth_) {
        OpenNumberPad(static_cast<QLineEdit*>(watched));
        return true;
      }
      if (watched == ch_date_) {
        OpenCalendar(ch_date_);
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- loading

void gpscalib::load_Click() {
  // A cancelled dialog, a missing file chooser and one that throws all leave chosen empty, and the
  // picture already loaded stays.
  FileChoice choice;
  choice.mustExist = true;
  choice.initialDir = shared().settings.LastCalibDir;
  choice.filter = CalibFileFilter();
  choice.defaultExt = QStringLiteral("BMP");
  QString chosen;
  try {
    if (databaseUi().chooseFile) chosen = databaseUi().chooseFile(choice);
  } catch (...) {
    chosen.clear();
  }
  if (chosen.isEmpty()) return;
  // Checked before anything is changed, so a refused path leaves the current chart as it was.
  if (chosen.size() > kMaxPathLength) {
    ui::ShowMessage(shared().texts.MsgPathTooLongMoveThe, ui::Icon::Exclamation);
    return;
  }
  // Set before the picture is known to load; on failure loadFailed clears it through clearToEmpty.
  BitmapPath_ = chosen;
  shared().settings.LastCalibDir = GetDirectoryPart(chosen);
  // Starts only after the dialogs above, so they keep the normal pointer.
  BusyPointer busy;
  const CalibLoader loader = ChooseCalibLoader(chosen);
  if (loader == CalibLoader::ChtFile) {
    // Passes BitmapPath_ by reference: convert_cht replaces the cht path with that of the picture
    // it names.
    convert_cht(BitmapPath_);
    return;
  }
  // Also moves CalibChartRs to the row found, which fillFromRow then relies on.
  const bool found = findRowByBitmap(BitmapPath_);
  const QString local = paths::toLocalPath(chosen, QDir::currentPath());
  // On false the error has already been shown and the window emptied.
  if (!showPicture(local, chosen)) return;
  wplist_[0]->setCurrentIndex(-1);
  wplist_[1]->setCurrentIndex(-1);
  // Brings back the plain title first, so that paths do not pile up in it from one load to the
  // next.
  SetTexts_gpscalib(this);
  setWindowTitle(windowTitle() + QStringLiteral(" : ") + BitmapPath_);
  try {
    if (found)
      fillFromRow(BitmapPath_);
    else
      fillNewChart();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    // A failure halfway would leave fields of two charts mixed, so the window starts over empty.
    clearToEmpty();
    return;
  }
  // The new picture has another size: ranges and visibility of the bars must be worked out again
  // before the magnifier appears.
  LayoutCalibWindow();
  glas_->show();
}

bool gpscalib::showPicture(const QString& localPath, const QString& shownPath) {
  Q_UNUSED(shownPath);
  const CalibPictureResult r = LoadCalibPicture(localPath, ChooseCalibLoader(localPath));
  // A null image alone decides on failure. Until then the old picture stays in the box.
  if (r.image.isNull()) {
    loadFailed(r.error, r.errorText);
    return false;
  }
  chart_->setPicture(r.image);
  return true;
}

void gpscalib::loadFailed(long number, const QString& text) {
  ShowErrorMessage(number, text);
  // A picture that never loaded must not be saved as a chart.
  clearToEmpty();
}

// On true the recordset stands on the row. A database error counts as not found, and the picture
// is then treated as a new chart.
bool gpscalib::findRowByBitmap(const QString& bitmap) {
  if (!CalibChartRs) return false;
  try {
    // The row of this very file first: paths are compared without regard to case (they
    // come from systems that ignore it), but two rows may name files that differ only so.
    jet::FindFirstByName(*CalibChartRs, QStringLiteral("bitmap"), bitmap);
    return !CalibChartRs->NoMatch();
  } catch (const jet::Error&) {
    return false;
  }
}

// Reads the current row of CalibChartRs, so findRowByBitmap must have succeeded just before; the
// path is not used.
void gpscalib::fillFromRow(const QString&) {
  auto& rs = *CalibChartRs;
  auto f = [&rs](const char* name) { return rs.Field(QLatin1String(name)); };
  mercator_->setChecked(f("mercator").toBool());
  const char* xs[3] = {"x1", "x2", "x3"};
  const char* ys[3] = {"y1", "y2", "y3"};
  for (int i = 0; i < 3; ++i) {
    // The table holds pixels, the labels twips: at 15 twips per pixel, a stored 200 shows as 3000.
    setLabel(x_[i], TwipsText(f(xs[i]).toDouble() * kTpp));
    setLabel(y_[i], TwipsText(f(ys[i]).toDouble() * kTpp));
  }
  const char* lats[3] = {"latitude1", "latitude2", "latitude3"};
  const char* lons[3] = {"longitude1", "longitude2", "longitude3"};
  for (int i = 0; i < 3; ++i) setPosition(Position_[i], f(lats[i]).toDouble(), f(lons[i]).toDouble());
  desc_->setText(f("description").toString());
  const int datum = static_cast<int>(f("datum").toLong());
  // The list is sorted by name, so the entry has to be looked for by the number in its data.
  for (int i = 0; i < datum_->count(); ++i)
    if (datum_->itemData(i).toInt() == datum) {
      datum_->setCurrentIndex(i);
      break;
    }
  b_marge_->setText(TwipsText(f("bottom_margin").toDouble() * kTpp));
  l_marge_->setText(TwipsText(f("left_margin").toDouble() * kTpp));
  r_marge_->setText(TwipsText(f("right_margin").toDouble() * kTpp));
  t_marge_->setText(TwipsText(f("top_margin").toDouble() * kTpp));
  ch_depth_->setText(f("depth").toString());
  ch_scale_->setText(f("Scale").toString());
  ch_date_->setText(f("revised").toString());
}

void gpscalib::fillNewChart() {
  mercator_->setChecked(true);
  // "0" is not the same as empty: readInput takes point 1 as marked, at the top-left corner, while
  // points 2 and 3 stay unmarked. The datum and the positions keep what the window last showed.
  setLabel(x_[0], QStringLiteral("0"));
  setLabel(y_[0], QStringLiteral("0"));
  for (int i = 1; i < 3; ++i) {
    setLabel(x_[i], QString());
    setLabel(y_[i], QString());
  }
  desc_->clear();
  for (QLabel* m : {t_marge_, l_marge_, b_marge_, r_marge_}) m->setText(QStringLiteral("0"));
  ch_scale_->clear();
  ch_depth_->clear();
  ch_date_->clear();
}

// file_name enters as the cht path and leaves as the path of its picture. It is changed only after
// the picture has loaded; on an earlier failure loadFailed clears BitmapPath_, which is the same
// string.
void gpscalib::convert_cht(QString& file_name) {
  SetTexts_gpscalib(this);
  setWindowTitle(windowTitle() + QStringLiteral(" : ") + file_name);
  const ChtFile cht = ReadChtFile(paths::toLocalPath(file_name, QDir::currentPath()));
  if (cht.error != 0) {
    loadFailed(cht.error, cht.errorText);
    return;
  }
  const QString picturePath = ChtPicturePath(file_name, cht.point1.bitmapName);
  if (!showPicture(paths::toLocalPath(picturePath, QDir::currentPath()), picturePath)) return;
  // From here the picture's path stands for the chart: it is what a save stores and what
  // mayReplaceChartRow compares.
  file_name = picturePath;
  SetTexts_gpscalib(this);
  setWindowTitle(windowTitle() + QStringLiteral(" : ") + picturePath);
  try {
    // A row already saved for the picture takes precedence over the points in the cht file.
    if (findRowByBitmap(picturePath)) {
      fillFromRow(picturePath);
    } else {
      const ChtRecord& r1 = cht.point1;
      const ChtRecord& r2 = cht.point2;
      // A projection of 0 or more is taken as Mercator, a negative one is not.
      mercator_->setChecked(r1.projection >= 0);
      // The file's coordinates are pixels, like those in the table.
      setLabel(x_[0], TwipsText(r1.x * kTpp));
      setLabel(y_[0], TwipsText(r1.y * kTpp));
      setLabel(x_[1], TwipsText(r2.x * kTpp));
      setLabel(y_[1], TwipsText(r2.y * kTpp));
      setPosition(Position_[0], r1.latitude, r1.longitude);
      setPosition(Position_[1], r2.latitude, r2.longitude);
      desc_->setText(r1.name);
      // Just two points are taken from the cht file. Emptying the third keeps a mark from the
      // previous chart out of this calibration.
      setLabel(x_[2], QString());
      setLabel(y_[2], QString());
      for (QLabel* m : {t_marge_, l_marge_, b_marge_, r_marge_}) m->setText(QStringLiteral("0"));
      ch_scale_->clear();
      ch_depth_->clear();
      ch_date_->clear();
    }
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    clearToEmpty();
    return;
  }
  LayoutCalibWindow();
  glas_->show();
}

// ---------------------------------------------------------------- saving

CalibInput gpscalib::readInput() const {
  // Gathers everything in twips, including the picture's size, so the calibration functions deal
  // with one unit.
  CalibInput in;
  in.mercator = mercator_->isChecked();
  for (int i = 0; i < 3; ++i) {
    CalibPoint& p = in.p[i];
    // The text decides, not the value: a point at 0 / 0 is marked, and a point with one of its two
    // labels empty is not.
    p.marked = !x_[i]->text().isEmpty() && !y_[i]->text().isEmpty();
    p.x = LabelNumber(x_[i]);
    p.y = LabelNumber(y_[i]);
    p.lat = Position_[i]->latitude();
    p.lon = Position_[i]->longitude();
  }
  in.topMargin = LabelNumber(t_marge_);
  in.bottomMargin = LabelNumber(b_marge_);
  in.leftMargin = LabelNumber(l_marge_);
  in.rightMargin = LabelNumber(r_marge_);
  in.pictureWidth = chart_->width() * kTpp;
  in.pictureHeight = chart_->height() * kTpp;
  return in;
}

// Each check ends the save with its own message and leaves all input in place. Nothing is written
// before the last question is answered, and the window is emptied only after the write has
// succeeded.
void gpscalib::save_Click() {
  const auto& t = shared().texts;
  auto info = [](const QString& text) { ui::ShowMessage(text, ui::Icon::Information); };
  if (desc_->text().trimmed().isEmpty()) {
    // The description is on the properties page: shown, so that what is typed next lands there.
    TabStrip1_->setCurrentWidget(desc_->parentWidget());
    info(t.MsgNoDescriptionEntered);
    desc_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (BitmapPath_.isEmpty()) {
    info(t.MsgNoBitmapLoaded);
    return;
  }
  // Has to come before readInput, which takes latitude and longitude from these controls.
  if (!AcceptPositionFields({Position_[0], Position_[1], Position_[2]})) return;
  const CalibInput in = readInput();
  switch (CheckCalibrationPoints(in)) {
    case CalibProblem::None:
      break;
    case CalibProblem::LatitudesSame:
      return info(t.MsgLatitudesCannotBeTheSame);
    case CalibProblem::LongitudesSame:
      return info(t.MsgLongitudesCannotBeTheSame);
    case CalibProblem::ThreePointsNeeded:
      return info(t.MsgWithNonMercatorChartsThree);
    case CalibProblem::Point1NotMarked:
      return info(t.MsgPosition1NotMarked);
    case CalibProblem::Point2NotMarked:
      return info(t.MsgPosition2NotMarked);
    case CalibProblem::SameXOrY:
      return info(CalibSameRowOrColumnText());
    case CalibProblem::TooClose:
      return info(CalibPointsTooCloseText());
    case CalibProblem::PointsOnOneLine:
      return info(CalibPointsOnOneLineText());
    case CalibProblem::OutOfRange:
      return info(CalibPositionOutOfRangeText());
  }
  if (datum_->currentIndex() < 0) {
    info(t.MsgNoChartDatumSelected);
    return;
  }
  // Stays at its defaults for a chart that is not Mercator, yet is still handed to ComputeCorners
  // and the write.
  MercatorFit fit;
  if (in.mercator) {
    fit = FitMercator(in);
    // A poor fit does not forbid saving: the user may answer Yes and go on with it as a Mercator
    // chart. Any other answer stops here.
    if (!fit.fits && ui::ShowMessage(t.MsgThisChartIsNotA, ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes)
      return;
  }
  const ChartCorners corners = ComputeCorners(in, fit);
  // Uses the same key as props.description below, so the question concerns the very row that would
  // be replaced.
  if (!mayReplaceChartRow(ChartDescriptionKey(desc_->text()))) return;

  for (QLineEdit* f : {ch_scale_, ch_depth_, ch_date_})
    if (f->text().isEmpty()) f->setText(QStringLiteral(" "));
  ChartProperties props;
  props.description = ChartDescriptionKey(desc_->text());
  props.bitmap = BitmapPath_;
  props.scale = ch_scale_->text();
  props.depth = ch_depth_->text();
  props.revised = ch_date_->text();
  props.datum = datum_->currentData().toInt();
  const auto db = shared().db.MainDb;
  try {
    // Thrown so that a closed database takes the same way out as a failed write: a message, with
    // the input kept.
    if (!db || !db->IsOpen() || !CalibChartRs) throw jet::Error(jet::err::ObjectClosed, QString());
    WriteCalibratedChart(*db, *CalibChartRs, in, fit, corners, props, QDateTime::currentDateTime());
    // Every user of the shared chart recordset sees the new row.
    if (shared().db.ChartRs) shared().db.ChartRs->Close();
    shared().db.ChartRs = db->OpenRecordset(QStringLiteral("Charts"));
  } catch (const jet::Error& e) {
    // The user's input stays for another try.
    ShowErrorMessage(e);
    return;
  }
  // Only when no folder query is set for the main list; otherwise that list is left as it is.
  if (shared().mainwin.FolderChartSql.isEmpty()) catalogue::RefillMainChartList();
  clearToEmpty();
}

bool gpscalib::mayReplaceChartRow(const QString& description) {
  // The row with this description is rewritten. Recalibrating the same picture is what
  // that is for; another chart's row (another file, or a BSB chart) is replaced only when
  // the user says so.
  QString stored, bitmap;
  bool bsb = false;
  try {
    const int other = catalogue::ChartWithDescription(description);
    // 0 means that no chart has this description. Without such a row, or without its file details,
    // there is nothing to ask about.
    if (other == 0 || !catalogue::ChartFile(other, &stored, &bitmap, &bsb)) return true;
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    // When the check itself fails the answer is no, so an existing row is not overwritten unasked.
    return false;
  }
  // Case is ignored, so "Bay.bmp" and "BAY.BMP" count as one file. A BSB row always leads to the
  // question.
  if (!bsb && bitmap.compare(BitmapPath_, Qt::CaseInsensitive) == 0) return true;
  return ui::ShowMessage(catalogtexts::ReplaceChartQuestion(stored, bitmap, bsb), ui::Icon::Question,
                         ui::Buttons::YesNo) == ui::Answer::Yes;
}

// Used after a successful save and after a failed load. The datum, the Mercator box and the
// positions keep their values.
void gpscalib::clearToEmpty() {
  for (int i = 0; i < 3; ++i) {
    setLabel(x_[i], QString());
    setLabel(y_[i], QString());
  }
  for (QLabel* m : {l_marge_, r_marge_, b_marge_, t_marge_}) m->setText(QStringLiteral("0"));
  for (QLineEdit* f : {desc_, ch_depth_, ch_scale_, ch_date_}) f->clear();
  HScroll1_->setValue(0);
  VScroll1_->setValue(0);
  // Shrinks the picture box to nothing, so the layout at the end finds no overhang and hides both
  // bars.
  chart_->setPicture(QImage());
  glas_->clearView();
  glas_->hide();
  // From now on chart_Click and save_Click refuse until another picture is loaded.
  BitmapPath_.clear();
  SetTexts_gpscalib(this);
  LayoutCalibWindow();
}

}  // namespace bw
