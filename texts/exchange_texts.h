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
QString MagellanTrackPointsCompleted(int points);  // "<n> Magellan trackpoints - Transfer completed"
QString DefaultTrackName();                        // "Garmin Track"
// A Magellan receiver that stopped sending before the end of its list; of our own.
QString MagellanStoppedAnswering();
// Told at the end of a transfer that left records out; of our own. The second is
// followed by the failures' messages.
QString RecordsNotRead(int records);    // "7 records in a format this program does not read were not stored"
QString RecordsNotStored(int records);  // "2 received records could not be stored:"

}  // namespace exchangetexts

}  // namespace bw
