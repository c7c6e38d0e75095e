/*
 * Shows a position as editable fields in one of five grids (two degree forms, UTM, RD, NGR) or as
 * one line of text, and turns what the user types back into latitude and longitude. The stored
 * latitude_ and longitude_ are the master copy: a fill writes them into the fields and keeps a
 * snapshot of the texts, and a read converts only when the texts differ from that snapshot, so an
 * untouched position is not rounded. Layout is worked out in unscaled twips by placeChildren and
 * widenForWidestTexts, and only applyScale turns it into pixels, so it has to run after every new
 * arrangement. Key and focus events of the fields pass through eventFilter, which steps values,
 * capitalises letters and sends the focus back to a refused field.
 */
#include "geodesy/position.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>

#include "geodesy/britishgrid.h"
#include "geodesy/grids.h"
#include "geodesy/positionlabel.h"
#include "platform/ui/messagebox.h"
#include "store/nightcues.h"
#include "store/numbers.h"
#include "texts/geodesy_texts.h"

namespace bw {

namespace {

// Layout is kept in twips, 15 to a pixel: the second row at 420 lies 28 pixels down, and the
// border inset of 75 is 5 pixels.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kSecondRow = 420;
constexpr int kBorderInset = 75;
// Stand in for an axis that is still 0; a fill stores them in the control, a read only uses them
// for its own conversion.
constexpr double kDefaultMajor = 6378137;
constexpr double kDefaultMinor = 6356752.3;

// Rounds to the nearest pixel: a width of 264 twips is 17.6 and becomes 18.
int toPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

// An axis of 0 has not been set yet: a read converts on the default ellipsoid then, as a
// fill would (which also stores it).
double axisOr(double axis, double fallback) { return axis == 0 ? fallback : axis; }

const char* const kFieldNames[] = {"latd",    "latm", "lats", "latns", "lond", "lonm", "lons", "lonew", "zone",
                                   "zonedes", "utmx", "utmy", "rdpx",  "rdpy", "ngrz", "ngrx", "ngry"};
// Fields whose typed letters eventFilter turns into capitals. A new field that holds letters has
// to be named here as well as in the constructor.
const char* const kLetterFields[] = {"latns", "lonew", "zonedes", "ngrz"};

bool isLetterField(const QString& name) {
  for (const char* n : kLetterFields)
    if (name == QLatin1String(n)) return true;
  return false;
}

}  // namespace

// Creates the fields and captions of all the grids once; changing the grid later only shows, hides
// and moves them. Many share a place in the design (latd, zone, rdpx and ngrz all start at 1512),
// so placeChildren has to hide those of the other grids before the control is usable.
position::position(QWidget* parent) : QWidget(parent) {
  baseFont_ = QFont(QStringLiteral("Arial"));
  baseFont_.setPointSizeF(8.25);
  QWidget::setFont(baseFont_);

  addField("latd", 1512, 600, 0, "50");
  addField("latm", 2184, 600, 0, "0");
  addField("lats", 2856, 600, 0, "0");
  addField("latns", 3528, 264, 0, "N", 1);
  addField("lond", 1512, 600, kSecondRow, "0");
  addField("lonm", 2184, 600, kSecondRow, "0");
  addField("lons", 2856, 600, kSecondRow, "0");
  addField("lonew", 3528, 264, kSecondRow, "E", 1);
  addField("zone", 1512, 432, 0, "1");
  addField("zonedes", 2016, 264, 0, "C", 1);
  addField("utmx", 1512, 1070, kSecondRow, "0");
  addField("utmy", 2688, 1070, kSecondRow, "0");
  addField("rdpx", 1512, 1440, 0, "80000");
  addField("rdpy", 1512, 1440, kSecondRow, "500000");
  addField("ngrz", 1512, 516, 0, "SV", 2);
  addField("ngrx", 2352, 1440, 0, "94729");
  addField("ngry", 2352, 1440, kSecondRow, "57878");

  addCaption("l_latcaption", 0, QStringLiteral("Latitude"));
  addCaption("l_loncaption", kSecondRow, QStringLiteral("Longitude"));
  addCaption("l_utmcaption1", 0, QStringLiteral("UTM Zone"));
  addCaption("l_utmcaption2", kSecondRow, QStringLiteral("UTM X/Y"));
  addCaption("l_rdpxcaption", 0, QStringLiteral("RDP X"));
  addCaption("l_rdpycaption", kSecondRow, QStringLiteral("RDP Y"));
  addCaption("l_ngrcaption", 0, QStringLiteral("NGR"));
  addCaption("l_poscaption", 0, QStringLiteral("Position"));

  displaylabel_ = new QLabel(this);
  displaylabel_->setObjectName(QStringLiteral("displaylabel"));
  displaylabel_->setFrameShape(QFrame::Box);
  displaylabel_->setAutoFillBackground(true);
  // By role, not a copy of the colours, so that it follows the night screen.
  displaylabel_->setBackgroundRole(QPalette::ToolTipBase);
  displaylabel_->setForegroundRole(QPalette::ToolTipText);
  // Held in children_ alone: field() and label() do not find it, and code that lays out captions
  // has to leave it out by comparing pointers.
  children_.push_back({displaylabel_, 0, QRect(1008, 0, 2784, 264), 2784});

  for (const Child& c : children_)
    c.widget->setGeometry(QRect(toPixels(c.twips.left()), toPixels(c.twips.top()), toPixels(c.twips.width()),
                                toPixels(c.twips.height())));
  resize(toPixels(3870), toPixels(4140));
}

// Makes a field and enters it both in fields_, for lookup by name, and in children_, for layout.
// The object name is the key that the rest of the control uses. The row is kept apart from the
// rectangle so that placeChildren can work out the top afresh each time. Change is connected after
// the first text is in, so building the control does not raise it. A maxLength of 0 leaves Qt's
// own limit.
QLineEdit* position::addField(const char* name, int designLeft, int width, int row, const char* text, int maxLength) {
  auto* f = new QLineEdit(QString::fromLatin1(text), this);
  f->setObjectName(QString::fromLatin1(name));
  if (maxLength > 0) f->setMaxLength(maxLength);
  f->installEventFilter(this);
  connect(f, &QLineEdit::textChanged, this, &position::Change);
  fields_.insert(f->objectName(), f);
  children_.push_back({f, row, QRect(designLeft, row, width, 288), width});
  return f;
}

// The empty rectangle and the design width of 0 mark a caption as sized by its text: placeChildren
// skips the width reset for it and measures the text instead.
QLabel* position::addCaption(const char* name, int row, const QString& text) {
  auto* l = new QLabel(text, this);
  l->setObjectName(QString::fromLatin1(name));
  l->setAttribute(Qt::WA_TranslucentBackground);
  labels_.insert(l->objectName(), l);
  children_.push_back({l, row, QRect(0, row, 0, 0), 0});
  return l;
}

// Gives null for a name that was never added, so a misspelt name fails at the caller that uses the
// pointer, not here.
QLineEdit* position::field(const QString& name) const { return fields_.value(name); }
QLabel* position::label(const QString& name) const { return labels_.value(name); }

// ---- properties ----------------------------------------------------------------------

void position::setenabled(bool on) {
  // Does nothing when the state is already right. readProperties has to work round this to force
  // the state onto the fields.
  if (on == enabled_) return;
  enabled_ = on;
  for (QLineEdit* f : fields_) f->setEnabled(on);
}

void position::setBorderStyle(int style) {
  // 0 draws no border; 1 and 2 draw the two bevels of bevelLines, and also move the contents in by
  // kBorderInset.
  borderStyle_ = std::clamp(style, 0, 2);
  // ArrangeFields only computes positions in twips and fills the texts; the widgets move when
  // applyScale follows. The other setters that change the layout keep the same order.
  ArrangeFields();
  applyScale();
}

void position::setDecimals(int n) {
  // The limit keeps the seconds and metres within what posfields can format. More decimals also
  // mean wider fields, hence the new arrangement.
  decimals_ = std::clamp(n, 0, posfields::kMaxDecimals);
  ArrangeFields();
  applyScale();
}

void position::setDisplay(bool on) {
  display_ = on;
  ArrangeFields();
  applyScale();
}

void position::setGrid(int g) {
  // What was typed in the degree or RD fields is read while grid_ still names the old grid,
  // because the readers and changedSinceFill both depend on it. If the text is refused, the
  // control beeps, keeps the stored position and shows that one in the new grid.
  std::optional<posfields::Refusal> refused;
  if (grid_ == 0 || grid_ == 1)
    refused = ReadDegreeFields();
  else if (grid_ == 3)
    refused = ReadRdFields();
  if (refused) ui::Beep();
  grid_ = g;
  ArrangeFields();
  applyScale();
}

void position::setLocked(bool on) {
  locked_ = on;
  applyFieldState();
}

// The axes are only stored: the UTM and RD texts on show change at the next fill.
void position::setMajoraxis(double a) { majoraxis_ = a; }
void position::setMinoraxis(double b) { minoraxis_ = b; }
void position::setNorth(const QString& s) { setHemisphere(hemi_.North, s); }
void position::setSouth(const QString& s) { setHemisphere(hemi_.South, s); }
void position::setEast(const QString& s) { setHemisphere(hemi_.East, s); }
void position::setWest(const QString& s) { setHemisphere(hemi_.West, s); }

void position::setHemisphere(QString& letter, const QString& s) {
  // The letter is a reference to one of the members of hemi_, so the assignment below changes the
  // control's own setting. Before the first arrangement, when the scale is not yet positive,
  // storing it is enough, as that arrangement measures the letters anyway.
  if (letter == s) return;
  letter = s;
  // A wider letter needs a wider field; the fields keep their texts until the next fill.
  if (scaleFactor_ > 0) {
    placeChildren();
    applyScale();
  }
}

QString position::PosCaption() const { return label("l_poscaption")->text(); }
// The text changes at once, but the width reserved for a caption is measured only in
// placeChildren, so a longer caption gets its room at the next arrangement. This holds for the
// other caption setters too.
void position::setPosCaption(const QString& s) { label("l_poscaption")->setText(s); }
QString position::LatCaption() const { return label("l_latcaption")->text(); }
void position::setLatCaption(const QString& s) { label("l_latcaption")->setText(s); }
QString position::LonCaption() const { return label("l_loncaption")->text(); }
void position::setLonCaption(const QString& s) { label("l_loncaption")->setText(s); }
QString position::UTMCaption1() const { return label("l_utmcaption1")->text(); }
void position::setUTMCaption1(const QString& s) { label("l_utmcaption1")->setText(s); }
QString position::UTMCaption2() const { return label("l_utmcaption2")->text(); }
void position::setUTMCaption2(const QString& s) { label("l_utmcaption2")->setText(s); }
QString position::RDPXCaption() const { return label("l_rdpxcaption")->text(); }
void position::setRDPXCaption(const QString& s) { label("l_rdpxcaption")->setText(s); }
QString position::RDPYCaption() const { return label("l_rdpycaption")->text(); }
void position::setRDPYCaption(const QString& s) { label("l_rdpycaption")->setText(s); }
QString position::NGRCaption() const { return label("l_ngrcaption")->text(); }
void position::setNGRCaption(const QString& s) { label("l_ngrcaption")->setText(s); }

void position::setControlFont(const QFont& f) {
  // Kept unscaled. applyScale derives the children's font from it every time, so repeated scaling
  // does not add up.
  baseFont_ = f;
  QWidget::setFont(f);
  applyScale();
}

double position::latitude() {
  // Asking for the value reads the fields first, so text still being typed counts. On a refusal
  // the control beeps and the last good value is returned; a caller that must know about the
  // refusal calls AcceptFields first.
  if (readCurrentGrid()) ui::Beep();
  return latitude_;
}

double position::longitude() {
  if (readCurrentGrid()) ui::Beep();
  return longitude_;
}

bool position::AcceptFields() {
  // Reads the fields as latitude() does, but tells the user what is wrong and where. True also
  // means nothing was changed since the last fill.
  const std::optional<posfields::Refusal> refused = readCurrentGrid();
  if (!refused) return true;
  QLineEdit* f = field(refused->field);
  ui::ShowMessage(RefusalText(*refused), ui::Icon::Exclamation);
  // In display mode the fields are hidden, and a hidden field cannot usefully take the focus; the
  // message alone is given then.
  if (f && f->isVisible()) {
    f->setFocus(Qt::OtherFocusReason);
    f->selectAll();
  }
  return false;
}

// Stops at the first control that refuses, so the user gets one message at a time and the focus
// stays on the field it speaks of. Controls before it have already taken over their typed
// positions. Null entries are skipped.
bool AcceptPositionFields(std::initializer_list<position*> controls) {
  for (position* p : controls)
    if (p && !p->AcceptFields()) return false;
  return true;
}

// Builds the message from the field's name in two steps: the name gives the caption and the part
// of the row, then the kind of refusal gives the sentence. A range refusal on lonm, for example,
// names the longitude caption, the minutes and the two limits.
QString position::RefusalText(const posfields::Refusal& r) const {
  const QString name = r.field;
  // The field as the window shows it: the caption of its row and the part of the row.
  QString where;
  PositionPart part = PositionPart::Degrees;
  if (name.startsWith(u"lat") || name.startsWith(u"lon")) {
    where = name.startsWith(u"lat") ? LatCaption() : LonCaption();
    // The hemisphere fields are tested first because latns also ends in s and would otherwise be
    // reported as seconds. After that the last letter decides: latd degrees, latm minutes, lats
    // seconds.
    part = name == u"latns" || name == u"lonew" ? PositionPart::Hemisphere
           : name.endsWith(u'd')                ? PositionPart::Degrees
           : name.endsWith(u'm')                ? PositionPart::Minutes
                                                : PositionPart::Seconds;
  } else if (name == u"zone" || name == u"zonedes") {
    where = UTMCaption1();
    part = name == u"zone" ? PositionPart::Zone : PositionPart::Band;
  } else if (name == u"utmx" || name == u"utmy") {
    where = UTMCaption2();
    part = name == u"utmx" ? PositionPart::Easting : PositionPart::Northing;
  } else if (name == u"rdpx" || name == u"rdpy") {
    where = name == u"rdpx" ? RDPXCaption() : RDPYCaption();
    part = PositionPart::Value;
  } else {
    where = NGRCaption();
    part = name == u"ngrz" ? PositionPart::Square : name == u"ngrx" ? PositionPart::Easting : PositionPart::Northing;
  }
  using Kind = posfields::Refusal::Kind;
  switch (r.kind) {
    // Only the two hemisphere fields have letters the user can choose, so anything other than
    // latns takes the east and west pair.
    case Kind::Letters:
      return PositionLettersText(where, part, name == u"latns" ? hemi_.North : hemi_.East,
                                 name == u"latns" ? hemi_.South : hemi_.West);
    case Kind::Range:
      return PositionRangeText(where, part, NumberToFieldText(r.from), NumberToFieldText(r.to), r.toIncluded);
    case Kind::WholeDegrees:
      return PositionWholeDegreesText(where, NumberToFieldText(r.to));
    case Kind::Band:
    case Kind::Square:
      return PositionLettersText(where, part, QString(), QString());
    // The texts are well formed but give no position in the grid, so there is no single part to
    // blame; the general sentence after the switch is used.
    case Kind::NoPosition:
      break;
  }
  return PositionNotConvertedText(where);
}

// Stored without touching the fields; InitGrid shows it. As long as the fields hold text that
// differs from the last fill, the next accepted read replaces this value with the typed one, so
// fill after setting.
void position::setLatitude(double v) { latitude_ = v; }
void position::setLongitude(double v) { longitude_ = v; }

QString position::positionText() const { return displaylabel_->text(); }

// The rectangle scaled but still in twips, before rounding to pixels. At a scale of 1.5 a left of
// 1512 gives 2268. An unknown name gives an empty rectangle.
QRect position::childTwips(const QString& name) const {
  for (const Child& c : children_) {
    if (c.widget->objectName() != name) continue;
    const double f = scaleFactor_ > 0 ? scaleFactor_ : 1;
    return QRect(int(std::lround(c.twips.left() * f)), int(std::lround(c.twips.top() * f)),
                 int(std::lround(c.twips.width() * f)), int(std::lround(c.twips.height() * f)));
  }
  return QRect();
}

// ---- layout --------------------------------------------------------------------------

void position::changeEvent(QEvent* e) {
  // The night screen switched: the fields take the colours of the new palette.
  if (e->type() == QEvent::PaletteChange) applyFieldState();
  QWidget::changeEvent(e);
}

void position::applyFieldState() {
  // Taken from the application, not from the field: setting Base below gives the field a colour of
  // its own, which no longer follows a change of palette. That is why changeEvent has to come here
  // again.
  const QColor base = QApplication::palette().color(locked_ ? QPalette::ToolTipBase : QPalette::Base);
  for (QLineEdit* f : fields_) {
    f->setReadOnly(locked_);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, base);
    f->setPalette(p);
  }
}

