// Registers, for the window-text walker, the windows whose texts texts/geodesy_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "geodesy/gpscalc.h"
#include "geodesy/gpsconv.h"
#include "geodesy/gpsdatum.h"
#include "geodesy/gpsdconv.h"
#include "geodesy/gpselips.h"
#include "geodesy/gpswind.h"
#include "texts/geodesy_texts.h"
#include "texts/textwindows.h"

namespace bw {

namespace {

// The dialogs edit values their list window keeps; here they edit values of their own.
ReferenceValues& dialogValues() {
  static ReferenceValues values;
  return values;
}

}  // namespace

BW_REGISTER_TEXT_WINDOW(gpscalc);
BW_REGISTER_TEXT_WINDOW(gpsconv);
BW_REGISTER_TEXT_WINDOW(gpsdatum);
BW_REGISTER_TEXT_WINDOW(gpsdconv);
BW_REGISTER_TEXT_WINDOW(gpselips);
BW_REGISTER_TEXT_WINDOW(gpswind);

[[maybe_unused]] const bool registeredEdatum = texts::RegisterTextWindow(
    QStringLiteral("gpsedatum"), [] { return std::unique_ptr<QWidget>(new gpsedatum(nullptr, dialogValues())); },
    &SetTexts_gpsedatum);
[[maybe_unused]] const bool registeredEelips = texts::RegisterTextWindow(
    QStringLiteral("gpseelips"), [] { return std::unique_ptr<QWidget>(new gpseelips(nullptr, dialogValues())); },
    &SetTexts_gpseelips);

}  // namespace bw
