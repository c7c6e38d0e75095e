// Enter and Esc in the radar target window, which the chart opens: it names no button for
// either, so neither closes it.
#include <gtest/gtest.h>

#include "guidance/gpsradar.h"
#include "windowbuttons.h"

namespace bw::test {
namespace {

TEST(RadarWindowKeys, NeitherEnterNorEscCloseIt) {
  CheckDialogKeys({"gpsradar", [] { return new gpsradar; }, nullptr, {}, {}});
}

}  // namespace
}  // namespace bw::test
