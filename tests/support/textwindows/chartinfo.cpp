// Registers, for the window-text walker, the windows whose texts texts/chartinfo_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "chartimport/formautoimport.h"
#include "chartimport/formimportmarvessa.h"
#include "texts/chartinfo_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(FormAutoImport);
BW_REGISTER_TEXT_WINDOW(FormImportMarvessa);

}  // namespace bw
