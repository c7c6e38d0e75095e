// The receiver download commands of the main window's Import/Export menu.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "exchange/downloadwindows.h"
#include "exchange/downloadlink.h"
#include "tests/app/appwindow.h"

namespace bw {
namespace {

// Clicks the receiver download items in a real main window and checks which download window opens
// and what it is set up with. Windows are found by object name among the subwindows. One item
// picks the window, the shared device name and the proximity flag together, and an open window
// blocks the next transfer. On teardown the main window goes before the download link is reset.
class DownloadMenuTest : public ::testing::Test {
 protected:
  test::AppWindow app;
  void TearDown() override {
    app.w.reset();
    exchange::resetDownloadLink();
  }
  exchange::DownloadWindow* openWindow(const char* name) {
    // A subwindow may hold no widget, hence the first test. A null result means that no window of
    // that name is open.
    for (QMdiSubWindow* sub : app.w->mdiArea()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == QLatin1String(name))
        return qobject_cast<exchange::DownloadWindow*>(sub->widget());
    return nullptr;
  }
};

TEST_F(DownloadMenuTest, GarminItemsOpenTheirWindowsWithTheReceiverKind) {
  struct Case {
    const char* item;
    const char* window;
    const char* device;
    bool proximity;
  };
  for (const Case& c : {Case{"g_imp_wp", "gpsdwps", "Garmin", false}, Case{"g_imp_prox", "gpsdwps", "Garmin", true},
                        Case{"g_imp_rt", "gpsdrts", "Garmin", false}, Case{"m_imp_tr", "gpsdtrk", "Magellan", false}}) {
    SCOPED_TRACE(c.item);
    ASSERT_NE(app.item(QLatin1String(c.item)), nullptr);
    app.click(QLatin1String(c.item));
    exchange::DownloadWindow* w = openWindow(c.window);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shared().transfer.TransferDevice, QLatin1String(c.device));
    EXPECT_EQ(w->proximity, c.proximity);
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1String(c.device)));
    app.w->mdiArea()->closeAllSubWindows();
    // Closed windows may be waiting for deferred deletion. Delivering it now keeps an old gpsdwps
    // from being found, or from blocking the next item.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(app.sink.messages.empty());
}

TEST_F(DownloadMenuTest, SecondTransferWhileAWindowIsOpenIsRefused) {
  app.click(QStringLiteral("g_imp_wp"));
  ASSERT_NE(openWindow("gpsdwps"), nullptr);
  app.click(QStringLiteral("m_imp_rt"));
  EXPECT_EQ(app.sink.lastText(), QStringLiteral("Please close all open windows before using this function"));
  // The refusal must come before the device name is changed, since the open window's transfer
  // still depends on it.
  EXPECT_EQ(shared().transfer.TransferDevice, QStringLiteral("Garmin"));
  EXPECT_EQ(openWindow("gpsdrts"), nullptr);
}

}  // namespace
}  // namespace bw
