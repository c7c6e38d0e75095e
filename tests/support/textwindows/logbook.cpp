// Registers, for the window-text walker, the windows whose texts texts/logbook_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "logbook/gpseentr.h"
#include "logbook/gpsentr.h"
#include "logbook/gpsldel.h"
#include "logbook/gpslshow.h"
#include "logbook/gpsltext.h"
#include "logbook/gpspllog.h"
#include "logbook/gpsplog.h"
#include "texts/logbook_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsentr);
BW_REGISTER_TEXT_WINDOW(gpsldel);
BW_REGISTER_TEXT_WINDOW(gpslshow);
BW_REGISTER_TEXT_WINDOW(gpsltext);
BW_REGISTER_TEXT_WINDOW(gpspllog);
BW_REGISTER_TEXT_WINDOW(gpsplog);
// gpseentr is constructed with a result object, so its factory is written out here with the name
// and the text setter.
[[maybe_unused]] static const bool gpseentrRegistered = texts::RegisterTextWindow(
    QStringLiteral("gpseentr"),
    [] {
      // Static, so the result outlives the factory call that hands it to the window; every
      // gpseentr made here gets this same object.
      static navobjects::DescriptionResult result;
      return std::unique_ptr<QWidget>(new gpseentr(result));
    },
    &SetTexts_gpseentr);

}  // namespace bw
