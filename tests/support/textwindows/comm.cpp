// Registers, for the window-text walker, the windows whose texts texts/comm_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "nmea/gpscauto.h"
#include "nmea/gpscnmea.h"
#include "nmea/gpscomm.h"
#include "nmea/gpsnmea.h"
#include "nmea/gpssimul.h"
#include "nmea/gpstime.h"
#include "texts/comm_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpscauto);
BW_REGISTER_TEXT_WINDOW(gpscnmea);
BW_REGISTER_TEXT_WINDOW(gpscomm);
BW_REGISTER_TEXT_WINDOW(gpsnmea);
BW_REGISTER_TEXT_WINDOW(gpssimul);
BW_REGISTER_TEXT_WINDOW(gpstime);

}  // namespace bw
