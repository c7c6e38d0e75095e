#pragma once
// Where a printed text may be cut or broken: between two characters as the reader sees
// them, never inside a surrogate pair and never between a letter and its accents, so a
// Greek, Cyrillic or any other name keeps whole letters at every cut.
#include <QString>
#include <QStringList>

namespace bw::printing {

// The largest position at or before `units` (UTF-16 units) that lies between two characters.
qsizetype CharacterCut(const QString& text, qsizetype units);
// The start of `text` holding at most `count` code points, cut between two characters.
QString FirstCharacters(const QString& text, int count);
// The characters of `text` in order, each with its accents (a surrogate pair is one).
QStringList Characters(const QString& text);
// How many code points `text` holds (a surrogate pair counts once).
int CodePoints(const QString& text);

}  // namespace bw::printing
