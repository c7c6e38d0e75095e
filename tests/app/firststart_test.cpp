// The program's first start as a new user meets it: the run that main() makes, on an empty
// program folder and empty settings, with the shipped files of the build. The start window
// is answered as a user would, and the program must reach its main window on the track
// sheet with a database of the current schema; a second start keeps what the first stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/gps.h"
#include "app/program.h"
#include "chartview/chartlibs.h"
#include "chartview/gpschart.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/paths/programfolder.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/database/gpslogo.h"
#include "store/database/schema.h"
#include "store/database/upgrades.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "testsupport.h"

namespace bw {
namespace {

struct Seen {
  bool startWindow = false;
  QStringList dialogs;  // the other windows that asked for an answer, by name
  bool mainWindow = false;
  bool chartWindow = false;
  bool trackSheet = false;
  int schema = -1;
  float lat = 0, lon = 0;
};

// Runs the program once; while it runs, answers the start window with Ok and, once the main
// window is up, records what it shows, calls `whileUp` and closes the main window.
int runOnce(Seen& seen, const std::function<void()>& whileUp = {}) {
  resetShared();  // a new process starts with nothing in memory
  settings::reloadAll();
  QTimer poll;
  gps* main = nullptr;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* logo = qobject_cast<gpslogo*>(QApplication::activeModalWidget())) {
      seen.startWindow = true;
      if (auto* ok = logo->findChild<QPushButton*>(QStringLiteral("Command1"))) QTest::mouseClick(ok, Qt::LeftButton);
      return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // The tip of the day is read and closed; any other question (a file dialog for a
      // missing database) is a fault of the first start: refused, so the test ends.
      seen.dialogs << dialog->objectName();
      if (dialog->objectName() == QLatin1String("FormTip"))
        dialog->accept();
      else
        dialog->reject();
      return;
    }
    if (!main || !main->isVisible() || !shared().db.MainDb || main->steps().last() != QStringLiteral("saved folder"))
      return;
    poll.stop();
    seen.mainWindow = true;
    auto* chart = main->findChild<gpschart*>();
    seen.chartWindow = chart && chart->isVisible();
    seen.trackSheet = shared().chart.TracksheetShown;
    seen.schema = database::ReadSchemaVersion(*shared().db.MainDb);
    seen.lat = Measured(shared().nav).CurrentLat;
    seen.lon = Measured(shared().nav).CurrentLon;
    if (whileUp) whileUp();
    main->close();
  });
  poll.start();
  return RunProgram([&](gps& w) { main = &w; });
}

TEST(FirstStart, ReachesTheTrackSheetOnAnEmptyFolderAndKeepsItsStateForTheNextStart) {
  test::ScopedHome home;
  ui::ScopedRecordingSink sink;  // any message would mean the start did not go as a new user expects
  const QString folder = paths::programFolder();
  QDir(folder).removeRecursively();  // nothing there yet, as on a new machine
  // The chart libraries stand beside the program's bin/ folder, as the build puts them.
  chartlibs::reset();
  chartlibs::setLibraryFolder(QStringLiteral(BW_SHARE_DIR "/../../lib"));

  Seen first;
  EXPECT_EQ(runOnce(first,
                    [] {
                      // Where the vessel was when the program ended.
                      Measured(shared().nav).CurrentLat = 52.5f;
                      Measured(shared().nav).CurrentLon = 4.25f;
                    }),
            0);
  EXPECT_TRUE(first.startWindow);
  EXPECT_EQ(first.dialogs, QStringList{QStringLiteral("FormTip")});
  EXPECT_TRUE(first.mainWindow);
  EXPECT_TRUE(first.chartWindow);
  EXPECT_TRUE(first.trackSheet);
  EXPECT_EQ(first.schema, database::kSchemaVersion);
  for (const auto& m : sink.messages) ADD_FAILURE() << "message: " << m.text.toStdString();

  // What a new user has afterwards: the database, the shipped pictures and sounds, and
  // the settings with the database's path.
  for (const char* name : {"gps.mdb", "splash.jpg", "logo.jpg", "WELCOME.WAV", "PROXIM.WAV"})
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QLatin1String(name)))) << name;
  settings::reloadAll();
  EXPECT_EQ(QFileInfo(settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("Database")))
                .canonicalFilePath(),
            QFileInfo(QDir(folder).filePath(QStringLiteral("gps.mdb"))).canonicalFilePath());

  // A waypoint of the user's, to see that the second start opens the same database.
  {
    auto db = jet::Database::Open(QDir(folder).filePath(QStringLiteral("gps.mdb")));
    db->ExecuteNative(
        QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude) VALUES ('Home', 52.5, 4.25)"));
  }

  Seen second;
  EXPECT_EQ(runOnce(second), 0);
  EXPECT_TRUE(second.startWindow);
  EXPECT_TRUE(second.mainWindow);
  EXPECT_TRUE(second.chartWindow);
  EXPECT_EQ(second.schema, database::kSchemaVersion);
  EXPECT_FLOAT_EQ(second.lat, 52.5f);
  EXPECT_FLOAT_EQ(second.lon, 4.25f);
  {
    auto db = jet::Database::Open(QDir(folder).filePath(QStringLiteral("gps.mdb")), true);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Waypoints WHERE description = \"Home\""));
    EXPECT_FALSE(rs->Eof());
  }
  EXPECT_TRUE(sink.messages.empty());
  chartlibs::reset();
}

}  // namespace
}  // namespace bw
