#include "platform/jet/names.h"

#include "platform/jet/database.h"
#include "platform/jet/nameranges.h"
#include "platform/jet/recordset.h"

namespace bw::jet {

namespace {

// The letters A-Z, digits and signs a name begins with, up to its first other character:
// what the columns' NOCASE index can narrow on. A letter outside ASCII may fold to one in
// it only in odd cases (the Kelvin sign, the long s), which are not names people type.
QString AsciiLead(const QString& name) {
  const QString composed = name.normalized(QString::NormalizationForm_C);
  int n = 0;
  while (n < composed.size() && composed[n].unicode() < 0x80) ++n;
  return composed.left(n);
}

// The lead as a pattern of the program's Like: its own wildcards taken literally.
QString LeadPattern(const QString& lead) {
  QString out;
  for (QChar c : lead) {
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('#')) {
      out += QLatin1Char('[');
      out += c;
      out += QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out + QLatin1Char('*');
}

QString EngineLiteral(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

// SQL over `table` finding the row named ?4 (a NameKey), spelt ?1 exactly when one is,
// else the first by key; within the index range from ?2 up to ?3 (`range`: none, from
// only, or both), with the key ?5 passed over when `except`.
enum class Range { None, From, FromTo };
QString LookupSql(const QString& table, const QString& column, const QString& keyColumn, bool except, Range range) {
  const QString c = QuoteName(column);
  const QString key = QuoteName(keyColumn);
  QString sql = QStringLiteral("SELECT %1, %2 = ?1 COLLATE BINARY FROM %3 WHERE ").arg(key, c, QuoteName(table));
  if (range != Range::None) sql += QStringLiteral("%1 >= ?2 AND ").arg(c);
  if (range == Range::FromTo) sql += QStringLiteral("%1 < ?3 AND ").arg(c);
  sql += QStringLiteral("NameKey(%1) = ?4").arg(c);
  if (except) sql += QStringLiteral(" AND %1 IS NOT ?5").arg(key);
  return sql + QStringLiteral(" ORDER BY 2 DESC, 1 LIMIT 1");
}

}  // namespace

QString NameKey(const QString& name) {
  bool plain = true;
  for (QChar c : name)
    if (c.unicode() >= 0x80) {
      plain = false;
      break;
    }
  if (plain) return name.toLower();
  return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool SameName(const QString& a, const QString& b) { return NameKey(a) == NameKey(b); }

QString NameCriterion(const QString& column, const QString& name) {
  const QString lead = AsciiLead(name);
  QString criterion;
  if (!lead.isEmpty()) criterion = QStringLiteral("%1 Like %2 And ").arg(column, EngineLiteral(LeadPattern(lead)));
  return criterion + QStringLiteral("NameKey(%1) = %2").arg(column, EngineLiteral(NameKey(name)));
}

void FindFirstByName(Recordset& rs, const QString& column, const QString& name) {
  rs.FindFirst(NameCriterion(column, name));
  if (rs.NoMatch() || rs.Field(column).toString() == name) return;
  // Exact spelling first: a file written elsewhere may hold two rows that differ only in
  // the case of a letter, and the one asked for by its own text must be the one found.
  rs.FindNext(QStringLiteral("%1 = %2 COLLATE BINARY").arg(column, EngineLiteral(name)));
  if (rs.NoMatch()) rs.FindFirst(NameCriterion(column, name));
}

std::optional<Value> FindByName(Database& db, const QString& table, const QString& column, const QString& name,
                                const QString& keyColumn, const Value& except) {
  const bool skip = !except.isNull();
  QList<Value> params{name, Value(), Value(), NameKey(name)};
  if (skip) params << except;
  const auto best = [&](Range range) -> std::optional<std::pair<Value, bool>> {
    const auto rows = db.QueryNative(LookupSql(table, column, keyColumn, skip, range), params);
    if (rows.isEmpty() || rows.first().size() < 2) return std::nullopt;
    return std::pair{rows.first().first(), rows.first().at(1).toBool()};
  };
  const std::optional<QList<IndexRange>> ranges = NameRanges(name);
  if (!ranges) {
    const auto hit = best(Range::None);
    return hit ? std::optional<Value>(hit->first) : std::nullopt;
  }
  // Exact spelling first, else the first by key, over all the ranges.
  std::optional<std::pair<Value, bool>> found;
  for (const IndexRange& r : *ranges) {
    params[1] = r.from;
    params[2] = r.to ? Value(*r.to) : Value();
    const auto hit = best(r.to ? Range::FromTo : Range::From);
    if (!hit) continue;
    if (!found || (hit->second && !found->second) ||
        (hit->second == found->second && hit->first.toDouble() < found->first.toDouble()))
      found = hit;
  }
  // Only an empty text names the empty name.
  if (ranges->isEmpty()) {
    params[1] = QString();
    params[2] = QString(QChar(1));
    found = best(Range::FromTo);
  }
  return found ? std::optional<Value>(found->first) : std::nullopt;
}

bool NameTaken(Database& db, const QString& table, const QString& column, const QString& name, const QString& keyColumn,
               const Value& except) {
  return FindByName(db, table, column, name, keyColumn, except).has_value();
}

}  // namespace bw::jet
