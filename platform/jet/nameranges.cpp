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

// A candidate for the stored code point at one place of the name: the code point, and
// whether its decomposition is all of what the name holds there (else more follows it).
struct Candidate {
  char32_t c;
  bool whole;
};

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
  QList<QList<char32_t>> prefixes{{}};
  const auto extended = [&](const QList<Candidate>& candidates) {
    QList<QList<char32_t>> out;
    for (const auto& p : prefixes)
      for (const Candidate& c : candidates) out.append(p + QList<char32_t>{IndexForm(c.c)});
    return out;
  };
  for (qsizetype i = 0; i < e.size();) {
    // What the name holds at this place: the code point decomposed, with every code point
    // after it that may join it.
    QList<char32_t> cluster = CanonicalDecomposition(e[i]);
    qsizetype next = i + 1;
    while (next < e.size() && JoinsPrevious(e[next])) cluster += CanonicalDecomposition(e[next++]);
    // A name that begins with a mark: its stored marks may come in any order.
    if (QChar::combiningClass(cluster.first()) != 0) break;
    const char32_t start = Fold(cluster.first());
    QList<char32_t> folded;
    for (char32_t c : cluster) folded.append(Fold(c));
    const QList<char32_t> rest = folded.mid(1);
    // Every stored code point whose decomposition begins as the name's does here and
    // brings nothing the name has not.
    QList<Candidate> candidates{{start, cluster.size() == 1}};
    QSet<char32_t> seen{IndexForm(start)};
    for (char32_t c : t.byStart.value(start)) {
      const QList<char32_t> d = CanonicalDecomposition(c);
      if (!WithinCluster(d.mid(1), rest) || seen.contains(IndexForm(c))) continue;
      seen.insert(IndexForm(c));
      candidates.append({c, d.size() == cluster.size()});
    }
    if (prefixes.size() * candidates.size() > (cluster.size() == 1 ? kMostPrefixes : kMostRanges)) break;
    if (cluster.size() == 1) {
      prefixes = extended(candidates);
      i = next;
      continue;
    }
    // A stored spelling may hold this place decomposed or reordered: its first code point
    // ends the prefix; one that is not all of the place is followed by what joins it.
    QList<IndexRange> ranges;
    for (const auto& p : prefixes)
      for (const Candidate& c : candidates) {
        QList<char32_t> from = p + QList<char32_t>{IndexForm(c.c)};
        const std::optional<QString> to = Following(from);
        if (!c.whole) from.append(kLowestJoining);
        ranges.append({Text(from), to});
      }
    return ranges;
  }
  if (prefixes.size() == 1 && prefixes.first().isEmpty()) return std::nullopt;
  QList<IndexRange> ranges;
  for (const auto& p : prefixes) ranges.append({Text(p), Following(p)});
  return ranges;
}

}  // namespace bw::jet
