// A look-up by name searches only the index ranges the name can lie in: it must still find
// every stored spelling that NameKey takes for the name (case variants, decomposed and
// reordered marks, canonical singletons), in any alphabet, exactly as comparing every row
// would.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/jet/database.h"
#include "platform/jet/nameranges.h"
#include "platform/jet/names.h"

namespace bw::jet {
namespace {

// What the ranges rest on, checked against the Unicode tables the fold itself uses, for
// every assigned code point (the others have no case and no decomposition): a letter and
// its folded form decompose alike and join alike, and nothing that joins the code point
// before it lies below the lowest joining code point.
TEST(NameRanges, UnicodeFactsHoldForEveryCodePoint) {
  int checked = 0;
  QList<char32_t> differentlyJoined;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse ||
        category == QChar::Other_Surrogate)
      continue;
    const char32_t f = QChar::toCaseFolded(c);
    const QList<char32_t> dc = CanonicalDecomposition(c), df = CanonicalDecomposition(f);
    ASSERT_EQ(dc.size(), df.size()) << std::hex << uint32_t(c);
    for (qsizetype i = 0; i < dc.size(); ++i)
      ASSERT_EQ(QChar::toCaseFolded(dc[i]), QChar::toCaseFolded(df[i])) << std::hex << uint32_t(c);
    if (JoinsPrevious(c) != JoinsPrevious(f)) differentlyJoined.append(c);
    if (JoinsPrevious(c) || JoinsPrevious(f)) ASSERT_GE(c, kLowestJoining) << std::hex << uint32_t(c);
    // The folded start of a decomposition stands for itself.
    const char32_t start = QChar::toCaseFolded(CanonicalStart(c));
    ASSERT_EQ(CanonicalDecomposition(start), QList<char32_t>{start}) << std::hex << uint32_t(c);
    ++checked;
  }
  EXPECT_GT(checked, 100000);
  // The one mark that folds to a letter: the iota subscript, which joins its letter where
  // the iota does not. Where it does not compose, it stands in a stored name as one code
  // point in the iota's place, among the iota's variants (the look-ups below find it).
  EXPECT_EQ(differentlyJoined, QList<char32_t>{0x345});
}

TEST(NameRanges, FewRangesForNamesInEveryAlphabet) {
  for (const char* name : {"Σημαδούρα 4000", "Жёлтый буй 0000", "Harbour 2", "Ærøskøbing", "가나다", "Åland",
                           "ậu", "Kirkwall"}) {
    const auto ranges = NameRanges(QString::fromUtf8(name));
    ASSERT_TRUE(ranges) << name;
    EXPECT_GE(ranges->size(), 1) << name;
    EXPECT_LE(ranges->size(), 64) << name;
  }
  EXPECT_TRUE(NameRanges(QString())->isEmpty());
  // Marks at the start may come in any order: the whole column is compared.
  EXPECT_FALSE(NameRanges(QString::fromUtf8("\u0301abc")));
}

class NameRangeLookups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = Database::Create(dir_.filePath("names.db"));
    TableDef t{"Waypoints", {{"Waypoint", FieldType::Counter}, {"description", FieldType::Text, 50}}, {}};
    IndexDef ix;
    ix.name = "description";
    ix.fields = {"description"};
    t.indexes = {ix};  // not unique: the file may hold spellings the program would refuse
    db_->CreateTable(t);
  }
  void TearDown() override {
    if (db_) db_->Close();
  }
  long long Add(const QString& d) {
    db_->ExecuteNative("INSERT INTO Waypoints (description) VALUES (?1)", {d});
    return db_->QueryNative("SELECT last_insert_rowid()").first().first().toLong();
  }
  // Every row compared: the spelt-so row first, else the first by key.
  std::optional<long long> Oracle(const QString& name) {
    std::optional<long long> first;
    for (const auto& r : db_->QueryNative("SELECT Waypoint, description FROM Waypoints ORDER BY Waypoint")) {
      if (!SameName(r[1].toString(), name)) continue;
      if (r[1].toString() == name) return r[0].toLong();
      if (!first) first = r[0].toLong();
    }
    return first;
  }
  QTemporaryDir dir_;
  std::shared_ptr<Database> db_;
};

QString Ucs(std::initializer_list<char32_t> cps) { return QString::fromUcs4(std::data(cps), int(cps.size())); }

