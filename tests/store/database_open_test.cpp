// Opening the main database at start-up: the file dialog loop, the first run, the log-on,
// and the start-up and log-on windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "database_layout.h"
#include "platform/jet/workspace.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/gpsinf.h"
#include "store/database/gpslogo.h"
#include "store/database/gpspassw.h"
#include "store/database/opendb.h"
#include "store/database/schema.h"
#include "store/registry.h"
#include "store/state.h"
#include "testsupport.h"
#include "windowbuttons.h"

namespace bw::test {
namespace {

QByteArray FileHash(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void MakeMainDatabase(const QString& path) {
  auto db = jet::Database::Create(path);
  database::CreateMainSchema(*db);
  database::InsertDeliveredRows(*db);
  db->ExecuteNative("PRAGMA journal_mode=DELETE");
  db->Close();
}

QString FirstValue() {
  Registry r;
  r.setKeyRoot(static_cast<int32_t>(0x80000002u));
  r.setKeyCompanyName("Korrel");
  r.setKeyProductName("Brimwave Pro");
  QString section = "3.0", value = "First";
  return r.GetSetting(section, value).toString();
}

void SetFirstValue(const QString& text) {
  Registry r;
  r.setKeyRoot(static_cast<int32_t>(0x80000002u));
  r.setKeyCompanyName("Korrel");
  r.setKeyProductName("Brimwave Pro");
  QString section = "3.0", value = "First";
  r.SaveSetting(section, value, text);
}

class OpenMain : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    resetDatabaseUi();
    databaseUi().chooseFile = [this](const FileChoice& c) {
      choices_.push_back(c);
      return chosen_;
    };
    databaseUi().logon = [this] {
      ++logons_;
      if (logonAnswers_.empty()) return false;
      shared().mainwin.LogonUser = logonAnswers_.front();
      logonAnswers_.erase(logonAnswers_.begin());
      return true;
    };
  }
  void TearDown() override {
    CloseMainDatabase();
    resetDatabaseUi();
  }
  QString folder() const { return home_.programFolder(); }

