// Registers, for the window-text walker, the windows whose texts texts/zone_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "navobjects/drawnwindows.h"
#include "navobjects/gpsrshow.h"
#include "navobjects/gpszn.h"
#include "texts/textwindows.h"
#include "texts/zone_texts.h"

namespace bw::navobjects {

namespace {

// The result handed to gpsezn, kept in a static so that the reference stays good after the factory
// has returned.
ZoneResult& scratchZone() {
  static ZoneResult r;
  return r;
}
// Separate from the zone's result because gpseznw takes a different type; it too is created once
// and shared by all windows made with it.
ZonePointResult& scratchPoint() {
  static ZonePointResult r;
  return r;
}

}  // namespace

// Startup initialisation registers these windows. The lambdas capture nothing: those that need a
// result fetch it through the functions above when they are called, so no result exists until such
// a window is first built.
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

}  // namespace bw::navobjects
