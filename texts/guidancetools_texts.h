#pragma once
// Messages of the great-circle calculator.
#include <QString>

namespace bw {

// The interval would divide the great circle into more route points than a route holds.
QString TextTooManyRoutePoints(int maxPoints);

}  // namespace bw