  ScopedHome home_;
  ui::ScopedRecordingSink sink_;
  std::vector<FileChoice> choices_;
  QString chosen_;
  int logons_ = 0;
  std::vector<QString> logonAnswers_;
};

// Makes a file unwritable even for root (the immutable flag), or by its mode for others;
// false when neither works here.
bool MakeUnwritable(const QString& path, bool on) {
  if (::geteuid() != 0) {
    return QFile::setPermissions(path, on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
  }
  return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

TEST_F(OpenMain, SaysWhatIsWrongWithWhichFileBeforeAskingForAnother) {
  const QString good = folder() + "/Sub/nav.mdb";
  QDir().mkpath(folder() + "/Sub");
  MakeMainDatabase(good);

  const QString junk = folder() + "/junk.mdb";  // random bytes
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4096; ++i) f.putChar(char((i * 7919 + 13) & 0xff));
  }
  const QString truncated = folder() + "/truncated.mdb";  // a database cut short by a failed copy
  MakeMainDatabase(truncated);
  ASSERT_TRUE(QFile::resize(truncated, 4096));
  const QString aFolder = folder() + "/folder.mdb";
  QDir().mkpath(aFolder);
  const QString readOnly = folder() + "/readonly.mdb";
  MakeMainDatabase(readOnly);
  const bool canLock = MakeUnwritable(readOnly, true);

  struct Case {
    QString file;
    const char* says;
  };
  std::vector<Case> cases = {{junk, "cannot be used"},
                             {truncated, "cannot be used"},
                             {aFolder, "folder"},
                             {folder() + "/missing.mdb", "does not exist"}};
  // Where the file system cannot make a file unwritable for root (chattr +i), that one
  // case cannot be made here; the others still run.
  if (canLock) cases.push_back({readOnly, "cannot be written"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    CloseMainDatabase();
    sink_.clear();
    choices_.clear();
    const QByteArray before = QFileInfo(c.file).isFile() ? FileHash(c.file) : QByteArray();
    shared().settings.DatabasePath = c.file;
    chosen_ = good;
    ASSERT_TRUE(OpenMainDatabase(false));
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_TRUE(sink_.messages[0].text.contains(QDir::toNativeSeparators(c.file)))
        << sink_.messages[0].text.toStdString();
    EXPECT_TRUE(sink_.messages[0].text.contains(QLatin1String(c.says))) << sink_.messages[0].text.toStdString();
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_TRUE(choices_[0].mustExist);
    EXPECT_FALSE(choices_[0].save);
    EXPECT_EQ(choices_[0].initialDir, folder());
    EXPECT_EQ(choices_[0].filter, "Database (*.mdb)|*.mdb");
    EXPECT_EQ(settings::GetSetting("GPS", "GPS", "Database"), good);
    if (!before.isEmpty()) EXPECT_EQ(FileHash(c.file), before) << "a refused file is left as it was";
  }
  if (canLock) MakeUnwritable(readOnly, false);
  EXPECT_EQ(logons_, 0);  // no user-level security: no log-on dialog
  const auto& d = shared().db;
  ASSERT_TRUE(d.MainDb && d.MainWorkspace);
  for (const auto* rs : {&d.ChartRs, &d.DatumRs, &d.TargetDatumRs, &d.EllipsoidRs, &d.LogRs, &d.LogEntryTypeRs,
                         &d.ShipRs, &d.TelephoneRs})
    EXPECT_TRUE(*rs && (*rs)->IsOpen());
}

TEST_F(OpenMain, GivingUpEndsTheProgramWithAWord) {
  shared().settings.DatabasePath = folder() + "/missing.mdb";
  chosen_.clear();
  EXPECT_FALSE(OpenMainDatabase(false));
  EXPECT_EQ(choices_.size(), 1u);
  EXPECT_FALSE(shared().db.MainDb);
  EXPECT_EQ(settings::GetSetting("GPS", "GPS", "Database"), QString());
  ASSERT_EQ(sink_.messages.size(), 2u);
  EXPECT_TRUE(sink_.messages[1].text.contains(QStringLiteral("Brimwave ends")));
}

TEST_F(OpenMain, Version13KeepsItsDateLastUsed) {
  const QString path = folder() + "/gps.mdb";
  MakeMainDatabase(path);
  {
    auto db = jet::Database::Open(path);
    db->ExecuteNative("UPDATE Version SET \"Date last used\" = 37621.5");
  }
  shared().settings.DatabasePath = path;
  ASSERT_TRUE(OpenMainDatabase(false));
  EXPECT_DOUBLE_EQ(shared().db.MainDb->OpenRecordset("Version")->Field("Date last used").toDate(), 37621.5);
}

// Rows of the earlier BSB importers are put right when the file opens, once: a chart across
// 180° stored as the whole world between its folded corners gets its own range back, and
// the folder importer's scales per twip become the scales per pixel every reader takes.
// A chart truly wider than half the world, a chart not from a BSB importer and rows
// already right are left alone.
TEST_F(OpenMain, ImportedChartRowsArePutRightOnceWhenTheFileOpens) {
  const QString path = folder() + "/gps.mdb";
  MakeMainDatabase(path);
  // 1000 x 1000 pixels (15000 twips), corners 0.3 degrees apart; 60 x 0.3 = 18 minutes.
  const double perPixel = 1000 / 18.0;
  struct Row {
    const char* name;
    bool bsb;
    double lon1, lon2, lonmin, lonmax, milelon;
    double wantMin, wantMax, wantMilelon;
  } rows[] = {
      {"wizard across", true, 179.85, -179.85, -179.8, 179.8, perPixel, 179.8, -179.8, perPixel},
      {"folder across", true, 179.85, -179.85, -179.8, 179.8, perPixel * 15, 179.8, -179.8, perPixel},
      {"folder, San Diego", true, -117.3, -117.0, -117.29, -117.01, perPixel * 15, -117.29, -117.01, perPixel},
      {"already right", true, 179.85, -179.85, 179.8, -179.8, perPixel, 179.8, -179.8, perPixel},
      {"wider than half the world", true, -100.5, 100.5, -100, 100, 1000 / (60 * 201.0), -100, 100,
       1000 / (60 * 201.0)},
      {"chart information", false, 179.85, -179.85, -179.8, 179.8, perPixel * 15, -179.8, 179.8, perPixel * 15},
  };
  {
    auto db = jet::Database::Open(path);
    for (const Row& r : rows)
      db->ExecuteNative(
          "INSERT INTO Charts (description, bsb, longitude1, longitude2, lonmin, lonmax, milelat, "
          "milelon, maxx, maxy) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7, 15000, 15000)",
          {r.name, r.bsb ? -1 : 0, r.lon1, r.lon2, r.lonmin, r.lonmax, r.milelon});
  }
  shared().settings.DatabasePath = path;
  ASSERT_TRUE(OpenMainDatabase(false));
  auto check = [&] {
    for (const Row& r : rows) {
      const auto v = shared().db.MainDb->QueryNative(
          "SELECT lonmin, lonmax, milelon, milelat FROM Charts WHERE description = ?1", {r.name});
      ASSERT_EQ(v.size(), 1) << r.name;
      EXPECT_DOUBLE_EQ(v[0][0].toDouble(), r.wantMin) << r.name;
      EXPECT_DOUBLE_EQ(v[0][1].toDouble(), r.wantMax) << r.name;
      EXPECT_NEAR(v[0][2].toDouble(), r.wantMilelon, 1e-9) << r.name;
      EXPECT_NEAR(v[0][3].toDouble(), r.wantMilelon, 1e-9) << r.name;
    }
  };
  check();
  EXPECT_TRUE(sink_.messages.empty());
  // Once: a second open changes nothing.
  CloseMainDatabase();
  ASSERT_TRUE(OpenMainDatabase(false));
  check();
}

// Scales of real charts as the BSB importers stored them, pixels a minute: the charts drawn
// north up have the same figures from their corners as from their middle (the two differ
// by the earth's flattening, a few parts in a thousand), and keep them; the corner figures
// of charts drawn turned take the chart's one scale, GDAL's (the pixel size of `gdalwarp
// -t_srs EPSG:3857`: 2.097839790264613 m for 14771_1, 4.636280446305578 m for 11370_2, in
// metres of the spherical Mercator's minute, 6378137 pi / 10800 m). Twice, as on every start.
TEST_F(OpenMain, CornerScalesArePutRightOnlyWhereTheyAreNotTheCharts) {
  const QString path = folder() + "/gps.mdb";
  MakeMainDatabase(path);
  const double minute = 6378137 * 3.14159265358979323846 / 10800;
  struct Row {
    const char* name;
    double width, height, milelat, milelon;
    double want;  // 0: as stored
  } rows[] = {
      {"SanDiego_2, north up", 5023, 5874, 1296.0, 1302.4, 0},
      {"NZ61401, north up", 10517, 6966, 139.7, 140.2, 0},
      {"11361_3, north up", 1589, 2164, 403.6, 405.2, 0},
      {"14771_1, turned 45 degrees", 9513, 7841, 5785.4, 685.7, minute / 2.097839790264613},
      {"11370_2, turned 48 degrees", 6473, 2861, 170.0, 1191.3, minute / 4.636280446305578},
  };
  {
    auto db = jet::Database::Open(path);
    for (const Row& r : rows) {
      // The corners a picture's width apart at milelon, as the corner formula had them.
      const double lon1 = -117.3, lon2 = lon1 + r.width / (60 * r.milelon);
      db->ExecuteNative(
          "INSERT INTO Charts (description, bsb, longitude1, longitude2, lonmin, lonmax, milelat, milelon, maxx, "
          "maxy) VALUES (?1, -1, ?2, ?3, ?2, ?3, ?4, ?5, ?6, ?7)",
          {r.name, lon1, lon2, r.milelat, r.milelon, 15 * r.width, 15 * r.height});
    }
  }
  shared().settings.DatabasePath = path;
  auto scales = [&] {
    QList<QList<jet::Value>> v;
    for (const Row& r : rows)
      v += shared().db.MainDb->QueryNative("SELECT milelat, milelon FROM Charts WHERE description = ?1", {r.name});
    return v;
  };
  ASSERT_TRUE(OpenMainDatabase(false));
  const auto first = scales();
  ASSERT_EQ(first.size(), int(std::size(rows)));
  for (int i = 0; i < first.size(); ++i) {
    const Row& r = rows[i];
    if (r.want == 0) {
      EXPECT_EQ(first[i][0].toDouble(), r.milelat) << r.name;
      EXPECT_EQ(first[i][1].toDouble(), r.milelon) << r.name;
    } else {
      // GDAL's one square pixel averages the two directions of a polyconic chart.
      EXPECT_NEAR(first[i][0].toDouble() / r.want, 1, 0.01) << r.name;
      EXPECT_EQ(first[i][0].toDouble(), first[i][1].toDouble()) << r.name;
    }
  }
  CloseMainDatabase();
  ASSERT_TRUE(OpenMainDatabase(false));
  EXPECT_EQ(scales(), first) << "a row put right is not touched again";
  EXPECT_TRUE(sink_.messages.empty());
}

TEST_F(OpenMain, FirstRunInstallsTheTemplateAndFixesItsPaths) {
  const QString tmpl = folder() + "/GPS_INS.MDB";
  MakeMainDatabase(tmpl);
  {
    auto db = jet::Database::Open(tmpl);
    db->Execute("INSERT INTO Charts (description, bitmap) VALUES (\"Sea\", \"maps\\sea.bmp\")");
    db->Execute("INSERT INTO Charts (description, bitmap) VALUES (\"Abs\", \"D:\\charts\\a.kap\")");
    db->Execute("INSERT INTO Charts (description, bitmap) VALUES (\"Blank\", \" \")");
    db->Execute("INSERT INTO [Waypoint types] (description, Icon) VALUES (\"Buoy\", \"buoy.bmp\")");
    db->Execute("INSERT INTO [Waypoint types] (description, Icon) VALUES (\"None\", \" \")");
    db->ExecuteNative("PRAGMA journal_mode=DELETE");
  }
  SetFirstValue("YES");
  settings::SaveSetting("GPS", "GPS", "InstDir", "C:\\Brimwave");

  ASSERT_TRUE(FirstRunSwap());
  EXPECT_TRUE(QFile::exists(folder() + "/gps.mdb"));
  EXPECT_TRUE(QFile::exists(tmpl));                         // the template is kept
  shared().settings.DatabasePath = folder() + "\\GPS.MDB";  // any case finds the one file
  ASSERT_TRUE(OpenMainDatabase(true));
  auto& db = *shared().db.MainDb;
  auto charts = db.OpenRecordset("Charts");
  charts->FindFirst("description = \"Sea\"");
  EXPECT_EQ(charts->Field("bitmap").toString(), "C:\\Brimwave\\charts\\maps\\sea.bmp");
  charts->FindFirst("description = \"Abs\"");
  EXPECT_EQ(charts->Field("bitmap").toString(), "D:\\charts\\a.kap");
  charts->FindFirst("description = \"Blank\"");
  EXPECT_EQ(charts->Field("bitmap").toString(), " ");
  auto types = db.OpenRecordset("[Waypoint types]");
  types->FindFirst("description = \"Buoy\"");
  EXPECT_EQ(types->Field("Icon").toString(), "C:\\Brimwave\\icons\\buoy.bmp");
  types->FindFirst("description = \"None\"");
  EXPECT_EQ(types->Field("Icon").toString(), " ");
  EXPECT_EQ(FirstValue(), "No");
  EXPECT_FALSE(FirstRunSwap());
}

TEST_F(OpenMain, FirstRunKeepsAnExistingDatabase) {
  MakeMainDatabase(folder() + "/GPS_INS.MDB");
  MakeMainDatabase(folder() + "/GPS.MDB");
  {
    auto db = jet::Database::Open(folder() + "/GPS.MDB");
    db->Execute("INSERT INTO Routes (description) VALUES (\"Mine\")");
    db->ExecuteNative("PRAGMA journal_mode=DELETE");
  }
  const QByteArray before = FileHash(folder() + "/GPS.MDB");
  SetFirstValue("yes");
  EXPECT_TRUE(FirstRunSwap());
  EXPECT_EQ(FileHash(folder() + "/GPS.MDB"), before);
  EXPECT_FALSE(QFile::exists(folder() + "/gps.mdb"));  // no second main database beside it

  // Without InstDir the program folder goes in front.
  {
    auto db = jet::Database::Open(folder() + "/GPS.MDB");
    db->Execute("INSERT INTO Charts (description, bitmap) VALUES (\"Rel\", \"rel.kap\")");
  }
  shared().settings.DatabasePath = folder() + "/GPS.MDB";
  ASSERT_TRUE(OpenMainDatabase(true));
  EXPECT_EQ(shared().db.MainDb->OpenRecordset("Charts")->Field("bitmap").toString(), folder() + "\\charts\\rel.kap");
}

TEST_F(OpenMain, LogOnOnlyUnderUserLevelSecurity) {
  const QString path = folder() + "/gps.mdb";
  MakeMainDatabase(path);
  shared().settings.DatabasePath = path;
  settings::SaveSetting("GPS", "Engines", "SystemDB", "C:\\Brimwave\\system.mdw");

  shared().mainwin.LogonUser = "skipper";  // "/u" on the command line
  shared().mainwin.LogonPassword = "secret";
  ASSERT_TRUE(OpenMainDatabase(false));
  EXPECT_EQ(logons_, 0);
  EXPECT_TRUE(shared().mainwin.LogonPassword.isEmpty());  // not kept once the file is open
  EXPECT_EQ(shared().db.MainWorkspace->UserName(), "skipper");
  CloseMainDatabase();

  // No user: the dialog; an empty name is refused and the dialog comes again.
  shared().mainwin.LogonUser.clear();
  logonAnswers_ = {"", "mate"};
  ASSERT_TRUE(OpenMainDatabase(false));
  EXPECT_EQ(logons_, 2);  // asked once, and again after the empty name was refused
  EXPECT_EQ(shared().db.MainWorkspace->UserName(), "mate");
  CloseMainDatabase();

  logons_ = 0;
  shared().mainwin.LogonUser.clear();
  logonAnswers_.clear();  // Cancel
  EXPECT_FALSE(OpenMainDatabase(false));
  EXPECT_EQ(logons_, 1);
}

TEST(LogonWindow, KeepsTheUserButNeverThePassword) {
  ScopedHome home;
  resetShared();
  settings::SaveSetting("GPS", "GPS", "User", "old");
  gpspassw w;
  auto* user = w.findChild<QLineEdit*>("username");
  auto* pass = w.findChild<QLineEdit*>("passw");
  ASSERT_TRUE(user && pass);
  EXPECT_EQ(w.windowTitle(), "Logon");
  EXPECT_EQ(user->text(), "old");
  EXPECT_EQ(user->maxLength(), 8);
  EXPECT_EQ(pass->maxLength(), 8);
  EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
  user->setText("skipper");
  pass->setText("s3cr3t");
  w.findChild<QPushButton*>("Command1")->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(shared().mainwin.LogonUser, "skipper");
  EXPECT_EQ(shared().mainwin.LogonPassword, "s3cr3t");
  EXPECT_EQ(settings::GetSetting("GPS", "GPS", "User"), "skipper");
  QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.fileName().endsWith(".mdb", Qt::CaseInsensitive)) continue;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cr3t")) << file.fileName().toStdString();
  }
}

