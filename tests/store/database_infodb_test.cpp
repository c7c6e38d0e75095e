// Opening information databases: the upgrade from versions 1 and 2, gpsinf and the
// failure path.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

#include "database_layout.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/gpsinf.h"
#include "store/database/infodb.h"
#include "store/database/opendb.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {
namespace {

using T = jet::FieldType;

// An information database of layout version 1: no Icon columns and no Chart column.
void MakeVersion1(const QString& path, bool withRow, const QString& icon = QString()) {
  auto db = jet::Database::Create(path);
  jet::TableDef version{"Version",
                        {{"Name", T::Text, 50},
                         {"Version", T::Text, 50},
                         {"Copyright", T::Text, 50},
                         {"Area", T::Text, 50},
                         {"dbVersion", T::Long}},
                        {}};
  // A non-null icon turns this into a version 2 file. Icon goes in at index 4, between Area and
  // dbVersion. The test is isNull, so an empty but non-null string would also add the column.
  if (!icon.isNull()) version.fields.insert(4, jet::FieldDef("Icon", T::Text, 50));
  db->CreateTable(version);
  jet::IndexDef pk;
  pk.name = "PrimaryKey";
  pk.fields = {"Info"};
  pk.primary = true;
  db->CreateTable({"Info points",
                   {{"Info", T::Counter},
                    {"Name", T::Text, 50},
                    {"File", T::Text, 100},
                    {"Latitude", T::Single},
                    {"Longitude", T::Single},
                    {"Created", T::Date}},
                   {pk}});
  if (withRow) {
    // The row's dbVersion agrees with the columns made above: 1 without an icon, 2 with one.
    // Without withRow the table stays empty, and then the file carries no version number at all.
    db->ExecuteNative(
        "INSERT INTO Version (Name, Version, Copyright, Area, dbVersion) VALUES ('Harbours', '1.0', "
        "'(c) nobody', 'North Sea', ?1)",
        {icon.isNull() ? 1 : 2});
    if (!icon.isNull()) db->ExecuteNative("UPDATE Version SET Icon = ?1", {icon});
  }
  db->ExecuteNative("INSERT INTO [Info points] (Name, File, Latitude, Longitude) VALUES ('Lock', 'lock.txt', 52, 4)");
  if (!icon.isNull()) {
    // The column is appended after the row went in, so that row has no Icon value until the next
    // statement stores a single space.
    db->AppendField("Info points", jet::FieldDef("Icon", T::Text, 50));
    db->ExecuteNative("UPDATE [Info points] SET Icon = ' '");
  }
}

// Runs OpenInfoDatabase without a user. The hooks take the place of the file dialog, the
// information window and the menus, and record what they are given. A test sets chosen_, and
// confirm_ if it wants Cancel, before the call and reads the records after it.
class InfoDb : public ::testing::Test {
 protected:
  // Shared state and hooks are reset before the hooks are assigned, so nothing from an earlier
  // test is left and the lambdas below stay in force.
  void SetUp() override {
    resetShared();
    resetDatabaseUi();
    databaseUi().chooseFile = [this](const FileChoice& c) {
      choice_ = c;
      return chosen_;
    };
    // The labels are read inside the hook, while the window is there, and then one of its buttons
    // is pressed. labels_ grows by four texts with each window shown, so a test that opens two
    // databases finds eight.
    databaseUi().showInfoWindow = [this](gpsinf& w) {
      ++shown_;
      for (const char* name : {"naam", "version", "copyright", "area"})
        labels_ << w.findChild<QLabel*>(QString::fromLatin1(name))->text();
      const auto* image = w.findChild<QLabel*>("Image1");
      hadPicture_ = !image->pixmap().isNull();
      EXPECT_TRUE(w.findChild<QCheckBox*>("showinfo")->isChecked());
      if (confirm_)
        w.Command1_Click();
      else
        w.Command2_Click();
    };
    databaseUi().setInfoMenusVisible = [this](bool on) { menus_.push_back(on); };
  }
  // The hooks capture this fixture, so they must be dropped before it is destroyed.
  void TearDown() override {
    CloseMainDatabase();
    resetDatabaseUi();
  }
  QString dir() const { return home_.programFolder(); }

