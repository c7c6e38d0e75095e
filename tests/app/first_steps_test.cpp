// What a newcomer meets first in the running main window: the replay's file window, the log
// window's first size, the status bar before any fix and the receiver that does not answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/navigationlog.h"
#include "exchange/downloadwindows.h"
#include "mainwithchart.h"
#include "modalaction.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/settings/settingsstore.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"

namespace bw {
namespace {

using test::childWindow;
using test::OnModal;

// The user types the whole path into the file name box and presses Enter. (Choosing a file in
// another folder through the dialog's own calls races its listing of that folder, which can
// leave the name box empty and the dialog open.)
void TypeFileName(QFileDialog* d, const QString& path) {
  auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!name) {
    ADD_FAILURE() << "the file dialog has no file name box";
    d->reject();
    return;
  }
  name->setText(path);
  QTest::keyClick(name, Qt::Key_Return);
}

// Communication > Input from testfile... offers the program's test files first and a
// receiver's log besides; a log named *.log is replayed. Output to testfile... saves a test
// file only.
TEST(FirstSteps, TheReplayWindowOffersAReceiversLog) {
  test::MainWithChart m(true);
  const QString log = m.f.home.programFolder() + QStringLiteral("/receiver.log");
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("$GPRMC,094736,A,5251.0093,N,00518.8170,E,5.0,90.0,010624,,\r\n");
  f.close();

  QStringList filters;
  OnModal<QFileDialog> open([&](QFileDialog* d) {
    filters = d->nameFilters();
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    d->selectNameFilter(filters.value(1));
    TypeFileName(d, log);
  });
  m.f.click(QStringLiteral("t_input"));
  ASSERT_TRUE(open.done);
  EXPECT_EQ(filters, (QStringList{"Testfiles (*.TST)", "NMEA logs (*.log *.nmea *.txt)", "All files (*)"}));
  EXPECT_TRUE(m.f.w->input()->TestInputRunning()) << "the log is replayed";
  EXPECT_TRUE(m.f.item(QStringLiteral("t_input"))->isChecked());
  m.f.click(QStringLiteral("t_input"));  // stops the replay
  ASSERT_FALSE(m.f.w->input()->TestInputRunning());

  OnModal<QFileDialog> save([&](QFileDialog* d) {
    filters = d->nameFilters();
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    TypeFileName(d, m.f.home.programFolder() + QStringLiteral("/trip"));
  });
  m.f.click(QStringLiteral("t_output"));
  ASSERT_TRUE(save.done);
  EXPECT_EQ(filters, QStringList{"Testfiles (*.TST)"});
  EXPECT_TRUE(QFile::exists(m.f.home.programFolder() + QStringLiteral("/trip.TST")));
  m.f.click(QStringLiteral("t_output"));  // stops the recording
}

// Log > Show log... opens wide enough for every column of the log when the area holds them,
// as wide as the area when it does not, and at the size the user left it once there is one.
TEST(FirstSteps, ShowLogOpensShowingItsColumns) {
  struct Case {
    const char* name;
    QSize main;
    bool stored;
  } cases[] = {{"a wide main window", {1900, 1000}, false},
               {"a small main window", {900, 700}, false},
               {"a size the user left", {1900, 1000}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MainWithChart m(true);
    m.f.w->resize(c.main);
    QApplication::processEvents();
    if (c.stored) {
      settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("gpslshow"), QStringLiteral("FormW"),
                            QStringLiteral("7500"));
      settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("gpslshow"), QStringLiteral("FormH"),
                            QStringLiteral("3000"));
    }
    auto& nav = shared().nav;
    Measured(nav).CurrentLat = 52.5f;
    Measured(nav).CurrentLon = 4.5f;
    RecordFix(nav, FixCurrencyNow());
    Measured(nav).Sog = 5.5f;
    Measured(nav).Cog = 245;
    auto& w = shared().mainwin;
    for (int i = 0; i < 3; ++i) {
      w.LogQueue.raise(
          {QStringLiteral("Remark"), QStringLiteral("Off the pier"), QStringLiteral("Reefed"), 52.5f, 4.5f});
      WritePendingLogEntry();
    }
    OnModal<QDialog> choose([](QDialog* d) {
      auto* list = d->findChild<QListWidget*>(QStringLiteral("List1"));
      for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    m.f.click(QStringLiteral("l_show"));
    ASSERT_TRUE(choose.done);
    QMdiSubWindow* sub = childWindow(*m.f.w, QStringLiteral("gpslshow"));
    ASSERT_NE(sub, nullptr);
    QApplication::processEvents();
    auto* grid = sub->widget()->findChild<QTableWidget*>(QStringLiteral("Grid1"));
    ASSERT_EQ(grid->rowCount(), 4);
    const QRect area = m.f.w->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry())) << "the window lies in the area";
    if (c.stored) {
      EXPECT_EQ(sub->size(), QSize(500, 200));
      continue;
    }
    int columns = 0;
    for (int col = 0; col < grid->columnCount(); ++col) columns += grid->columnWidth(col);
    if (columns + 40 < area.width()) {
      EXPECT_LE(columns, grid->viewport()->width()) << "every column in sight";
      EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    } else {
      EXPECT_EQ(sub->width(), area.width()) << "as wide as the area";
    }
    for (int r = 0; r < grid->rowCount(); ++r)
      EXPECT_LE(grid->rowViewportPosition(r) + grid->rowHeight(r), grid->viewport()->height()) << "row " << r;
    EXPECT_GE(sub->width(), 507) << "never narrower than designed";
  }
}