// Enter and Esc in the start-up dialogs: the logon and the information database name Ok (Open)
// and Cancel as their default and cancel buttons; the start window names neither, so Enter in
// its database field does not start the program and Esc does not end it.
TEST(StartWindow, EnterAndEscPressTheButtonsEachDialogNames) {
  ScopedHome home;
  resetShared();
  shared().db.SplashMode = true;
  const DialogKeyRow rows[] = {
      {"gpspassw", [] { return new gpspassw; }, "username", {"Command1"}, {"Command2"}},
      {"gpsinf", [] { return new gpsinf; }, "showinfo", {"Command1"}, {"Command2"}},
      {"gpslogo",
       [] {
         auto* w = new gpslogo;
         w->Load();
         return w;
       },
       "Label10", {}, {}},
  };
  for (const DialogKeyRow& row : rows) CheckDialogKeys(row);
}

TEST(StartWindow, FacesAndButtons) {
  ScopedHome home;
  resetShared();
  shared().settings.DatabasePath = "/data/gps.mdb";
  shared().db.SplashMode = true;
  {
    gpslogo w;
    w.Load();
    EXPECT_EQ(w.windowTitle(), "Brimwave Pro 3.3");
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(),
              "Brimwave Pro is a program to help you with your navigational tasks.  Brimwave Pro cannot replace "
              "official printed charts.  It remains the navigator's responsibility to check all calculations and to "
              "keep a dead reckoning next to this computer program.");
    auto* path = w.findChild<QLineEdit*>("Label10");
    EXPECT_EQ(path->text(), "/data/gps.mdb");
    EXPECT_EQ(path->toolTip(), "Double click here to change database");
    EXPECT_FALSE(w.findChild<QWidget*>("Command1")->isHidden());
    EXPECT_TRUE(w.findChild<QWidget*>("LabelBuild")->isHidden());
    path->setText("/other/nav.mdb");
    w.findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(w.canceled());
    EXPECT_EQ(shared().settings.DatabasePath, "/other/nav.mdb");
  }
  {
    gpslogo w;
    w.Load();
    w.findChild<QPushButton*>("Command2")->click();
    EXPECT_TRUE(w.canceled());
  }
  shared().db.SplashMode = false;
  gpslogo about;
  about.Load();
  EXPECT_TRUE(about.findChild<QWidget*>("Command1")->isHidden());
  EXPECT_TRUE(about.findChild<QWidget*>("Label10")->isHidden());
  EXPECT_FALSE(about.findChild<QWidget*>("LabelBuild")->isHidden());
  EXPECT_EQ(about.findChild<QLabel*>("LabelBuild")->text(), "Build: 3.3.1 (27-mar-2003)");
  EXPECT_EQ(about.findChild<QLabel*>("Label12")->text(), "For support visit our homepage:");
}

}  // namespace
}  // namespace bw::test
