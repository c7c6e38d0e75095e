// Information points as a user meets them in the main window: a database made by File >
// Create info database and opened by File > Open info database shows the chart's info
// commands; "Add info" on the chart's pop-up stores a point where the chart was clicked,
// and Show info and Clear info put its icon on the chart and take it off.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "mainwithchart.h"
#include "platform/jet/database.h"
#include "platform/paths/programfolder.h"
#include "store/database/databaseui.h"
#include "store/database/gpsinf.h"
#include "store/database/infodbfile.h"

namespace bw {
namespace {

const char* const kInfoItems[] = {"c_showinfo", "c_clearinfo", "line16", "p_addinfo"};

template <class T = QWidget>
T* Find(const char* name) {
  for (QWidget* top : QApplication::allWidgets())
    if (top->objectName() == QLatin1String(name))
      if (auto* w = qobject_cast<T*>(top)) return w;
  return nullptr;
}

struct InfoPoints : test::MainWithChart {
  QString file;
  bool open = true;  // what the user answers in the opening window

  InfoPoints() {
    file = QDir(paths::programFolder()).filePath(infodb::FileNameFor(QStringLiteral("Harbour info")));
    databaseUi().chooseFile = [this](const FileChoice&) { return file; };
    databaseUi().showInfoWindow = [this](gpsinf& w) {
      EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("showinfo"))->isChecked());
      w.findChild<QPushButton*>(QLatin1String(open ? "Command1" : "Command2"))->click();
    };
  }
  ~InfoPoints() {
    resetDatabaseUi();
    shared().db.InfoRs.reset();
    shared().db.InfoDb.reset();
  }
  bool infoItemsVisible(bool visible) const {
    bool all = true;
    for (const char* item : kInfoItems) all = all && f.item(QLatin1String(item))->isVisible() == visible;
    return all;
  }
  // The info icons the chart shows, by their pixel centres.
  QList<QPoint> infoIcons() {
    chartWin->Timer2_Timer();
    QList<QPoint> icons;
    const auto& items = chartWin->chart()->items;
    for (int i = 0; i < items.size(); ++i)
      if (items.at(i).tagKind == OverlayTagKind::InfoPoint) icons << (items.at(i).rect.center() / 15).toPoint();
    return icons;
  }
};

TEST(InfoPointsInTheMainWindow, CreateOpenAddShowAndClear) {
  InfoPoints m;
  ASSERT_NE(m.chartWin, nullptr);
  EXPECT_TRUE(m.infoItemsVisible(false)) << "no information database is open at start";

  // File > Create info database...
  m.f.click(QStringLiteral("m_cinfo"));
  auto* create = Find<>("gpscinfo");
  ASSERT_NE(create, nullptr);
  create->findChild<QLineEdit*>(QStringLiteral("naam"))->setText(QStringLiteral("Harbour info"));
  create->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  ASSERT_TRUE(QFile::exists(m.file));

  // File > Open info database...: the chart's info commands appear.
  m.f.click(QStringLiteral("m_info"));
  ASSERT_TRUE(shared().db.InfoDbOpen);
  EXPECT_TRUE(m.infoItemsVisible(true));
  EXPECT_TRUE(m.infoIcons().isEmpty());

  // A right click on the chart offers "Add info"; it opens the point at the click.
  QWidget* chart = m.chartWin->chart();
  QMenu* popup = m.f.w->w_popup();
  bool offered = false;
  QObject::connect(popup, &QMenu::aboutToShow, popup, [&] {
    offered = m.f.item(QStringLiteral("p_addinfo"))->isVisible();
    QTimer::singleShot(0, popup, [&] {
      popup->close();
      m.f.click(QStringLiteral("p_addinfo"));
    });
  });
  const QPoint at(100, 80);
  QTest::mouseMove(chart, at);
  QTest::mouseClick(chart, Qt::RightButton, {}, at);
  QApplication::processEvents();
  EXPECT_TRUE(offered);
  auto* add = Find<>("gpsainfo");
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(add->isVisible());
  add->findChild<QLineEdit*>(QStringLiteral("desc"))->setText(QStringLiteral("Fuel berth"));
  add->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(QStringLiteral("/charts/fuel.txt"));
  add->findChild<QPushButton*>(QStringLiteral("c_ok"))->click();

  // Stored where the chart was clicked: 1 minute is 100 pixels from (200, 150).
  const auto rows =
      shared().db.InfoDb->QueryNative(QStringLiteral("SELECT Name, Latitude, Longitude FROM [Info points]"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Fuel berth"));
  EXPECT_NEAR(rows[0][1].toDouble(), 52.5 + (150 - at.y()) / 100.0 / 60, 1e-5);
  EXPECT_NEAR(rows[0][2].toDouble(), 4.5 + (at.x() - 200) / 100.0 / 60, 1e-5);

  // The point is drawn after the store, then Clear info and Show info act on the chart.
  EXPECT_EQ(m.infoIcons(), QList<QPoint>{at});
  m.f.click(QStringLiteral("c_clearinfo"));
  EXPECT_TRUE(m.infoIcons().isEmpty());
  m.f.click(QStringLiteral("c_showinfo"));
  EXPECT_EQ(m.infoIcons(), QList<QPoint>{at});

  // Choosing the database again and cancelling leaves none open and hides the commands.
  m.open = false;
  m.f.click(QStringLiteral("m_info"));
  EXPECT_FALSE(shared().db.InfoDbOpen);
  EXPECT_TRUE(m.infoItemsVisible(false));
  m.f.click(QStringLiteral("ch_refresh"));
  EXPECT_TRUE(m.infoIcons().isEmpty()) << "nothing of a closed database is drawn";

  // A file that is no information database closes the one open and hides them as well.
  m.open = true;
  m.f.click(QStringLiteral("m_info"));
  EXPECT_TRUE(m.infoItemsVisible(true));
  m.file = QDir(paths::programFolder()).filePath(QStringLiteral("harbour.png"));
  m.f.click(QStringLiteral("m_info"));
  EXPECT_FALSE(shared().db.InfoDbOpen);
  EXPECT_TRUE(m.infoItemsVisible(false));
  EXPECT_EQ(m.f.sink.lastText(), shared().texts.MsgDatabaseNotFoundOrWrong);
}

}  // namespace
}  // namespace bw
