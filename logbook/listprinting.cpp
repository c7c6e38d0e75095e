#include "logbook/listprinting.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

#include "geodesy/sailing.h"
#include "logbook/listpage.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "texts/printing_texts.h"

namespace bw::printing {

namespace {

QLocale shownLocale() {
  QLocale l;
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  return l;
}

SpoolLineRecord& line() { return Spool().SpoolLine; }

bool keepGoing(const ListContext& c) { return (!c.keepGoing || c.keepGoing()) && !Spool().full; }

// A value of the current row as text; a field that cannot be read gives an empty text.
QString textOf(jet::Recordset& rs, const QString& field) {
  try {
    return rs.Field(field).toString();
  } catch (const jet::Error&) {
    return QString();
  }
}

double numberOf(jet::Recordset& rs, const QString& field, bool* ok = nullptr) {
  try {
    const jet::Value v = rs.Field(field);
    const double d = v.toDouble();
    if (ok) *ok = !v.isNull() && std::isfinite(d);
    return std::isfinite(d) ? d : 0;
  } catch (const jet::Error&) {
    if (ok) *ok = false;
    return 0;
  }
}

// The description of a row found by its key; empty when the key has no row.
QString descriptionByKey(jet::Recordset* rs, const QString& keyField, long long key) {
  if (!rs) return QString();
  try {
    rs->FindFirst(keyField + QStringLiteral(" = ") + KeyText(key));
    if (rs->NoMatch()) return QString();
    return rs->Field(QStringLiteral("description")).toString();
  } catch (const jet::Error&) {
    return QString();
  }
}

QString positionOf(const ListContext& c, jet::Recordset& rs, const QString& latField, const QString& lonField) {
  bool latOk = false, lonOk = false;
  const double lat = numberOf(rs, latField, &latOk), lon = numberOf(rs, lonField, &lonOk);
  if (!latOk || !lonOk || std::fabs(lat) > 90 || std::fabs(lon) > 180 || !c.positionText) return QString();
  return c.positionText(lat, lon);
}

QString unitWord() {
  const auto& t = shared().texts;
  const QString& units = shared().settings.Units;
  if (units == QLatin1String("Nm")) return t.WordNm;
  if (units == QLatin1String("M")) return t.WordM;
  if (units == QLatin1String("Km")) return t.WordKm;
  return QString();
}

double unitFactor() {
  const float f = shared().settings.UnitFactor;
  return std::isfinite(f) && f > 0 ? f : 1.0;
}

QString joinKeys(const QList<int>& keys) {
  QStringList parts;
  for (int k : keys) parts << KeyText(k);
  return parts.join(QStringLiteral(", "));
}

std::unique_ptr<jet::Recordset> openOrNull(const ListContext& c, const QString& source) {
  try {
    return c.db ? c.db->OpenRecordset(source) : nullptr;
  } catch (const jet::Error&) {
    return nullptr;
  }
}

}  // namespace

QString Fixed1(double value) { return shownLocale().toString(std::isfinite(value) ? value : 0.0, 'f', 1); }

QString KeyText(long long value) {
  return value < 0 ? QString::number(value) : QStringLiteral(" ") + QString::number(value);
}

QString WaypointListSql(const QList<int>& groups, const QList<int>& types) {
  QString sql = QStringLiteral("SELECT * FROM Waypoints ");
  if (!groups.isEmpty())
    sql += QStringLiteral(" WHERE Waypoints.[Group] IN (") + joinKeys(groups) + QStringLiteral(")") +
           QStringLiteral(" AND [Type] IN (") + joinKeys(types) + QStringLiteral(")");
  else
    sql += QStringLiteral(" WHERE [Type] IN (") + joinKeys(types) + QStringLiteral(")");
  return sql + QStringLiteral(" ORDER BY [Group], description");
}

QString RoutePointsSql(int route) {
  return QStringLiteral("SELECT Waypoints.* FROM [Route points], Waypoints ") +
         QStringLiteral(" WHERE [Route points].Waypoint = Waypoints.Waypoint") +
         QStringLiteral(" AND [Route points].route = ") + KeyText(route) +
         QStringLiteral(" ORDER BY [Route points].Sequence");
}

QString ZonePointsSql(int zone) {
  return QStringLiteral("SELECT * FROM [Zone points] ") + QStringLiteral(" WHERE zone = ") + KeyText(zone) +
         QStringLiteral(" ORDER BY Point");
}

ListResult PrintWaypointList(const ListContext& c, const QList<int>& groups, const QList<int>& types) {
  const auto& t = shared().texts;
  std::unique_ptr<jet::Recordset> rs = openOrNull(c, WaypointListSql(groups, types));
  if (!rs || rs->Eof()) return ListResult::NothingToPrint;
  std::unique_ptr<jet::Recordset> groupRs = openOrNull(c, QStringLiteral("[Waypoint groups]"));
  std::unique_ptr<jet::Recordset> typeRs = openOrNull(c, QStringLiteral("[Waypoint types]"));
  if (!SpoolStartJob()) return ListResult::StartFailed;
  line().FontSize = 8;
  PageWriter page(c.today, t.WordWaypoints, [&t] {
    piece(0, t.WordDescription);
    piece(70, t.WordPosition);
    piece(130, t.WordTypes, true);
    emptyLine();
  });
  page.header();
  long long previousGroup = 0;
  while (!rs->Eof()) {
    if (!keepGoing(c)) break;
    try {
      const jet::Value group = rs->Field(QStringLiteral("Group"));
      if (!group.isNull() && group.toLong() != previousGroup) {
        previousGroup = group.toLong();
        page.ensureRoom(4);
        emptyLine();
        line().Bold = true;
        piece(0,
              t.WordGroup + QStringLiteral(": ") +
                  descriptionByKey(groupRs.get(), QStringLiteral("[Group]"), previousGroup),
              true);
        emptyLine();
        line().Bold = false;
      }
      page.ensureRoom(2);
      const QString type =
          rs->Field(QStringLiteral("Type")).isNull()
              ? QString()
              : descriptionByKey(typeRs.get(), QStringLiteral("[Type]"), rs->Field(QStringLiteral("Type")).toLong());
      piece(0, textOf(*rs, QStringLiteral("description")));
      piece(70, positionOf(c, *rs, QStringLiteral("latitude"), QStringLiteral("longitude")));
      piece(130, type, true);
    } catch (const jet::Error&) {
      // A row that cannot be read is left out; the list goes on.
    }
    if (!keepGoing(c)) break;
    rs->MoveNext();
  }
  rs.reset();
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

ListResult PrintRouteList(const ListContext& c, const QList<int>& routes) {
  const auto& t = shared().texts;
  std::unique_ptr<jet::Recordset> routeRs = openOrNull(c, QStringLiteral("Routes"));
  if (!SpoolStartJob()) return ListResult::StartFailed;
  line().FontSize = 8;
  QString routeName;
  PageWriter page(c.today, t.WordRoutes, [&t, &routeName] {
    piece(0, t.WordDescription);
    piece(70, t.WordPosition);
    piece(130, t.WordDistance);
    piece(165, t.WordCourse, true);
    emptyLine();
    line().Bold = true;
    piece(0, t.WordRoute + QStringLiteral(": ") + routeName, true);
    emptyLine();
  });
  const QString unit = unitWord();
  const double factor = unitFactor();
  NavCalcRecord& nc = shared().navcalc;
  bool stopped = false;
  for (int key : routes) {
    if (stopped || Spool().full) break;
    bool found = false;
    if (routeRs) {
      try {
        routeRs->FindFirst(QStringLiteral("route = ") + KeyText(key));
        found = !routeRs->NoMatch();
        if (found) routeName = textOf(*routeRs, QStringLiteral("description"));
      } catch (const jet::Error&) {
        found = false;
      }
    }
    if (!found) {
      SpoolAbandonJob();
      ui::ShowMessage(t.MsgRouteDoesNotExist, ui::Icon::Information);
      return ListResult::NotFound;
    }
    std::unique_ptr<jet::Recordset> points = openOrNull(c, RoutePointsSql(key));
    page.header();
    int count = 0;
    double total = 0;
    while (points && !points->Eof()) {
      if (!keepGoing(c)) {
        stopped = true;
        break;
      }
      page.ensureRoom(2);
      bool latOk = false, lonOk = false;
      const double lat = numberOf(*points, QStringLiteral("latitude"), &latOk);
      const double lon = numberOf(*points, QStringLiteral("longitude"), &lonOk);
      double course = 0, distance = 0;
      if (latOk && lonOk && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
        nc.ToLat = lat;
        nc.ToLon = lon;
        if (count > 0) {
          RhumbLineCourseDistance(nc);
          if (std::isfinite(nc.Course) && std::isfinite(nc.Distance)) {
            course = nc.Course;
            distance = nc.Distance;
          }
        }
        nc.FromLat = lat;
        nc.FromLon = lon;
      }
      ++count;
      piece(0, textOf(*points, QStringLiteral("description")));
      piece(70, positionOf(c, *points, QStringLiteral("latitude"), QStringLiteral("longitude")));
      piece(130, Fixed1(distance * factor));
      piece(0, unit);
      total += distance;
      piece(165, Fixed1(course) + QStringLiteral("\u00B0 "), true);
      if (!keepGoing(c)) {
        stopped = true;
        break;
      }
      points->MoveNext();
    }
    if (!roomFor(3)) {
      line().PageBreak = true;
      SpoolEmitLine();
    }
    emptyLine();
    piece(0, t.WordTotal);
    piece(130, Fixed1(total * factor));
    piece(0, unit);
  }
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

ListResult PrintZoneList(const ListContext& c, const QList<int>& zones) {
  const auto& t = shared().texts;
  std::unique_ptr<jet::Recordset> zoneRs = openOrNull(c, QStringLiteral("Zones"));
  if (!SpoolStartJob()) return ListResult::StartFailed;
  line().FontSize = 8;
  QString zoneName;
  PageWriter page(c.today, t.WordZones, [&t, &zoneName] {
    piece(0, t.WordDescription);
    piece(70, t.WordPosition, true);
    emptyLine();
    line().Bold = true;
    piece(0, t.WordZone + QStringLiteral(": ") + zoneName);
  });
  bool stopped = false;
  for (int key : zones) {
    if (stopped || Spool().full) break;
    bool found = false;
    if (zoneRs) {
      try {
        zoneRs->FindFirst(QStringLiteral("zone = ") + KeyText(key));
        found = !zoneRs->NoMatch();
        if (found) zoneName = textOf(*zoneRs, QStringLiteral("name"));
      } catch (const jet::Error&) {
        found = false;
      }
    }
    if (!found) {
      SpoolAbandonJob();
      ui::ShowMessage(printtexts::ZoneDoesNotExist(), ui::Icon::Information);
      return ListResult::NotFound;
    }
    std::unique_ptr<jet::Recordset> points = openOrNull(c, ZonePointsSql(key));
    page.header();
    while (points && !points->Eof()) {
      if (!keepGoing(c)) {
        stopped = true;
        break;
      }
      page.ensureRoom(2);
      piece(70, positionOf(c, *points, QStringLiteral("latitude"), QStringLiteral("longitude")), true);
      if (!keepGoing(c)) {
        stopped = true;
        break;
      }
      points->MoveNext();
    }
  }
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

ListResult PrintChartList(const ListContext& c, const QList<int>& charts) {
  const auto& t = shared().texts;
  // A query of its own: the chart window's current row stays where it is.
  std::unique_ptr<jet::Recordset> rs = openOrNull(c, QStringLiteral("SELECT * FROM Charts"));
  if (!SpoolStartJob()) return ListResult::StartFailed;
  line().FontSize = 8;
  PageWriter page(c.today, t.WordCharts, {}, true);
  page.header();
  const QLocale plain = shownLocale();
  auto row = [](const QString& label, const QString& value) {
    line().Bold = true;
    piece(1, label);
    line().Bold = false;
    piece(50, value, true);
  };
  for (int key : charts) {
    if (!rs || Spool().full) break;
    try {
      rs->FindFirst(QStringLiteral("chart = ") + KeyText(key));
      if (rs->NoMatch()) continue;
    } catch (const jet::Error&) {
      continue;
    }
    page.ensureRoom(10);
    row(t.WordDescription, textOf(*rs, QStringLiteral("description")));
    emptyLine();
    row(printtexts::WordBitmap(), textOf(*rs, QStringLiteral("bitmap")));
    line().Bold = true;
    piece(1, t.WordRegion);
    line().Bold = false;
    piece(50, positionOf(c, *rs, QStringLiteral("latmin"), QStringLiteral("lonmin")));
    piece(110, positionOf(c, *rs, QStringLiteral("latmax"), QStringLiteral("lonmax")), true);
    bool xOk = false, yOk = false;
    const double maxx = numberOf(*rs, QStringLiteral("maxx"), &xOk), maxy = numberOf(*rs, QStringLiteral("maxy"), &yOk);
    // Twips of the chart picture, 15 to a screen pixel.
    const QString size =
        xOk && yOk ? plain.toString(maxx / 15.0, 'g', 15) + QStringLiteral(" X ") + plain.toString(maxy / 15.0, 'g', 15)
                   : QString();
    row(t.WordDimensions, size);
    bool mercator = false;
    try {
      mercator = rs->Field(QStringLiteral("mercator")).toBool();
    } catch (const jet::Error&) {
    }
    row(printtexts::WordMercator(), mercator ? t.WordYes : t.WordNo);
    row(t.WordScale, textOf(*rs, QStringLiteral("Scale")));
    row(t.WordDepthIn, textOf(*rs, QStringLiteral("Depth")));
    row(t.WordLastRevision, textOf(*rs, QStringLiteral("Revised")));
    emptyLine();
  }
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

}  // namespace bw::printing
