// English texts of the receiver download windows. The captions name the receiver kind of
// the transfer, read once when the window loads.
#include "texts/exchange_texts.h"

#include <QWidget>

#include "texts/textbinding.h"

namespace bw {

namespace exchangetexts {

QString FrameGpsInfo(bool withColon) { return withColon ? QStringLiteral("GPS Info:") : QStringLiteral("GPS Info"); }
QString ImportAsOneTrack() { return QStringLiteral("Import as one track"); }
// Starts with its own " - " so that it can be put straight behind a label: MagellanTrackPoints(12)
// followed by this reads "12 Magellan trackpoints - Transfer completed".
QString TransferCompleted() { return QStringLiteral(" - Transfer completed"); }
// Has the same leading dash as TransferCompleted, so either ending can follow the same label text
// without further joining.
QString TransferIncomplete() { return QStringLiteral(" - Transfer incomplete"); }
QString MagellanTrackPoints(int points) { return QString::number(points) + QStringLiteral(" Magellan trackpoints"); }
QString DefaultTrackName() { return QStringLiteral("Garmin Track"); }
QString NoTrackSelected() { return QStringLiteral("No track selected"); }

QString MagellanStoppedAnswering() {
  return QStringLiteral("The Magellan receiver stopped answering; the transfer was ended");
}

// One record has its own sentence because the verb changes along with the noun. Any other count
// takes the plural form, including 0, which would read "0 records ... were not stored"; whether
// there is anything to tell is for the caller to decide.
QString RecordsNotRead(int records) {
  return records == 1 ? QStringLiteral("1 record in a format this program does not read was not stored")
                      : QString::number(records) +
                            QStringLiteral(" records in a format this program does not read were not stored");
}
// The first arg call fills %1 and the second %2, so the order of the calls carries the meaning.
// Both values are plain numbers and bring no place marks of their own into the text.
QString RecordsCameOfAnnounced(int came, int announced) {
  return QStringLiteral("Only %1 of the %2 records the receiver announced came").arg(came).arg(announced);
}
// The route name is joined with + and never passes through arg, so a name holding "%1" stays as it
// is. The arg call belongs to the plural literal alone. The parentheses make the whole choice one
// operand of the +; for 2 points the end reads "without 2 points: they name no waypoint the
// receiver sent".
QString RoutePointsLeftOut(const QString& route, int points) {
  return QStringLiteral("Route ") + route +
         (points == 1
              ? QStringLiteral(" was stored without 1 point: it names no waypoint the receiver sent")
              : QStringLiteral(" was stored without %1 points: they name no waypoint the receiver sent").arg(points));
}
// Follows the singular and plural rule of RecordsNotRead: only exactly 1 gets "line ... was", and
// 0 would be worded as a plural.
QString DamagedLinesDropped(int lines) {
  return lines == 1 ? QStringLiteral("1 damaged line from the receiver was dropped")
                    : QString::number(lines) + QStringLiteral(" damaged lines from the receiver were dropped");
}
QString RouteNotStored(const QString& route) {
  return QStringLiteral("Route ") + route + QStringLiteral(" was not stored: a line of it was damaged or lost");
}
// The route's name is used twice and the new name once. Both parameters are strings, so swapped
// arguments would compile and tell the user that the wrong route was kept.
QString RouteStoredApart(const QString& route, const QString& storedAs) {
  return QStringLiteral("Route ") + route + QStringLiteral(" did not come whole: it was stored as ") + storedAs +
         QStringLiteral(", and the stored route ") + route + QStringLiteral(" was kept as it was");
}
QString ReceiverRefusedRequest() {
  return QStringLiteral("The Garmin receiver refused the transfer request; nothing was received");
}
// The receiver is the bare name, since "The " and " receiver" are added here: "Garmin" and 30 give
// "The Garmin receiver sent nothing readable for 30 s; the transfer was ended".
QString ReceiverSentNothingReadable(const QString& receiver, int seconds) {
  return QStringLiteral("The ") + receiver + QStringLiteral(" receiver sent nothing readable for ") +
         QString::number(seconds) + QStringLiteral(" s; the transfer was ended");
}
// Both forms end in a colon because the messages of the single failures are meant to follow; shown
// alone, the sentence would look cut off.
QString RecordsNotStored(int records) {
  return records == 1 ? QStringLiteral("1 received record could not be stored:")
                      : QString::number(records) + QStringLiteral(" received records could not be stored:");
}

}  // namespace exchangetexts

namespace {

// The waypoints and routes windows share their texts; only the caption differs. The
// receiver's name comes from the window (its TransferDevice property).
void downloadTexts(QWidget* window, const QString& caption) {
  // The device name is read at this moment, so TransferDevice has to be set on the window before
  // the call, and a later change does not reach the caption by itself. A property that is not set
  // converts to an empty string, which leaves the caption ending in " - ".
  texts::ApplyTexts(window, {
                                texts::Caption(caption + window->property("TransferDevice").toString()),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Select datum")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Select type")),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("Select group")),
                                texts::Text(QStringLiteral("c_ok"), QStringLiteral("Import")),
                                texts::Text(QStringLiteral("c_cancel"), QStringLiteral("Close")),
                            });
}

}  // namespace

// The prefix keeps its trailing " - " because downloadTexts attaches the receiver's name without a
// separator.
void SetTexts_gpsdrts(QWidget* window) { downloadTexts(window, QStringLiteral("Download routes - ")); }

void SetTexts_gpsdwps(QWidget* window) { downloadTexts(window, QStringLiteral("Download waypoints - ")); }

// Has a list of its own because the controls differ: Label1 reads "Datum" instead of "Select
// datum", and there are an edit button and a check box for combining tracks. It reads
// TransferDevice itself, so renaming that property means changing this place as well as
// downloadTexts.
void SetTexts_gpsdtrk(QWidget* window) {
  texts::ApplyTexts(
      window, {
                  texts::Caption(QStringLiteral("Download tracks - ") + window->property("TransferDevice").toString()),
                  texts::Text(QStringLiteral("Label1"), QStringLiteral("Datum")),
                  texts::Text(QStringLiteral("Label2"), QStringLiteral("Downloaded tracks")),
                  texts::Text(QStringLiteral("Label3"), QStringLiteral("Description")),
                  texts::Text(QStringLiteral("c_ok"), QStringLiteral("Import")),
                  texts::Text(QStringLiteral("c_cancel"), QStringLiteral("Close")),
                  texts::Text(QStringLiteral("ButtonEdit"), QStringLiteral("Edit")),
                  texts::Text(QStringLiteral("CheckCombine"), QStringLiteral("Import as 1 track")),
              });
}

}  // namespace bw