// The full arrangement: places the children, then writes the stored position into the fields,
// which replaces any typed text. It moves no widget itself, so callers run applyScale next.
void position::ArrangeFields() {
  placeChildren();
  // One zero for each decimal: with decimals_ at 2 the format is 00.00.
  decimalsFormat_ = QStringLiteral("00.") + QString(decimals_, QLatin1Char('0'));
  fillCurrentGrid();
  // Marks the control as arranged, at its design size, unless size() has already given a factor;
  // setHemisphere looks at this.
  if (scaleFactor_ == 0) scaleFactor_ = 1;
}

// Works out the design rectangles for the present grid or display mode, in unscaled twips, and
// shows just the children that belong to it. It starts from the design each time, so it can be
// called as often as needed, and it leaves the texts alone, which lets showEvent use it while the
// user is typing.
void position::placeChildren() {
  const int inset = borderStyle_ != 0 ? kBorderInset : 0;
  applyFieldState();
  // Only the fields of another grid are hidden: hiding one that stays would send the keyboard
  // the user left there on through the window's other controls, and the window forgets it.
  QSet<QWidget*> placed;
  for (Child& c : children_) {
    // Takes every field out of the tab order; place() puts the shown ones back with StrongFocus.
    if (auto* f = qobject_cast<QLineEdit*>(c.widget)) f->setFocusPolicy(Qt::ClickFocus);
    // Computed from the stored row, not from the present top, so that repeated calls do not add
    // the inset again. The width likewise goes back to the design, undoing an earlier widening.
    c.twips.moveTop(c.row + inset);
    if (c.designWidth > 0) c.twips.setWidth(c.designWidth);
  }
  // Puts one child at a design position, counted from inside the border, and marks it as shown. A
  // name that matches no child is passed over silently, so it has to be spelt as in the
  // constructor.
  auto place = [&](const char* name, int left) {
    for (Child& c : children_) {
      if (c.widget->objectName() != QLatin1String(name)) continue;
      c.twips.moveLeft(inset + left);
      if (auto* l = qobject_cast<QLabel*>(c.widget); l && l != displaylabel_) {
        // Caption labels size themselves to their text, measured in the unscaled font.
        const QFontMetrics fm(baseFont_);
        // Two spare pixels beside the text: one of 40 pixels gives 42, or 630 twips.
        c.twips.setWidth(int((fm.horizontalAdvance(l->text()) + 2) * kTwipsPerPixel));
        c.twips.setHeight(int(fm.height() * kTwipsPerPixel));
      }
      if (auto* f = qobject_cast<QLineEdit*>(c.widget)) f->setFocusPolicy(Qt::StrongFocus);
      placed.insert(c.widget);
    }
  };

  if (display_) {
    place("l_poscaption", 0);
    int captionWidth = 0;
    // Read back after place() has measured the caption, so the label starts 50 twips past the
    // caption's real end, whatever its language or font.
    for (const Child& c : children_)
      if (c.widget->objectName() == u"l_poscaption") captionWidth = c.twips.width();
    place("displaylabel", captionWidth + 50);
  } else {
    switch (grid_) {
      case 0:
      case 1:
        place("l_latcaption", 0);
        place("l_loncaption", 0);
        place("latd", 1512);
        place("lond", 1512);
        place("latm", 2184);
        place("lonm", 2184);
        // Grid 1 shows seconds. Grid 0 stops at minutes, and the hemisphere letters move into the
        // column the seconds would have had.
        if (grid_ == 1) {
          place("lats", 2856);
          place("lons", 2856);
          place("latns", 3528);
          place("lonew", 3528);
        } else {
          place("latns", 2856);
          place("lonew", 2856);
        }
        break;
      case 2:
        place("l_utmcaption1", 0);
        place("l_utmcaption2", 0);
        place("zone", 1512);
        place("zonedes", 2016);
        place("utmx", 1512);
        place("utmy", 2688);
        break;
      case 3:
        place("l_rdpxcaption", 0);
        place("l_rdpycaption", 0);
        place("rdpx", 1512);
        place("rdpy", 1512);
        break;
      case 4:
        place("l_ngrcaption", 0);
        place("ngrz", 1512);
        place("ngrx", 2352);
        place("ngry", 2352);
        break;
      // For an unknown grid nothing is placed, so the next step hides every child.
      default:
        break;
    }
  }
  for (Child& c : children_) c.widget->setVisible(placed.contains(c.widget));
  // Has to follow the change of visibility, since it uses isHidden to tell which fields belong to
  // the present grid.
  widenForWidestTexts();
  update();  // the bevel follows BorderStyle
}

