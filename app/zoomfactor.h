#pragma once
// The zoom window's field: reading, stepping and accepting a zoom percentage.
#include <QString>
#include <cstdint>

namespace bw {

// The field's text for a zoom factor (1.0 = 100): the percentage as a whole number.
QString ZoomFieldText(float zoomFactor);
// "<": five percent less while the number is above 5, else the text unchanged.
QString ZoomStepDown(const QString& text);
// ">": five percent more, without an upper limit.
QString ZoomStepUp(const QString& text);

struct ZoomAnswer {
  enum class Kind { Request, NoFactor, OutOfRange } kind = Kind::NoFactor;
  QString text;         // the field's text: what was typed
  int16_t percent = 0;  // the request when kind is Request (-1: fit in window)
};
// "&Ok": empty or 0 is no factor; -1 fits the chart in the window; any other text must be a
// percentage within the zoom the chart window can draw ("." or "," as its point), requested
// rounded to a whole percent. The field keeps what was typed.
ZoomAnswer AcceptZoomText(const QString& text);

}  // namespace bw
