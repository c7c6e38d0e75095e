// English texts of the track windows: the tracks window and the conversion of a track
// into a route.
#include "texts/track_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw::navobjects {

// Command1 and Command2 take their captions from the shared table, so the table must be filled
// before this window loads; otherwise both buttons end up blank.
void SetTexts_gpstrack(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Tracks")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpstrrt(QWidget* window) {
  // A reference to the shared record, not a copy; the two words are copied into the entries when
  // the list is built.
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Convert track to route")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Track")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Route")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Maximum")),
                                texts::Text(QStringLiteral("xte"), QStringLiteral("XTE")),
                                texts::Text(QStringLiteral("waypoints"), QStringLiteral("Waypoints")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

QString ErrorSavingTrackText() { return QStringLiteral("Error saving track"); }

// The 10000 is fixed in the text and not passed in, so it has to be changed together with the
// limit at which the caller cuts the track.
QString TrackTooLargeText() { return QStringLiteral("Track to large, only the first 10000 points are used"); }

// Takes no track name, so the message reads the same for whichever track failed.
QString TrackNotPlaceableText() {
  return QStringLiteral(
      "The chart on screen cannot place this track. Open a calibrated chart that shows the track "
      "and try again.");
}

}  // namespace bw::navobjects
