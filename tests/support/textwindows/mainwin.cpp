// Registers, for the window-text walker, the windows whose texts texts/mainwin_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "app/formtip.h"
#include "app/gps.h"
#include "app/gpszoom.h"
#include "texts/mainwin_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gps);
BW_REGISTER_TEXT_WINDOW(gpszoom);
BW_REGISTER_TEXT_WINDOW(FormTip);

}  // namespace bw