// Each shown field becomes as wide as the widest text its grid and decimals can put in it
// (seconds with eight decimals, a northing of eight digits), so that no digit scrolls out
// of sight; the fields after a widened one in its row move over by as much, and fields
// that share a column in the design keep sharing it. The display label likewise takes the
// widest one-line text. Widths are measured in the unscaled font, as the captions are.
void position::widenForWidestTexts() {
  const QFontMetrics fm(baseFont_);
  const auto samples = posfields::WidestTextSamples(grid_, decimals_, hemi_);
  if (display_) {
    for (Child& c : children_) {
      if (c.widget != displaylabel_) continue;
      // What the label's frame and margins take from its width; the text needs its own width on
      // top of this.
      const int overhead = displaylabel_->width() - LabelTextRoom(*displaylabel_);
      const int needs = WidestPositionTextWidth(*this, baseFont_) + 1 + overhead;
      c.twips.setWidth(std::max(c.designWidth, int(needs * kTwipsPerPixel)));
    }
    return;
  }
  // Shown fields by their placed left; a column holds the fields placed at the same left.
  std::map<int, std::vector<Child*>> columns;
  for (Child& c : children_) {
    auto* f = qobject_cast<QLineEdit*>(c.widget);
    // isHidden tells whether the field itself was hidden. isVisible would be false for every field
    // as long as the window is not on screen yet, and nothing would be widened then.
    if (!f || f->isHidden()) continue;
    int widest = 0;
    for (const posfields::GridTexts& t : samples)
      widest = std::max(widest, fm.horizontalAdvance(posfields::FieldTextOf(t, f->objectName())));
    c.twips.setWidth(std::max(c.designWidth, int(LineEditWidthFor(*f, baseFont_, widest) * kTwipsPerPixel)));
    columns[c.twips.left()].push_back(&c);
  }
  struct RowEnd {
    int designRight, right;  // the last field's right edge as placed, and as widened
  };
  std::map<int, RowEnd> rowEnds;
  // The map runs from left to right, so the fields before a column are already final when it is
  // placed. Say latd, at 1512 and 600 wide, grows to 750 and now ends at 2262. The design gap to
  // latm is 2184 - 2112 = 72, so latm moves to 2334.
  for (auto& [placedLeft, members] : columns) {
    int left = placedLeft;
    // Looks at both rows before moving anything: the row that needs most room decides, and the
    // column stays aligned.
    for (const Child* c : members) {
      // The design's gap to the field before it in its row stays.
      if (const auto it = rowEnds.find(c->row); it != rowEnds.end())
        left = std::max(left, it->second.right + (placedLeft - it->second.designRight));
    }
    for (Child* c : members) {
      c->twips.moveLeft(left);
      // Keeps the design edge beside the widened one, so the next column measures its gap from the
      // design and not from positions already shifted.
      rowEnds[c->row] = {placedLeft + c->designWidth, left + c->twips.width()};
    }
  }
}

