#pragma once
// Messages of the great-circle calculator.
#include <QString>

class QWidget;

namespace bw {

// The interval would divide the great circle into more route points than a route holds.
QString TextTooManyRoutePoints(int maxPoints);

}  // namespace bw

namespace bw {

void SetTexts_gpsgcalc(QWidget* window);
void SetTexts_gpswpl(QWidget* window);

}  // namespace bw
