// Registers, for the window-text walker, the windows whose texts texts/tracetrace_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "logbook/gpstshow.h"
#include "texts/textwindows.h"
#include "texts/tracetrace_texts.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpstshow);

}  // namespace bw
