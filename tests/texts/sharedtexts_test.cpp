// The common words and the message table against the expected texts, character for
// character, blanks at the ends included.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <utility>
#include <vector>

#include "store/state.h"
#include "tests/support/testsupport.h"
#include "tests/texts/textfields.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

using Rows = std::vector<std::pair<QString, QString>>;

// name <TAB> text, one a line; the text runs to the end of the line, blanks kept.
Rows readTable(const QString& file) {
  Rows rows;
  QFile f(test::fixture(QStringLiteral("texts/") + file));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  while (!f.atEnd()) {
    QString line = QString::fromUtf8(f.readLine());
    if (line.endsWith(QLatin1Char('\n'))) line.chop(1);
    const int tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0) continue;
    rows.emplace_back(line.left(tab), line.mid(tab + 1));
  }
  return rows;
}

const QString kUnset = QStringLiteral("\x01unset");

// Every field of the list holds the row's text; fields are matched by name and in order.
void expectTable(const Rows& expected, const std::vector<test::TextField>& fields) {
  ASSERT_EQ(expected.size(), fields.size());
  const TextTables& t = shared().texts;
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [name, text] = expected[i];
    EXPECT_EQ(name, QString::fromLatin1(fields[i].name)) << "row " << i + 1;
    EXPECT_EQ(t.*(fields[i].field), text) << name.toStdString();
  }
}

void setAll(const std::vector<test::TextField>& fields, const QString& value) {
  for (const auto& f : fields) shared().texts.*(f.field) = value;
}

TEST(SharedTexts, CommonWordsMatchTheTableExactly) {
  const Rows expected = readTable(QStringLiteral("common_words.tsv"));
  ASSERT_EQ(expected.size(), 128u);
  setAll(test::commonWordFields(), kUnset);
  setAll(test::messageFields(), kUnset);
  SetCommonTexts();
  expectTable(expected, test::commonWordFields());
  // Filling the words leaves the message table alone.
  EXPECT_EQ(shared().texts.MsgCannotOpenFile, kUnset);
  resetShared();
}

TEST(SharedTexts, MessagesMatchTheTableExactly) {
  const Rows expected = readTable(QStringLiteral("messages.tsv"));
  ASSERT_EQ(expected.size(), 151u);
  setAll(test::messageFields(), kUnset);
  SetMessageTexts();
  expectTable(expected, test::messageFields());

  // The blanks that belong to the texts, spelled out.
  const TextTables& t = shared().texts;
  EXPECT_TRUE(t.MsgWithNonMercatorChartsThree.endsWith(QStringLiteral("calibrated    ")));
  EXPECT_FALSE(t.MsgWithNonMercatorChartsThree.endsWith(QStringLiteral("     ")));
  EXPECT_EQ(t.MsgAreYouSureYouWant, QStringLiteral("Are you sure you want to delete? "));
  EXPECT_EQ(t.MsgConnectingTo, QStringLiteral("Connecting to "));
  EXPECT_EQ(t.MsgTo, QStringLiteral(" to "));
  EXPECT_EQ(t.MsgNoRouteSelected, t.MsgNoRouteSelected2);
  resetShared();
}

TEST(SharedTexts, ColonWordsAreLabelTwoBlanksColonTwoBlanks) {
  SetCommonTexts();
  const TextTables& t = shared().texts;
  for (const QString* w : {&t.WordUpdated, &t.WordSpeed2, &t.WordCourse2, &t.WordWindSpeed2, &t.WordWindDirection2}) {
    EXPECT_TRUE(w->endsWith(QStringLiteral("  :  "))) << w->toStdString();
    EXPECT_FALSE(w->endsWith(QStringLiteral("   :  "))) << w->toStdString();
  }
  resetShared();
}

}  // namespace
}  // namespace bw
