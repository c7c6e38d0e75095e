// Registers, for the window-text walker, the windows whose texts texts/instrument_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "guidance/gpsinstr.h"
#include "guidance/gpsmess.h"
#include "guidance/gpsstatus.h"
#include "guidance/gpsswind.h"
#include "texts/instrumenttexts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsinstr);
BW_REGISTER_TEXT_WINDOW(gpsswind);
BW_REGISTER_TEXT_WINDOW(gpsstatus);
BW_REGISTER_TEXT_WINDOW(gpsmess);

}  // namespace bw
