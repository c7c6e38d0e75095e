// Enter and Esc in the chart import's windows that no menu item opens by itself: each
// presses the button its window names as its default and its cancel button, and nothing
// where it names none.
#include <gtest/gtest.h>

#include "bsbsupport.h"
#include "chartimport/datumchoosers.h"
#include "chartimport/formautoimport.h"
#include "chartimport/formimportmarvessa.h"
#include "platform/settings/settingsstore.h"
#include "windowbuttons.h"

namespace bw::test {
namespace {

class ImportWindowKeys : public BsbFixture {};

TEST_F(ImportWindowKeys, EnterAndEscPressTheButtonsEachWindowNames) {
  bsbimport::DatumAnswers answers;
  // The queue the automatic import offers; an empty one closes the window at once.
  settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("AutoImport"), QStringLiteral("Harbour"),
                        QStringLiteral("/nowhere/harbour.chi"));
  const DialogKeyRow rows[] = {
      // The datum picker names neither of its buttons.
      {"FormSelectDatum", [] { return new FormSelectDatum; }, "ComboDatum", {}, {}},
      // The datum question: Continue answers Enter, Cancel Esc.
      {"FormBSBDatumQuery", [&] { return new FormBSBDatumQuery(answers); }, "ComboDatum", {"ButtonContinue"},
       {"ButtonCancel"}},
      {"FormBSBDatumQuery", [&] { return new FormBSBDatumQuery(answers); }, "CheckAll", {"ButtonContinue"},
       {"ButtonCancel"}},
      {"FormAutoImport", [] { return new FormAutoImport; }, "List", {}, {}},
      {"FormImportMarvessa", [] { return new FormImportMarvessa; }, nullptr, {}, {}},
  };
  for (const DialogKeyRow& row : rows) CheckDialogKeys(row);
}

}  // namespace
}  // namespace bw::test
