// Registers, for the window-text walker, the windows whose texts texts/route_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "navobjects/gpsrt.h"
#include "texts/route_texts.h"
#include "texts/textwindows.h"

namespace bw::navobjects {

namespace {

// Built at the first call and kept until the program ends, so a gpsert window never outlasts its
// result.
RouteResult& scratchRoute() {
  static RouteResult r;
  return r;
}

}  // namespace

// The three registrations run in this order while the array is initialised at startup; a window is
// built only when its factory is called.
[[maybe_unused]] const bool registered[] = {
    texts::RegisterTextWindow(
        QStringLiteral("gpsrt"), [] { return std::unique_ptr<QWidget>(new gpsrt); }, &SetTexts_gpsrt),
    texts::RegisterTextWindow(
        QStringLiteral("gpsert"), [] { return std::unique_ptr<QWidget>(new gpsert(scratchRoute())); },
        &SetTexts_gpsert),
    texts::RegisterTextWindow(
        QStringLiteral("gpsrout"), [] { return std::unique_ptr<QWidget>(new gpsrout(QString(), 0)); },
        &SetTexts_gpsrout),
};

}  // namespace bw::navobjects
