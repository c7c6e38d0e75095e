// Enter and Esc in the dialogs that the ships and telephone windows open: each presses the
// button its window names as its default and its cancel button, and nothing else.
#include <gtest/gtest.h>

#include "ships/gpscship.h"
#include "ships/gpsship.h"
#include "ships/gpstel.h"
#include "windowbuttons.h"

namespace bw::test {
namespace {

TEST(ShipDialogKeys, EnterAndEscPressTheButtonsEachDialogNames) {
  ships::ShipResult ship;
  ships::TelephoneResult telephone;
  const ships::CallTarget target{QStringLiteral("Albatros"), QStringLiteral("0123")};
  const DialogKeyRow rows[] = {
      {"gpseship", [&] { return new ships::gpseship(ship); }, "sname", {"Command1"}, {"Command2"}},
      {"gpsetel", [&] { return new ships::gpsetel(telephone); }, "dial_string", {"Command1"}, {"Command2"}},
      // Calling: Cancel is the cancel button and, the only button, has the keyboard.
      {"gpscall", [&] { return new ships::gpscall(target); }, nullptr, {"Command1"}, {"Command1"}},
  };
  for (const DialogKeyRow& row : rows) CheckDialogKeys(row);
}

}  // namespace
}  // namespace bw::test