// Turns the design twips into widget geometry and font. It always starts from the unscaled values,
// so it can be repeated without drift. The geometry has to be set before the font is chosen,
// because widestTextRoom measures the widgets as they stand.
void position::applyScale() {
  const double f = scaleFactor_ > 0 ? scaleFactor_ : 1;
  QFont font = baseFont_;
  font.setPointSizeF(std::max(1.0, baseFont_.pointSizeF() * f));
  for (const Child& c : children_)
    c.widget->setGeometry(toPixels(c.twips.left() * f), toPixels(c.twips.top() * f), toPixels(c.twips.width() * f),
                          toPixels(c.twips.height() * f));
  // A field's frame and margins keep their pixels while its text scales: made smaller (a
  // window in a Tile place), the widest text would no longer fit the field in proportion.
  // The font comes down until it does.
  for (int step = 0; step < 10 && font.pointSizeF() > 1; ++step) {
    const double room = widestTextRoom(font);
    if (room >= 1) break;
    font.setPointSizeF(std::max(1.0, font.pointSizeF() * std::min(room, 0.99)));
  }
  for (const Child& c : children_) c.widget->setFont(font);
}

// The share of their widest texts that the shown fields (or the display label) hold in the
// font as they are now placed: 1 or more when each holds its own.
double position::widestTextRoom(const QFont& font) const {
  const QFontMetrics fm(font);
  // A starting value above 1 means nothing limits the font, as when no field is shown. Each shown
  // field can only lower it, so the tightest one decides.
  double share = 2;
  if (display_) {
    for (const Child& c : children_) {
      if (c.widget != displaylabel_) continue;
      const int overhead = displaylabel_->width() - LabelTextRoom(*displaylabel_);
      const int needs = WidestPositionTextWidth(*this, font) + 1;
      if (needs > 0) share = std::min(share, double(c.widget->width() - overhead) / needs);
    }
    return share;
  }
  const auto samples = posfields::WidestTextSamples(grid_, decimals_, hemi_);
  for (const Child& c : children_) {
    auto* f = qobject_cast<QLineEdit*>(c.widget);
    if (!f || f->isHidden()) continue;
    int widest = 0;
    for (const posfields::GridTexts& t : samples)
      widest = std::max(widest, fm.horizontalAdvance(posfields::FieldTextOf(t, f->objectName())));
    if (widest <= 0) continue;
    // The width a field needs for no text at all, that is its frame and margins in this font. A
    // field of 40 pixels with 8 of these and a widest text of 40 has a share of 32 / 40 = 0.8.
    const int overhead = LineEditWidthFor(*f, font, 0);
    share = std::min(share, double(f->width() - overhead) / widest);
  }
  return share;
}

