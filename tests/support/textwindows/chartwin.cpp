// Registers, for the window-text walker, the windows whose texts texts/chartwin_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "chartview/formtidora.h"
#include "chartview/gpschart.h"
#include "texts/chartwin_texts.h"
#include "texts/textwindows.h"

namespace bw {

[[maybe_unused]] static const bool gpschart_texts_registered = texts::RegisterTextWindow(
    QStringLiteral("gpschart"), [] { return std::unique_ptr<QWidget>(new gpschart); }, &SetTexts_gpschart);
BW_REGISTER_TEXT_WINDOW(FormTidora);

}  // namespace bw
