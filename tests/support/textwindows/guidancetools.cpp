// Registers, for the window-text walker, the windows whose texts texts/guidancetools_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "guidance/gpsgcalc.h"
#include "guidance/gpswpl.h"
#include "texts/guidancetools_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsgcalc);
BW_REGISTER_TEXT_WINDOW(gpswpl);

}  // namespace bw
