#include "logbook/listpage.h"

#include <QLocale>

#include "logbook/listprinting.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "store/state.h"

namespace bw::printing {

void piece(int x, const QString& text, bool endOfLine) {
  SpoolLineRecord& l = Spool().SpoolLine;
  l.CurrentX = int16_t(x);
  l.EndOfLine = endOfLine;
  SpoolPrintLine(text);
}

void emptyLine() {
  Spool().SpoolLine.EndOfLine = true;
  SpoolEmitLine();
}

bool roomFor(int lines) { return Spool().SpoolLinePos < PrintPageHeightMm() - float(lines) * PrintLineHeightMm(); }

PageWriter::PageWriter(QDate today, QString titleWord, std::function<void()> columns, bool leaveBold)
    : today_(today), titleWord_(std::move(titleWord)), columns_(std::move(columns)), leaveBold_(leaveBold) {}

void PageWriter::header() {
  SpoolLineRecord& l = Spool().SpoolLine;
  if (pages_ > 0) {
    l.PageBreak = true;
    SpoolEmitLine();
  }
  ++pages_;
  l.Bold = true;
  piece(1, titleWord_);
  piece(150,
        QLocale().toString(today_, QLocale::ShortFormat) + QStringLiteral("  ") + shared().texts.WordPage +
            QStringLiteral(": ") + KeyText(pages_),
        true);
  emptyLine();
  if (columns_) columns_();
  if (!leaveBold_) l.Bold = false;
}

void PageWriter::ensureRoom(int lines) {
  if (!roomFor(lines)) header();
}

}  // namespace bw::printing
