#include "chartview/rulers.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "chartview/screenconvert.h"
#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"

namespace bw {

namespace {

constexpr int kHalfTurn = 180 * 60;  // minutes
// However small the ticks' spacing, no strip takes more than this many.
constexpr int kMostTicks = 20000;

// The tick of `minutes` (signed) on a strip of scale `scale` twips per minute.
std::optional<RulerTick> Tick(int minutes, double at, double scale) {
  const int a = std::abs(minutes);
  const int deg = a / 60, min = a % 60;
  RulerTick t;
  t.at = at;
  if (min == 0) {
    t.length = 125;
    t.label = QString::number(deg) + QChar(0x00B0);
  } else if (min % 5 == 0) {
    t.length = 100;
    if (scale > 35) t.label = QString::number(min) + QLatin1Char('\'');
  } else {
    if (scale <= 35) return std::nullopt;
    t.length = 75;
    if (scale > 250) t.label = QString::number(min) + QLatin1Char('\'');
  }
  return t;
}

void FineTicks(std::vector<double>& fine, double from, double to, double scale) {
  int parts = 0;
  if (scale > 500) {
    parts = 10;
  } else if (scale > 250) {
    parts = 5;
  }
  for (int k = 1; k < parts; ++k) fine.push_back(from + (to - from) * k / parts);
}

// Where along a strip the value `target` lies, between `a` (value fa) and `b` (value fb)
// that hold it between them: regula falsi (Illinois). Along a strip of a calibrated or
// geo-referenced chart the value runs almost linearly, so a step or two ends it.
double Solve(const std::function<double(double)>& value, double target, double a, double fa, double b, double fb) {
  fa -= target;
  fb -= target;
  int side = 0;
  for (int n = 0; n < 60; ++n) {
    if (fa == 0) return a;
    if (fb == 0 || std::abs(b - a) < 1e-3) return b;
    const double s = (a * fb - b * fa) / (fb - fa);
    if (!std::isfinite(s)) return 0.5 * (a + b);
    const double fs = value(s) - target;
    if (!std::isfinite(fs)) return s;
    if ((fs > 0) == (fb > 0)) {
      b = s, fb = fs;
      if (side == -1) fa /= 2;
      side = -1;
    } else {
      a = s, fa = fs;
      if (side == 1) fb /= 2;
      side = 1;
    }
  }
  return 0.5 * (a + b);
}

// One strip from 0 to `length` twips along it: a tick wherever `value` (degrees along
// the strip) passes a whole minute, ends included, in the order of the strip. On a
// rotated chart a parallel or meridian crosses the strip at a slant, so each tick is
// found on the strip itself rather than taken from the minute before it.
RulerMarks Strip(const std::function<double(double)>& value, double length, double scale, bool longitudes) {
  RulerMarks marks;
  if (!(length > 0)) return marks;
  const double v0 = value(0);
  double v1 = value(length);
  if (!std::isfinite(v0) || !std::isfinite(v1)) return marks;
  // Longitudes run on across 180 degrees, as seen from the strip's start.
  const auto unwrap = [&](double v) {
    if (!longitudes) return v;
    return v0 + std::remainder(v - v0, 360.0);
  };
  const std::function<double(double)> along = [&](double s) { return unwrap(value(s)); };
  v1 = unwrap(v1);
  const bool rising = v1 >= v0;
  // Whole minutes from the start to the end of the strip; a tick at an end belongs to it.
  // Only positions on the globe are graduated (a longitude may run on past 180 degrees).
  const double bound = longitudes ? 3 * 180.0 : 90.0;
  const double low = std::max(std::min(v0, v1), -bound), high = std::min(std::max(v0, v1), bound);
  if (!(low <= high)) return marks;
  const double eps = 1e-9;
  const int first = static_cast<int>(std::ceil(low * 60 - eps));
  int last = static_cast<int>(std::floor(high * 60 + eps));
  if (last < first) return marks;
  last = std::min(last, first + kMostTicks - 1);

  double lo = 0, flo = v0;
  bool previous = false;
  double before = 0;
  for (int k = 0; k <= last - first; ++k) {
    const int m = rising ? first + k : last - k;
    const double target = m / 60.0;
    double at = Solve(along, target, lo, flo, length, v1);
    at = std::clamp(at, lo, length);
    if (previous) FineTicks(marks.fine, before, at, scale);
    int label = m;
    if (longitudes) {
      // At 180 degrees the hemisphere changes: 179°59' E is followed by 180° W.
      label = ((m % (2 * kHalfTurn)) + 2 * kHalfTurn) % (2 * kHalfTurn);
      if (label > kHalfTurn) label -= 2 * kHalfTurn;
    }
    if (auto t = Tick(label, at, scale)) marks.ticks.push_back(*t);
    previous = true;
    before = at;
    lo = at;
    flo = target;
  }
  return marks;
}

}  // namespace

ChartCalibration RulerCalibration(const ChartCalibration& cal, bool bySdk, double width, double height,
                                  const ScreenToPosition& toPosition) {
  if (!bySdk && cal.milelat >= 1 && cal.milelon >= 1) return cal;
  ChartCalibration r;
  r.mercator = -1;
  if (!(width > 0) || !(height > 0)) return r;
  double lat0 = 0, lon0 = 0, latR = 0, lonR = 0, latB = 0, lonB = 0;
  toPosition(0, 0, lat0, lon0);
  toPosition(static_cast<float>(width), 0, latR, lonR);
  toPosition(0, static_cast<float>(height), latB, lonB);
  if (!std::isfinite(lat0 + lon0 + latR + lonR + latB + lonB) || std::abs(lat0) >= 89 || std::abs(latB) >= 89) return r;
  const double dLon = LongitudeDifference(lon0, lonR);  // across the 180th meridian it stays small
  const double dMp = MeridionalParts(static_cast<float>(lat0)) - MeridionalParts(static_cast<float>(latB));
  if (dLon == 0 || dMp == 0) return r;
  r.latitude1 = lat0;
  r.longitude1 = lon0;
  r.x1 = 0;
  r.y1 = 0;
  // Signed, so a picture that runs west or north keeps its direction.
  r.milelon = width / (dLon * 60);
  r.milelat = height / dMp;
  if (r.milelon < 0 || r.milelat < 0) {
    // The walk finds the picture's direction itself; the start uses the magnitudes.
    r.milelon = std::abs(r.milelon);
    r.milelat = std::abs(r.milelat);
  }
  r.Angle = cal.Angle;
  return r;
}

Rulers ComputeRulers(const ChartCalibration& cal, bool tiledChart, const ScreenToPosition& toPosition, double hLength,
                     double vLength, double pixel) {
  Rulers r;
  if (!(cal.milelat >= 1) || !(cal.milelon >= 1) || tiledChart) return r;
  const double shift = kRulerStrip - pixel;  // strip point -> chart point
  // The top strip graduates the picture's top edge, the left strip its left edge.
  r.longitudes = Strip(
      [&](double s) {
        double lat = 0, lon = 0;
        toPosition(static_cast<float>(s - shift), 0, lat, lon);
        return lon;
      },
      hLength, cal.milelon, true);
  r.latitudes = Strip(
      [&](double s) {
        double lat = 0, lon = 0;
        toPosition(0, static_cast<float>(s - shift), lat, lon);
        return lat;
      },
      vLength, cal.milelat, false);
  return r;
}

// ---------------------------------------------------------------------------------------

RulerStrip::RulerStrip(const QString& name, bool vertical, QWidget* parent) : QWidget(parent), vertical_(vertical) {
  setObjectName(name);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerStrip::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (picture_.size() != size()) clear();
}

void RulerStrip::clear() {
  marks_ = {};
  picture_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  // The top strip is white; the left one takes the caption-text colour of the system.
  picture_.fill(vertical_ ? palette().color(QPalette::HighlightedText) : QColor(Qt::white));
  update();
}

void RulerStrip::draw(const RulerMarks& marks, const std::function<double(const QString&)>& measure) {
  clear();
  marks_ = marks;
  QPainter p(&picture_);
  const double px = 1.0 / kTwipsPerPixel;
  p.setPen(vertical_ ? palette().color(QPalette::WindowText) : QColor(Qt::black));
  QFont font(QStringLiteral("Arial"));
  if (vertical_) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(160.0 / kTwipsPerPixel))));
  } else {
    font.setPointSizeF(9.75);
  }
  p.setFont(font);
  const QFontMetricsF fm(font);
  const double across = vertical_ ? width() : height();
  for (double f : marks.fine) {
    if (vertical_) {
      p.drawLine(QPointF(across - 50 * px, f * px), QPointF(across, f * px));
    } else {
      p.drawLine(QPointF(f * px, across - 50 * px), QPointF(f * px, across));
    }
  }
  for (const auto& t : marks.ticks) {
    const double at = t.at * px;
    if (vertical_) {
      p.drawLine(QPointF(across - t.length * px, at), QPointF(across, at));
    } else {
      p.drawLine(QPointF(at, across - t.length * px), QPointF(at, across));
    }
    if (t.label.isEmpty()) continue;
    const double half = measure(t.label) / 2 * px;
    if (vertical_) {
      // Reading upwards, across the tick.
      p.save();
      p.translate(0, at + half);
      p.rotate(-90);
      p.drawText(QPointF(0, fm.ascent()), t.label);
      p.restore();
    } else {
      p.drawText(QPointF(at - half, fm.ascent()), t.label);
    }
  }
  p.end();
  update();
}

void RulerStrip::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (picture_.isNull()) {
    p.fillRect(e->rect(), vertical_ ? palette().color(QPalette::HighlightedText) : QColor(Qt::white));
    return;
  }
  p.drawImage(e->rect().topLeft(), picture_, e->rect());
}

void RulerStrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit clicked();
  QWidget::mousePressEvent(e);
}

}  // namespace bw
