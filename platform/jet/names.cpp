#include "platform/jet/names.h"

#include "platform/jet/database.h"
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

// The lead as an SQLite LIKE pattern with '\' as escape.
QString LeadLike(const QString& lead) {
  QString out;
  for (QChar c : lead) {
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
    out += c;
  }
  return out + QLatin1Char('%');
}

QString EngineLiteral(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

// SQL over `table` finding the rows named ?1 (narrowed by the LIKE pattern ?2), with the
// key ?3 passed over when `except`.
QString LookupSql(const QString& select, const QString& table, const QString& column, const QString& keyColumn,
                  bool except, bool narrow) {
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(select, QuoteName(table));
  const QString c = QuoteName(column);
  if (narrow) sql += QStringLiteral("%1 LIKE ?2 ESCAPE '\\' AND ").arg(c);
  sql += QStringLiteral("NameKey(%1) = NameKey(?1)").arg(c);
  if (except) sql += QStringLiteral(" AND %1 IS NOT ?3").arg(QuoteName(keyColumn));
  return sql;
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
  const QString lead = AsciiLead(name);
  const QString key = QuoteName(keyColumn);
  // Exact spelling first, as FindFirstByName.
  QString sql = LookupSql(key, table, column, keyColumn, !except.isNull(), !lead.isEmpty()) +
                QStringLiteral(" ORDER BY (%1 = ?1 COLLATE BINARY) DESC, %2 LIMIT 1").arg(QuoteName(column), key);
  QList<Value> params{name, lead.isEmpty() ? QString() : LeadLike(lead)};
  if (!except.isNull()) params << except;
  const auto rows = db.QueryNative(sql, params);
  if (rows.isEmpty() || rows.first().isEmpty()) return std::nullopt;
  return rows.first().first();
}

bool NameTaken(Database& db, const QString& table, const QString& column, const QString& name, const QString& keyColumn,
               const Value& except) {
  return FindByName(db, table, column, name, keyColumn, except).has_value();
}

}  // namespace bw::jet
