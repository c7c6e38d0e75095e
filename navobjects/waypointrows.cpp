/*
 * Carries a waypoint between its database row and the texts of the windows' fields, and reckons
 * its bearing and time to go from the vessel. The duplicate-name check reads the row itself, so it
 * belongs after the result is assigned and before the row is saved. Database, selections, settings
 * and texts come from the one shared state, and reopening a selection replaces the recordset held
 * there. A missing time to go is marked by negative hours, which both the sorting and the time
 * text rely on.
 */
#include "navobjects/waypointrows.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "geodesy/compass.h"
#include "geodesy/sailing.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"
#include "texts/inuse_texts.h"

namespace bw::navobjects {

QString FitDescription(const QString& text) { return text.left(kDescriptionLength); }

QString WaypointListQuery(int32_t group, int32_t type) {
  // Numbers written with the blank of their sign, as the program's other SQL texts do.
  QString sql = QStringLiteral("SELECT * FROM Waypoints ");
  QStringList where;
  if (group > 0) where << QStringLiteral("[GROUP] =  %1").arg(group);
  if (type > 0) where << QStringLiteral("[TYPE] =  %1").arg(type);
  // A group of 3 with type 0 gives "WHERE [GROUP] =  3"; with no filter the clause is left out
  // altogether. GROUP needs its brackets because it is also an SQL keyword.
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  return sql + QStringLiteral(" OrdER BY description");
}

namespace {

// A stored key of 0 becomes "0" and only Null becomes empty text, so having no key stays distinct
// from key 0.
QString keyText(const jet::Value& v) { return v.isNull() ? QString() : QString::number(v.toLong()); }

// A result number as stored, refused when it is no finite number within its range.
double checkedNumber(const QString& text, double low, double high, const char* field) {
  const QString t = text.trimmed();
  const double v = ParseLocaleNumber(t);
  // The bounds themselves pass, so latitude 90 is accepted and 90.1 refused. The finite test is
  // needed because NaN fails both comparisons and would slip through.
  if (t.isEmpty() || !std::isfinite(v) || v < low || v > high)
    throw jet::Error(jet::err::ConversionError, QStringLiteral("%1: %2").arg(QLatin1String(field), text));
  return v;
}

long long checkedKey(const QString& text, const char* field) {
  bool ok = false;
  const long long v = text.trimmed().toLongLong(&ok);
  // The upper bound is the largest signed 32-bit number: 2147483647 passes, 2147483648 is refused
  // although toLongLong can read it.
  if (!ok || v < 0 || v > 2147483647LL)
    throw jet::Error(jet::err::ConversionError, QStringLiteral("%1: %2").arg(QLatin1String(field), text));
  return v;
}

}  // namespace

WaypointResult ResultFromRow(jet::Recordset& rs) {
  WaypointResult r;
  r.description = rs.Field(QStringLiteral("description")).toString();
  r.typenr = keyText(rs.Field(QStringLiteral("Type")));
  r.groupnr = keyText(rs.Field(QStringLiteral("Group")));
  r.latitude = NumberToFieldText(rs.Field(QStringLiteral("latitude")).toDouble());
  r.longitude = NumberToFieldText(rs.Field(QStringLiteral("longitude")).toDouble());
  r.proximity = NumberToFieldText(rs.Field(QStringLiteral("proximity")).toDouble());
  r.approachable = rs.Field(QStringLiteral("approachable")).toBool();
  r.memo = rs.Field(QStringLiteral("memo")).toString();
  const QString datum = keyText(rs.Field(QStringLiteral("datum")));
  r.datum = datum.isEmpty() ? QStringLiteral("0") : datum;
  return r;
}

namespace {

// Whether `key` (decimal text) names a row of `table`; an empty key names none and is
// not asked about. A key that is not a number names nothing.
bool keyExists(const QString& table, const QString& column, const QString& key) {
  const auto& db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return true;  // nothing is stored without a database anyway
  bool ok = false;
  const long long k = key.trimmed().toLongLong(&ok);
  if (!ok) return false;
  // Table and column names cannot be bound, so they are quoted, as the blank in "Waypoint types"
  // requires; the key is bound.
  return !db->QueryNative(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1")
                              .arg(jet::QuoteName(table), jet::QuoteName(column)),
                          {jet::Value(k)})
              .isEmpty();
}

}  // namespace

QString MissingKeyText(const WaypointResult& r) {
  if (!r.typenr.trimmed().isEmpty() && !keyExists(QStringLiteral("Waypoint types"), QStringLiteral("Type"), r.typenr))
    return WaypointTypeGoneText();
  if (!r.groupnr.trimmed().isEmpty() &&
      !keyExists(QStringLiteral("Waypoint groups"), QStringLiteral("Group"), r.groupnr))
    return WaypointGroupGoneText();
  return {};
}

void AssignResult(jet::Recordset& rs, const WaypointResult& r, bool adding, bool writeEmptyMemo) {
  const double lat = checkedNumber(r.latitude, -90, 90, "latitude");
  const double lon = checkedNumber(r.longitude, -180, 180, "longitude");
  const double prox = checkedNumber(r.proximity, 0, 1e6, "proximity");
  const bool hasType = !r.typenr.trimmed().isEmpty();
  const bool hasGroup = !r.groupnr.trimmed().isEmpty();
  const long long type = hasType ? checkedKey(r.typenr, "Type") : 0;
  const long long group = hasGroup ? checkedKey(r.groupnr, "Group") : 0;
  const long long datum = checkedKey(r.datum.trimmed().isEmpty() ? QStringLiteral("0") : r.datum, "datum");
  if (r.description.isEmpty()) throw jet::Error(jet::err::FieldRequired, QStringLiteral("description"));

  // A description of 30 characters is stored as its first 25 without an error; only an empty one
  // was refused above.
  rs.SetField(QStringLiteral("description"), FitDescription(r.description));
  rs.SetField(QStringLiteral("latitude"), lat);
  rs.SetField(QStringLiteral("longitude"), lon);
  rs.SetField(QStringLiteral("proximity"), prox);
  rs.SetField(QStringLiteral("approachable"), r.approachable);
  if (!r.memo.isEmpty())
    rs.SetField(QStringLiteral("memo"), r.memo);
  else if (writeEmptyMemo)
    rs.SetField(QStringLiteral("memo"), jet::Value::Null());
  if (hasType) rs.SetField(QStringLiteral("Type"), jet::Value(type));
  if (hasGroup) rs.SetField(QStringLiteral("Group"), jet::Value(group));
  rs.SetField(QStringLiteral("datum"), jet::Value(datum));
  if (adding) rs.SetField(QStringLiteral("created"), jet::Value::Now());
}

namespace {

// Works on the shared pointer by reference. Empty SQL leaves the present recordset untouched,
// whereas a missing database or a failed opening leaves the pointer null, so users of a selection
// must allow for null.
void reopen(const QString& sql, std::shared_ptr<jet::Recordset>& rs) {
  if (sql.isEmpty()) return;
  if (rs) rs->Close();
  rs.reset();
  const auto& db = shared().db.MainDb;
  if (!db) return;
  try {
    rs = db->OpenRecordset(sql);
  } catch (const jet::Error&) {
    // The selection stays closed; the chart then shows none until it is chosen again.
  }
}

}  // namespace

void ReopenWaypointSelection() { reopen(shared().db.WaypointSql, shared().db.WaypointRs); }
void ReopenRouteSelection() { reopen(shared().db.RouteSql, shared().db.RoutePointRs); }

// Compares the description as the row holds it, already cut to 25 characters when AssignResult ran
// before. The row's own key goes along so that an edited waypoint keeping its name is not its own
// duplicate.
void RefuseTakenWaypointName(jet::Recordset& row) {
  const auto& db = shared().db.MainDb;
  if (db && jet::NameTaken(*db, QStringLiteral("Waypoints"), QStringLiteral("description"),
                           row.Field(QStringLiteral("description")).toString(), QStringLiteral("Waypoint"),
                           row.Field(QStringLiteral("Waypoint"))))
    jet::Raise(jet::err::DuplicateKey);
}

void ReportSaveError(const jet::Error& error, const QString& duplicateMessage) {
  if (error.number == jet::err::DuplicateKey)
    ui::ShowMessage(duplicateMessage, ui::Icon::Exclamation);
  else
    ShowErrorMessage(error);
}

bool WaypointTypesAndGroupsEntered(int typeCount, int groupCount) {
  const auto& t = shared().texts;
  if (typeCount <= 0) {
    ui::ShowMessage(t.MsgNoWaypointTypesEntered, ui::Icon::Information);
    return false;
  }
  if (groupCount <= 0) {
    ui::ShowMessage(t.MsgNoWaypointGroupsEntered, ui::Icon::Information);
    return false;
  }
  return true;
}

QString FormatFixed(double value, int decimals) { return FixedNumberText(value, decimals); }

QString UnitWord() {
  const QString& u = shared().settings.Units;
  const auto& t = shared().texts;
  if (u == QLatin1String("Nm")) return t.WordNm;
  if (u == QLatin1String("M")) return t.WordM;
  if (u == QLatin1String("Km")) return t.WordKm;
  return QString();
}

std::optional<double> AcceptProximity(QLineEdit* field, const QString& label) {
  return AcceptTypedNumber(field, label, kTypedDistanceRange);
}

// Begins a new run and drops whatever the last one summed: after a start at latitude 50 and an add
// at 52, the sum is 102 over 2 fixes, mean 51.
void PositionAverage::start(double lat, double lon) {
  sumLat_ = lat;
  lon_ = LongitudeMean();
  lon_.add(lon);
  count_ = 1;
}

void PositionAverage::add(double lat, double lon) {
  // A fix with one bad coordinate is left out whole: a single NaN would spoil every later sum, and
  // the count must match both sums.
  if (!std::isfinite(lat) || !std::isfinite(lon)) return;
  sumLat_ += lat;
  lon_.add(lon);
  ++count_;
}

WaypointBearing BearingFromVessel(double fromLat, double fromLon, const QString& description, double lat, double lon,
                                  double proximity, double speed) {
  WaypointBearing b;
  b.description = description;
  b.latitude = lat;
  b.longitude = lon;
  b.proximity = proximity;
  NavCalcRecord nc;
  nc.FromLat = fromLat;
  nc.FromLon = fromLon;
  nc.ToLat = lat;
  nc.ToLon = lon;
  RhumbLineCourseDistance(nc);
  b.trueCourse = nc.Course;
  b.distance = nc.Distance;
  b.compassCourse = TrueToCompass(float(nc.Course));
  b.courseKnown = CourseExists(nc.Distance);
  // 12 miles at a speed of 6 give 2 hours. A zero, negative or NaN speed fails the test and hours
  // stays at -1, the mark for no time.
  if (speed > 0 && std::isfinite(speed)) b.hours = b.distance / speed;
  return b;
}

QString BearingCellText(double course, bool known) {
  return known ? FormatFixed(course, 1) + QChar(0xB0) : QStringLiteral("--");
}

// 2.5 hours give "2:30"; 1.995 hours leave 59.7 minutes, which round to 60 and become "2:00". The
// range tests are negated so that NaN is caught too, and the upper bound keeps the cast to long
// long in range.
QString TimeToGoText(double hours) {
  // A time beyond any voyage (a speed of almost nothing) counts as none.
  if (!(hours >= 0) || !(hours < 1e9)) return QString();
  long long h = static_cast<long long>(std::floor(hours));
  long long m = RoundToWhole((hours - double(h)) * 60.0);
  if (m >= 60) {  // 59.5 minutes and more make the next hour
    ++h;
    m = 0;
  }
  return QStringLiteral("%1:%2").arg(h).arg(m, 2, 10, QLatin1Char('0'));
}

void SortByTimeToGo(std::vector<WaypointBearing>& rows) {
  // Two rows without a time compare as equal, which keeps the ordering strict, as the sort
  // requires, and leaves them in their order. Hours of -1, 2 and 0.5 come out as 0.5, 2 and -1.
  std::stable_sort(rows.begin(), rows.end(), [](const WaypointBearing& a, const WaypointBearing& b) {
    const bool at = a.hours >= 0, bt = b.hours >= 0;
    if (at != bt) return at;
    return at && a.hours < b.hours;
  });
}

}  // namespace bw::navobjects
