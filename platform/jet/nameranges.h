#pragma once
// Where the rows of a name lie in a column's NOCASE index.
//
// Names compare through NameKey (canonically composed, case folded), which the index does
// not know: it orders text by its bytes with A-Z taken as a-z. Still every spelling that
// NameKey takes for a name begins with one of a few prefixes: character by character the
// name's case variants and canonical equivalents ("Σ", "σ", "ς"; "Ω" and the ohm sign),
// up to the first character that a stored spelling may hold decomposed or with its marks
// in another order ("Å" as "A" and a combining ring), whose possible first code points end
// the prefix. A search of those index ranges therefore finds every row of the name, and
// its cost follows the rows of similar names, not the size of the table.
#include <QList>
#include <QString>
#include <optional>

namespace bw::jet {

// From `from` (inclusive) up to `to` (exclusive; none: to the end), in NOCASE order.
struct IndexRange {
  QString from;
  std::optional<QString> to;
};

// Ranges that hold every text whose NameKey equals NameKey(name), at most a few dozen;
// nullopt when the name cannot be narrowed (it begins with a combining mark), and the
// whole column has to be compared. An empty name gives no range: only an empty text
// names it.
std::optional<QList<IndexRange>> NameRanges(const QString& name);

// The Unicode facts the ranges rest on, for tests. The first code point of the full
// canonical decomposition; whether a code point may join the one before it when text is
// composed (a combining mark, or a code point that follows the first in some canonical
// decomposition); the lowest such code point.
char32_t CanonicalStart(char32_t c);
QList<char32_t> CanonicalDecomposition(char32_t c);
bool JoinsPrevious(char32_t c);
inline constexpr char32_t kLowestJoining = 0x300;

}  // namespace bw::jet