  ScopedHome home_;
  ui::ScopedRecordingSink sink_;
  FileChoice choice_;
  QString chosen_;
  bool confirm_ = true;
  int shown_ = 0;
  QStringList labels_;
  bool hadPicture_ = false;
  std::vector<bool> menus_;
};

// The Icon and Chart columns that version 1 lacks must appear, each holding one space in the
// existing rows, and dbVersion must read 3. A blank icon name gives an empty InfoIconPath.
TEST_F(InfoDb, Version1IsBroughtTo3AndOpened) {
  chosen_ = dir() + "/harbours.mdb";
  MakeVersion1(chosen_, true);
  OpenInfoDatabase();
  EXPECT_EQ(choice_.initialDir, dir());
  EXPECT_EQ(choice_.filter, "Database (*.MDB)|*.MDB");
  ASSERT_EQ(shown_, 1);
  EXPECT_EQ(labels_, (QStringList{"Harbours", "1.0", "(c) nobody", "North Sea"}));
  EXPECT_TRUE(sink_.messages.empty());
  auto& d = shared().db;
  ASSERT_TRUE(d.InfoDbOpen);
  EXPECT_EQ(d.InfoDbPath, dir() + "/");
  EXPECT_TRUE(d.InfoIconPath.isEmpty());
  ASSERT_TRUE(d.InfoRs);
  EXPECT_EQ(d.InfoRs->RecordCount(), 1);
  EXPECT_EQ(d.InfoRs->Field("Icon").toString(), " ");
  EXPECT_EQ(d.InfoRs->Field("Chart").toString(), " ");
  EXPECT_TRUE(d.ShowInfoPoints);
  EXPECT_TRUE(shared().chart.RequestRedraw);
  EXPECT_EQ(menus_, std::vector<bool>{true});
  auto version = d.InfoDb->OpenRecordset("Version");
  EXPECT_EQ(version->Field("dbVersion").toLong(), 3);
  EXPECT_EQ(version->Field("Icon").toString(), " ");
  const jet::TableDef points = d.InfoDb->GetTableDef("Info points");
  EXPECT_EQ(points.fields.last().name, "Chart");
  EXPECT_EQ(points.field("Icon")->size, 50);
}

// With no Version row the window is still shown, its first label carrying a notice instead of a
// name. Cancel then leaves no database object behind and hides the menus with exactly one call.
TEST_F(InfoDb, EmptyVersionTableAndCancel) {
  chosen_ = dir() + "/empty.mdb";
  MakeVersion1(chosen_, false);
  confirm_ = false;
  OpenInfoDatabase();
  ASSERT_EQ(shown_, 1);
  EXPECT_EQ(labels_.first(), "No information available");
  EXPECT_FALSE(shared().db.InfoDbOpen);
  EXPECT_FALSE(shared().db.InfoDb);
  EXPECT_FALSE(shared().db.ShowInfoPoints);
  EXPECT_EQ(menus_, std::vector<bool>{false});
}

// The stored name has a space on either side, yet the path must come out as sets/coll.png, so the
// name has to be trimmed before it is joined to the folder.
TEST_F(InfoDb, CollectionPictureFromItsOwnFolder) {
  QDir().mkpath(dir() + "/sets");
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(dir() + "/sets/coll.png"));
  ASSERT_TRUE(picture.save(dir() + "/outside.png"));
  chosen_ = dir() + "/sets/pics.mdb";
  MakeVersion1(chosen_, true, " coll.png ");
  OpenInfoDatabase();
  ASSERT_TRUE(shared().db.InfoDbOpen);
  EXPECT_EQ(shared().db.InfoIconPath, dir() + "/sets/coll.png");
  EXPECT_TRUE(hadPicture_);

  // A name that climbs out of the collection's folder is not followed.
  chosen_ = dir() + "/sets/climb.mdb";
  // Seen from sets, this name points at outside.png, which was saved above. The refusal therefore
  // comes from the name itself and not from a missing picture. As pics.mdb was open until now, the
  // last check also shows that a failed open does not leave the earlier database marked open.
  MakeVersion1(chosen_, true, "..\\outside.png");
  OpenInfoDatabase();
  ASSERT_EQ(sink_.messages.size(), 1u);
  EXPECT_EQ(sink_.messages[0].text, "Database not found or wrong format");
  EXPECT_FALSE(shared().db.InfoDbOpen);
}

TEST_F(InfoDb, NotADatabaseAndCancelledChoice) {
  chosen_ = dir() + "/a.mdb";
  MakeVersion1(chosen_, true);
  OpenInfoDatabase();
  ASSERT_TRUE(shared().db.InfoDbOpen);

  chosen_.clear();  // the dialog cancelled: the open database stays
  OpenInfoDatabase();
  EXPECT_TRUE(shared().db.InfoDbOpen);
  EXPECT_TRUE(sink_.messages.empty());

  chosen_ = dir() + "/text.mdb";
  QFile f(chosen_);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file exists and has content, but 3000 letters are no database header, so the open fails on
  // the format and not on a missing file.
  f.write(QByteArray(3000, 't'));
  f.close();
  OpenInfoDatabase();
  ASSERT_EQ(sink_.messages.size(), 1u);
  EXPECT_EQ(sink_.messages[0].text, "Database not found or wrong format");
  EXPECT_EQ(sink_.messages[0].icon, ui::Icon::Exclamation);
  // Unlike a cancelled choice, a failed open gives up the database that was open before.
  EXPECT_FALSE(shared().db.InfoDbOpen);
  EXPECT_FALSE(shared().db.InfoDb);
}

}  // namespace
}  // namespace bw::test
