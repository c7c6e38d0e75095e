// Charts picked in the real main window open as the rows they were picked by, and the
// automatic choice knows which chart is shown: a chart picked with Select chart (F2) or a
// folder picked with Select folder (F3) while the vessel lies elsewhere gives way to the
// vessel's chart at the next track tick under automatic positioning; two charts whose
// names differ only in the case of their letters, written into the file by sqlite3, each
// open as themselves from the chart list, Select chart and the automatic choice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "chartview/sailing_support.h"
#include "logbook/tracetracesources.h"
#include "mainwithchart.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

constexpr double kPixelsPerDegree = 6000;  // 100 pixels a minute

struct Bounds {
  double latmin, latmax, lonmin, lonmax;
};

// The main window on a whole main database, its chart list on the toolbar, the vessel at
// 52°30' N 4°30' E with a test file running; the chart window's timers are driven here.
class ChartChoosers : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<test::MainWithChart>(true);
    auto& s = shared().settings;
    s.ToolbarButtonIds = {-1, 0};
    s.ToolbarButtons = 1;
    s.SearchScale = -1;
    m->f.w->RebuildToolbar();
    for (const char* menu : {"m_chart", "m_folders"})
      m->f.w->findChild<QMenu*>(QLatin1String(menu))->menuAction()->setVisible(true);
    shared().mainwin.InputLabel = QStringLiteral("Test");
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
  }
  void TearDown() override { m.reset(); }

  // A north-up picture chart of w x h pixels whose top left corner lies at (top, left),
  // with the bounds and scales the choices read. `raw`: written by sqlite3 into the file,
  // as another program writes it, without the program's checks on names.
  Bounds AddChart(int key, const QString& name, double top, double left, int w, int h, bool raw = false) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(180 + key % 60, 200, 230));
    const QString path = m->f.home.programFolder() + QStringLiteral("/chart%1.png").arg(key);
    EXPECT_TRUE(image.save(path));
    const Bounds b{top - h / kPixelsPerDegree, top, left, left + w / kPixelsPerDegree};
    const QString sql =
        QStringLiteral(
            "INSERT INTO Charts (chart, description, bitmap, bsb, mercator, latitude1, longitude1, x1, y1, "
            "latitude2, longitude2, x2, y2, latitude3, longitude3, x3, y3, milelat, milelon, datum, latmin, latmax, "
            "lonmin, lonmax, maxx, maxy) VALUES (%1, '%2', '%3', 0, 0, %4, %5, 0, 0, %4, %6, %7, 0, %8, %5, 0, %9, "
            "100, 100, 0, %8, %4, %5, %6, %10, %11)")
            .arg(key)
            .arg(name, path)
            .arg(b.latmax, 0, 'g', 17)
            .arg(b.lonmin, 0, 'g', 17)
            .arg(b.lonmax, 0, 'g', 17)
            .arg(w)
            .arg(b.latmin, 0, 'g', 17)
            .arg(h)
            .arg(15 * w)
            .arg(15 * h);
    if (raw) {
      sqlite3* file = nullptr;
      EXPECT_EQ(sqlite3_open_v2(m->db->Name().toUtf8().constData(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(file, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
          << sqlite3_errmsg(file);
      sqlite3_close(file);
    } else {
      m->db->ExecuteNative(sql);
    }
    return b;
  }
  void AddFolder(int key, const QString& name, const QList<int>& charts) {
    m->db->ExecuteNative(QStringLiteral("INSERT INTO Folders (folder, description) VALUES (?1, ?2)"), {key, name});
    for (int chart : charts)
      m->db->ExecuteNative(QStringLiteral("INSERT INTO [Folder charts] (folder, chart) VALUES (?1, ?2)"), {key, chart});
  }

  // A key as the user presses it in the main window, the chart having the keyboard; the
  // modal dialog it opens gets the entry `entry` of its list clicked, then Ok.
  void PressAndPick(Qt::Key key, const QString& dialog, const QString& entry) {
    bool picked = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d->objectName() != dialog || !d->isVisible()) return;
      answer.stop();
      auto* list = d->findChild<QListWidget*>(QStringLiteral("List1"));
      const auto items = list ? list->findItems(entry, Qt::MatchExactly) : QList<QListWidgetItem*>();
      if (items.size() == 1) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        picked = true;
      }
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
      if (d->isVisible()) d->reject();
    });
    answer.start();
    m->f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m->f.w.get()));
    m->chartWin->chart()->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.isActive(); }, 5000)) << dialog.toStdString() << " opened";
    ASSERT_TRUE(picked) << entry.toStdString() << " listed in " << dialog.toStdString();
  }
  // The entry of the main window's chart list chosen with the arrow keys, as a user does.
  void PickInChartList(const QString& entry) {
    QComboBox* list = m->f.w->chartslist();
    ASSERT_TRUE(list->isVisible());
    const int at = list->findText(entry);
    ASSERT_GE(at, 0) << entry.toStdString();
    list->setFocus();
    if (list->currentIndex() < 0) QTest::keyClick(list, Qt::Key_Down);
    for (int guard = 0; list->currentIndex() != at && guard < list->count(); ++guard)
      QTest::keyClick(list, list->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex(), at);
  }
  // One request tick of the chart window: the chart asked for opens.
  void Serve() { m->chartWin->Timer2_Timer(); }
  // One track tick (every second at a track interval of 1), then its request served.
  void Tick() {
    m->chartWin->Timer1_Timer();
    Serve();
  }
  double PictureWidth() const { return m->chartWin->chart()->widthTwips() / kTwipsPerPixel; }

  std::unique_ptr<test::MainWithChart> m;
};

