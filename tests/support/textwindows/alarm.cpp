// Registers, for the window-text walker, the windows whose texts texts/alarm_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "guidance/gpsradar.h"
#include "guidance/gpssound.h"
#include "guidance/gpswatch.h"
#include "texts/alarm_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpswatch);
BW_REGISTER_TEXT_WINDOW(gpssound);
BW_REGISTER_TEXT_WINDOW(gpsradar);

}  // namespace bw