// Before any fix the status bar shows no position (0°, 0° is a place off Africa); a fix, or a
// position kept from the last run, is shown.
TEST(FirstSteps, TheStatusBarShowsNoPositionBeforeThereIsOne) {
  test::MainWithChart m(true);
  QLabel* position = m.f.w->panel(2);
  ASSERT_EQ(position->objectName(), QStringLiteral("position"));
  m.f.w->Timer1_Timer();
  EXPECT_EQ(position->text(), QString());
  EXPECT_EQ(shared().mainwin.PanelPosition, QString()) << "the instruments show the same";

  Measured(shared().nav).CurrentLat = 52.25f;  // kept from the last run
  Measured(shared().nav).CurrentLon = -4.5f;
  m.f.w->Timer1_Timer();
  EXPECT_TRUE(position->text().startsWith(QStringLiteral("52\u00b0 15"))) << position->text().toStdString();

  Measured(shared().nav).CurrentLat = 0;  // a fix on the equator and the prime meridian is a position
  Measured(shared().nav).CurrentLon = 0;
  RecordFix(shared().nav, FixCurrencyNow());
  m.f.w->Timer1_Timer();
  EXPECT_TRUE(position->text().startsWith(QStringLiteral("00\u00b0 00"))) << position->text().toStdString();
}

// File > Import/Export > Garmin > Download tracks... with nothing on the receiver's port: the
// message names the port tried and where the settings are made.
TEST(FirstSteps, NoGarminFoundNamesThePortTried) {
  test::MainWithChart m(true);
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  comm::SetDevicePathForPort(2, pty.slavePath());
  shared().settings.PortNumber[0] = QStringLiteral("2");
  m.f.click(QStringLiteral("g_imp_tr"));
  QMdiSubWindow* sub = childWindow(*m.f.w, QStringLiteral("gpsdtrk"));
  ASSERT_NE(sub, nullptr);
  auto* w = static_cast<exchange::DownloadWindow*>(sub->widget());
  w->Timer1()->setInterval(50);  // the receiver's 5 s, shortened
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("c_ok")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m.f.sink.messages.empty(); }, 5000));
  EXPECT_EQ(
      m.f.sink.lastText(),
      QStringLiteral("No Garmin found, or not GRMN/GRMN protocol selected\n\nPort tried: COM2 (") + pty.slavePath() +
          QStringLiteral("), the first port of File \u25B8 Setup \u25B8 Communication...\nGRMN/GRMN is set on the "
                         "receiver itself, in its own interface set-up."));
  sub->close();
}

}  // namespace
}  // namespace bw
