// Registers, for the window-text walker, the windows whose texts texts/track_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "navobjects/gpstrack.h"
#include "navobjects/gpstrrt.h"
#include "texts/textwindows.h"
#include "texts/track_texts.h"

namespace bw::navobjects {

[[maybe_unused]] const bool registered[] = {
    texts::RegisterTextWindow(
        QStringLiteral("gpstrack"), [] { return std::unique_ptr<QWidget>(new gpstrack); }, &SetTexts_gpstrack),
    texts::RegisterTextWindow(
        QStringLiteral("gpstrrt"), [] { return std::unique_ptr<QWidget>(new gpstrrt); }, &SetTexts_gpstrrt),
};

}  // namespace bw::navobjects
