#pragma once
// Texts of the receiver download windows.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsdwps(QWidget* window);
void SetTexts_gpsdrts(QWidget* window);
void SetTexts_gpsdtrk(QWidget* window);

namespace exchangetexts {

// Designed texts the text procedures leave in place.
QString FrameGpsInfo(bool withColon);  // "GPS Info" / "GPS Info:"
QString ImportAsOneTrack();            // "Import as one track"
// Texts the windows write while a transfer runs.
QString TransferCompleted();                       // " - Transfer completed", appended
// Appended in its place when the transfer ran to its end but left something out; of our own.
QString TransferIncomplete();  // " - Transfer incomplete"
QString MagellanTrackPoints(int points);  // "<n> Magellan trackpoints", followed by the end of the transfer
QString DefaultTrackName();                        // "Garmin Track"
// Edit of the tracks window with no received track chosen; of our own.
QString NoTrackSelected();
// A Magellan receiver that stopped sending before the end of its list; of our own.
QString MagellanStoppedAnswering();
// Told at the end of a transfer that left records out; of our own. The second is
// followed by the failures' messages.
QString RecordsNotRead(int records);    // "7 records in a format this program does not read were not stored"
QString RecordsNotStored(int records);  // "2 received records could not be stored:"
QString RecordsCameOfAnnounced(int came, int announced);       // "Only 2 of the 3 records the receiver announced came"
QString RoutePointsLeftOut(const QString& route, int points);  // "Route Magellan 01 was stored without 2 points: ..."
QString DamagedLinesDropped(int lines);  // "2 damaged lines from the receiver were dropped"
QString RouteNotStored(const QString& route);  // "Route Magellan 01 was not stored: a line of it was damaged or lost"
// A route that did not come whole, kept apart from the stored route of its name; of our own.
// "Route Garmin0 did not come whole: it was stored as Garmin0~2, and the stored route Garmin0
// was kept as it was"
QString RouteStoredApart(const QString& route, const QString& storedAs);
// A Garmin receiver that refused the transfer request, the user not pressing on; of our own.
QString ReceiverRefusedRequest();
// A receiver that sent only bytes that read as nothing for the limit; of our own.
QString ReceiverSentNothingReadable(const QString& receiver, int seconds);

}  // namespace exchangetexts

}  // namespace bw
