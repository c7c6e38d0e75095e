// Registers, for the window-text walker, the windows whose texts texts/chartfolders_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "catalogue/formchartmanager.h"
#include "catalogue/gpsdelch.h"
#include "catalogue/gpsexpch.h"
#include "catalogue/gpsfl.h"
#include "catalogue/gpsprtfl.h"
#include "catalogue/gpsselch.h"
#include "texts/chartfolders_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpsfl);
BW_REGISTER_TEXT_WINDOW(gpsselch);
BW_REGISTER_TEXT_WINDOW(gpsselfl);
BW_REGISTER_TEXT_WINDOW(FormChartManager);
BW_REGISTER_TEXT_WINDOW(gpsdelch);
BW_REGISTER_TEXT_WINDOW(gpsprtfl);
BW_REGISTER_TEXT_WINDOW(gpsexpch);
// Written out because the constructor is called with an explicit nullptr. The bool exists only so
// that its initialiser makes the call. That can run before main, when there is no QApplication and
// no widget may be built, so a lambda is handed over to create the window later.
[[maybe_unused]] static const bool gpsefl_registered = texts::RegisterTextWindow(
    QStringLiteral("gpsefl"), [] { return std::unique_ptr<QWidget>(new gpsefl(nullptr)); }, &SetTexts_gpsefl);
[[maybe_unused]] static const bool gpsfold_registered = texts::RegisterTextWindow(
    QStringLiteral("gpsfold"), [] { return std::unique_ptr<QWidget>(new gpsfold(nullptr)); }, &SetTexts_gpsfold);

}  // namespace bw