void position::size(double factor) {
  // The factor applies to the design, not to the present size: 2 followed by 1 restores the
  // original. Zero or less is drawn as 1.
  scaleFactor_ = factor;
  applyScale();
}

// The border as coloured lines in twips, apart from the painting. They follow the widget's real
// size, not the scale factor, so the border stays at the edge however the control is resized.
std::vector<position::BevelLine> position::bevelLines() const {
  std::vector<BevelLine> lines;
  if (borderStyle_ <= 0) return lines;
  const double w = width() * kTwipsPerPixel, h = height() * kTwipsPerPixel;
  const QColor grey(0x80, 0x80, 0x80), white(0xFF, 0xFF, 0xFF);
  // Outer lines 0..3 (left, top, bottom, right) and inner lines 4..7 (left, top, bottom, right).
  const bool etched = borderStyle_ == 1;
  const QColor outerLight = etched ? grey : white, outerDark = etched ? white : grey;
  const QColor innerLight = etched ? white : grey, innerDark = etched ? grey : white;
  // The outer lines end 10 twips short of the far edges and the inner ones 20. At a width of 258
  // pixels (3870 twips) the outer right line is at 3860.
  lines.push_back({QLineF(0, 0, 0, h - 10), outerLight});
  lines.push_back({QLineF(0, 0, w - 10, 0), outerLight});
  lines.push_back({QLineF(0, h - 10, w - 10, h - 10), outerDark});
  lines.push_back({QLineF(w - 10, 0, w - 10, h - 10), outerDark});
  lines.push_back({QLineF(10, 10, 10, h - 20), innerLight});
  lines.push_back({QLineF(10, 10, w - 20, 10), innerLight});
  lines.push_back({QLineF(10, h - 20, w - 20, h - 20), innerDark});
  lines.push_back({QLineF(w - 20, 10, w - 20, h - 20), innerDark});
  return lines;
}

void position::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const BevelLine& b : bevelLines()) {
    // The colour is adapted only when painting, so bevelLines keeps its plain grey and white and
    // the next repaint follows the night screen.
    p.setPen(ShownColour(b.colour));
    const QLineF l = b.line;
    p.drawLine(
        QLineF(l.x1() / kTwipsPerPixel, l.y1() / kTwipsPerPixel, l.x2() / kTwipsPerPixel, l.y2() / kTwipsPerPixel));
  }
}

void position::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A spontaneous show comes from the window system, such as a minimised window restored; the
  // arrangement still stands.
  if (e->spontaneous()) return;
  // A page brought back to the front, a window restored: what the user typed there is
  // still the position, not yet read into the stored one. Only a control whose fields
  // show the stored position is filled again.
  if (holdsTypedText()) {
    // The same steps as ArrangeFields without the fill, which would overwrite the typed text.
    placeChildren();
    decimalsFormat_ = QStringLiteral("00.") + QString(decimals_, QLatin1Char('0'));
    if (scaleFactor_ == 0) scaleFactor_ = 1;
  } else {
    ArrangeFields();
  }
  applyScale();
}

// The grid is tested first because changedSinceFill also answers true for fields that were not
// filled for this grid. Such fields hold no typing worth keeping, and showEvent should fill them.
bool position::holdsTypedText() const { return filledGrid_ == grid_ && changedSinceFill(gridFields(grid_)); }

void position::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The border runs along the edges, so a new size needs the whole control drawn again.
  update();
}

// ---- fill and read -------------------------------------------------------------------

QStringList position::gridFields(int g) const {
  // The fields that together make up a position in a grid; the snapshot and the test for typing
  // both rest on this list. Grid 0 includes the seconds although they are not shown. An unknown
  // grid has none.
  switch (g) {
    case 0:
    case 1:
      return {"latns", "latd", "latm", "lats", "lonew", "lond", "lonm", "lons"};
    case 2:
      return {"zone", "zonedes", "utmy", "utmx"};
    case 3:
      return {"rdpx", "rdpy"};
    case 4:
      return {"ngrz", "ngrx", "ngry"};
    default:
      return {};
  }
}

