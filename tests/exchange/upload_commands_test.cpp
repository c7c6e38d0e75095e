// The upload commands of the main window's "&Import/Export" menu: the receiver uploads open
// their window only over the chart window, the NMEA upload whatever window is active.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "exchange/gpsgrts.h"
#include "exchange/gpsgwps.h"
#include "exchange/uploadlink.h"
#include "tests/app/appwindow.h"
#include "tests/exchange/upload_support.h"

namespace bw {
namespace {

// Clicks upload items in a real main window and checks three outcomes: which MDI child is active
// afterwards, which messages the sink collected, and which device name the shared fake receiver
// holds. The receiver is installed before each test with the device "none", so an unchanged name
// shows that a command stopped before choosing a receiver kind. Tests put a named window in front
// with child(), click an item, then read the front window back through active().
struct UploadCommands : ::testing::Test {
  test::AppWindow f;
  std::shared_ptr<test::FakeReceiver> receiver = std::make_shared<test::FakeReceiver>();

  void SetUp() override {
    receiver->device = QStringLiteral("none");
    exchange::SetUploadReceiver(receiver);
  }
  void TearDown() override {
    // subWindowList() returns its own list, so deleting a subwindow does not disturb the loop. The
    // windows go while the fake receiver is still installed.
    for (QMdiSubWindow* sub : f.w->mdiArea()->subWindowList()) delete sub;
    exchange::SetUploadReceiver(nullptr);
  }
  void child(const char* name) {
    auto* w = new QWidget;
    // These are bare widgets, so the object name is all that sets a chart window apart from
    // another here.
    w->setObjectName(QLatin1String(name));
    QMdiSubWindow* sub = f.w->mdiArea()->addSubWindow(w);
    sub->show();
    f.w->mdiArea()->setActiveSubWindow(sub);
  }
  QWidget* active() const {
    QMdiSubWindow* sub = f.w->mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
  }
};

TEST_F(UploadCommands, ReceiverUploadsOpenOnlyOverTheChartWindow) {
  for (const char* item : {"g_exp_wp", "g_exp_prox", "g_exp_rt", "m_exp_wp", "m_exp_rt", "u_waypoints"})
    EXPECT_TRUE(f.item(QLatin1String(item))->isEnabled()) << item;

  child("gpswps");
  f.click(QStringLiteral("g_exp_wp"));
  EXPECT_EQ(f.sink.lastText(), "Please close all open windows before using this function");
  EXPECT_EQ(f.sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_EQ(receiver->device, "none");

  child("gpschart");
  f.click(QStringLiteral("g_exp_prox"));
  auto* up = qobject_cast<gpsgwps*>(active());
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(up->proximity);
  EXPECT_EQ(receiver->device, "Garmin");

  // One transfer window at a time: the upload window is the active one now.
  f.click(QStringLiteral("m_exp_rt"));
  // The first message came from the refusal over "gpswps"; a total of 2 also shows that opening
  // the proximity upload added none.
  EXPECT_EQ(f.sink.messages.size(), 2u);
  EXPECT_EQ(receiver->device, "Garmin");
  up->close();

  child("gpschart");
  f.click(QStringLiteral("m_exp_rt"));
  auto* routes = qobject_cast<gpsgrts*>(active());
  ASSERT_NE(routes, nullptr);
  EXPECT_EQ(routes->windowTitle(), "Upload routes - Magellan");
}

TEST_F(UploadCommands, AnOpenTransferWindowRefusesTheNextOneWhicheverWindowIsActive) {
  child("gpschart");
  QMdiSubWindow* chart = f.w->mdiArea()->activeSubWindow();
  f.click(QStringLiteral("g_exp_wp"));
  auto* up = qobject_cast<gpsgwps*>(active());
  ASSERT_NE(up, nullptr);
  QMdiSubWindow* upFrame = f.w->mdiArea()->activeSubWindow();

  // The chart in front, the upload window behind it; then the upload window minimised.
  for (bool minimise : {false, true}) {
    if (minimise) upFrame->showMinimized();
    // Set again on each pass, because minimising the upload window can change which window is
    // active.
    f.w->mdiArea()->setActiveSubWindow(chart);
    ASSERT_EQ(active()->objectName(), "gpschart");
    // Messages accumulate over the passes, so each refusal is measured against a fresh count.
    const size_t before = f.sink.messages.size();
    f.click(QStringLiteral("m_exp_rt"));
    EXPECT_EQ(f.sink.messages.size(), before + 1) << minimise;
    EXPECT_EQ(f.sink.lastText(), "Please close all open windows before using this function");
    EXPECT_EQ(receiver->device, "Garmin") << "the receiver kind stays under the open window";
    // The search covers all descendants of the main window, so a routes window opened behind the
    // chart would be found too.
    EXPECT_EQ(f.w->findChild<gpsgrts*>(), nullptr);
  }

  // Closed, it no longer stands in the way.
  upFrame->close();
  f.w->mdiArea()->setActiveSubWindow(chart);
  f.click(QStringLiteral("m_exp_rt"));
  EXPECT_NE(qobject_cast<gpsgrts*>(active()), nullptr);
  EXPECT_EQ(receiver->device, "Magellan");
}

TEST_F(UploadCommands, NmeaUploadOpensWhateverWindowIsActive) {
  child("gpswps");
  f.provide({QStringLiteral("gpsuwps")});
  f.click(QStringLiteral("u_waypoints"));
  EXPECT_EQ(f.opened, QStringList{"gpsuwps"});
  EXPECT_TRUE(f.sink.messages.empty());
  // The NMEA upload leaves the receiver kind untouched.
  EXPECT_EQ(receiver->device, "none");
}

}  // namespace
}  // namespace bw
