// Registers, for the window-text walker, the windows whose texts texts/navselection_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "navobjects/gpsselrt.h"
#include "navobjects/gpsswps.h"
#include "texts/navselection_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsswps);
BW_REGISTER_TEXT_WINDOW(gpsselrt);

}  // namespace bw
