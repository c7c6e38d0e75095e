// Registers, for the window-text walker, the windows whose texts texts/infodb_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "ships/gpsainfo.h"
#include "ships/gpscinfo.h"
#include "texts/infodb_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpscinfo);
BW_REGISTER_TEXT_WINDOW(gpsainfo);

}  // namespace bw
