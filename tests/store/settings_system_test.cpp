// The navigation settings of table System row 1 and the current folder's name.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/settings/loadsettings.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "testsupport.h"

namespace bw::settings {
namespace {

using jet::FieldDef;
using jet::FieldType;
using jet::Value;

// System and Folders with the columns of a current database.
void createTables(jet::Database& db) {
  // ID is a plain Long here, so whoever adds a row has to write the number itself. The folder key
  // in Folders is a Counter and is given out by the database.
  jet::TableDef system;
  system.name = "System";
  system.fields = {{"ID", FieldType::Long},
                   {"grid", FieldType::Integer},
                   {"utm", FieldType::Boolean},
                   {"rd", FieldType::Boolean},
                   {"ngr", FieldType::Boolean},
                   {"ellipse", FieldType::Long},
                   {"Track interval", FieldType::Integer},
                   {"Test interval", FieldType::Integer},
                   {"units", FieldType::Text, 10},
                   {"speed", FieldType::Single},
                   {"variation", FieldType::Single},
                   {"Local time", FieldType::Integer},
                   {"Grid distance", FieldType::Single},
                   {"Start log", FieldType::Boolean},
                   {"folder", FieldType::Long},
                   {"Folder name", FieldType::Text, 50},
                   {"GPS datum", FieldType::Long},
                   {"latitude", FieldType::Single},
                   {"longitude", FieldType::Single},
                   {"cursor", FieldType::Boolean},
                   {"Icon", FieldType::Text, 255},
                   {"Positioning", FieldType::Boolean},
                   {"Log interval", FieldType::Integer}};
  db.CreateTable(system);
  jet::TableDef folders;
  folders.name = "Folders";
  folders.fields = {{"folder", FieldType::Counter}, {"description", FieldType::Text, 50}, {"created", FieldType::Date}};
  db.CreateTable(folders);
}

// Each test gets its own gps.mdb in a temporary home, with both tables present but empty. The
// loader finds the database through shared().db.MainDb and leaves its results in shared state, so
// a test fills rows first, calls the loader, then reads the mirrors through s().
class SystemSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shared state outlives a single test, so it is cleared before the new database is put into
    // MainDb; the other order would lose the handle.
    resetShared();
    db_ = jet::Database::Create(home_.path() + "/gps.mdb");
    createTables(*db_);
    shared().db.MainDb = db_;
  }
  void TearDown() override {
    // Shared state lets go of the database before it is closed, so nothing reached through
    // shared() still refers to a closed one.
    resetShared();
    db_->Close();
  }

  // Adds row 1 with the given columns; the others stay Null.
  void addRow(std::initializer_list<std::pair<const char*, Value>> columns) {
    auto rs = db_->OpenRecordset("System");
    rs->AddNew();
    // The loader looks for row 1, and no counter fills this column, so the number is set by hand.
    rs->SetField("ID", 1);
    for (const auto& [c, v] : columns) rs->SetField(c, v);
    rs->Update();
  }
  int addFolder(const QString& description) {
    auto rs = db_->OpenRecordset("Folders");
    rs->AddNew();
    // The key is read between AddNew and Update, while the new record is still the current one;
    // callers store it in the System column "folder".
    const int key = int(rs->Field("folder").toLong());
    rs->SetField("description", description);
    rs->Update();
    return key;
  }
  static SettingsMirrors& s() { return shared().settings; }

  // Declared before db_, so it is destroyed after it: the last database handle of the fixture goes
  // before the home that holds its file.
  test::ScopedHome home_;
  std::shared_ptr<jet::Database> db_;
};