bool position::changedSinceFill(const QStringList& names) const {
  // Fields not filled for the present grid have no snapshot to compare with, so they count as
  // changed.
  if (filledGrid_ != grid_) return true;
  for (const QString& n : names)
    if (field(n)->text() != filledTexts_.value(n)) return true;
  return false;
}

void position::setFieldText(const QString& name, const QString& text) {
  QLineEdit* f = field(name);
  if (f->text() != text) f->setText(text);  // raises Change only for a real change
}

// For callers that have set a position and want it shown: refills the texts and leaves the layout
// as it is.
void position::InitGrid() { fillCurrentGrid(); }

void position::fillCurrentGrid() {
  switch (grid_) {
    case 0:
    case 1:
      FillDegreeFields();
      break;
    case 2:
      FillUtmFields();
      break;
    case 3:
      FillRdFields();
      break;
    case 4:
      FillNgrFields();
      break;
    default:
      // Leaves before the snapshot, which goes on describing the last grid that was really filled.
      return;
  }
  filledGrid_ = grid_;
  filledTexts_.clear();
  // Taken from the fields, not from the texts handed to them: a field with a maximum length cuts a
  // longer text short, and comparing with the full one would look like typing.
  for (const QString& n : gridFields(grid_)) filledTexts_.insert(n, field(n)->text());
  refreshPositionText();
}

void position::refreshPositionText() {
  // Gathers the texts of every grid and lets PositionText pick those of the present one. The label
  // is built from what the fields show, so it has the same rounding, and it keeps its old text
  // when there is no result.
  posfields::GridTexts t;
  auto tx = [this](const char* n) { return field(QLatin1String(n))->text(); };
  t.deg = {tx("latd"), tx("latm"), tx("lats"), tx("latns"), tx("lond"), tx("lonm"), tx("lons"), tx("lonew")};
  t.zone = tx("zone");
  t.zonedes = tx("zonedes");
  t.utmx = tx("utmx");
  t.utmy = tx("utmy");
  t.rdpx = tx("rdpx");
  t.rdpy = tx("rdpy");
  t.ngrz = tx("ngrz");
  t.ngrx = tx("ngrx");
  t.ngry = tx("ngry");
  if (const auto text = posfields::PositionText(grid_, t)) displaylabel_->setText(*text);
}

void position::FillDegreeFields() {
  const posfields::DegreeFields f = posfields::FillDegrees(latitude_, longitude_, grid_, decimals_, hemi_);
  setFieldText("latns", f.latns);
  setFieldText("latd", f.latd);
  setFieldText("latm", f.latm);
  setFieldText("lats", f.lats);
  setFieldText("lonew", f.lonew);
  setFieldText("lond", f.lond);
  setFieldText("lonm", f.lonm);
  setFieldText("lons", f.lons);
}

void position::FillUtmFields() {
  // A missing axis is settled here for good, so later reads work on the same ellipsoid as this
  // fill.
  if (majoraxis_ == 0) majoraxis_ = kDefaultMajor;
  if (minoraxis_ == 0) minoraxis_ = kDefaultMinor;
  int16_t zone = 0;
  QString band;
  float easting = 0, northing = 0;
  // A position with no UTM coordinates (a pole, no position at all) leaves the fields empty.
  const bool ok = UtmFromLatLon(latitude_, longitude_, majoraxis_, minoraxis_, zone, band, easting, northing);
  setFieldText("zone", ok ? QString::number(zone) : QString());
  setFieldText("zonedes", ok ? band : QString());
  setFieldText("utmy", ok ? posfields::FormatPattern(northing, decimals_) : QString());
  setFieldText("utmx", ok ? posfields::FormatPattern(easting, decimals_) : QString());
}

void position::FillRdFields() {
  if (majoraxis_ == 0) majoraxis_ = kDefaultMajor;
  if (minoraxis_ == 0) minoraxis_ = kDefaultMinor;
  // Copies, because BesselShift works in place and the stored position has to stay on its own
  // datum. The shift comes first, since the RD formulas expect coordinates on Bessel.
  double lat = latitude_, lon = longitude_;
  float x = 0, y = 0;
  // Outside the RD grid there are no coordinates: the fields are left empty.
  const bool ok = BesselShift(lat, lon, -1, majoraxis_, minoraxis_) && RdFromLatLon(lat, lon, x, y);
  setFieldText("rdpx", ok ? posfields::FormatPattern(x, decimals_) : QString());
  setFieldText("rdpy", ok ? posfields::FormatPattern(y, decimals_) : QString());
}

void position::FillNgrFields() {
  // Outside the lettered squares there is no reference: the fields are left empty.
  const std::optional<NgrReference> ref = bw::FillNgrFields(latitude_, longitude_);
  setFieldText("ngrz", ref ? ref->Square : QString());
  setFieldText("ngrx", ref ? ref->Easting : QString());
  setFieldText("ngry", ref ? ref->Northing : QString());
}

// Converts the fields of the present grid into the stored position. An empty result means either
// that they were read or that nothing was typed; a refusal names the field to correct and the
// reason.
std::optional<posfields::Refusal> position::readCurrentGrid() {
  switch (grid_) {
    case 0:
    case 1:
      return ReadDegreeFields();
    case 2:
      return ReadUtmFields();
    case 3:
      return ReadRdFields();
    case 4:
      return ReadNgrFields();
    default:
      return std::nullopt;
  }
}

std::optional<posfields::Refusal> position::ReadDegreeFields() {
  static const QStringList latNames = {"latns", "latd", "latm", "lats"};
  static const QStringList lonNames = {"lonew", "lond", "lonm", "lons"};
  // Latitude and longitude are compared apart. With a stored latitude of 52.123456 and only the
  // longitude typed over, the latitude keeps its digits instead of taking the rounded ones on
  // show.
  const bool latChanged = changedSinceFill(latNames), lonChanged = changedSinceFill(lonNames);
  if (!latChanged && !lonChanged) return std::nullopt;

  auto tx = [this](const char* n) { return field(QLatin1String(n))->text(); };
  const posfields::DegreeFields f{tx("latd"), tx("latm"), tx("lats"), tx("latns"),
                                  tx("lond"), tx("lonm"), tx("lons"), tx("lonew")};
  // Checks both halves, even if one was changed. The result of ReadDegrees is then used without a
  // test, so the two have to agree: whatever RefuseDegrees lets through must give a value. The
  // same bond ties RefuseUtm to CheckUtm and RefuseRd to CheckRd.
  if (auto refused = posfields::RefuseDegrees(f, grid_, hemi_)) return refused;
  const auto read = posfields::ReadDegrees(f, grid_, hemi_);
  // Only the half the user touched is converted again, so the other keeps every digit.
  if (latChanged) latitude_ = read->latitude;
  if (lonChanged) longitude_ = read->longitude;
  return std::nullopt;
}

