#pragma once
// Write access to the measured values of the navigation state, for their writers: the
// sentence handlers, the simulator and the automation class, and the tests that stand in for
// them. Everything else reads the values through nmea/readings.h, which gives a value only
// while it is current; a check of the build keeps this header to its writers.
#include "store/state/navigation.h"

namespace bw {

class NavigationWriter {
 public:
  static MeasuredValues& Of(NavigationState& nav) { return nav.measured_; }
  static const MeasuredValues& Of(const NavigationState& nav) { return nav.measured_; }
};

inline MeasuredValues& Measured(NavigationState& nav) { return NavigationWriter::Of(nav); }
inline const MeasuredValues& Measured(const NavigationState& nav) { return NavigationWriter::Of(nav); }

}  // namespace bw
