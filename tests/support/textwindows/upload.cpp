// Registers, for the window-text walker, the windows whose texts texts/upload_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "exchange/gpsgrts.h"
#include "exchange/gpsgwps.h"
#include "exchange/gpsuwps.h"
#include "texts/upload_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsgwps);
BW_REGISTER_TEXT_WINDOW(gpsgrts);
BW_REGISTER_TEXT_WINDOW(gpsuwps);

}  // namespace bw