// Picked while the vessel is on another chart of the folder: shown, then the vessel's chart
// again at the next track tick under automatic positioning; without it the pick stays.
TEST_F(ChartChoosers, APickedChartGivesWayToTheVesselsChartUnderAutomaticPositioning) {
  const QString home = QStringLiteral("Χάρτης 0000"), away = QStringLiteral("Minnesota 0001");
  AddChart(20, home, 52.575, 4.4, 1200, 900);
  AddChart(21, away, 47.5, -92.5, 600, 600);
  AddFolder(1, QStringLiteral("Λίμνες"), {20, 21});
  auto& c = shared().chart;
  auto& s = shared().settings;
  s.Positioning = -1;
  auto onHome = [&] {
    EXPECT_EQ(c.ChartName, home);
    EXPECT_EQ(c.ChartId, 20);
    EXPECT_FALSE(c.TracksheetShown);
    EXPECT_TRUE(test::VesselInView(*m->chartWin));
  };

  // The folder, as the user picks it first: its first chart by name, then the vessel's.
  PressAndPick(Qt::Key_F3, QStringLiteral("gpsselfl"), QStringLiteral("Λίμνες"));
  Serve();
  EXPECT_EQ(c.ChartName, away);
  Tick();
  onHome();

  struct Pick {
    const char* how;
    Qt::Key key;
    QString dialog, entry;
    int16_t positioning;
  };
  const Pick picks[] = {
      {"Select chart", Qt::Key_F2, QStringLiteral("gpsselch"), away, -1},
      {"Select folder", Qt::Key_F3, QStringLiteral("gpsselfl"), QStringLiteral("Λίμνες"), -1},
      {"Select chart, positioning off", Qt::Key_F2, QStringLiteral("gpsselch"), away, 0},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.how);
    s.Positioning = p.positioning;
    PressAndPick(p.key, p.dialog, p.entry);
    Serve();
    ASSERT_EQ(c.ChartName, away);
    EXPECT_EQ(c.ChartId, 21) << "the key of the chart shown";
    EXPECT_FALSE(test::VesselInView(*m->chartWin));
    Tick();
    if (p.positioning == 0) {
      EXPECT_EQ(c.ChartName, away) << "the pick stays without automatic positioning";
      continue;
    }
    onHome();
    // And stays there: no chart is asked for again at the ticks that follow.
    for (int tick = 0; tick < 3; ++tick) {
      m->chartWin->Timer1_Timer();
      EXPECT_FALSE(c.RequestLoadChart);
    }
  }
}

// Two charts whose names differ only in case, as an older program wrote them: each opens as
// itself whichever way it is picked, and the automatic choice tells them apart.
TEST_F(ChartChoosers, ChartsSpeltApartByCaseEachOpenAsThemselves) {
  // The wide chart and, inside it, the detailed one; the wide one first in the table.
  const QString wide = QStringLiteral("Ærø havn"), detail = QStringLiteral("ÆRØ HAVN");
  AddChart(30, wide, 52.6, 4.35, 1800, 1200, true);
  const Bounds detailBounds = AddChart(31, detail, 52.55, 4.45, 600, 450, true);
  AddFolder(2, QStringLiteral("Havne"), {30, 31});
  m->f.w->UpdateChartCombo(false);
  auto& c = shared().chart;
  auto shows = [&](const QString& name, int key, int width) {
    EXPECT_EQ(c.ChartName, name);
    EXPECT_EQ(c.ChartId, key);
    EXPECT_EQ(PictureWidth(), width);
    EXPECT_EQ(m->f.w->chartslist()->currentData().toInt(), key) << "the list marks the chart shown";
  };

  // The chart list.
  PickInChartList(detail);
  Serve();
  shows(detail, 31, 600);
  PickInChartList(wide);
  Serve();
  shows(wide, 30, 1800);

  // Select chart (F2), by its list entry.
  PressAndPick(Qt::Key_F2, QStringLiteral("gpsselch"), detail);
  Serve();
  shows(detail, 31, 600);

  // The trace's chart layer takes the chart shown.
  const auto rects = tracetrace::ReadCurrentChart();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_FLOAT_EQ(rects.front().lonmin, float(detailBounds.lonmin));
  EXPECT_FLOAT_EQ(rects.front().latmax, float(detailBounds.latmax));

  // The automatic choice, Charts > Search chart, over the catalogue: the detailed chart
  // from the wide one, the wide one with the overview setting.
  PickInChartList(wide);
  Serve();
  shows(wide, 30, 1800);
  m->f.click(QStringLiteral("ch_search"));
  Serve();
  shows(detail, 31, 600);
  shared().settings.SearchScale = 0;
  m->f.click(QStringLiteral("ch_search"));
  Serve();
  shows(wide, 30, 1800);

  // In the folder under automatic positioning: the detailed chart at the track tick.
  shared().settings.SearchScale = -1;
  shared().settings.Positioning = -1;
  PressAndPick(Qt::Key_F3, QStringLiteral("gpsselfl"), QStringLiteral("Havne"));
  Serve();
  Tick();
  shows(detail, 31, 600);
  EXPECT_TRUE(m->f.sink.messages.empty()) << m->f.sink.lastText().toStdString();
}

}  // namespace
}  // namespace bw
