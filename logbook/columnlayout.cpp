#include "logbook/columnlayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/printtext.h"
#include "logbook/spoolrender.h"

namespace bw::printing {

namespace {

constexpr double kEps = 1e-9;

struct Placed {
  std::vector<int> x;
  double over = 0;  // millimetres missing for the widths given; 0 when they fit
};

// The design's places where the texts fit; a column pushed right where the one before it
// needs the room; from the page's edge leftwards, the columns pulled left where the last
// would run off, the first no further than `lowest`.
Placed place(const std::vector<Column>& c, const std::vector<double>& w, double pageWidth, double gap, int lowest) {
  const size_t n = c.size();
  Placed p{std::vector<int>(n), 0};
  p.x[0] = c[0].x;
  for (size_t i = 1; i < n; ++i) p.x[i] = std::max(c[i].x, int(std::ceil(p.x[i - 1] + w[i - 1] + gap - kEps)));
  double limit = pageWidth - w[n - 1];
  for (size_t i = n; i-- > 0;) {
    if (p.x[i] <= limit + kEps) break;
    p.x[i] = int(std::floor(limit + kEps));
    if (i > 0) limit = p.x[i] - gap - w[i - 1];
  }
  if (p.x[0] < lowest) p.over = lowest - p.x[0];
  return p;
}

}  // namespace

QString FitTextMm(const QString& text, double widthMm, double pointSize, bool bold) {
  if (TextWidthMm(text, pointSize, bold) <= widthMm) return text;
  const QString dots = QStringLiteral("...");
  auto cut = [&](qsizetype n) {
    // Never half a character; no blank left in front of the dots.
    QString s = text.left(CharacterCut(text, n));
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s + dots;
  };
  if (TextWidthMm(cut(0), pointSize, bold) > widthMm) return QString();
  // The longest start of the text that fits with its dots.
  qsizetype lo = 0, hi = text.size() - 1;
  while (lo < hi) {
    const qsizetype mid = (lo + hi + 1) / 2;
    if (TextWidthMm(cut(mid), pointSize, bold) <= widthMm)
      lo = mid;
    else
      hi = mid - 1;
  }
  return cut(lo);
}

double WidestMm(const QStringList& texts, double pointSize, bool bold) {
  double w = 0;
  for (const QString& t : texts) w = std::max(w, TextWidthMm(t, pointSize, bold));
  return w;
}

QString ColumnLayout::fit(size_t i, const QString& text, double pointSize, bool bold) const {
  if (i >= room.size()) return text;
  return FitTextMm(text, room[i], pointSize, bold);
}

ColumnLayout LayoutColumns(const std::vector<Column>& columns, double pageWidth, double gap) {
  ColumnLayout out;
  const size_t n = columns.size();
  if (n == 0) return out;
  std::vector<double> width(n), least(n);
  for (size_t i = 0; i < n; ++i) {
    width[i] = std::max(0.0, columns[i].want);
    least[i] = columns[i].give > 0 && columns[i].least >= 0 ? std::min(columns[i].least, width[i]) : width[i];
  }
  const int lowest = columns[0].leftmost >= 0 ? std::min(columns[0].leftmost, columns[0].x) : columns[0].x;
  // Columns that give room, the most willing first, from the right among equals.
  std::vector<size_t> givers(n);
  std::iota(givers.begin(), givers.end(), size_t(0));
  std::stable_sort(givers.begin(), givers.end(), [&](size_t a, size_t b) {
    return columns[a].give != columns[b].give ? columns[a].give > columns[b].give : a > b;
  });
  Placed p = place(columns, width, pageWidth, gap, lowest);
  // Whole millimetres: a cut may need a little more than the shortfall. Each round takes
  // at least a quarter millimetre, so the rounds end.
  for (int round = 0; p.over > 0 && round < 4000; ++round) {
    double take = std::max(p.over, 0.25), taken = 0;
    for (size_t i : givers) {
      if (take <= 0) break;
      const double t = std::min(take, width[i] - least[i]);
      if (t <= 0) continue;
      width[i] -= t;
      take -= t;
      taken += t;
    }
    if (taken <= 0) break;
    p = place(columns, width, pageWidth, gap, lowest);
  }
  out.fits = p.over <= 0;
  if (!out.fits) {
    // Nothing left to give: packed from the left, the last columns run off the page.
    p.x[0] = lowest;
    for (size_t i = 1; i < n; ++i) p.x[i] = int(std::ceil(p.x[i - 1] + width[i - 1] + gap - kEps));
  }
  out.x = p.x;
  out.room.resize(n);
  for (size_t i = 0; i + 1 < n; ++i) out.room[i] = out.x[i + 1] - gap - out.x[i];
  out.room[n - 1] = std::max(pageWidth - out.x[n - 1], out.fits ? 0.0 : width[n - 1]);
  return out;
}

ColumnLayout LayoutForJob(const std::vector<Column>& columns, double gap) {
  ColumnLayout l = LayoutColumns(columns, PrintPageWidthMm(), gap);
  if (!l.fits) NoteListTooWide();
  return l;
}

void NoteListTooWide() { Spool().listTooWide = true; }

}  // namespace bw::printing
