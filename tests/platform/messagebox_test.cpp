#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(MessageBox, SinkRecordsAndAnswersFromQueue) {
  ui::ScopedRecordingSink sink;
  sink.answers.push_back(ui::Answer::No);
  EXPECT_EQ(ui::ShowMessage(QStringLiteral("Cancel tracking?"), ui::Icon::Question, ui::Buttons::YesNo),
            ui::Answer::No);
  EXPECT_EQ(ui::ShowMessage(QStringLiteral("Again?"), ui::Icon::Question, ui::Buttons::YesNo), ui::Answer::Yes);
  ui::Beep();
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0].title, ui::applicationTitle());
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Question);
  EXPECT_EQ(sink.beeps, 1);
}

TEST(MessageBox, NestedSinksRestore) {
  ui::ScopedRecordingSink outer;
  {
    ui::ScopedRecordingSink inner;
    ui::ShowMessage(QStringLiteral("inner"));
    EXPECT_EQ(inner.messages.size(), 1u);
  }
  ui::ShowMessage(QStringLiteral("outer"));
  ASSERT_EQ(outer.messages.size(), 1u);
  EXPECT_EQ(outer.lastText(), QStringLiteral("outer"));
}

}  // namespace
}  // namespace bw
