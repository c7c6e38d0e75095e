#include "platform/jet/nameranges.h"

#include <QChar>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace bw::jet {

namespace {

char32_t Fold(char32_t c) { return QChar::toCaseFolded(c); }

QList<char32_t> CodePoints(const QString& text) {
  QList<char32_t> out;
  for (uint c : text.toUcs4()) out.append(char32_t(c));
  return out;
}

void Decompose(char32_t c, QList<char32_t>& out, int depth) {
  // Canonical mappings are at most a few levels deep; the bound only guards the recursion.
  if (depth < 8 && QChar::decompositionTag(c) == QChar::Canonical) {
    const QString d = QChar::decomposition(c);
    if (!d.isEmpty()) {
      for (char32_t u : CodePoints(d)) Decompose(u, out, depth + 1);
      return;
    }
  }
  out.append(c);
}

// Every code point that differs from its own folded form or decomposes, filed under the
// folded first code point of its decomposition; and the code points that follow the first
// in a canonical decomposition (they may join the code point before them).
struct Tables {
  QHash<char32_t, QList<char32_t>> byStart;
  QSet<char32_t> followers;
};

const Tables& UnicodeTables() {
  static const Tables tables = [] {
    Tables t;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      if (c >= 0xD800 && c < 0xE000) continue;
      const bool decomposes = QChar::decompositionTag(c) == QChar::Canonical;
      if (!decomposes && Fold(c) == c) continue;
      if (decomposes) {
        const QList<char32_t> d = CodePoints(QChar::decomposition(c));
        for (qsizetype i = 1; i < d.size(); ++i) t.followers.insert(d[i]);
      }
      t.byStart[Fold(CanonicalStart(c))].append(c);
    }
    return t;
  }();
  return tables;
}

// Whether every code point of `part` (folded) is among those of `whole` (folded), counted.
bool WithinCluster(const QList<char32_t>& part, QList<char32_t> cluster) {
  for (char32_t p : part) {
    const auto it = std::find(cluster.begin(), cluster.end(), Fold(p));
    if (it == cluster.end()) return false;
    cluster.erase(it);
  }
  return true;
}

// The index sees A-Z as a-z: an ASCII letter needs one prefix, in lower case.
char32_t IndexForm(char32_t c) { return c < 0x80 ? Fold(c) : c; }

QString Text(const QList<char32_t>& ucs) { return QString::fromUcs4(ucs.constData(), ucs.size()); }

// The text that follows every text beginning with `prefix` in code point order: its last
// code point raised by one. None when there is no such text.
std::optional<QString> Following(QList<char32_t> prefix) {
  while (!prefix.isEmpty()) {
    char32_t& last = prefix.last();
    if (last < 0x10FFFF) {
      ++last;
      if (last >= 0xD800 && last < 0xE000) last = 0xE000;
      return Text(prefix);
    }
    prefix.removeLast();
  }
  return std::nullopt;
}

// More ranges than these cost more index searches than the narrowing saves: prefixes grown
// character by character, and the ranges of the last character's candidates.
constexpr qsizetype kMostPrefixes = 16;
constexpr qsizetype kMostRanges = 64;

}  // namespace

QList<char32_t> CanonicalDecomposition(char32_t c) {
  QList<char32_t> out;
  Decompose(c, out, 0);
  return out;
}

char32_t CanonicalStart(char32_t c) { return CanonicalDecomposition(c).first(); }

bool JoinsPrevious(char32_t c) {
  return QChar::combiningClass(CanonicalStart(c)) != 0 || UnicodeTables().followers.contains(c);
}

std::optional<QList<IndexRange>> NameRanges(const QString& name) {
  const QList<char32_t> e = CodePoints(name.normalized(QString::NormalizationForm_C));
  if (e.isEmpty()) return QList<IndexRange>{};
  const Tables& t = UnicodeTables();
  // The prefixes that go on with the next place, and the ranges that end at a place a
  // stored spelling holds decomposed.
  QList<QList<char32_t>> prefixes{{}};
  QList<IndexRange> ending;
  for (qsizetype i = 0; i < e.size();) {
    // What the name holds at this place: the code point decomposed, with every code point
    // after it that may join it.
    QList<char32_t> cluster = CanonicalDecomposition(e[i]);
    qsizetype next = i + 1;
    while (next < e.size() && JoinsPrevious(e[next])) cluster += CanonicalDecomposition(e[next++]);
    // A name that begins with a mark: its stored marks may come in any order.
    if (QChar::combiningClass(cluster.first()) != 0) break;
    const char32_t start = Fold(cluster.first());
    QList<char32_t> rest;
    for (char32_t c : cluster.mid(1)) rest.append(Fold(c));
    // Every stored code point whose decomposition begins as the name's does here and
    // brings nothing the name has not: one that is all of the place lets the prefix go on,
    // one that is not (the letter of a decomposed spelling) is followed by what joins it,
    // in any order, and ends its range here.
    QList<char32_t> whole, part;
    (cluster.size() == 1 ? whole : part).append(start);
    QSet<char32_t> seen{IndexForm(start)};
    for (char32_t c : t.byStart.value(start)) {
      const QList<char32_t> d = CanonicalDecomposition(c);
      if (!WithinCluster(d.mid(1), rest) || seen.contains(IndexForm(c))) continue;
      seen.insert(IndexForm(c));
      (d.size() == cluster.size() ? whole : part).append(c);
    }
    const qsizetype going = prefixes.size() * whole.size(), ended = prefixes.size() * part.size();
    if (going > kMostPrefixes || ending.size() + ended + going > kMostRanges) break;
    QList<QList<char32_t>> grown;
    for (const auto& p : prefixes) {
      for (char32_t c : part) {
        const QList<char32_t> from = p + QList<char32_t>{IndexForm(c)};
        ending.append({Text(from + QList<char32_t>{kLowestJoining}), Following(from)});
      }
      for (char32_t c : whole) grown.append(p + QList<char32_t>{IndexForm(c)});
    }
    prefixes = grown;
    if (prefixes.isEmpty()) break;  // every spelling ends here
    i = next;
  }
  if (prefixes.size() == 1 && prefixes.first().isEmpty()) return std::nullopt;
  QList<IndexRange> ranges = ending;
  for (const auto& p : prefixes) ranges.append({Text(p), Following(p)});
  return ranges;
}

}  // namespace bw::jet
