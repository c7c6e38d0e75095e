#pragma once
// What the waypoint windows compute without a widget: the list query, the carrying of one
// waypoint between a row and the text fields of the windows, the re-opening of the shared
// selections after a change, the averaging of fixes and the table of bearings from the
// vessel.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "geodesy/lonrange.h"

class QLineEdit;

namespace bw::jet {
class Recordset;
struct Error;
}  // namespace bw::jet

namespace bw::navobjects {

// Waypoints.description holds at most this many characters.
constexpr int kDescriptionLength = 25;
// A description as it will be stored: cut to the column's length.
QString FitDescription(const QString& text);

// The list query of the waypoint list: every waypoint, or those of one group and/or one
// type (0: no filter), by description.
QString WaypointListQuery(int32_t group, int32_t type);

// One waypoint as the list window and its dialog carry it: texts as the fields show them
// (numbers in the user's locale, keys as decimal text, empty text for none).
struct WaypointResult {
  QString description;
  QString latitude = QStringLiteral("0");
  QString longitude = QStringLiteral("0");
  QString typenr, groupnr;
  QString proximity = QStringLiteral("0");  // nautical miles
  bool approachable = true;
  QString memo;
  QString datum = QStringLiteral("0");
  bool cancel = false;
};

// The current row of a recordset over Waypoints as result texts; Null reads as empty text
// (the datum as "0").
WaypointResult ResultFromRow(jet::Recordset& rs);

// Assigns the result to the row being added or edited. Every value is checked before the
// first is assigned, so a value that cannot be stored throws jet::Error and leaves the row
// as it was. The memo is written when `writeEmptyMemo` or when it holds text (an empty
// memo then clears the field); a type or group of empty text leaves the field as it is.
void AssignResult(jet::Recordset& rs, const WaypointResult& r, bool adding, bool writeEmptyMemo);

// Why the waypoint cannot be stored as it is: its type or group key names no row (deleted
// meanwhile); empty when both name a row or are empty.
QString MissingKeyText(const WaypointResult& r);

// Re-opens the shared waypoint selection from its SQL text (when there is one); a failure
// leaves it closed rather than ending the command.
void ReopenWaypointSelection();
// The same for the active route.
void ReopenRouteSelection();

// Before a waypoint row being added or edited is saved: 3022 when another waypoint
// carries its description in any case of its letters, which the index (A-Z only) lets by.
void RefuseTakenWaypointName(jet::Recordset& row);

// A failed save: 3022 shows the window's own duplicate message (exclamation), any other
// error the generic error box.
void ReportSaveError(const jet::Error& error, const QString& duplicateMessage);

// A new waypoint is filed under a type and a group, or no selection, search or print can
// ever show it: while either list is empty this says "No waypoint types entered" (or
// "No waypoint groups entered") and gives false. Every window that makes waypoints asks it.
bool WaypointTypesAndGroupsEntered(int typeCount, int groupCount);

// A number with exactly `decimals` decimals and at least one integer digit, in the user's
// locale without thousands separators ("#0.00").
QString FormatFixed(double value, int decimals);
// The unit word of the display unit Units: "Nm", "M" or "Km" (empty for anything else).
QString UnitWord();
// The proximity typed into a waypoint dialog's field, in the display unit (0 for none): a
// text that is no number, or one beyond what a proximity can be, is named with its range,
// the field keeps it and gets the focus, and nothing comes back.
std::optional<double> AcceptProximity(QLineEdit* field, const QString& label);

// The mean of a run of fixes. Keeps running sums, so memory stays fixed however long it
// runs; every fix weighs the same, the first one included. Longitudes are averaged the
// short way round, so fixes on both sides of 180° give a mean beside them.
class PositionAverage {
 public:
  void start(double lat, double lon);
  void add(double lat, double lon);
  double latitude() const { return count_ ? sumLat_ / double(count_) : 0; }
  double longitude() const { return lon_.mean(); }
  long long count() const { return count_; }

 private:
  double sumLat_ = 0;
  LongitudeMean lon_;
  long long count_ = 0;
};

// One row of the table of waypoints seen from the vessel.
struct WaypointBearing {
  QString description;
  double latitude = 0, longitude = 0;
  double trueCourse = 0;     // degrees true, rhumb line
  double compassCourse = 0;  // the true course through the compass conversion
  double distance = 0;       // nautical miles
  double hours = -1;         // time to go; < 0 when there is no speed
  double proximity = 0;      // as stored
  bool courseKnown = false;  // farther from the vessel than the fix's noise
};
WaypointBearing BearingFromVessel(double fromLat, double fromLon, const QString& description, double lat, double lon,
                                  double proximity, double speed);
// A course cell of the lists that reckon from the vessel: "123.4°", or "--" for a place on
// the vessel's own, which has no bearing.
QString BearingCellText(double course, bool known);
// "h:mm" for a time to go in hours (minutes rounded, never ":60"); empty for a negative time.
QString TimeToGoText(double hours);
// Orders the rows by time to go, rows without a time last, keeping equal rows in order.
void SortByTimeToGo(std::vector<WaypointBearing>& rows);

}  // namespace bw::navobjects
