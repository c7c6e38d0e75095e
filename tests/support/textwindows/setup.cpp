// Registers, for the window-text walker, the windows whose texts texts/setup_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "store/setup/setupwindows.h"
#include "texts/setup_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpssetup);
BW_REGISTER_TEXT_WINDOW(gpsdev);
BW_REGISTER_TEXT_WINDOW(gpscolor);
BW_REGISTER_TEXT_WINDOW(gpsstool);
BW_REGISTER_TEXT_WINDOW(gpsstat);
BW_REGISTER_TEXT_WINDOW(gpsgset);

}  // namespace bw
