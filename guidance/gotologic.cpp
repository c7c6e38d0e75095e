#include "guidance/gotologic.h"

#include <cmath>

#include "geodesy/compass.h"
#include "geodesy/sailing.h"
#include "guidance/guidancesentences.h"
#include "guidance/waypointidentifiers.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/fieldtext.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw::guidance {

QString SteerPictureName(SteerPicture p) {
  switch (p) {
    case SteerPicture::Starboard:
      return QStringLiteral("sb");
    case SteerPicture::Port:
      return QStringLiteral("pt");
    case SteerPicture::Both:
      return QStringLiteral("both");
    case SteerPicture::None:
      break;
  }
  return QStringLiteral("none");
}

GotoFigures ComputeGoto(const GotoInputs& in) {
  GotoFigures f;
  NavCalcRecord nc;
  nc.FromLat = in.vesselLat;
  nc.FromLon = in.vesselLon;
  nc.ToLat = in.targetLat;
  nc.ToLon = in.targetLon;
  RhumbLineCourseDistance(nc);
  f.bearingT = nc.Course;
  f.distance = nc.Distance;
  f.bearingM = TrueToCompass(float(f.bearingT));
  // On the target itself (a MOB pressed a moment ago) there is no bearing: that of a
  // zero-length line is 90. Nor is there a velocity made good towards it or a side to steer.
  f.bearingKnown = CourseExists(f.distance);
  // The leg's course is the line from the vessel to the target, so it waits for a distance
  // between the two: a course of no line would skew every later cross-track error. (The
  // windows compute nothing before the vessel has a fix, so 0, 0 here is a real position.)
  f.legCourse = in.legCourse >= 0 ? in.legCourse : (f.bearingKnown ? f.bearingT : -1);

  const bool motion = in.fixCurrent && in.sog && in.cog && f.bearingKnown;
  f.vmgKnown = motion;
  if (f.vmgKnown) f.vmg = *in.sog * CosDeg(float(*in.cog - f.bearingT));
  if (f.vmgKnown && f.vmg >= 0.1 && std::isfinite(f.distance / f.vmg)) {
    const double hours = f.distance / f.vmg;
    // Minutes rounded first and carried, so a time never reads "2:60".
    const long long minutes = RoundToWhole(hours * 60.0);
    if (minutes >= 0 && minutes < 60LL * 1000000) {
      f.eteKnown = true;
      f.eteHours = int(minutes / 60);
      f.eteMinutes = int(minutes % 60);
      // Cut off, not rounded; the tiny allowance keeps 2.5 from reading 2.49 through binary noise.
      f.eteResult = std::floor(hours * 100.0 + 1e-9) / 100.0;
    }
  }

  double r = motion ? RoundDecimals(f.bearingT - *in.cog, 1) : 0;
  if (r < 0) r += 360;
  if (r >= 360) r -= 360;
  f.steerAngle = r;
  f.steerKnown = motion;
  f.xteKnown = in.fixCurrent;
  if (!motion) {
    // The last course and the last position say nothing of where the vessel heads or lies
    // now, nor does a course never received: no hint to steer and no cells, rather than
    // "on the line".
    f.picture = SteerPicture::None;
    f.steer = QStringLiteral(" ");
  } else if (r == 0) {
    f.picture = SteerPicture::None;
    f.steer = QStringLiteral(" ");
  } else if (r < 180) {
    f.picture = SteerPicture::Starboard;
    f.steer = QStringLiteral("R");
  } else if (r == 180) {
    f.picture = SteerPicture::Both;
    f.steer = QStringLiteral(" ");
  } else {
    f.picture = SteerPicture::Port;
    f.steer = QStringLiteral("L");
  }

  // Distance from the rhumb line that left the leg start on the leg course.
  if (in.legCourse >= 0) {
    NavCalcRecord back;
    back.FromLat = in.vesselLat;
    back.FromLon = in.vesselLon;
    back.ToLat = in.legStartLat;
    back.ToLon = in.legStartLon;
    RhumbLineCourseDistance(back);
    f.xteNm = SinDeg(float(in.legCourse - back.Course)) * back.Distance;
  }
  f.xte = f.xteNm * in.unitFactor;

  const double x = std::fabs(f.xte);
  const double steps[] = {0.2, 0.4, 0.6, 0.8};
  if (f.xteKnown && f.steerKnown && r > 180) {
    f.cells[4] = true;
    for (int i = 0; i < 4; ++i) f.cells[size_t(3 - i)] = x >= steps[i];
  } else if (f.xteKnown && f.steerKnown && r < 180) {
    f.cells[5] = true;
    for (int i = 0; i < 4; ++i) f.cells[size_t(6 + i)] = x >= steps[i];
  }
  return f;
}

