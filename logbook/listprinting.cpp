/*
 * Prints the waypoint, route, zone and chart lists from the database into a spool job. Each list
 * measures its texts first, lays out its columns for the paper, and then writes rows through a
 * PageWriter that repeats the headings on new pages. A list that is stopped, or whose spool cannot
 * be written, still ends its job with what it has; a missing route or zone abandons the whole job.
 * Unreadable fields are mostly printed as empty text, so one bad row does not end a list.
 */
#include "logbook/listprinting.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

#include "geodesy/sailing.h"
#include "logbook/columnlayout.h"
#include "logbook/listpage.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "texts/printing_texts.h"

namespace bw::printing {

namespace {

// The user's decimal sign, but no separator between thousands.
QLocale shownLocale() {
  QLocale l;
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  return l;
}

SpoolLineRecord& line() { return Spool().SpoolLine; }

// A list without a callback is never asked to stop. A failed write to the spool stops it either
// way.
bool keepGoing(const ListContext& c) { return (!c.keepGoing || c.keepGoing()) && !Spool().writeFailed; }

// A value of the current row as text; a field that cannot be read gives an empty text.
QString textOf(jet::Recordset& rs, const QString& field) {
  try {
    return rs.Field(field).toString();
  } catch (const jet::Error&) {
    return QString();
  }
}

// ok turns false for a null, a value that is not finite and a field that cannot be read. The last
// two return 0, which is also a valid coordinate, so a caller that must tell them apart has to
// look at ok.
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
  // The search moves the recordset's current row, so it is used on the lookup tables and not on
  // the rows being listed.
  if (!rs) return QString();
  try {
    rs->FindFirst(keyField + QStringLiteral(" = ") + KeyText(key));
    if (rs->NoMatch()) return QString();
    return rs->Field(QStringLiteral("description")).toString();
  } catch (const jet::Error&) {
    return QString();
  }
}

// Gives an empty text unless both coordinates are readable and within 90 and 180 degrees, so a
// damaged position leaves its column blank.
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

// Multiplies the distances as they are printed. A factor that is zero, negative or not finite
// counts as 1, so the distances are printed unscaled.
double unitFactor() {
  const float f = shared().settings.UnitFactor;
  return std::isfinite(f) && f > 0 ? f : 1.0;
}

QString joinKeys(const QList<int>& keys) {
  QStringList parts;
  for (int k : keys) parts << KeyText(k);
  return parts.join(QStringLiteral(", "));
}

// No database and a query that fails both give null, which the callers treat like a list without
// rows.
std::unique_ptr<jet::Recordset> openOrNull(const ListContext& c, const QString& source) {
  try {
    return c.db ? c.db->OpenRecordset(source) : nullptr;
  } catch (const jet::Error&) {
    return nullptr;
  }
}

constexpr double kListSize = 8;  // points, every line of these lists
double plainMm(const QString& text) { return TextWidthMm(text, kListSize); }
double boldMm(const QString& text) { return TextWidthMm(text, kListSize, true); }

// Runs `measure` on every row and goes back to the first, so the columns can be laid out
// for the texts before any is written. A recordset that fails is dropped.
void measureRows(std::unique_ptr<jet::Recordset>& rs, const std::function<void(jet::Recordset&)>& measure) {
  // Going back to the first row is only valid when there was one, so an empty recordset is left as
  // it is.
  bool any = false;
  try {
    for (; rs && !rs->Eof(); rs->MoveNext(), any = true) measure(*rs);
    if (any) rs->MoveFirst();
  } catch (const jet::Error&) {
    rs.reset();
  }
}

// A column made as wide as the widest of the texts it is shown.
void widen(Column& column, const QString& text) { column.want = std::max(column.want, plainMm(text)); }

QString positionOf(const ListContext& c, jet::Recordset& rs) {
  return positionOf(c, rs, QStringLiteral("latitude"), QStringLiteral("longitude"));
}

}  // namespace

// One decimal in the user's notation, with 12345.67 shown as 12345.7 where the decimal sign is a
// point. A value that is not finite is shown as zero.
QString Fixed1(double value) { return shownLocale().toString(std::isfinite(value) ? value : 0.0, 'f', 1); }

// A number that is not negative gets a blank where the minus sign would stand: 5 gives " 5" and -3
// gives "-3". SQL ignores the blank, and in the page header it separates the number from the
// colon.
QString KeyText(long long value) {
  return value < 0 ? QString::number(value) : QStringLiteral(" ") + QString::number(value);
}

