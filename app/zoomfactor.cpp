#include "app/zoomfactor.h"

#include "chartview/zoomsteps.h"
#include "store/numbers.h"

namespace bw {

QString ZoomFieldText(float zoomFactor) {
  return QString::number(RoundToWhole(static_cast<double>(zoomFactor) * 100.0));
}

QString ZoomStepDown(const QString& text) {
  const double v = Val(text);
  return v > 5 ? NumberToFieldText(v - 5) : text;
}

QString ZoomStepUp(const QString& text) { return NumberToFieldText(Val(text) + 5); }

ZoomAnswer AcceptZoomText(const QString& text) {
  ZoomAnswer a;
  a.text = NumberToFieldText(Val(text));
  const double v = Val(a.text);
  if (v == 0) return a;
  // Values beyond what the request can hold are out of range as well.
  const double whole = v > 1e9 ? 1e9 : v < -1e9 ? -1e9 : v;
  const long long percent = RoundToWhole(whole);
  if (percent != -1 && (percent < kSmallestZoomPercent || percent > kLargestZoomPercent)) {
    a.kind = ZoomAnswer::Kind::OutOfRange;
    return a;
  }
  a.kind = ZoomAnswer::Kind::Request;
  a.percent = static_cast<int16_t>(percent);
  return a;
}

}  // namespace bw
