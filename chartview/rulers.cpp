#include "chartview/rulers.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "chartview/screenconvert.h"
#include "geodesy/sailing.h"

namespace bw {

namespace {

constexpr int kHalfTurn = 180 * 60;  // minutes
constexpr int kQuarterTurn = 90 * 60;
// However small the ticks' spacing, no strip takes more than this many.
constexpr int kMostTicks = 20000;

// A position in whole minutes, east and north positive, truncated towards zero as the
// degrees and minutes of a tick are.
int ToMinutes(double degrees) {
  const double a = std::abs(degrees);
  const double whole = std::trunc(a);
  const int m = static_cast<int>(whole) * 60 + static_cast<int>(std::trunc((a - whole) * 60));
  return degrees < 0 ? -m : m;
}

double NormaliseLongitude(double l) {
  if (l > 180) l -= 360;
  if (l < -180) l += 360;
  return l;
}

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

// One strip: ticks at whole minutes from `start` (signed minutes) stepping by `step`
// (+1 or -1) until the strip's end. `place` gives the position along the strip of a
// minute value (twips, already shifted onto the strip) and the coordinate across.
RulerMarks Walk(int start, int step, double length, double scale, bool longitudes, double spacing,
                const std::function<double(int)>& place) {
  RulerMarks marks;
  const int most = static_cast<int>(std::min<double>(kMostTicks, length / spacing + 3));
  bool previous = false;
  double last = 0;
  int m = start;
  for (int n = 0; n < most; ++n) {
    const double at = place(m);
    if (!std::isfinite(at) || at > length) break;
    if (previous) FineTicks(marks.fine, last, at, scale);
    if (auto t = Tick(m, at, scale)) marks.ticks.push_back(*t);
    previous = true;
    last = at;
    m += step;
    if (longitudes) {
      // At 180 degrees the hemisphere changes: 179°59' E is followed by 180° W.
      if (m >= kHalfTurn) m -= 2 * kHalfTurn;
      if (m < -kHalfTurn) m += 2 * kHalfTurn;
    } else if (std::abs(m) > kQuarterTurn) {
      break;
    }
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
  double dLon = lonR - lon0;  // across the 180th meridian the difference stays small
  if (dLon > 180) dLon -= 360;
  if (dLon < -180) dLon += 360;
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

Rulers ComputeRulers(const ChartCalibration& cal, bool tiledChart, const PositionToScreen& toScreen, double hLength,
                     double vLength, double pixel) {
  Rulers r;
  if (!(cal.milelat >= 1) || !(cal.milelon >= 1) || tiledChart) return r;
  const double shift = kRulerStrip - pixel;  // chart point -> strip point

  // Where the strips begin, for a chart whose picture runs east and south.
  const double dx = (pixel - kRulerStrip - cal.x1) / cal.milelon / 60;
  const double dy = cal.y1 - (pixel - kRulerStrip);
  const auto latitudeAt = [&](double along) {
    if (cal.mercator != 0) {
      return static_cast<double>(LatFromMeridionalParts(
          static_cast<float>(MeridionalParts(static_cast<float>(cal.latitude1)) + along / cal.milelat)));
    }
    return cal.latitude1 + along / cal.milelat / 60;
  };
  double L = NormaliseLongitude(cal.longitude1 + dx);
  double A = latitudeAt(dy);

  // Which way the picture runs: east to the right and south downwards on a north-up
  // chart, the other way round on an upside-down one. The start is then mirrored about
  // reference point 1, and the minutes step the way the strip runs.
  float x0 = 0, y0 = 0, xe = 0, ye = 0, xs = 0, ys = 0;
  toScreen(static_cast<float>(A), static_cast<float>(L), x0, y0);
  toScreen(static_cast<float>(A), static_cast<float>(L + 1.0 / 60), xe, ye);
  toScreen(static_cast<float>(A - 1.0 / 60), static_cast<float>(L), xs, ys);
  const double eastStep = static_cast<double>(xe) - x0;
  const double southStep = static_cast<double>(ys) - y0;
  if (eastStep < 0) L = NormaliseLongitude(cal.longitude1 - dx);
  if (southStep < 0) A = latitudeAt(-dy);

  double lastLon = L;
  if (std::isfinite(eastStep) && std::abs(eastStep) > 1e-9) {
    const int step = eastStep > 0 ? 1 : -1;
    const float a = static_cast<float>(A);
    r.longitudes = Walk(ToMinutes(L) == kHalfTurn ? -kHalfTurn : ToMinutes(L), step, hLength, cal.milelon, true,
                        std::abs(eastStep), [&](int m) {
                          lastLon = m / 60.0;
                          float x = 0, y = 0;
                          toScreen(a, static_cast<float>(lastLon), x, y);
                          return x + shift;
                        });
  }
  if (std::isfinite(southStep) && std::abs(southStep) > 1e-9) {
    const int step = southStep > 0 ? -1 : 1;
    const float lon = static_cast<float>(lastLon);
    r.latitudes = Walk(ToMinutes(A), step, vLength, cal.milelat, false, std::abs(southStep), [&](int m) {
      float x = 0, y = 0;
      toScreen(static_cast<float>(m / 60.0), lon, x, y);
      return y + shift;
    });
  }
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
