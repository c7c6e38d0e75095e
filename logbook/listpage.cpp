/*
 * Writes list text into the spool through its one shared current line, whose position, size and
 * weight are set before a piece is emitted. The cell and edge writers cut their text to the room
 * first, measuring in that line's current size and weight. PageWriter counts the pages and repeats
 * the header when too little room is left.
 */
#include "logbook/listpage.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "logbook/columnlayout.h"
#include "logbook/listprinting.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "store/state.h"

namespace bw::printing {

void piece(int x, const QString& text, bool endOfLine) {
  SpoolLineRecord& l = Spool().SpoolLine;
  l.CurrentX = int16_t(x);
  l.EndOfLine = endOfLine;
  SpoolPrintLine(text);
}

namespace {
// A size outside 1 to 200 points, such as an unset 0, falls back to the page font's.
double currentSize() {
  const float size = Spool().SpoolLine.FontSize;
  return size >= 1 && size <= 200 ? size : PageFont().pointSizeF();
}
}  // namespace

void cell(const ColumnLayout& columns, size_t column, const QString& text, bool endOfLine) {
  if (column >= columns.x.size()) return;
  piece(columns.x[column], columns.fit(column, text, currentSize(), Spool().SpoolLine.Bold), endOfLine);
}

void lineToEdge(int x, const QString& text) {
  piece(x, FitTextMm(text, PrintPageWidthMm() - x, currentSize(), Spool().SpoolLine.Bold), true);
}

void emptyLine() {
  Spool().SpoolLine.EndOfLine = true;
  SpoolEmitLine();
}

bool roomFor(int lines) {
  // The printer's line height, or the lines' own where they are taller: a reserve never
  // holds fewer lines than it says.
  const double line = std::max<double>(PrintLineHeightMm(), LineHeightMm(currentSize(), Spool().SpoolLine.Bold));
  // Two lines of 4 mm on a page of 297 mm need a position above 289.
  return Spool().SpoolLinePos < PrintPageHeightMm() - lines * line;
}

bool roomForLine() {
  const SpoolLineRecord& l = Spool().SpoolLine;
  return Spool().SpoolLinePos + LineHeightMm(currentSize(), l.Bold) <= PrintPageHeightMm();
}

PageWriter::PageWriter(QDate today, QString titleWord, std::function<void()> columns, bool leaveBold)
    : today_(today), titleWord_(std::move(titleWord)), columns_(std::move(columns)), leaveBold_(leaveBold) {}

void PageWriter::header() {
  SpoolLineRecord& l = Spool().SpoolLine;
  // The first page needs no break before it.
  if (pages_ > 0) {
    l.PageBreak = true;
    SpoolEmitLine();
  }
  ++pages_;
  l.Bold = true;
  piece(1, titleWord_);
  const QString datePage = QLocale().toString(today_, QLocale::ShortFormat) + QStringLiteral("  ") +
                           shared().texts.WordPage + QStringLiteral(": ") + KeyText(pages_);
  // On paper narrower than the 150 mm of the layout the date and page number move left
  // so that they stay on the page.
  const double room = PrintPageWidthMm() - TextWidthMm(datePage, currentSize(), true);
  // With 40 mm of text, paper of 210 mm keeps 150, while 105 mm gives 65. The least is 1, since 0
  // would mean where the line stands.
  piece(std::clamp(int(std::floor(room)), 1, 150), datePage, true);
  emptyLine();
  if (columns_) columns_();
  if (!leaveBold_) l.Bold = false;
}

void PageWriter::ensureRoom(int lines) {
  if (!roomFor(lines)) header();
}

}  // namespace bw::printing
