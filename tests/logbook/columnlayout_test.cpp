// The column layout shared by the printed lists: the design's places where the texts
// fit, then moved, then narrowed by priority; told when nothing more can give.
#include "logbook/columnlayout.h"

#include <gtest/gtest.h>

#include "logbook/spoolrender.h"

namespace bw {
namespace {

using printing::Column;
using printing::kColumnGap;

TEST(ColumnLayout, DesignFirstThenMovedThenNarrowed) {
  struct Case {
    const char* what;
    std::vector<Column> columns;
    double page;
    std::vector<int> x;
    bool fits;
  } cases[] = {
      {"fits the design", {{0, 10}, {70, 30}, {130, 20}}, 190, {0, 70, 130}, true},
      {"a wide first column pushes the next right", {{0, 80}, {70, 30}, {130, 20}}, 190, {0, 81, 130}, true},
      {"the last column moves left to stay on the page", {{0, 20}, {70, 30}, {130, 20}}, 141, {0, 70, 121}, true},
      {"the columns before it follow where they must", {{0, 58}, {70, 40}, {130, 40}}, 141, {0, 60, 101}, true},
      {"whole millimetres leave no room", {{0, 60}, {70, 40}, {130, 40}}, 141, {0, 61, 102}, false},
      // Folder print on A5: the descriptions take the empty margin before being cut.
      {"the first column moves into its margin, then narrows",
       {{30, 80, 10, 1, 1}, {90, 40}, {140, 40}},
       141,
       {1, 60, 101},
       true},
      {"the most willing column gives first",
       {{0, 60, 20, 1}, {70, 40}, {130, 60, 20, 2}},
       141,
       {0, 61, 102},
       true},
      {"nothing can give", {{0, 50}, {70, 50}, {130, 50}}, 141, {0, 51, 102}, false},
      {"givers at their least", {{0, 60, 55, 1}, {70, 50}, {130, 40}}, 141, {0, 56, 107}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const printing::ColumnLayout l = printing::LayoutColumns(c.columns, c.page);
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.fits, c.fits);
    ASSERT_EQ(l.room.size(), c.columns.size());
    for (size_t i = 0; i < c.columns.size(); ++i) {
      const Column& col = c.columns[i];
      // Each column's room ends before the next column, the last at the edge when it fits.
      const double end = i + 1 < l.x.size() ? l.x[i + 1] - kColumnGap : c.page;
      if (c.fits || i + 1 < l.x.size()) EXPECT_LE(l.x[i] + l.room[i], end + 1e-9) << i;
      EXPECT_GE(l.room[i] + 1e-9, col.give > 0 ? col.least : col.want) << i;
    }
  }
}

TEST(ColumnLayout, TextsAreCutToTheirRoomOnly) {
  const QString longText = QStringLiteral("NORTH CARDINAL BUOY WITH TOPMARK AND RACON MORSE X");
  const double w = printing::TextWidthMm(longText, 8);
  const printing::ColumnLayout l =
      printing::LayoutColumns({{0, 20, 10, 1}, {70, 30}, {130, w, 15, 2}}, 130);
  ASSERT_TRUE(l.fits);
  const QString cut = l.fit(2, longText, 8);
  EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
  EXPECT_LE(printing::TextWidthMm(cut, 8), l.room[2]);
  EXPECT_EQ(l.fit(0, QStringLiteral("Mark00"), 8), QStringLiteral("Mark00"));
}

}  // namespace
}  // namespace bw
