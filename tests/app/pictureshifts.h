#pragma once
// What the user sees of a move of the chart view: the shift of the picture between two
// screenshots of the chart window's viewport.
#include <QImage>
#include <cstring>
#include <vector>

namespace bw::test {

// The shifts d (pixels, within `reach`; positive: right or down) for which the middle of
// `after` is `before` moved by d along one axis, pixel for pixel. The margins of the view
// (the position read-out in its corner, the scroll bars) are left out.
inline std::vector<int> PictureShifts(const QImage& beforeGrab, const QImage& afterGrab, bool horizontal, int reach) {
  const QImage before = beforeGrab.convertToFormat(QImage::Format_RGB32);
  const QImage after = afterGrab.convertToFormat(QImage::Format_RGB32);
  const int margin = 40;
  const int x0 = margin + (horizontal ? reach : 0), x1 = after.width() - margin - (horizontal ? reach : 0);
  const int y0 = margin + (horizontal ? 0 : reach), y1 = after.height() - margin - (horizontal ? 0 : reach);
  std::vector<int> shifts;
  if (x1 - x0 < 100 || y1 - y0 < 60 || before.size() != after.size()) return shifts;
  const auto bytes = static_cast<size_t>(x1 - x0) * 4;
  for (int d = -reach; d <= reach; ++d) {
    bool same = true;
    for (int y = y0; y < y1 && same; ++y) {
      const uchar* now = after.constScanLine(y) + x0 * 4;
      const uchar* was = horizontal ? before.constScanLine(y) + (x0 - d) * 4 : before.constScanLine(y - d) + x0 * 4;
      same = std::memcmp(now, was, bytes) == 0;
    }
    if (same) shifts.push_back(d);
  }
  return shifts;
}

}  // namespace bw::test
