// Registers, for the window-text walker, the windows whose texts texts/catalogue_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "catalogue/formdirectory.h"
#include "catalogue/gpscalib.h"
#include "catalogue/gpschinf.h"
#include "catalogue/gpsimpch.h"
#include "texts/catalogue_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpscalib);
BW_REGISTER_TEXT_WINDOW(gpschinf);
BW_REGISTER_TEXT_WINDOW(FormDirectory);
BW_REGISTER_TEXT_WINDOW(gpsimpch);

}  // namespace bw
