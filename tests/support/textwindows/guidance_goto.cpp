// Registers, for the window-text walker, the windows whose texts texts/guidance_goto_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "guidance/gpsauto.h"
#include "guidance/gpsgoto.h"
#include "guidance/gpsmob.h"
#include "texts/guidance_goto_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsgoto);
BW_REGISTER_TEXT_WINDOW(gpsauto);
BW_REGISTER_TEXT_WINDOW(gpsmob);

}  // namespace bw