// Loading from an empty table has two effects, both checked: the mirrors take the defaults, and a
// row with ID 1 is written with the same values.
TEST_F(SystemSettings, EmptyTableGetsRowOneWithDefaults) {
  LoadSystemSettings();
  EXPECT_EQ(s().PositionGrid, 0);
  EXPECT_EQ(s().GridEllipse, 39);
  EXPECT_EQ(s().TrackInterval, 60);
  EXPECT_EQ(s().TestInterval, 1);
  EXPECT_EQ(s().Units, "Nm");
  EXPECT_FLOAT_EQ(s().UnitFactor, 1.0f);
  EXPECT_FLOAT_EQ(s().PlanSpeed, 5.0f);
  EXPECT_FLOAT_EQ(s().Variation, 0.0f);
  EXPECT_EQ(s().LocalTime, 0);
  EXPECT_FLOAT_EQ(s().GridDistance, 1.0f);
  EXPECT_EQ(s().ReceiverDatum, 0);
  EXPECT_EQ(s().CursorSetting, 0);
  EXPECT_EQ(s().VesselIcon, " ");
  EXPECT_EQ(s().Positioning, 0);
  EXPECT_EQ(s().LogInterval, 1800);
  EXPECT_EQ(s().StartLog, 0);
  EXPECT_EQ(s().FolderId, 0);
  EXPECT_EQ(s().FolderName, "");

  // Read by SQL rather than through the mirrors, to prove what was stored. The folder name is
  // stored as one blank, while its mirror above is an empty string.
  const auto rows = db_->QueryNative(
      "SELECT ID, ellipse, \"Track interval\", units, \"Folder name\", Icon, \"Log interval\" FROM System");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0].toLong(), 1);
  EXPECT_EQ(rows[0][1].toLong(), 39);
  EXPECT_EQ(rows[0][2].toLong(), 60);
  EXPECT_EQ(rows[0][3].toString(), "Nm");
  EXPECT_EQ(rows[0][4].toString(), " ");
  EXPECT_EQ(rows[0][5].toString(), " ");
  EXPECT_EQ(rows[0][6].toLong(), 1800);

  // The next start reads that row unchanged and adds no other.
  resetShared();
  // The reset cleared the mirrors and the database handle alike, so the handle has to be set again
  // before the second load.
  shared().db.MainDb = db_;
  LoadSystemSettings();
  EXPECT_EQ(s().GridEllipse, 39);
  EXPECT_EQ(s().LogInterval, 1800);
  EXPECT_EQ(db_->QueryNative("SELECT COUNT(*) FROM System")[0][0].toLong(), 1);
}

// Nearly every value differs from the default of a new row, so a column that is not read shows up
// as a failure. The row holds only the folder's key; the name "Harbour" can come only from the
// Folders table.
TEST_F(SystemSettings, RowOneFillsTheMirrors) {
  const int harbour = addFolder("Harbour");
  addRow({{"grid", 2},
          {"ellipse", 23},
          {"Track interval", 30},
          {"Test interval", 4},
          {"units", "Km"},
          {"speed", 6.5},
          {"variation", -2.5},
          {"Local time", 2},
          {"Grid distance", 0.5},
          {"GPS datum", 7},
          {"latitude", 52.5},
          {"longitude", -4.25},
          {"cursor", true},
          {"Icon", "boat.ico"},
          {"Positioning", true},
          {"Log interval", 600},
          {"Start log", true},
          {"folder", harbour}});
  // Goes through LoadSettings, not just LoadSystemSettings as the other tests do, so the values at
  // the end that no column holds are covered too.
  LoadSettings();
  EXPECT_EQ(s().PositionGrid, 2);
  EXPECT_EQ(s().GridEllipse, 23);
  EXPECT_EQ(s().TrackInterval, 30);
  EXPECT_EQ(s().TestInterval, 4);
  EXPECT_EQ(s().Units, "Km");
  EXPECT_FLOAT_EQ(s().UnitFactor, 1.852f);
  EXPECT_FLOAT_EQ(s().PlanSpeed, 6.5f);
  EXPECT_FLOAT_EQ(s().Variation, -2.5f);
  EXPECT_EQ(s().LocalTime, 2);
  EXPECT_FLOAT_EQ(s().GridDistance, 0.5f);
  EXPECT_EQ(s().ReceiverDatum, 7);
  // Latitude and longitude land in the navigation state and not in the settings mirrors.
  EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLat, 52.5f);
  EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLon, -4.25f);
  // A true Boolean column is mirrored as -1, not 1; Positioning and StartLog below follow the same
  // rule.
  EXPECT_EQ(s().CursorSetting, -1);
  EXPECT_EQ(s().VesselIcon, "boat.ico");
  EXPECT_EQ(s().Positioning, -1);
  EXPECT_EQ(s().LogInterval, 600);
  EXPECT_EQ(s().StartLog, -1);
  EXPECT_EQ(s().FolderId, harbour);
  EXPECT_EQ(s().FolderName, "Harbour");

  // Set at every start, not stored.
  EXPECT_DOUBLE_EQ(s().Pi, M_PI);
  EXPECT_TRUE(s().TwoByteCommands);
  EXPECT_FALSE(s().IgnoreWaypointData);
}

