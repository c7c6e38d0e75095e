// Enter in the folder importer opened from the real main window, over the real chart folder:
// Enter on a folder in its folder list opens the folder and does nothing else (no chart is
// stored, the window stays); Enter in its folder field is Ok and stores the charts chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>

#include "chartimport/gpsimbsb.h"
#include "chartview/librarychart_support.h"
#include "mainwithchart.h"

namespace bw {
namespace {

long count(jet::Database& db, const char* sql) {
  return db.QueryNative(QLatin1String(sql)).front().value(0).toLong();
}

TEST(WindowButtons, EnterOnAFolderOfTheFolderImporterOpensItAndStoresNothing) {
  const QString kap = test::realData(QStringLiteral("charts/noaa/14988_2.KAP"));
  BW_REQUIRE_REALDATA(kap);
  const QDir noaa = QFileInfo(kap).dir();
  const QStringList kaps = noaa.entryList({QStringLiteral("*.KAP")}, QDir::Files);
  ASSERT_EQ(kaps.size(), 8);
  test::MainWithChart m(true);
  test::UseBuiltLibraries();
  int asked = 0;
  gpsimbsb::setDatumQuestion([&](bsbimport::DatumAnswers&) { ++asked; });
  // The folder list opens on the folder above the charts.
  QDir above = noaa;
  ASSERT_TRUE(above.cdUp());
  shared().settings.LastBSBImportDir = above.absolutePath();

  m.f.w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m.f.w.get()));
  m.f.click(QStringLiteral("MenuBSBFolder"));
  QMdiSubWindow* frame = m.f.frame(QStringLiteral("gpsimbsb"));
  ASSERT_NE(frame, nullptr);
  auto* dirs = frame->findChild<QListWidget*>(QStringLiteral("Dir1"));
  auto* files = frame->findChild<QListWidget*>(QStringLiteral("File1"));
  ASSERT_TRUE(dirs && files);
  const QList<QListWidgetItem*> found = dirs->findItems(noaa.dirName(), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  dirs->setFocus();
  dirs->setCurrentItem(found.front());
  ASSERT_EQ(QApplication::focusWidget(), dirs);

  QTest::keyClick(dirs, Qt::Key_Return);
  QStringList listed;
  for (int i = 0; i < files->count(); ++i) listed << files->item(i)->text();
  EXPECT_EQ(listed, kaps) << "Enter opened the folder";
  EXPECT_EQ(files->selectedItems().size(), 8);
  EXPECT_EQ(count(*m.db, "SELECT count(*) FROM Charts WHERE chart <> 7"), 0) << "Enter on a folder stored charts";
  EXPECT_EQ(m.f.frame(QStringLiteral("gpsimbsb")), frame) << "Enter on a folder closed the window";
  EXPECT_TRUE(frame->isVisible());

  // Enter where no control uses it is Ok: the eight charts, in the folder typed.
  auto* folder = frame->findChild<QComboBox*>(QStringLiteral("Combo1"));
  ASSERT_NE(folder, nullptr);
  folder->setFocus();
  folder->setEditText(QStringLiteral("Harbours"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::qWait(20);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(count(*m.db, "SELECT count(*) FROM Charts WHERE chart <> 7 AND bsb <> 0"), 8) << m.f.sink.lastText().toStdString();
  EXPECT_EQ(count(*m.db, "SELECT count(*) FROM \"Folder charts\" c JOIN Folders f ON f.folder = c.folder "
                         "WHERE f.description = 'Harbours'"),
            8);
  EXPECT_EQ(m.f.frame(QStringLiteral("gpsimbsb")), nullptr) << "the run ends by closing the window";
  gpsimbsb::setDatumQuestion({});
  chartlibs::reset();
}

}  // namespace
}  // namespace bw
