// English texts of the route windows: the routes list with its dialog and the route editor.
#include "texts/route_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw::navobjects {

// Words the route list, the route entry dialog and the route editor, and supplies the editor's
// messages. Each window procedure pairs control names with texts and passes the list to
// texts::ApplyTexts, taking common words from texts::Tables(). The names are plain strings, so the
// compiler does not notice when a control is renamed in its window but not here.
void SetTexts_gpsrt(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update routes")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

void SetTexts_gpsert(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter route")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

// The word "Route" is both the caption and the text of Label2, as two separate literals; changing
// one leaves the other as it was.
void SetTexts_gpsrout(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Route")),
                                texts::Text(QStringLiteral("w_add"), QStringLiteral("Add >>")),
                                texts::Text(QStringLiteral("w_remove"), QStringLiteral("<< Remove")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Waypoints")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Route")),
                                texts::Text(QStringLiteral("Label4"), t.WordDistance),
                            });
}

// Only a count of exactly 1 takes the singular sentence; 3 gives "3 points of this route refer to
// waypoints". A count of 0 would also yield a plural sentence, so the caller has to ask for the
// text only when points were dropped.
QString MissingRouteWaypointsText(int count) {
  return count == 1
             ? QStringLiteral("One point of this route refers to a waypoint that no longer exists; it is left out.")
             : QStringLiteral("%1 points of this route refer to waypoints that no longer exist; they are left out.")
                   .arg(count);
}

QString NoWaypointSelectedText() { return QStringLiteral("No waypoint selected"); }

QString NoRoutePointSelectedText() { return QStringLiteral("No route point selected"); }

}  // namespace bw::navobjects
