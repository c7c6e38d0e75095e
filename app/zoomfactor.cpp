#include "app/zoomfactor.h"

#include "chartview/zoomsteps.h"
#include "store/numbers.h"
#include "store/typednumber.h"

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
  a.text = text;  // the field keeps what was typed
  if (text.trimmed().isEmpty() || TypedNumberIsZero(text)) return a;
  const auto fit = TypedNumberIn(text, {-1, -1, true});
  // Any number within the drawable zoom, requested as its whole percent (halves to even).
  const auto percent = fit ? fit : TypedNumberIn(text, {kSmallestZoomPercent, kLargestZoomPercent});
  if (!percent) {
    a.kind = ZoomAnswer::Kind::OutOfRange;
    return a;
  }
  a.kind = ZoomAnswer::Kind::Request;
  a.percent = static_cast<int16_t>(RoundToWhole(*percent));
  return a;
}

}  // namespace bw
