// Registers, for the window-text walker, the windows whose texts texts/ships_texts.cpp holds.
#include <QWidget>
#include <memory>

#include "ships/gpscship.h"
#include "ships/gpsgsm.h"
#include "ships/gpsship.h"
#include "ships/gpstel.h"
#include "ships/shipsshow.h"
#include "texts/ships_texts.h"
#include "texts/textwindows.h"

namespace bw {

BW_REGISTER_TEXT_WINDOW(gpscship);
BW_REGISTER_TEXT_WINDOW(gpsgsm);
BW_REGISTER_TEXT_WINDOW(gpsship);
BW_REGISTER_TEXT_WINDOW(gpstel);
BW_REGISTER_TEXT_WINDOW(gpsseltel);
BW_REGISTER_TEXT_WINDOW(gpspshow);
BW_REGISTER_TEXT_WINDOW(gpssshow);
// The lambda is called on the spot, so initialising this one flag registers all three dialogs at
// startup.
[[maybe_unused]] static const bool registeredDialogs = [] {
  texts::RegisterTextWindow(
      QStringLiteral("gpscall"),
      [] {
        // Static, so the target is still there after the factory returns; later gpscall windows
        // get the same one.
        static ships::CallTarget target;
        return std::unique_ptr<QWidget>(new gpscall(target, nullptr));
      },
      &SetTexts_gpscall);
  texts::RegisterTextWindow(
      QStringLiteral("gpseship"),
      [] {
        // Shared by every gpseship this factory makes, and alive longer than the call.
        static ships::ShipResult result;
        return std::unique_ptr<QWidget>(new gpseship(result, nullptr));
      },
      &SetTexts_gpseship);
  texts::RegisterTextWindow(
      QStringLiteral("gpsetel"),
      [] {
        // The same arrangement for gpsetel, with a result type of its own.
        static ships::TelephoneResult result;
        return std::unique_ptr<QWidget>(new gpsetel(result, nullptr));
      },
      &SetTexts_gpsetel);
  // The results of the three calls are dropped; true only gives the flag a value.
  return true;
}();

}  // namespace bw
