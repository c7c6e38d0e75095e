/*
 * Measures text in code points but cuts it at grapheme boundaries: FirstCharacters turns its count
 * into UTF-16 units, then CharacterCut moves that position back if it falls inside a character.
 */
#include "logbook/printtext.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace bw::printing {

qsizetype CharacterCut(const QString& text, qsizetype units) {
  if (units <= 0) return 0;
  if (units >= text.size()) return text.size();
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
  f.setPosition(units);
  if (f.isAtBoundary()) return units;
  return std::max<qsizetype>(f.toPreviousBoundary(), 0);
}

int CodePoints(const QString& text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++n)
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
  return n;
}

// The result can hold fewer than count: for "e" plus a combining accent and a count of 1, the cut
// falls back to 0 and the text is empty.
QString FirstCharacters(const QString& text, int count) {
  qsizetype units = 0;
  for (int n = 0; n < count && units < text.size(); ++n)
    units += text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate() ? 2 : 1;
  return text.left(CharacterCut(text, units));
}

QStringList Characters(const QString& text) {
  QStringList out;
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
  qsizetype from = 0;
  // Past the end toNextBoundary gives -1, which is not above from and ends the loop.
  for (qsizetype to = f.toNextBoundary(); to > from; to = f.toNextBoundary()) {
    out << text.mid(from, to - from);
    from = to;
  }
  return out;
}

}  // namespace bw::printing
