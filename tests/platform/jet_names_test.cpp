// Names compare case-blind for every letter, through the fold every look-up uses, while the
// file stays one that any SQLite program can write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"

namespace bw::jet {
namespace {

class JetNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = Database::Create(path());
    TableDef routes{"Routes", {{"route", FieldType::Counter}, {"description", FieldType::Text, 50}}, {}};
    IndexDef unique;
    unique.name = "description";
    unique.fields = {"description"};
    unique.unique = true;
    routes.indexes = {unique};
    db_->CreateTable(routes);
  }
  void TearDown() override {
    if (db_) db_->Close();
  }
  QString path() const { return dir_.filePath("main.db"); }
  long long Add(const QString& description) {
    db_->ExecuteNative("INSERT INTO Routes (description) VALUES (?1)", {description});
    return db_->QueryNative("SELECT last_insert_rowid()").first().first().toLong();
  }
  std::optional<long long> Find(const QString& name, const Value& except = Value()) {
    const auto key = FindByName(*db_, "Routes", "description", name, "route", except);
    return key ? std::optional<long long>(key->toLong()) : std::nullopt;
  }

  QTemporaryDir dir_;
  std::shared_ptr<Database> db_;
};

TEST_F(JetNames, OneNameInEveryCaseOfEveryLetterAndNoOther) {
  struct Case {
    const char* stored;
    const char* typed;
    bool same;
  };
  const Case cases[] = {
      {"Dateline crossing åland Łódź", "DATELINE CROSSING ÅLAND ŁÓDŹ", true},
      {"Ærøskøbing", "ÆRØSKØBING", true},
      {"Übergabe", "übergabe", true},
      {"Ύδρα", "ΎΔΡΑ", true},
      {"Σοφός", "ΣΟΦΌΣ", true},  // final sigma
      {"Šibenik", "šIBENIK", true},
      {"Åland", "A\u030Aland", true},  // the ring typed as a combining mark
      {"Ärö", "Aro", false},
      {"Łódź", "Lodz", false},
      {"50% off", "50% OFF", true},
      {"50% off", "50x off", false},  // signs of LIKE and of the program's Like are letters here
      {"a_b", "axb", false},
      {"a*b", "aXb", false},
      {"a?b", "aXb", false},
      {"[x]", "[X]", true},
      {"#1", "5", false},
      {"back\\slash", "BACK\\SLASH", true},
      {"quote \"q\"", "QUOTE \"Q\"", true},
  };
  for (const Case& c : cases) {
    db_->ExecuteNative("DELETE FROM Routes");
    const long long key = Add(QString::fromUtf8(c.stored));
    Add(QStringLiteral("Other"));
    const QString typed = QString::fromUtf8(c.typed);
    EXPECT_EQ(SameName(QString::fromUtf8(c.stored), typed), c.same) << c.stored << " / " << c.typed;
    EXPECT_EQ(Find(typed), c.same ? std::optional<long long>(key) : std::nullopt) << c.stored << " / " << c.typed;
    EXPECT_EQ(NameTaken(*db_, "Routes", "description", typed), c.same) << c.typed;
    // The same through a recordset, as the windows find a row.
    auto rs = db_->OpenRecordset("Routes");
    FindFirstByName(*rs, "description", typed);
    EXPECT_EQ(!rs->NoMatch(), c.same) << c.typed;
    if (c.same) {
      EXPECT_EQ(rs->Field("route").toLong(), key);
    }
    // And as a criterion of a query.
    const auto rows = db_->OpenRecordset("SELECT * FROM Routes WHERE " + NameCriterion("description", typed));
    EXPECT_EQ(rows->RecordCount(), c.same ? 1 : 0) << c.typed;
  }
}

TEST_F(JetNames, TheRowSpeltExactlySoComesFirstAndTheEditedRowIsPassedOver) {
  // Two rows that differ in one letter's case, as another program may have written them.
  const long long lower = Add("übergabe");
  const long long upper = Add("Übergabe");
  EXPECT_EQ(Find("Übergabe"), upper);
  EXPECT_EQ(Find("übergabe"), lower);
  EXPECT_EQ(Find("ÜBERGABE"), lower);  // neither spelt so: the first
  auto rs = db_->OpenRecordset("SELECT * FROM Routes ORDER BY route");
  FindFirstByName(*rs, "description", "Übergabe");
  EXPECT_EQ(rs->Field("route").toLong(), upper);
  FindFirstByName(*rs, "description", "ÜBERGABE");
  EXPECT_EQ(rs->Field("route").toLong(), lower);

  db_->ExecuteNative("DELETE FROM Routes WHERE route = ?1", {upper});
  // Renaming a row to its own name in another case is no clash; another row's name is.
  EXPECT_FALSE(NameTaken(*db_, "Routes", "description", "ÜBERGABE", "route", lower));
  const long long other = Add("Łeba");
  EXPECT_TRUE(NameTaken(*db_, "Routes", "description", "ÜBERGABE", "route", other));
  EXPECT_FALSE(NameTaken(*db_, "Routes", "description", QString(), "route", other));
}

TEST_F(JetNames, TheFileHoldsNothingThatOnlyThisProgramCanRead) {
  Add("Übergabe");
  db_->Close();
  db_.reset();
  // Another program, without our functions, writes the file and finds it whole.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(raw,
                         "INSERT INTO Routes (description) VALUES ('Łódź'); UPDATE Routes SET description = "
                         "'Ölands södra udde' WHERE description = 'Übergabe'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(raw);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(raw);

  db_ = Database::Open(path());
  EXPECT_TRUE(NameTaken(*db_, "Routes", "description", "ŁÓDŹ"));
  EXPECT_TRUE(NameTaken(*db_, "Routes", "description", "ÖLANDS SÖDRA UDDE"));
}

}  // namespace
}  // namespace bw::jet
