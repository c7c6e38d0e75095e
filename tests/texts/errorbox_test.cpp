// The generic error box and the graph window caption.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/jet/error.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

TEST(ErrorBox, TextIsErrorSignedNumberSlashDescription) {
  struct Case {
    long number;
    QString description;
    QString expected;
  };
  const QString dup = StandardErrorText(3022);
  const Case cases[] = {
      // A positive number keeps a blank in its sign position: two blanks after the colon.
      {3022, QString(), QStringLiteral("Error:  3022 / ") + dup},
      // The standard text wins over what the failing step said.
      {3022, QStringLiteral("UNIQUE constraint failed: Waypoints.Description"),
       QStringLiteral("Error:  3022 / ") + dup},
      {-40002, QStringLiteral("broken"), QStringLiteral("Error: -40002 / broken")},
      // Where the standard wording names a file, the step's own text names the right one.
      {3024, QStringLiteral("Could not find file '/charts/gps.db'."),
       QStringLiteral("Error:  3024 / Could not find file '/charts/gps.db'.")},
      // A number without a standard text shows the step's own description.
      {40001, QStringLiteral("Chart file is truncated"), QStringLiteral("Error:  40001 / Chart file is truncated")},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorMessageText(c.number, c.description), c.expected) << c.number;
}

TEST(ErrorBox, NumbersTheProgramRaisesHaveTextsOfTheirOwn) {
  for (long n : {3022L, 3029L, 32755L, 53L, 76L}) {
    const QString t = StandardErrorText(n, QStringLiteral("fallback"));
    EXPECT_FALSE(t.isEmpty()) << n;
    EXPECT_NE(t, QStringLiteral("fallback")) << n;
  }
  // Neither a supplied description nor a table entry: still a readable text, never empty,
  // and no placeholder of a wording that would name a file.
  EXPECT_FALSE(StandardErrorText(40001).isEmpty());
  for (long n : {3024L, 3044L, 3078L, 3000L}) EXPECT_FALSE(StandardErrorText(n).contains(QLatin1Char('|'))) << n;
}

TEST(ErrorBox, ShowsOneExclamationBoxWithOkAndNoTitleOfItsOwn) {
  ui::ScopedRecordingSink sink;
  ShowErrorMessage(3022, QStringLiteral("ignored"));
  ASSERT_EQ(sink.messages.size(), 1u);
  const ui::Message& m = sink.messages[0];
  EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error:  3022 / ")));
  EXPECT_EQ(m.icon, ui::Icon::Exclamation);
  EXPECT_EQ(m.buttons, ui::Buttons::Ok);
  EXPECT_EQ(m.title, ui::applicationTitle());
}

TEST(ErrorBox, DatabaseFailureShowsItsNumber) {
  ui::ScopedRecordingSink sink;
  ShowErrorMessage(jet::Error(jet::err::DuplicateKey, QStringLiteral("UNIQUE constraint failed")));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, ErrorMessageText(3022));
}

TEST(GraphCaption, KindPicksTheCaptionAndUnknownKindsKeepTheDesign) {
  SetCommonTexts();
  const struct {
    int kind;
    const char* caption;
  } cases[] = {{0, "Temperature"}, {1, "Barograph"}, {2, "Depth"}, {3, "design"}, {-1, "design"}};
  for (const auto& c : cases) {
    QWidget w;
    w.setWindowTitle(QStringLiteral("design"));
    SetGraphCaption(&w, c.kind);
    EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption)) << c.kind;
  }
  SetGraphCaption(nullptr, 0);
  resetShared();
}

}  // namespace
}  // namespace bw
