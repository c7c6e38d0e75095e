// English texts of the zone windows (the zones list with its dialog, the point editor
// with its dialog), the two dialogs that save a drawing of the chart, and the table of
// the legs of the active route.
#include "texts/zone_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw::navobjects {

void SetTexts_gpszn(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update zones")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                                texts::Text(QStringLiteral("Command4"), QStringLiteral("&Points")),
                            });
}

void SetTexts_gpsezn(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter zone ")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpsznw(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update zone points")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

void SetTexts_gpseznw(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Zone point")),
                                texts::Text(QStringLiteral("c_ok"), t.WordOk),
                                texts::Text(QStringLiteral("c_cancel"), t.WordCancel),
                            });
}

void SetTexts_gpscroute(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Save route in database")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Enter a name for the route")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Save")),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("&Cancel")),
                            });
}

void SetTexts_gpszone(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Save zone in database")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Enter a name for zone")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Save")),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("&Cancel")),
                            });
}

void SetTexts_gpsrshow(QWidget* window) { texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Show route"))}); }

QString TotalDistanceRowText() { return QStringLiteral("Total distance"); }

QString ZoneGoneText(const QString& name) {
  return name.isEmpty() ? QStringLiteral("This zone no longer exists.")
                        : QStringLiteral("The zone %1 no longer exists.").arg(name);
}

QString ZonePointGoneText() { return QStringLiteral("This zone point no longer exists."); }

}  // namespace bw::navobjects
