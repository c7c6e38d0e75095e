// The log menu's items open the logbook windows through the main window's openers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/appwindow.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {
namespace {

// Clicks the item and returns the name of the modal window it opened (closed by its
// close box at once).
QString modalOpenedBy(test::AppWindow& app, const char* item) {
  QString opened;
  QTimer::singleShot(0, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->objectName();
      modal->close();
    }
  });
  app.click(QLatin1String(item));
  return opened;
}

QStringList children(test::AppWindow& app) {
  QStringList out;
  for (QMdiSubWindow* sub : app.w->mdiArea()->subWindowList())
    if (sub->widget()) out << sub->widget()->objectName();
  return out;
}

TEST(LogMenu, ItemsOpenTheLogbookWindows) {
  test::AppWindow app;
  // A log entry needs the vessel's position: here the one kept from the last run.
  Measured(shared().nav).CurrentLat = 52.25f;
  Measured(shared().nav).CurrentLon = -4.5f;
  struct Case {
    const char* item;
    const char* window;
  };
  for (const Case& c : {Case{"l_delete", "gpsldel"}, Case{"l_print", "gpsplog"}, Case{"l_text", "gpsltext"},
                        Case{"p_entry", "gpsltext"}, Case{"l_plot", "gpspllog"}}) {
    SCOPED_TRACE(c.item);
    EXPECT_TRUE(app.w->menuAvailable(QLatin1String(c.item)));
    EXPECT_EQ(modalOpenedBy(app, c.item), QLatin1String(c.window));
  }
  app.click(QStringLiteral("f_logentries"));
  EXPECT_TRUE(children(app).contains("gpsentr"));
}

TEST(LogMenu, ShowLogOpensTheLogWindowOnlyWithASelection) {
  test::AppWindow app;
  shared().mainwin.LogSql.clear();
  EXPECT_EQ(modalOpenedBy(app, "l_show"), "gpspllog");
  EXPECT_FALSE(children(app).contains("gpslshow"));
  // The close box keeps the earlier selection, which the log window then shows.
  shared().mainwin.LogSql = QStringLiteral("SELECT * FROM Log");
  EXPECT_EQ(modalOpenedBy(app, "l_show"), "gpspllog");
  EXPECT_TRUE(children(app).contains("gpslshow"));
  EXPECT_FALSE(shared().mainwin.menuEnabled("l_show"));
}

}  // namespace
}  // namespace bw