TEST_F(NameRangeLookups, FindEverySpellingThatComparingEveryRowFinds) {
  // Names stored in one spelling and asked for in another: upper and lower case, composed
  // and decomposed, marks in either order, canonical singletons, alphabets with and without
  // case, and letters beyond the 16-bit range.
  const QList<QString> spellings = {
      QString::fromUtf8("Σημαδούρα 4000"), QString::fromUtf8("ΣΗΜΑΔΟΎΡΑ 4000"), QString::fromUtf8("σημαδουρα 4000"),
      QString::fromUtf8("Σοφός"), QString::fromUtf8("ΣΟΦΟΣ"), QString::fromUtf8("σοφοσ"),
      QString::fromUtf8("Жёлтый буй 0000"), QString::fromUtf8("ЖЁЛТЫЙ БУЙ 0000"),
      QString::fromUtf8("Же\u0308лтый буй 0000"),  // ё decomposed
      QString::fromUtf8("Åland"), QString::fromUtf8("A\u030Aland"), Ucs({0x212B}) + "land",  // Angstrom sign
      QString::fromUtf8("åLAND"), QString::fromUtf8("Aland"),
      QString::fromUtf8("ậu"), QString::fromUtf8("a\u0323\u0302u"), QString::fromUtf8("a\u0302\u0323u"),
      QString::fromUtf8("ạ\u0302u"), QString::fromUtf8("â\u0323u"), QString::fromUtf8("ẬU"),
      QString::fromUtf8("Ωmega"), Ucs({0x2126}) + "mega", QString::fromUtf8("ωMEGA"),  // the ohm sign
      QStringLiteral("Kirkwall"), Ucs({0x212A}) + "irkwall", QStringLiteral("KIRKWALL"),  // the Kelvin sign
      QStringLiteral("Mast"), Ucs({'M', 'a', 0x17F, 't'}),  // the long s
      QString::fromUtf8("가나"), Ucs({0x1100, 0x1161}) + QString::fromUtf8("나"), QString::fromUtf8("각"),
      QString::fromUtf8("क़िला"), Ucs({0x0958}) + QString::fromUtf8("िला"),  // a composition exclusion
      Ucs({0x10400, 'x'}), Ucs({0x10428, 'x'}),  // Deseret, outside the 16-bit range
      QString::fromUtf8("Ærøskøbing"), QString::fromUtf8("ÆRØSKØBING"), QString::fromUtf8("Ærø havn"),
      QString::fromUtf8("Übergabe"), QString::fromUtf8("U\u0308bergabe"), QString::fromUtf8("übergabe"),
      QString::fromUtf8("\u0301abc"), QString::fromUtf8("\u0301ABC"), QStringLiteral("zz"), QStringLiteral("{z"),
      QString::fromUtf8("xι"), QString::fromUtf8("X\u0345"), QString::fromUtf8("x\u0301ι"),
      QString::fromUtf8("x\u0345\u0301"), QString::fromUtf8("ᾳ"), QString::fromUtf8("α\u0345"), QString::fromUtf8("αι"),
      QStringLiteral("WP000001"), QStringLiteral("wp000001 "), QString(),
  };
  // Each spelling stored alone, then the others asked for; then all stored together.
  for (const QString& stored : spellings) {
    db_->ExecuteNative("DELETE FROM Waypoints");
    Add(QStringLiteral("before"));
    Add(stored);
    Add(QString::fromUtf8("ÿ after"));
    for (const QString& asked : spellings)
      EXPECT_EQ(FindByName(*db_, "Waypoints", "description", asked, "Waypoint")
                    ? std::optional<long long>(
                          FindByName(*db_, "Waypoints", "description", asked, "Waypoint")->toLong())
                    : std::nullopt,
                Oracle(asked))
          << "stored " << stored.toStdString() << ", asked " << asked.toStdString();
  }
  db_->ExecuteNative("DELETE FROM Waypoints");
  for (const QString& s : spellings) Add(s);
  for (const QString& asked : spellings) {
    const auto key = FindByName(*db_, "Waypoints", "description", asked, "Waypoint");
    EXPECT_EQ(key ? std::optional<long long>(key->toLong()) : std::nullopt, Oracle(asked)) << asked.toStdString();
  }
}

}  // namespace
}  // namespace bw::jet
