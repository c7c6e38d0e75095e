// Registers, for the window-text walker, the windows whose texts texts/exchange_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "exchange/downloadwindows.h"
#include "texts/exchange_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsdwps);
BW_REGISTER_TEXT_WINDOW(gpsdrts);
BW_REGISTER_TEXT_WINDOW(gpsdtrk);

}  // namespace bw
