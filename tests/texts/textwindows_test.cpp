// Builds every window that has a text procedure and reports each control, element, panel,
// tab or property that the procedure names and the window lacks.
#include "texts/textwindows.h"

#include <gtest/gtest.h>

#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/textbinding.h"

namespace bw {
namespace {

TEST(TextWindows, EveryControlATextProcedureNamesExists) {
  SetMessageTexts();
  SetCommonTexts();
  const auto& windows = texts::TextWindows();
  RecordProperty("windows", static_cast<int>(windows.size()));
  for (const texts::TextWindow& entry : windows) {
    SCOPED_TRACE(entry.name.toStdString());
    ASSERT_TRUE(entry.make) << "no factory";
    ASSERT_NE(entry.setTexts, nullptr) << "no text procedure";
    texts::MissingTextRecorder recorder;
    // Building the window runs its load, which calls the procedure; calling it once more
    // is what a window does to reset its texts, and must find the same controls.
    std::unique_ptr<QWidget> window = entry.make();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), entry.name) << "a window's objectName is its name";
    entry.setTexts(window.get());
    for (const texts::MissingText& m : recorder.missing)
      ADD_FAILURE() << m.window.toStdString() << " lacks " << m.target.toStdString();
  }
  resetShared();
}

}  // namespace
}  // namespace bw
