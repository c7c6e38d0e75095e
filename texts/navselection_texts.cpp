// Texts of the waypoint selection and route selection windows.
#include "texts/navselection_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Puts the English texts on the waypoint and route selection windows by passing texts::ApplyTexts
// a list that pairs control names with captions.
void SetTexts_gpsswps(QWidget* window) {
  const auto& t = texts::Tables();
  // The SearchArea property must be set on the window before this runs, as the caption is chosen
  // here once; an unset property reads as false and gives "Select waypoints".
  texts::ApplyTexts(window,
                    {
                        texts::Caption(window->property("SearchArea").toBool() ? QStringLiteral("Search waypoints")
                                                                               : QStringLiteral("Select waypoints")),
                        texts::Text(QStringLiteral("Label1"), QStringLiteral("Groups")),
                        texts::Text(QStringLiteral("Label2"), QStringLiteral("Types")),
                        texts::Text(QStringLiteral("Command1"), t.WordOk),
                        texts::Text(QStringLiteral("Command2"), t.WordCancel),
                    });
}

// The reverse option is worded here, while OK and Cancel come from the shared word table.
void SetTexts_gpsselrt(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Select route")),
                                texts::Text(QStringLiteral("Check1"), QStringLiteral("Reverse route")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

}  // namespace bw
