#pragma once
// The figures of one guidance tick, shared by the go-to and man-overboard windows: bearing
// and distance to the target, velocity made good, time en route, the steer hint and the
// cross-track error from the line the leg started on. No widgets.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace bw::guidance {

enum class SteerPicture { None, Starboard, Port, Both };  // `none`, `sb`, `pt`, `both`
QString SteerPictureName(SteerPicture p);

struct GotoInputs {
  double vesselLat = 0, vesselLon = 0;
  double targetLat = 0, targetLon = 0;
  double legStartLat = 0, legStartLon = 0;
  double legCourse = -1;  // degrees true; -1: not taken yet
  // Speed and course over ground of now; none from a GPS that sends none (GGA and GLL only)
  // or one that stopped: no velocity made good, time en route or steer hint is made then.
  std::optional<double> sog, cog;
  double unitFactor = 1;  // display units per nautical mile
  // False while no fix is current: the position is the last fix's, not the vessel's now,
  // and no velocity made good, time en route, steer hint or cross-track error is made.
  bool fixCurrent = true;
};

struct GotoFigures {
  double bearingT = 0;        // C
  double bearingM = 0;        // compass
  double distance = 0;        // D, nautical miles
  bool bearingKnown = false;  // the target lies farther than the fix's noise: C and M say something
  double legCourse = 0;       // the leg course in force after this tick; -1 while still not taken
  double vmg = 0;             // knots; 0 when not known
  bool vmgKnown = false;
  bool eteKnown = false;
  int eteHours = 0, eteMinutes = 0;  // minutes 0..59
  double eteResult = -1;             // hours, two decimals cut off; -1 unknown
  double steerAngle = 0;             // R, 0 <= R < 360, tenths
  bool steerKnown = false;           // R is from a current course over ground
  SteerPicture picture = SteerPicture::None;
  QString steer = QStringLiteral(" ");  // "L", "R" or " "
  double xte = 0;                       // signed, display unit, + = starboard of the leg line
  double xteNm = 0;                     // the same in nautical miles
  bool xteKnown = false;                // from a current fix; the steer hint and cells too
  std::array<bool, 10> cells{};         // steer cells shown, left to right
};

// One tick's figures; the compass bearing through the shared variation and deviation.
GotoFigures ComputeGoto(const GotoInputs& in);

// "2:30" for a time known, else "--:--" (the caller adds the hour word). A velocity made
// good not known reads "--".
QString EteText(const GotoFigures& f);

// An entry of the go-to window's list: a waypoint of the active route or of the waypoint
// selection, read by a query of the window's own.
struct GotoEntry {
  int32_t id = 0;
  QString description;
  QString identifier;  // what the guidance sentences name it: "BUOY-7", or its number "W17---"
  double latitude = 0, longitude = 0;
  bool approachable = true;
};
// The active route's points in order when a route is active, else the waypoint
// selection's rows; empty when neither (or the database is not open). The shared
// selection recordsets are not moved. Each entry's identifier is made once here: a
// waypoint goes by the same one in every sentence of the session.
std::vector<GotoEntry> LoadGotoEntries();

}  // namespace bw::guidance

namespace bw::guidance {

// The display unit's words: "Nm", "M", "Km" and "Kts", "M/h", "Km/h" by the Units setting;
// empty for any other setting.
QString DistanceWord();
QString SpeedWord();

// The figures as the windows show them, in the user's locale: "123.4° T", "12.3 Nm",
// "2:30 h" (or "--:--"), "5.2 Kts", "0.3 Nm"; a bearing of a target on the vessel's place, and
// a velocity made good or cross-track error not known from a current fix, read "--".
struct GotoTexts {
  QString bearingT, bearingM, distance, ete, vmg, xte;
};
GotoTexts FormatGotoTexts(const GotoFigures& f, double unitFactor);

}  // namespace bw::guidance
