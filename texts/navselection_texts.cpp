// Texts of the waypoint selection and route selection windows.
#include <QWidget>

#include "navobjects/gpsselrt.h"
#include "navobjects/gpsswps.h"
#include "store/state.h"
#include "texts/textbinding.h"
#include "texts/textwindows.h"

namespace bw {

void SetTexts_gpsswps(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window,
                    {
                        texts::Caption(shared().mainwin.WaypointSearchArea ? QStringLiteral("Search waypoints")
                                                                           : QStringLiteral("Select waypoints")),
                        texts::Text(QStringLiteral("Label1"), QStringLiteral("Groups")),
                        texts::Text(QStringLiteral("Label2"), QStringLiteral("Types")),
                        texts::Text(QStringLiteral("Command1"), t.WordOk),
                        texts::Text(QStringLiteral("Command2"), t.WordCancel),
                    });
}

BW_REGISTER_TEXT_WINDOW(gpsswps);

void SetTexts_gpsselrt(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Select route")),
                                texts::Text(QStringLiteral("Check1"), QStringLiteral("Reverse route")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

BW_REGISTER_TEXT_WINDOW(gpsselrt);

}  // namespace bw
