// The system ends the program while it tracks: logout or shutdown (SIGTERM), a closed
// terminal (SIGHUP). The program runs as its own process, started the way main() starts it,
// and must close as Exit does without a question nobody could see: settings and position
// stored, the track ended, the process gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/gps.h"
#include "app/program.h"
#include "chartview/chartlibs.h"
#include "chartview/gpschart.h"
#include "chartview/trackfile.h"
#include "platform/jet/database.h"
#include "platform/paths/programfolder.h"
#include "platform/settings/settingsstore.h"
#include "store/database/gpslogo.h"
#include "store/state.h"
#include "fixclock.h"
#include "store/state/navwriter.h"
#include "testsupport.h"

namespace bw {
namespace {

const char* const kHomeVariable = "BW_SYSTEM_END_HOME";
const char* const kCaseVariable = "BW_SYSTEM_END_CASE";
const QByteArray kUp = "system-end-test: up";

// The program of the tests below, in a process of its own: started by them with the
// variables above, skipped otherwise. It answers the start window and the tip as a user
// would, records a track point, optionally leaves Exit's "Cancel tracking?" unanswered, says
// it is up and runs until the system ends it.
TEST(SystemEndChild, RunsTheProgramUntilTheSystemEndsIt) {
  const QString home = qEnvironmentVariable(kHomeVariable);
  if (home.isEmpty()) GTEST_SKIP() << "the program run of SystemEnd.*";
  const bool exitAsked = qEnvironmentVariable(kCaseVariable) == QLatin1String("exit asked");
  qputenv("BRIMWAVE_HOME", QFile::encodeName(home + QStringLiteral("/program")));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
  resetShared();
  settings::reloadAll();
  chartlibs::reset();
  chartlibs::setLibraryFolder(QStringLiteral(BW_SHARE_DIR "/../../lib"));

  gps* main = nullptr;
  bool tracking = false, up = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!tracking) {
      if (auto* logo = qobject_cast<gpslogo*>(modal)) {
        if (auto* ok = logo->findChild<QPushButton*>(QStringLiteral("Command1"))) QTest::mouseClick(ok, Qt::LeftButton);
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        if (dialog->objectName() == QLatin1String("FormTip")) dialog->accept();
        return;
      }
      if (!main || !main->isVisible() || main->steps().isEmpty() ||
          main->steps().last() != QStringLiteral("saved folder"))
        return;
      // What the session holds when it ends: a position, a changed setting, a track.
      Measured(shared().nav).CurrentLat = 52.5f;
      Measured(shared().nav).CurrentLon = 4.25f;
      shared().settings.AnchorWatch = 0.25f;
      shared().settings.TrackInterval = 1;
      shared().mainwin.InputLabel = QStringLiteral("Gps ");
      tracking = true;
      return;
    }
    if (shared().chart.TrackPointCount < 1) {
      test::ReceiverFixNow();  // a receiver sends until the first track point
      return;
    }
    if (up) return;
    if (exitAsked && !qobject_cast<QMessageBox*>(modal)) {
      // File ▸ Exit, from the loop: its question then waits for an answer that never comes.
      if (!main->property("exitChosen").toBool()) {
        main->setProperty("exitChosen", true);
        QTimer::singleShot(0, main, [main] { main->menuItem(QStringLiteral("c_exit"))->trigger(); });
      }
      return;
    }
    up = true;
    std::printf("%s\n", kUp.constData());
    std::fflush(stdout);
  });
  poll.start();
  EXPECT_EQ(RunProgram([&](gps& w) { main = &w; }), 0);
  EXPECT_TRUE(up);
  chartlibs::reset();
}

struct Ending {
  const char* name;
  int signal;
  const char* childCase;
};

TEST(SystemEnd, ClosesAsExitDoesWithoutAskingAndStoresTheSession) {
  const Ending endings[] = {
      {"SIGTERM while tracking", SIGTERM, "tracking"},
      {"SIGHUP while tracking", SIGHUP, "tracking"},
      {"SIGTERM while Exit asks \"Cancel tracking?\"", SIGTERM, "exit asked"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    test::ShortTempDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kHomeVariable), home.path());
    env.insert(QLatin1String(kCaseVariable), QLatin1String(e.childCase));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // The program makes its folder the working folder; an earlier test's folder may be gone.
    program.setWorkingDirectory(home.path());
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SystemEndChild.RunsTheProgramUntilTheSystemEndsIt")});
    ASSERT_TRUE(program.waitForStarted(30000));

    // Up: the line the program prints once it tracks (and Exit asks, where that is the case).
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains(kUp) && program.state() == QProcess::Running && waited.elapsed() < 120000)
      if (program.waitForReadyRead(1000)) out += program.readAllStandardOutput();
    ASSERT_TRUE(out.contains(kUp)) << out.toStdString() << program.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), e.signal), 0);
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program stayed up after the signal";
    out += program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_FALSE(err.contains("Cancel tracking?")) << err.toStdString();

    // The session is stored: a setting changed while it ran, and the position.
    QFile ini(home.path() + QStringLiteral("/config/brimwave/GPS.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_TRUE(stored.contains("Watch=0.250")) << stored.toStdString();
    auto db = jet::Database::Open(home.path() + QStringLiteral("/program/gps.mdb"), true);
    const auto row = db->QueryNative(QStringLiteral("SELECT latitude, longitude FROM \"System\" WHERE ID = 1"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(row[0][0].toDouble()), 52.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(row[0][1].toDouble()), 4.25f);
    // The track ended with the program, as after Yes to "Cancel tracking?".
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/program/$GPS.$$$")));
  }
}

}  // namespace
}  // namespace bw
