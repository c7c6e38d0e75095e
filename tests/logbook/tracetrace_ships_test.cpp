// The track trace's ships layer leaves out a ship that has not reported yet: drawn at 0° N
// 0° E it would stretch the drawing from the track to the Gulf of Guinea.
#include <gtest/gtest.h>

#include "logbook/tracetracesources.h"
#include "tests/navobjects/navdb.h"

namespace bw::tracetrace {
namespace {

TEST(TraceShips, AShipThatHasNotReportedIsNotPlaced) {
  test::NavDatabase d;
  // As File > Edit > Ships > New stores one, and as ship reports do; a ship on the equator or
  // on the meridian of Greenwich has a position.
  d.db->ExecuteNative(
      "INSERT INTO Ships (name, telephone, latitude, longitude, speed, course, [wind speed], [wind direction]) VALUES "
      "('Fresh', '0', 0, 0, 0, 0, 0, 0), ('Zeus', '', 53.9, 10.3, 5, 0, 0, 0), ('Equator', '', 0, 4.5, 5, 0, 0, 0), "
      "('Greenwich', '', 51.5, 0, 5, 0, 0, 0), ('Unknown', '', NULL, NULL, 0, 0, 0, 0)");
  QStringList names;
  for (const SourcePoint& p : ReadShips()) names << p.label;
  EXPECT_EQ(names, QStringList({"Zeus", "Equator", "Greenwich"}));
}

}  // namespace
}  // namespace bw::tracetrace