QString WaypointListSql(const QList<int>& groups, const QList<int>& types) {
  QString sql = QStringLiteral("SELECT * FROM Waypoints ");
  // An empty group list means all groups, so the condition on the group is left out.
  if (!groups.isEmpty())
    sql += QStringLiteral(" WHERE Waypoints.[Group] IN (") + joinKeys(groups) + QStringLiteral(")") +
           QStringLiteral(" AND [Type] IN (") + joinKeys(types) + QStringLiteral(")");
  else
    sql += QStringLiteral(" WHERE [Type] IN (") + joinKeys(types) + QStringLiteral(")");
  // The order by group is needed by PrintWaypointList(), which writes a heading each time the
  // group changes.
  return sql + QStringLiteral(" ORDER BY [Group], description");
}

// The sequence order matters for more than looks: PrintRouteList() computes each leg from the
// point in the row before.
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

// Rows are read twice, once for the column widths and once for the text. The job starts only after
// the first pass, so an empty selection leaves no job behind.
ListResult PrintWaypointList(const ListContext& c, const QList<int>& groups, const QList<int>& types) {
  const auto& t = shared().texts;
  std::unique_ptr<jet::Recordset> rs = openOrNull(c, WaypointListSql(groups, types));
  if (!rs || rs->Eof()) return ListResult::NothingToPrint;
  std::unique_ptr<jet::Recordset> groupRs = openOrNull(c, QStringLiteral("[Waypoint groups]"));
  std::unique_ptr<jet::Recordset> typeRs = openOrNull(c, QStringLiteral("[Waypoint types]"));
  // Reading the type field may throw, unlike textOf(); the caller decides what a bad row means.
  auto typeOf = [&typeRs](jet::Recordset& r) {
    const jet::Value type = r.Field(QStringLiteral("Type"));
    return type.isNull() ? QString() : descriptionByKey(typeRs.get(), QStringLiteral("[Type]"), type.toLong());
  };
  // The widest text of each column decides where the columns stand on this paper.
  std::vector<Column> columns{
      {0, boldMm(t.WordDescription), boldMm(t.WordDescription), 1},
      {70, boldMm(t.WordPosition)},
      {130, boldMm(t.WordTypes), boldMm(t.WordTypes), 2},
  };
  measureRows(rs, [&](jet::Recordset& r) {
    widen(columns[0], textOf(r, QStringLiteral("description")));
    widen(columns[1], positionOf(c, r));
    widen(columns[2], typeOf(r));
  });
  // measureRows() drops a recordset that fails on the way. No job has been started yet, so there
  // is nothing to abandon.
  if (!rs) return ListResult::NothingToPrint;
  if (!SpoolStartJob()) return ListResult::StartFailed;
  // cell() and the room checks measure in the line's current size, so it is set before the first
  // header.
  line().FontSize = kListSize;
  const ColumnLayout x = LayoutForJob(columns);
  PageWriter page(c.today, t.WordWaypoints, [&t, &x] {
    cell(x, 0, t.WordDescription);
    cell(x, 1, t.WordPosition);
    cell(x, 2, t.WordTypes, true);
    emptyLine();
  });
  page.header();
  long long previousGroup = 0;
  while (!rs->Eof()) {
    if (!keepGoing(c)) break;
    try {
      const jet::Value group = rs->Field(QStringLiteral("Group"));
      // A row without a group stays under whatever heading came before it and does not disturb the
      // comparison for the next row.
      if (!group.isNull() && group.toLong() != previousGroup) {
        previousGroup = group.toLong();
        // Room for an empty line, the heading, another empty line and a first row, so that a
        // heading does not stand alone at the foot of a page.
        page.ensureRoom(4);
        emptyLine();
        line().Bold = true;
        lineToEdge(0, t.WordGroup + QStringLiteral(": ") +
                          descriptionByKey(groupRs.get(), QStringLiteral("[Group]"), previousGroup));
        emptyLine();
        line().Bold = false;
      }
      page.ensureRoom(2);
      // Looked up before the first cell is written: if it throws, the row is left out whole, not
      // broken off in the middle of a line.
      const QString type = typeOf(*rs);
      cell(x, 0, textOf(*rs, QStringLiteral("description")));
      cell(x, 1, positionOf(c, *rs));
      cell(x, 2, type, true);
    } catch (const jet::Error&) {
      // A row that cannot be read is left out; the list goes on.
    }
    // Asked again after the row, so a stop or a failed write is noticed before the database is
    // read further.
    if (!keepGoing(c)) break;
    rs->MoveNext();
  }
  rs.reset();
  // A stopped list also gets here: the pages written so far become the job, and the result is
  // Printed.
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

// Each route starts on a page of its own, with columns measured for its points, and ends with its
// total. The job is started before the routes are looked up, so a route that does not exist has to
// abandon it, along with the routes already written.
ListResult PrintRouteList(const ListContext& c, const QList<int>& routes) {
  const auto& t = shared().texts;
  std::unique_ptr<jet::Recordset> routeRs = openOrNull(c, QStringLiteral("Routes"));
  if (!SpoolStartJob()) return ListResult::StartFailed;
  line().FontSize = kListSize;
  const QString unit = unitWord();
  const double factor = unitFactor();
  // Description, position, distance (the number and its unit word), course. A distance or
  // course is never cut: their columns are as wide as the widest they can show.
  const std::vector<Column> design{
      {0, boldMm(t.WordDescription), boldMm(t.WordDescription), 1},
      {70, boldMm(t.WordPosition)},
      {130, std::max(boldMm(t.WordDistance), plainMm(Fixed1(88888.8) + unit))},
      {165, std::max(boldMm(t.WordCourse), plainMm(Fixed1(358.8) + QStringLiteral("\u00B0 ")))},
  };
  // The header function holds references to these two. They are filled before each route's first
  // header, and a page that continues the route repeats the same name and columns.
  ColumnLayout x;
  QString routeName;
  PageWriter page(c.today, t.WordRoutes, [&t, &routeName, &x] {
    cell(x, 0, t.WordDescription);
    cell(x, 1, t.WordPosition);
    cell(x, 2, t.WordDistance);
    cell(x, 3, t.WordCourse, true);
    emptyLine();
    line().Bold = true;
    lineToEdge(0, t.WordRoute + QStringLiteral(": ") + routeName);
    emptyLine();
  });
  // The record is shared by the program: computing the legs overwrites the positions, course and
  // distance it held.
  NavCalcRecord& nc = shared().navcalc;
  bool stopped = false;
  for (int key : routes) {
    if (stopped || Spool().writeFailed) break;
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
    // One set of columns for all of a route's pages, made for its own points.
    std::vector<Column> columns = design;
    measureRows(points, [&](jet::Recordset& r) {
      widen(columns[0], textOf(r, QStringLiteral("description")));
      widen(columns[1], positionOf(c, r));
    });
    x = LayoutForJob(columns);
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
        // The first point has no leg leading to it, so its distance and course are printed as
        // zero.
        if (count > 0) {
          RhumbLineCourseDistance(nc);
          if (std::isfinite(nc.Course) && std::isfinite(nc.Distance)) {
            // A leg within the fix's noise has no course, as the first point has none.
            if (CourseExists(nc.Distance)) course = nc.Course;
            // Kept even when the leg is too short for a course, so that it still counts in the
            // total.
            distance = nc.Distance;
          }
        }
        nc.FromLat = lat;
        nc.FromLon = lon;
      }
      ++count;
      cell(x, 0, textOf(*points, QStringLiteral("description")));
      cell(x, 1, positionOf(c, *points));
      cell(x, 2, Fixed1(distance * factor));
      // Position 0 continues where the line stands, which puts the unit directly behind the
      // number.
      piece(0, unit);
      // Adds the unrounded distance. With a factor of 1, three legs of 0.04 each print 0.0, but
      // the total of 0.12 prints 0.1.
      total += distance;
      cell(x, 3, Fixed1(course) + QStringLiteral("\u00B0 "), true);
      if (!keepGoing(c)) {
        stopped = true;
        break;
      }
      points->MoveNext();
    }
    // Keeps the empty line and the total together. The break is written directly and not through
    // the PageWriter, so a total that moves to a new page stands there without a header and is not
    // counted as a page.
    if (!roomFor(3)) {
      line().PageBreak = true;
      SpoolEmitLine();
    }
    emptyLine();
    piece(0, t.WordTotal);
    cell(x, 2, Fixed1(total * factor));
    piece(0, unit);
  }
  SpoolEndJob(c.title);
  return ListResult::Printed;
}

