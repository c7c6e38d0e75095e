#pragma once
// Texts of the three upload windows: waypoints to a receiver (`gpsgwps`), a route to a
// receiver (`gpsgrts`) and waypoints as NMEA sentences (`gpsuwps`).
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace bw {

void SetTexts_gpsgwps(QWidget* window);
// The caption ends in the receiver kind of the transfer being opened.
void SetTexts_gpsgrts(QWidget* window);
void SetTexts_gpsuwps(QWidget* window);

namespace uploadtexts {

// Designed texts the text procedures leave in place.
QString FrameGpsInfo();  // "GPS Info:"
QString LabelGroups();   // "Groups"
QString LabelTypes();    // "Types"
QString DefaultBase();   // "WAYPT", the custom identifier base at first
// What the progress label gets at the end of an upload.
QString WaypointsDone();  // " - Transfers completed"
QString RouteDone();      // " - Transfer completed"
// An upload that stopped before its end, or whose records the receiver did not all take;
// of our own. `device` is "Garmin" or "Magellan". The reason comes first, then what was
// taken, then what was not.
QString UploadRefused(const QString& device);     // "The Garmin receiver refused a record; the upload failed."
QString UploadUnanswered(const QString& device);  // "The Garmin receiver stopped answering; the upload failed."
QString UploadNotWritten(const QString& device);  // "The Magellan receiver could not be reached; ..."
QString UploadUnreadable(const QString& record);  // "Alpha (1/3) could not be read; the upload failed."
QString UploadIncomplete();                       // "The upload is incomplete."
QString UploadStopped();                          // "The upload was stopped."
// "It took 1 of 3 records; the last was Alpha (1/3)." (Magellan: "were sent")
QString UploadTaken(bool garmin, int taken, int records, const QString& last);
QString UploadNotTaken(const QStringList& records);  // "It did not take Bravo (2/3)."
// A waypoint that went under its number: its name, the number, and why: its name would
// have made another waypoint's identifier (or the user's numbering would have), rather
// than no identifier at all (another alphabet, no letter A-Z or digit).
struct SentAsNumber {
  QString name, identifier;
  bool sameAsAnother = false;
  QString base;  // the custom base that gave no identifier, when that is why
};
// Of our own. Every waypoint that went under its number, by why ("Жёлтый буй as W2"); empty
// when none did. `route`: the route's own name (the Garmin route header).
QString SentNumbered(const QList<SentAsNumber>& numbered);
QString RouteSentNumbered(const QString& route, const QString& identifier);
// The receiver's protocols have no route transfer; of our own.
QString CannotExchangeRoutes();
// Of our own. The database has no WGS-84 datum to convert the positions to.
QString NoWgs84Datum();
// More records than a Garmin upload can count (its count is a 16-bit number).
QString TooManyWaypoints(long long selected, int most);
QString TooManyRoutePoints(long long points, int most);
// The NMEA upload sent `sent` of `rows` waypoints: some had no usable position, some lay
// beyond the highest running number of the set-up.
QString NmeaUploadLeftOut(int sent, int rows, int withoutPosition, int beyondLimit);
// The user stopped the NMEA upload after `sent` of the `rows` waypoints selected went; the
// reasons of NmeaUploadLeftOut follow when some were left out.
QString NmeaUploadStopped(int sent, int rows, int withoutPosition, int beyondLimit);

}  // namespace uploadtexts

}  // namespace bw