TEST_F(SystemSettings, UnitsMatchExactly) {
  struct Case {
    const char* units;
    float factor;
  };
  // The factor starts at 1; a unit text in another letter case leaves it there.
  const Case cases[] = {{"Nm", 1.0f}, {"M", 1.15078f}, {"Km", 1.852f}, {"km", 1.0f}, {"NM", 1.0f}, {"m", 1.0f}};
  addRow({{"units", "Nm"}});
  for (const Case& c : cases) {
    // The one row is changed in place, so ID 1 stays unique. The reset that follows matters for
    // the order of cases: "km" comes right after "Km", and a factor of 1.852 left over from there
    // would hide that "km" matches nothing.
    db_->ExecuteNative("UPDATE System SET units = ?", {c.units});
    resetShared();
    shared().db.MainDb = db_;
    LoadSystemSettings();
    EXPECT_FLOAT_EQ(s().UnitFactor, c.factor) << c.units;
    EXPECT_EQ(s().Units, c.units);
  }
}

TEST_F(SystemSettings, DeletedFolderMeansNone) {
  const int gone = addFolder("Gone");
  addRow({{"folder", gone}});
  // Only the Folders row goes; System still holds the key. The loader must then report folder 0
  // with an empty name instead of the dangling key.
  db_->ExecuteNative("DELETE FROM Folders");
  LoadSystemSettings();
  EXPECT_EQ(s().FolderId, 0);
  EXPECT_EQ(s().FolderName, "");
}

TEST_F(SystemSettings, IconNullLeavesTheIconAndBlankIsKept) {
  addRow({{"Log interval", 60}});
  // A value no default would give, so the check can tell an untouched mirror from one that was
  // reset. Shared state is deliberately not cleared between the two loads.
  s().VesselIcon = "before.ico";
  LoadSystemSettings();
  EXPECT_EQ(s().VesselIcon, "before.ico");

  db_->ExecuteNative("UPDATE System SET Icon = ' '");
  LoadSystemSettings();
  EXPECT_EQ(s().VesselIcon, " ");
}

// Out of range numbers move to the nearest limit instead of falling back to the default: grid 9
// becomes 4, and intervals of 0 or -3 become 1, not 60 or 1800.
TEST_F(SystemSettings, IntervalsAndGridHeldToRangeAndNullsTakeDefaults) {
  addRow({{"grid", 9}, {"Track interval", 0}, {"Test interval", -3}, {"Log interval", 0}});
  LoadSystemSettings();
  EXPECT_EQ(s().PositionGrid, 4);
  EXPECT_EQ(s().TrackInterval, 1);
  EXPECT_EQ(s().TestInterval, 1);
  EXPECT_EQ(s().LogInterval, 1);
  // Columns left Null keep the values of a new row.
  EXPECT_EQ(s().GridEllipse, 39);
  EXPECT_EQ(s().Units, "Nm");
  EXPECT_FLOAT_EQ(s().GridDistance, 1.0f);
}

TEST_F(SystemSettings, WithoutTheTableTheDefaultsHoldAndOneErrorIsShown) {
  db_->DeleteTable("System");
  // Collects the messages while it is in scope, so they can be counted.
  ui::ScopedRecordingSink sink;
  LoadSystemSettings();
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(s().TrackInterval, 60);
  EXPECT_EQ(s().LogInterval, 1800);

  // No database at all (tools and tests): defaults, silently.
  sink.clear();
  // Only the shared handle is dropped. db_ still owns the database, which TearDown needs in order
  // to close it.
  shared().db.MainDb.reset();
  LoadSystemSettings();
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(s().TestInterval, 1);
}

}  // namespace
}  // namespace bw::settings