// Works like the route list, with a page for each zone and the job abandoned when one is missing,
// but a row is only a position.
ListResult PrintZoneList(const ListContext& c, const QList<int>& zones) {
  const auto& t = shared().texts;
  std::unique_ptr<jet::Recordset> zoneRs = openOrNull(c, QStringLiteral("Zones"));
  if (!SpoolStartJob()) return ListResult::StartFailed;
  line().FontSize = kListSize;
  QString zoneName;
  ColumnLayout x;
  // The zone's line carries its first point: the name ends before the position column,
  // which moves right for a long name where the page has room, and is cut where it has not.
  PageWriter page(c.today, t.WordZones, [&t, &zoneName, &x] {
    cell(x, 0, t.WordDescription);
    cell(x, 1, t.WordPosition, true);
    emptyLine();
    line().Bold = true;
    // The line is not ended here, so the next position written lands beside the zone's name.
    cell(x, 0, t.WordZone + QStringLiteral(": ") + zoneName);
  });
  bool stopped = false;
  for (int key : zones) {
    if (stopped || Spool().writeFailed) break;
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
    // Made anew for each zone, since the zone's name is part of the first column's width.
    std::vector<Column> columns{
        {0, std::max(boldMm(t.WordDescription), boldMm(t.WordZone + QStringLiteral(": ") + zoneName)),
         boldMm(t.WordDescription), 1},
        {70, boldMm(t.WordPosition)},
    };
    measureRows(points, [&](jet::Recordset& r) { widen(columns[1], positionOf(c, r)); });
    x = LayoutForJob(columns);
    // Comes before the points are looked at, so a zone without readable points still gets a page
    // with its name.
    page.header();
    while (points && !points->Eof()) {
      if (!keepGoing(c)) {
        stopped = true;
        break;
      }
      page.ensureRoom(2);
      cell(x, 1, positionOf(c, *points), true);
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

// The charts follow one another on shared pages, each as a block of labelled lines. A chart that
// is not found is skipped, and the job goes on with the others.
ListResult PrintChartList(const ListContext& c, const QList<int>& charts) {
  const auto& t = shared().texts;
  // A query of its own: the chart window's current row stays where it is.
  std::unique_ptr<jet::Recordset> rs = openOrNull(c, QStringLiteral("SELECT * FROM Charts"));
  if (!SpoolStartJob()) return ListResult::StartFailed;
  line().FontSize = kListSize;
  // There are no column headings to write. Bold stays on after the header because each row sets
  // its own weight.
  PageWriter page(c.today, t.WordCharts, {}, true);
  page.header();
  const QLocale plain = shownLocale();
  // Labels, values, and the north-east corner of the region line: the corners of the
  // chosen charts are measured so that both stay whole.
  std::vector<Column> columns{
      {1, WidestMm({t.WordDescription, printtexts::WordBitmap(), t.WordRegion, t.WordDimensions,
                    printtexts::WordMercator(), t.WordScale, t.WordDepthIn, t.WordLastRevision},
                   kListSize, true)},
      {50, 0},
      {110, 0},
  };
  // A first pass over the chosen charts only widens the two corner columns. Charts that are
  // missing or cannot be read are passed over, as they are when printing.
  if (rs) {
    for (int key : charts) {
      try {
        rs->FindFirst(QStringLiteral("chart = ") + KeyText(key));
        if (rs->NoMatch()) continue;
        widen(columns[1], positionOf(c, *rs, QStringLiteral("latmin"), QStringLiteral("lonmin")));
        widen(columns[2], positionOf(c, *rs, QStringLiteral("latmax"), QStringLiteral("lonmax")));
      } catch (const jet::Error&) {
      }
    }
  }
  const ColumnLayout x = LayoutForJob(columns);
  // A value alone on its line may take the room up to the page's edge.
  auto row = [&x](const QString& label, const QString& value) {
    line().Bold = true;
    cell(x, 0, label);
    line().Bold = false;
    lineToEdge(x.x[1], value);
  };
  for (int key : charts) {
    if (!rs || Spool().writeFailed) break;
    try {
      // Makes the chart the current row, from which all the fields below are read.
      rs->FindFirst(QStringLiteral("chart = ") + KeyText(key));
      if (rs->NoMatch()) continue;
    } catch (const jet::Error&) {
      continue;
    }
    // The ten lines of a block, its two empty ones included, so a chart is not split between
    // pages.
    page.ensureRoom(10);
    row(t.WordDescription, textOf(*rs, QStringLiteral("description")));
    emptyLine();
    row(printtexts::WordBitmap(), textOf(*rs, QStringLiteral("bitmap")));
    line().Bold = true;
    cell(x, 0, t.WordRegion);
    line().Bold = false;
    cell(x, 1, positionOf(c, *rs, QStringLiteral("latmin"), QStringLiteral("lonmin")));
    cell(x, 2, positionOf(c, *rs, QStringLiteral("latmax"), QStringLiteral("lonmax")), true);
    bool xOk = false, yOk = false;
    const double maxx = numberOf(*rs, QStringLiteral("maxx"), &xOk), maxy = numberOf(*rs, QStringLiteral("maxy"), &yOk);
    // Twips of the chart picture, 15 to a screen pixel.
    const QString size =
        xOk && yOk ? plain.toString(maxx / 15.0, 'g', 15) + QStringLiteral(" X ") + plain.toString(maxy / 15.0, 'g', 15)
                   : QString();
    row(t.WordDimensions, size);
    // A field that cannot be read is printed as No.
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
