// Registers, for the window-text walker, the windows whose texts texts/bsbimport_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "chartimport/datumchoosers.h"
#include "chartimport/formbsb.h"
#include "chartimport/gpsimbsb.h"
#include "texts/bsbimport_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(FormBSB);
static const bool bsbDatumQueryRegistered = texts::RegisterTextWindow(
    QStringLiteral("FormBSBDatumQuery"), [] { return std::unique_ptr<QWidget>(new FormBSBDatumQuery); },
    &SetTexts_FormBSBDatumQuery);
BW_REGISTER_TEXT_WINDOW(FormSelectDatum);
BW_REGISTER_TEXT_WINDOW(gpsimbsb);

}  // namespace bw
