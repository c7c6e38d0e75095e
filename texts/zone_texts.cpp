// English texts of the zone windows (the zones list with its dialog, the point editor
// with its dialog), the two dialogs that save a drawing of the chart, and the table of
// the legs of the active route.
#include <QWidget>

#include "navobjects/drawnwindows.h"
#include "navobjects/gpsrshow.h"
#include "navobjects/gpszn.h"
#include "store/state.h"
#include "texts/textbinding.h"
#include "texts/textwindows.h"

namespace bw::navobjects {

void SetTexts_gpszn(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update zones")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                                texts::Text(QStringLiteral("Command4"), QStringLiteral("&Points")),
                            });
}

void SetTexts_gpsezn(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter zone ")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpsznw(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update zone points")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

void SetTexts_gpseznw(QWidget* window) {
  const auto& t = shared().texts;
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

namespace {

ZoneResult& scratchZone() {
  static ZoneResult r;
  return r;
}
ZonePointResult& scratchPoint() {
  static ZonePointResult r;
  return r;
}

[[maybe_unused]] const bool registered[] = {
    texts::RegisterTextWindow(
        QStringLiteral("gpszn"), [] { return std::unique_ptr<QWidget>(new gpszn); }, &SetTexts_gpszn),
    texts::RegisterTextWindow(
        QStringLiteral("gpsezn"), [] { return std::unique_ptr<QWidget>(new gpsezn(scratchZone())); }, &SetTexts_gpsezn),
    texts::RegisterTextWindow(
        QStringLiteral("gpsznw"), [] { return std::unique_ptr<QWidget>(new gpsznw(0)); }, &SetTexts_gpsznw),
    texts::RegisterTextWindow(
        QStringLiteral("gpseznw"), [] { return std::unique_ptr<QWidget>(new gpseznw(scratchPoint())); },
        &SetTexts_gpseznw),
    texts::RegisterTextWindow(
        QStringLiteral("gpscroute"), [] { return std::unique_ptr<QWidget>(new gpscroute); }, &SetTexts_gpscroute),
    texts::RegisterTextWindow(
        QStringLiteral("gpszone"), [] { return std::unique_ptr<QWidget>(new gpszone); }, &SetTexts_gpszone),
    texts::RegisterTextWindow(
        QStringLiteral("gpsrshow"), [] { return std::unique_ptr<QWidget>(new gpsrshow); }, &SetTexts_gpsrshow),
};

}  // namespace

}  // namespace bw::navobjects