std::optional<posfields::Refusal> position::ReadUtmFields() {
  // An untouched field is not converted back, because that would move the position: besides the
  // decimals on show, a float holds a northing between 4194304 and 8388608 only in steps of half a
  // metre.
  if (!changedSinceFill(gridFields(2))) return std::nullopt;
  const QString zone = field("zone")->text(), band = field("zonedes")->text();
  if (auto refused = posfields::RefuseUtm(zone, band, field("utmx")->text(), field("utmy")->text())) return refused;
  const auto in = posfields::CheckUtm(zone, band, field("utmx")->text(), field("utmy")->text());
  // Converted into locals first, so a failure leaves the stored position as it was.
  double lat = 0, lon = 0;
  if (!UtmToLatLon(int16_t(in->zone), in->band, in->easting, in->northing, axisOr(majoraxis_, kDefaultMajor),
                   axisOr(minoraxis_, kDefaultMinor), lat, lon))
    return posfields::Refusal{QStringLiteral("zone"), posfields::Refusal::Kind::NoPosition};
  latitude_ = lat;
  longitude_ = lon;
  return std::nullopt;
}

std::optional<posfields::Refusal> position::ReadRdFields() {
  if (!changedSinceFill(gridFields(3))) return std::nullopt;
  if (auto refused = posfields::RefuseRd(field("rdpx")->text(), field("rdpy")->text())) return refused;
  const auto in = posfields::CheckRd(field("rdpx")->text(), field("rdpy")->text());
  double lat = 0, lon = 0;
  // The reverse of FillRdFields: first from RD to Bessel coordinates, then the shift back with +1.
  // Both have to succeed before anything is stored.
  if (!RdToLatLon(in->x, in->y, lat, lon) ||
      !BesselShift(lat, lon, +1, axisOr(majoraxis_, kDefaultMajor), axisOr(minoraxis_, kDefaultMinor)))
    return posfields::Refusal{QStringLiteral("rdpx"), posfields::Refusal::Kind::NoPosition};
  latitude_ = lat;
  longitude_ = lon;
  return std::nullopt;
}

std::optional<posfields::Refusal> position::ReadNgrFields() {
  if (!changedSinceFill(gridFields(4))) return std::nullopt;
  const QString square = field("ngrz")->text(), x = field("ngrx")->text(), y = field("ngry")->text();
  if (auto refused = posfields::RefuseNgr(square, x, y)) return refused;
  if (!bw::ReadNgrFields(square, x, y, latitude_, longitude_))
    return posfields::Refusal{QStringLiteral("ngrz"), posfields::Refusal::Kind::NoPosition};
  return std::nullopt;
}

// ---- keys and focus ------------------------------------------------------------------

void position::enterField(QLineEdit* f, QEvent* event) {
  // Kept in capitals, the form handed to StepField; stepKey turns it back into lower case to find
  // the field.
  focusField_ = f->objectName().toUpper();
  SelectAllOnEntry(f, event);
}

void position::leaveField(QLineEdit* f) {
  // Tidies the text when the user leaves the field. The new text is set even when it is refused,
  // so the user returns to what LeaveField made of it.
  const posfields::LeaveResult r = posfields::LeaveField(f->objectName(), f->text(), grid_, decimals_, hemi_);
  if (r.text != f->text()) f->setText(r.text);
  if (!r.refuse) return;
  // The focus leaves this field because the control is sending it back to another refused
  // one: that one is corrected first, and this one beeps when the user leaves it in turn.
  // Otherwise two refused fields would hand the focus to each other for ever.
  if (returningFocus_) return;
  ui::Beep();
  returningFocus_ = true;
  // Put off until the event loop runs again, because the focus is still on its way to the next
  // widget while this event is handled. With f as the context, the call lapses if the field is
  // destroyed first.
  QTimer::singleShot(0, f, [this, f] {
    f->setFocus(Qt::OtherFocusReason);
    // Cleared only after setFocus: that call sends the focus-out event to the other field at once,
    // and its leaveField has to find the flag still set.
    returningFocus_ = false;
  });
}

// Steps the field that last took the focus up or down, by an amount that depends on Shift, Alt and
// Ctrl. False means nothing was stepped: no field entered yet, or StepField gave no text.
bool position::stepKey(QKeyEvent* ke) {
  if (focusField_.isEmpty()) return false;
  QLineEdit* f = field(focusField_.toLower());
  if (!f) return false;
  const Qt::KeyboardModifiers m = ke->modifiers();
  const double step = posfields::StepFor(m & Qt::ShiftModifier, m & Qt::AltModifier, m & Qt::ControlModifier);
  const auto text = posfields::StepField(focusField_, f->text(), step, ke->key() == Qt::Key_Up, hemi_);
  if (!text) return false;
  if (*text != f->text()) f->setText(*text);
  return true;
}