QString EteText(const GotoFigures& f) {
  if (!f.eteKnown) return QStringLiteral("--:--");
  return QStringLiteral("%1:%2").arg(f.eteHours).arg(f.eteMinutes, 2, 10, QLatin1Char('0'));
}

std::vector<GotoEntry> LoadGotoEntries() {
  std::vector<GotoEntry> out;
  const DatabaseState& d = shared().db;
  const QString sql = !d.RouteSql.isEmpty() ? d.RouteSql : d.WaypointSql;
  if (sql.isEmpty() || !d.MainDb) return out;
  std::unique_ptr<jet::Recordset> rs = d.MainDb->OpenRecordset(sql);
  WaypointNumbers numbers(d.MainDb.get());
  for (; !rs->Eof(); rs->MoveNext()) {
    GotoEntry e;
    e.id = int32_t(rs->Field(QStringLiteral("Waypoint")).toLong());
    e.description = rs->Field(QStringLiteral("description")).toString();
    const double lat = rs->Field(QStringLiteral("latitude")).toDouble();
    const double lon = rs->Field(QStringLiteral("longitude")).toDouble();
    // A row whose position is not a position cannot be steered to.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) continue;
    e.latitude = lat;
    e.longitude = lon;
    e.approachable = rs->Field(QStringLiteral("approachable")).toLong() != 0;
    e.identifier = numbers.identifier(e.id, e.description, SentenceRule()).text;
    out.push_back(e);
  }
  rs->Close();
  return out;
}

}  // namespace bw::guidance

namespace bw::guidance {

QString DistanceWord() {
  const auto& t = shared().texts;
  const QString& u = shared().settings.Units;
  if (u == QLatin1String("Nm")) return t.WordNm;
  if (u == QLatin1String("M")) return t.WordM;
  if (u == QLatin1String("Km")) return t.WordKm;
  return QString();
}

QString SpeedWord() {
  const auto& t = shared().texts;
  const QString& u = shared().settings.Units;
  if (u == QLatin1String("Nm")) return t.WordKts;
  if (u == QLatin1String("M")) return t.WordMH;
  if (u == QLatin1String("Km")) return t.WordKmH;
  return QString();
}

namespace {
QString shown(double value) { return nmea::FixedFieldText(RoundDecimals(value, 1), 1); }
}  // namespace

GotoTexts FormatGotoTexts(const GotoFigures& f, double unitFactor) {
  const auto& t = shared().texts;
  const QString degree = QStringLiteral("\u00b0 ");
  GotoTexts out;
  out.bearingT = f.bearingKnown ? shown(f.bearingT) + degree + t.WordT : QStringLiteral("--");
  out.bearingM = f.bearingKnown ? shown(f.bearingM) + degree + t.WordM2 : QStringLiteral("--");
  out.distance = shown(f.distance * unitFactor) + QLatin1Char(' ') + DistanceWord();
  out.ete = f.eteKnown ? EteText(f) + QLatin1Char(' ') + t.WordH : EteText(f);
  out.vmg = f.vmgKnown ? shown(f.vmg * unitFactor) + QLatin1Char(' ') + SpeedWord() : QStringLiteral("--");
  out.xte = f.xteKnown ? shown(std::fabs(f.xte)) + QLatin1Char(' ') + DistanceWord() : QStringLiteral("--");
  return out;
}

}  // namespace bw::guidance
