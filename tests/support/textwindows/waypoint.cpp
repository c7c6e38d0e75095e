// Registers, for the window-text walker, the windows whose texts texts/waypoint_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "navobjects/gpsewp.h"
#include "navobjects/gpsmark.h"
#include "navobjects/gpstype.h"
#include "navobjects/gpswps.h"
#include "navobjects/gpswshow.h"
#include "navobjects/tablelist.h"
#include "texts/textwindows.h"
#include "texts/waypoint_texts.h"

namespace bw::navobjects {

namespace {

// Stands in for the result a caller would pass to gpsewps. It is created at the first call, so it
// is ready whenever the factory runs, and it stays alive after the factory returns.
WaypointResult& scratchResult() {
  static WaypointResult r;
  return r;
}
// One object serves both gpsegrp and gpsetype, so anything one of these windows writes into it is
// there for the next one.
DescriptionResult& scratchDescription() {
  static DescriptionResult r;
  return r;
}

}  // namespace

// Each element pairs a name with a factory and a text setter, and initialising the array at
// startup makes the calls in the order listed. The name is what a lookup compares, so it has to be
// spelled exactly as the tests ask for it. Being const, the array is local to this file and may
// share its name with those of the other registration files.
[[maybe_unused]] const bool registered[] = {
    texts::RegisterTextWindow(
        QStringLiteral("gpswps"), [] { return std::unique_ptr<QWidget>(new gpswps); }, &SetTexts_gpswps),
    texts::RegisterTextWindow(
        QStringLiteral("gpsgrp"), [] { return std::unique_ptr<QWidget>(new gpsgrp); }, &SetTexts_gpsgrp),
    texts::RegisterTextWindow(
        QStringLiteral("gpsegrp"), [] { return std::unique_ptr<QWidget>(new gpsegrp(scratchDescription())); },
        &SetTexts_gpsegrp),
    texts::RegisterTextWindow(
        QStringLiteral("gpsewps"), [] { return std::unique_ptr<QWidget>(new gpsewps(scratchResult())); },
        &SetTexts_gpsewps),
    texts::RegisterTextWindow(
        QStringLiteral("gpstype"), [] { return std::unique_ptr<QWidget>(new gpstype); }, &SetTexts_gpstype),
    texts::RegisterTextWindow(
        QStringLiteral("gpsetype"), [] { return std::unique_ptr<QWidget>(new gpsetype(scratchDescription())); },
        &SetTexts_gpsetype),
    texts::RegisterTextWindow(
        QStringLiteral("gpsewp"), [] { return std::unique_ptr<QWidget>(new gpsewp(0)); }, &SetTexts_gpsewp),
    texts::RegisterTextWindow(
        QStringLiteral("gpsmark"), [] { return std::unique_ptr<QWidget>(new gpsmark); }, &SetTexts_gpsmark),
    texts::RegisterTextWindow(
        QStringLiteral("gpswshow"), [] { return std::unique_ptr<QWidget>(new gpswshow); }, &SetTexts_gpswshow),
};

}  // namespace bw::navobjects
