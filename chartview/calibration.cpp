#include "chartview/calibration.h"

#include <cmath>

#include "geodesy/lonrange.h"
#include "geodesy/sailing.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The line through (x1, y1) and (x2, y2) as a*u + b*v + c = 0. Its value at a point is
// the point's signed distance from the line times sqrt(a^2 + b^2); that factor cancels
// in the ratios below, so it is never computed.
struct Line {
  double a, b, c;
  Line(double x1, double y1, double x2, double y2) : a(y2 - y1), b(x1 - x2), c((x2 - x1) * y1 - (y2 - y1) * x1) {}
  double at(double u, double v) const { return a * u + b * v + c; }
};

// Twice the signed area of the triangle (p1, p2, p3); 0 when the points lie on one line.
double Cross(double x1, double y1, double x2, double y2, double x3, double y3) {
  return (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
}

// A triangle so flat against the size of its sides that no position can be told from
// another through it.
bool Flat(double x1, double y1, double x2, double y2, double x3, double y3) {
  const double cross = Cross(x1, y1, x2, y2, x3, y3);
  const double side2 = std::hypot(x2 - x1, y2 - y1);
  const double side3 = std::hypot(x3 - x1, y3 - y1);
  if (!std::isfinite(cross) || side2 == 0 || side3 == 0) return true;
  return std::abs(cross) <= 1e-9 * side2 * side3;
}

// A longitude taken next to `reference`: within 180 degrees of it, so that points on both
// sides of the 180th meridian (179.5 and -179.5) lie half a degree apart, not 359.
double Near(double reference, double lon) { return reference + LongitudeDifference(reference, lon); }

// The three-point calibration with its longitudes unwrapped around reference point 1.
ChartCalibration Unwrapped(const ChartCalibration& c) {
  ChartCalibration u = c;
  u.longitude2 = Near(c.longitude1, c.longitude2);
  u.longitude3 = Near(c.longitude1, c.longitude3);
  return u;
}

}  // namespace

bool CalibrationUsable(const ChartCalibration& c) {
  if (c.mercator == -1) {
    return std::isfinite(c.milelat) && std::isfinite(c.milelon) && c.milelat != 0 && c.milelon != 0 &&
           std::abs(c.latitude1) < 90;
  }
  const ChartCalibration u = Unwrapped(c);
  for (double v : {u.latitude1, u.latitude2, u.latitude3, u.longitude1, u.longitude2, u.longitude3})
    if (!std::isfinite(v) || std::abs(v) > 360) return false;
  return !Flat(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3) &&
         !Flat(u.latitude1, u.longitude1, u.latitude2, u.longitude2, u.latitude3, u.longitude3);
}

void ChartPixelToLatLon(const ChartCalibration& cal, float x, float y, double& lat, double& lon) {
  if (cal.mercator == -1) {
    const ChartCalibration& c = cal;
    // Brought round once only: a point far past the chart's eastern edge (a picture wider
    // than the world) stays east of it, so the chart information import can tell its
    // limits' order.
    lon = (x - c.x1) / c.milelon / 60.0 + c.longitude1;
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    const float m = static_cast<float>(MeridionalParts(static_cast<float>(c.latitude1)) + (c.y1 - y) / c.milelat);
    lat = LatFromMeridionalParts(m);
    return;
  }
  // A chart across the 180th meridian is interpolated in longitudes that run on through
  // it, and the result brought back into -180..180.
  const ChartCalibration c = Unwrapped(cal);
  const double rx = static_cast<double>(RoundToWhole(x));
  const double ry = static_cast<double>(RoundToWhole(y));
  if (rx == c.x2 && ry == c.y2) {
    lat = cal.latitude2;
    lon = cal.longitude2;
    return;
  }
  if (rx == c.x3 && ry == c.y3) {
    lat = cal.latitude3;
    lon = cal.longitude3;
    return;
  }
  const Line l12(c.x1, c.y1, c.x2, c.y2);
  const Line l13(c.x1, c.y1, c.x3, c.y3);
  const double s = l12.at(x, y) / l12.at(c.x3, c.y3);
  const double t = l13.at(x, y) / l13.at(c.x2, c.y2);
  lat = c.latitude1 + t * (c.latitude2 - c.latitude1) + s * (c.latitude3 - c.latitude1);
  lon = c.longitude1 + t * (c.longitude2 - c.longitude1) + s * (c.longitude3 - c.longitude1);
  // Folded only where the points were unwrapped across 180°: a chart written with its
  // eastern limit past 180 keeps it, as the chart information import compares its limits
  // before bringing them round.
  if (std::abs(c.longitude2 - cal.longitude2) + std::abs(c.longitude3 - cal.longitude3) > 0) lon = FoldLongitude(lon);
}

void LatLonToChartPixel(const ChartCalibration& cal, float lat, float lon, float& x, float& y) {
  if (cal.mercator == -1) {
    const ChartCalibration& c = cal;
    const float lat1 = static_cast<float>(c.latitude1);
    y = static_cast<float>(c.y1 - (MeridionalParts(lat) - MeridionalParts(lat1)) * c.milelat);
    x = static_cast<float>(BearingDifference(static_cast<float>(c.longitude1), lon) * 60.0 * c.milelon + c.x1);
    return;
  }
  // Latitude plays x and longitude y in the plane of positions; across the 180th
  // meridian the longitudes are taken next to reference point 1's.
  const ChartCalibration c = Unwrapped(cal);
  const bool across = c.longitude2 != cal.longitude2 || c.longitude3 != cal.longitude3;
  const double l = across ? Near(c.longitude1, lon) : lon;
  const Line g12(c.latitude1, c.longitude1, c.latitude2, c.longitude2);
  const Line g13(c.latitude1, c.longitude1, c.latitude3, c.longitude3);
  const double s = g12.at(lat, l) / g12.at(c.latitude3, c.longitude3);
  const double t = g13.at(lat, l) / g13.at(c.latitude2, c.longitude2);
  x = static_cast<float>(c.x1 + t * (c.x2 - c.x1) + s * (c.x3 - c.x1));
  y = static_cast<float>(c.y1 + t * (c.y2 - c.y1) + s * (c.y3 - c.y1));
}

void LatLonToChartPixel(float lat, float lon, float& x, float& y) {
  LatLonToChartPixel(shared().chart.ChartCal, lat, lon, x, y);
}

void ChartPixelToLatLon(float x, float y, double& lat, double& lon) {
  ChartPixelToLatLon(shared().chart.ChartCal, x, y, lat, lon);
}

float ChartAngle(const ChartCalibration& c) {
  if (c.mercator == -1) return 0;
  float px = 0, py = 0;
  LatLonToChartPixel(c, static_cast<float>(c.latitude1 + 10), static_cast<float>(c.longitude1), px, py);
  const float dx = px - c.x1;
  const float dy = py - c.y1;
  // North straight up or down within 20 twips counts as upright.
  if (px > c.x1 - 20.0f && px < c.x1 + 20.0f) return py > c.y1 ? 180.0f : 0.0f;
  // Clockwise from up; the picture's y runs downwards.
  double angle = std::atan2(static_cast<double>(dx), -static_cast<double>(dy)) * 180.0 / kPi;
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return static_cast<float>(angle);
}

}  // namespace bw
