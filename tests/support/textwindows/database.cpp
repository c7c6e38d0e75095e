// Registers, for the window-text walker, the windows whose texts texts/database_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "store/database/gpsinf.h"
#include "store/database/gpslogo.h"
#include "store/database/gpspassw.h"
#include "texts/database_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpslogo);
BW_REGISTER_TEXT_WINDOW(gpspassw);
BW_REGISTER_TEXT_WINDOW(gpsinf);

}  // namespace bw
