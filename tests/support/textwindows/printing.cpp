// Registers, for the window-text walker, the windows whose texts texts/printing_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "logbook/gpsmlog.h"
#include "logbook/gpsprpr.h"
#include "logbook/gpsvwpr.h"
#include "logbook/printlistwindows.h"
#include "texts/printing_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsvwpr);
BW_REGISTER_TEXT_WINDOW(gpsprpr);
BW_REGISTER_TEXT_WINDOW(gpsprt);
BW_REGISTER_TEXT_WINDOW(gpsprtch);
BW_REGISTER_TEXT_WINDOW(gpspwps);
BW_REGISTER_TEXT_WINDOW(gpspzn);
BW_REGISTER_TEXT_WINDOW(gpsmlog);

}  // namespace bw
