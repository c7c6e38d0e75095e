// Enter and Esc in the logbook's dialogs that other windows open: each presses the button
// its window names as its default and its cancel button, nothing where it names none, and a
// button that has the keyboard takes Enter itself.
#include <gtest/gtest.h>

#include "logbook/gpseentr.h"
#include "logbook/gpsmlog.h"
#include "navobjects/tablelist.h"
#include "windowbuttons.h"

namespace bw::test {
namespace {

TEST(LogDialogKeys, EnterAndEscPressTheButtonsEachDialogNames) {
  navobjects::DescriptionResult type;
  const DialogKeyRow rows[] = {
      {"gpseentr", [&] { return new logbook::gpseentr(type); }, "description", {"Command1"}, {"Command2"}},
      // The file-exists dialog as it opens: Enter overwrites, Escape cancels ...
      {"gpsmlog", [] { return new gpsmlog; }, nullptr, {"Command2"}, {"Command1"}},
      // ... and Append with the keyboard takes Enter itself.
      {"gpsmlog", [] { return new gpsmlog; }, "Command3", {"Command3"}, {"Command1"}},
  };
  for (const DialogKeyRow& row : rows) CheckDialogKeys(row);
}

}  // namespace
}  // namespace bw::test
