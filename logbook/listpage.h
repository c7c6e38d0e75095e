#pragma once
// How the printed lists write their lines into the spool: pieces at a column, empty
// lines, the room left on the page, and the page header they share (the title word, the
// date and page number, an empty line and the list's own column headings). The chart
// folder and log lists write their pages the same way.
#include <QDate>
#include <QString>
#include <functional>

namespace bw::printing {

struct ColumnLayout;

// One piece of a line at `x` millimetres (0: where the line stands), ending it or not.
void piece(int x, const QString& text, bool endOfLine = false);
// The piece of column `column`, in the line's current size and weight, cut to its room.
void cell(const ColumnLayout& columns, size_t column, const QString& text, bool endOfLine = false);
// A line's text from `x` to the page's edge, cut there; it ends the line.
void lineToEdge(int x, const QString& text);
void emptyLine();
// Whether `lines` line heights (of the printer font, or of the current size where that is
// taller) are still left on the page.
bool roomFor(int lines);
// Whether one more line of the current size still ends on the page.
bool roomForLine();

class PageWriter {
 public:
  // columns: writes the list's column headings (still bold); leaveBold: the header does
  // not switch bold off at its end.
  PageWriter(QDate today, QString titleWord, std::function<void()> columns, bool leaveBold = false);
  // Ends the current page (after the first) and writes the header of the next.
  void header();
  // A new page with its header when fewer than `lines` line heights are left.
  void ensureRoom(int lines);
  int pages() const { return pages_; }

 private:
  QDate today_;
  QString titleWord_;
  std::function<void()> columns_;
  bool leaveBold_;
  int pages_ = 0;
};

}  // namespace bw::printing
