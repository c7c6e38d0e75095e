#pragma once
// The columns of a printed list laid out for the printable width of the paper set up.
// Every list is designed for A4: where its texts fit there, its columns stand where the
// design puts them. On other paper, or with longer texts, a column moves right where the
// one before it needs the room, the last columns move left where they would run off the
// page, the first column moves left into the margin it may use, and only then do the
// columns that may give room narrow, their long texts ended with "...".
#include <QString>
#include <QStringList>
#include <vector>

namespace bw::printing {

// Millimetres kept free between a column's text and the next column, for 8-point type;
// smaller type keeps a gap as much smaller.
inline constexpr double kColumnGap = 0.5;

struct Column {
  int x = 0;          // where the design puts it, mm from the left of the printable area
  double want = 0;    // its widest text (heading included), mm
  double least = -1;  // the narrowest it may get, its texts then ended with "..."; below 0: as `want`
  int give = 0;       // columns with a higher value narrow first; 0 never narrows below `want`
  int leftmost = -1;  // first column only: how far left it may move on narrow paper (below 0: stays)
};

struct ColumnLayout {
  std::vector<int> x;        // where each column starts, whole mm
  std::vector<double> room;  // how wide its texts may be: to the next column less the gap, the last to the edge
  bool fits = true;          // every column has at least its least width inside the page
  // `text` as it fits column i: whole, or its longest start ended with "...".
  QString fit(size_t i, const QString& text, double pointSize, bool bold = false) const;
};

ColumnLayout LayoutColumns(const std::vector<Column>& columns, double pageWidth, double gap = kColumnGap);

// `text` as it fits into `widthMm` millimetres of the page font: whole, or cut with "..."
// at its end, or empty when not even the dots fit.
QString FitTextMm(const QString& text, double widthMm, double pointSize, bool bold = false);
// The width of the widest of `texts`, mm.
double WidestMm(const QStringList& texts, double pointSize, bool bold = false);

// The columns laid out for the paper of the job being written (its printable width); a
// list that cannot fit is noted for the preview.
ColumnLayout LayoutForJob(const std::vector<Column>& columns, double gap = kColumnGap);

// A job whose list could not be laid out on its paper: the preview says so before it is
// printed. Reset by SpoolStartJob.
void NoteListTooWide();

}  // namespace bw::printing