bool position::eventFilter(QObject* watched, QEvent* event) {
  auto* f = qobject_cast<QLineEdit*>(watched);
  if (!f || !fields_.contains(f->objectName())) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      if (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) {
        stepKey(ke);
        return false;  // the field still gets the key
      }
      const QString typed = ke->text();
      // A small letter is swallowed and sent again as a capital, n as N, so that the field's own
      // editing handles it. The new event comes through this filter too, but its text is already
      // in capitals, so it passes and does not loop.
      if (isLetterField(f->objectName()) && !typed.isEmpty() && typed != typed.toUpper()) {
        QKeyEvent upper(QEvent::KeyPress, ke->key(), ke->modifiers(), typed.toUpper(), ke->isAutoRepeat(),
                        ushort(ke->count()));
        QCoreApplication::sendEvent(f, &upper);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonDblClick:
      // A double click switches the hemisphere. Any text other than North (or East) becomes North
      // (or East), so an empty or wrong letter is put right as well.
      if (f->objectName() == u"latns")
        f->setText(f->text() == hemi_.North ? hemi_.South : hemi_.North);
      else if (f->objectName() == u"lonew")
        f->setText(f->text() == hemi_.East ? hemi_.West : hemi_.East);
      break;
    case QEvent::FocusIn:
      enterField(f, event);
      break;
    case QEvent::FocusOut: {
      SelectAllOnEntry(f, event);
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Switching to another program or opening a menu is not leaving the field.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) leaveField(f);
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- stored properties ---------------------------------------------------------------

namespace {

// A property's key in the stored map and the value it has when the key is absent.
struct StoredDefault {
  const char* name;
  QVariant value;
};

// Shared by reading and writing: a value equal to its default is not written, and one that is
// absent is read as the default. Changing an entry therefore changes the meaning of maps already
// stored without it.
const std::vector<StoredDefault>& storedDefaults() {
  static const std::vector<StoredDefault> d = {
      {"Enabled", true},
      {"Grid", 1},
      {"Decimals", 2},
      {"Locked", false},
      {"Display", false},
      {"North", QStringLiteral("N")},
      {"South", QStringLiteral("S")},
      {"East", QStringLiteral("E")},
      {"West", QStringLiteral("W")},
      {"borderstyle", 0},
      {"Latitude", 0.0},
      {"Longitude", 0.0},
      {"MajorAxis", kDefaultMajor},
      {"MinorAxis", kDefaultMinor},
      {"LatCaption", QStringLiteral("Latitude")},
      {"LonCaption", QStringLiteral("Longitude")},
      {"UTMCaption1", QStringLiteral("UTM Zone")},
      {"UTMCaption2", QStringLiteral("UTM X/Y")},
      {"RDPXCaption", QStringLiteral("RDP X")},
      {"RDPYCaption", QStringLiteral("RDP Y")},
      {"NGRCaption", QStringLiteral("NGR")},
      {"PosCaption", QStringLiteral("Position")},
  };
  return d;
}

QVariant storedValue(const QVariantMap& bag, const char* name) {
  // Keys are matched exactly, capitals included: borderstyle is all lower case, unlike the others.
  // A name in neither the map nor the defaults gives an invalid QVariant.
  const QString key = QString::fromLatin1(name);
  if (bag.contains(key)) return bag.value(key);
  for (const StoredDefault& d : storedDefaults())
    if (key == QLatin1String(d.name)) return d.value;
  return QVariant();
}

}  // namespace

void position::readProperties(const QVariantMap& bag) {
  // Applied to the fields at once, so a control stored disabled also looks disabled.
  enabled_ = !storedValue(bag, "Enabled").toBool();
  setenabled(storedValue(bag, "Enabled").toBool());
  // Assigned directly, not through setGrid, which would first try to read the present fields over
  // the position. Nothing is arranged or filled here; that is left to the next show or to InitGrid
  // and the setters. The two clamps repeat those of the setters passed by.
  grid_ = storedValue(bag, "Grid").toInt();
  decimals_ = std::clamp(storedValue(bag, "Decimals").toInt(), 0, posfields::kMaxDecimals);
  majoraxis_ = storedValue(bag, "MajorAxis").toDouble();
  minoraxis_ = storedValue(bag, "MinorAxis").toDouble();
  locked_ = storedValue(bag, "Locked").toBool();
  display_ = storedValue(bag, "Display").toBool();
  hemi_.North = storedValue(bag, "North").toString();
  hemi_.South = storedValue(bag, "South").toString();
  hemi_.East = storedValue(bag, "East").toString();
  hemi_.West = storedValue(bag, "West").toString();
  borderStyle_ = std::clamp(storedValue(bag, "borderstyle").toInt(), 0, 2);
  latitude_ = storedValue(bag, "Latitude").toDouble();
  longitude_ = storedValue(bag, "Longitude").toDouble();
  setPosCaption(storedValue(bag, "PosCaption").toString());
  setLatCaption(storedValue(bag, "LatCaption").toString());
  setLonCaption(storedValue(bag, "LonCaption").toString());
  setUTMCaption1(storedValue(bag, "UTMCaption1").toString());
  setUTMCaption2(storedValue(bag, "UTMCaption2").toString());
  setRDPXCaption(storedValue(bag, "RDPXCaption").toString());
  setRDPYCaption(storedValue(bag, "RDPYCaption").toString());
  setNGRCaption(storedValue(bag, "NGRCaption").toString());
  // Has no entry among the defaults: without a stored font the control keeps the one it has.
  if (bag.contains(QStringLiteral("Font"))) setControlFont(bag.value(QStringLiteral("Font")).value<QFont>());
}

QVariantMap position::writeProperties() const {
  // Takes the stored position and does not read the fields. Each name has to be in storedDefaults
  // too: one found only here is never written, and one found only there would be written as an
  // invalid value.
  const QVariantMap values = {
      {"Enabled", enabled_},          {"Grid", grid_},
      {"Decimals", decimals_},        {"Locked", locked_},
      {"Display", display_},          {"North", hemi_.North},
      {"South", hemi_.South},         {"East", hemi_.East},
      {"West", hemi_.West},           {"borderstyle", borderStyle_},
      {"Latitude", latitude_},        {"Longitude", longitude_},
      {"MajorAxis", majoraxis_},      {"MinorAxis", minoraxis_},
      {"LatCaption", LatCaption()},   {"LonCaption", LonCaption()},
      {"UTMCaption1", UTMCaption1()}, {"UTMCaption2", UTMCaption2()},
      {"RDPXCaption", RDPXCaption()}, {"RDPYCaption", RDPYCaption()},
      {"NGRCaption", NGRCaption()},   {"PosCaption", PosCaption()},
  };
  QVariantMap out;
  for (const StoredDefault& d : storedDefaults()) {
    const QString key = QString::fromLatin1(d.name);
    const QVariant v = values.value(key);
    // With a default of 2, decimals of 2 are left out and 3 are written.
    if (v != d.value) out.insert(key, v);
  }
  out.insert(QStringLiteral("Font"), baseFont_);
  return out;
}

}  // namespace bw
