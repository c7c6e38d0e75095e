/*
 * Turns one joined log record into a LogRow, and that into the texts of the grid. ReadLogRow
 * collects the fields, each failing on its own, and LogGridCells formats them with the unit words
 * and factor read from the shared settings at each call. LogGridHeadings and LogGridCells share
 * one column order and must change together. RemarkLines stands apart and only breaks a memo into
 * lines.
 */
#include "logbook/logrows.h"

#include <cmath>

#include "logbook/listprinting.h"
#include "logbook/logselection.h"
#include "logbook/printtext.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw::logbook {

namespace {

// A field that throws jet::Error becomes an empty value, so one bad column does not cost the rest
// of the row.
std::optional<double> number(jet::Recordset& rs, const QString& field) {
  try {
    return rs.Field(field).toFiniteDouble();
  } catch (const jet::Error&) {
    return std::nullopt;
  }
}

std::optional<QString> text(jet::Recordset& rs, const QString& field) {
  try {
    const jet::Value v = rs.Field(field);
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
  } catch (const jet::Error&) {
    return std::nullopt;
  }
}

QString withUnit(const std::optional<double>& v, double factor, const QString& unit) {
  return v ? printing::Fixed1(*v * factor) + unit : QString();
}

}  // namespace

LogRow ReadLogRow(jet::Recordset& rs) {
  LogRow r;
  r.description = text(rs, QStringLiteral("description")).value_or(QString());
  try {
    const jet::Value d = rs.Field(QStringLiteral("date"));
    if (!d.isNull() && std::isfinite(d.toDate())) r.date = d.toDateTime();
  } catch (const jet::Error&) {
  }
  r.latitude = number(rs, QStringLiteral("latitude"));
  r.longitude = number(rs, QStringLiteral("longitude"));
  // A position counts only as a pair: one half missing or out of range clears both. LogGridCells
  // relies on this, testing latitude alone before it reads longitude. Exactly 90 and 180 still
  // pass.
  if (!r.latitude || !r.longitude || std::fabs(*r.latitude) > 90 || std::fabs(*r.longitude) > 180) {
    r.latitude.reset();
    r.longitude.reset();
  }
  r.sog = number(rs, QStringLiteral("SOG"));
  r.cog = number(rs, QStringLiteral("COG"));
  r.speed = number(rs, QStringLiteral("speed"));
  r.course = number(rs, QStringLiteral("course"));
  r.distance = number(rs, QStringLiteral("distance"));
  r.depth = number(rs, QStringLiteral("depth"));
  r.windDirection = number(rs, QStringLiteral("wind direction"));
  r.windSpeed = number(rs, QStringLiteral("wind speed"));
  r.position = text(rs, QStringLiteral("position"));
  r.memo = text(rs, QStringLiteral("memo"));
  return r;
}

UnitWords LogUnitWords() {
  const auto& t = shared().texts;
  const QString& units = shared().settings.Units;
  if (units == QLatin1String("M")) return {t.WordM, t.WordMH};
  if (units == QLatin1String("Km")) return {t.WordKm, t.WordKmH};
  return {t.WordNm, t.WordKts};
}

double LogUnitFactor() {
  const double f = shared().settings.UnitFactor;
  // A factor of 0 or below, of 1000 or above, or not finite gives 1.0, so the figures stay as
  // stored.
  return std::isfinite(f) && f > 0 && f < 1000 ? f : 1.0;
}

std::array<QString, kLogGridColumns> LogGridHeadings() {
  const auto& t = shared().texts;
  return {QString(),
          t.WordDate,
          t.WordTime,
          t.WordPosition,
          t.WordSpeed,
          t.WordCourse,
          LogUnitWords().distance,
          t.WordDepth,
          t.WordWindDirection,
          t.WordWindSpeed,
          t.WordPosition,
          t.WordRemarks};
}

std::array<QString, kLogGridColumns> LogGridCells(const LogRow& row, const PositionText& positionText) {
  const auto& t = shared().texts;
  const UnitWords units = LogUnitWords();
  const double factor = LogUnitFactor();
  const QString degrees = QStringLiteral("\u00B0");
  std::array<QString, kLogGridColumns> c;
  c[0] = row.description;
  if (row.date) {
    c[1] = LongDateText(row.date->date());
    c[2] = LongTimeText(row.date->time());
  }
  // An empty positionText is allowed and leaves the cell blank; calling an empty std::function
  // would throw.
  if (row.latitude && positionText) c[3] = positionText(*row.latitude, *row.longitude);
  // Speed and distance take both factor and unit word from the settings; angles, depth and wind
  // keep factor 1.
  c[4] = withUnit(row.sog, factor, QStringLiteral(" ") + units.speed);
  c[5] = withUnit(row.cog, 1, degrees);
  c[6] = withUnit(row.distance, factor, QStringLiteral(" ") + units.distance);
  c[7] = withUnit(row.depth, 1, QStringLiteral(" m"));
  c[8] = withUnit(row.windDirection, 1, degrees);
  c[9] = withUnit(row.windSpeed, 1, QStringLiteral(" ") + t.WordKts);
  c[10] = row.position.value_or(QString());
  c[11] = row.memo.value_or(QString());
  return c;
}

QStringList RemarkLines(const QString& memo) {
  constexpr int kWidth = 100;
  QStringList lines;
  QString current;
  int count = 0;  // code points in `current`
  // Character by character, each with its accents: a line break never splits a letter.
  for (const QString& ch : printing::Characters(memo)) {
    // A CR LF pair can form a single character, so it is tested beside the lone line feed.
    if (ch == QLatin1String("\r\n") || ch == QLatin1String("\n")) {
      lines << current;
      current.clear();
      count = 0;
      continue;
    }
    if (ch == QLatin1String("\r")) continue;
    const int n = printing::CodePoints(ch);
    // The count > 0 test avoids adding an empty line when one character alone exceeds the width.
    // With 99 counted, a character of 2 code points would make 101, so it starts the next line
    // whole.
    if (count > 0 && count + n > kWidth) {
      lines << current;
      current.clear();
      count = 0;
    }
    current += ch;
    count += n;
  }
  if (!current.isEmpty()) lines << current;
  return lines;
}

}  // namespace bw::logbook
