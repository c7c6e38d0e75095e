// A yield on behalf of a window: a deletion of the window (or of the sub-window that holds
// it) that comes due while the window's own code waits is held back until that code has
// returned to the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/yield.h"

namespace bw {
namespace {

struct ChildWindow {
  std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
  QWidget* window = new QWidget;
  QMdiSubWindow* sub = nullptr;
  ChildWindow() {
    sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area->show();
  }
};

// Runs `work` as a timer step inside a running event loop, as the program's steps run.
void RunAsStep(const std::function<void()>& work) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    work();
    loop.quit();
  });
  loop.exec();
}

TEST(YieldFor, AWindowClosedDuringItsWaitLivesUntilTheWaitHasReturned) {
  ChildWindow c;
  QPointer<QWidget> alive(c.window);
  bool aliveAtEnd = false;
  RunAsStep([&] {
    // The close box is pressed during the first yield; its deletion comes due in the next.
    QTimer::singleShot(0, c.sub, [&] { c.sub->close(); });
    for (int i = 0; i < 10; ++i) ui::YieldFor(c.window);
    aliveAtEnd = !alive.isNull();
    c.window->setObjectName(QStringLiteral("still here"));  // what a step does after its wait
  });
  EXPECT_TRUE(aliveAtEnd);
  QCoreApplication::processEvents();
  EXPECT_TRUE(alive.isNull()) << "the held deletion never came due again";
}

TEST(YieldFor, AnInnerYieldLeavesTheDeletionToTheOuterOne) {
  ChildWindow c;
  QPointer<QWidget> alive(c.window);
  bool aliveAfterInner = false, aliveAfterOuter = false;
  RunAsStep([&] {
    // The window's own step again inside its yield (a second timer of the same window):
    // the window closes and its deletion comes due in the inner step's second yield.
    QTimer::singleShot(0, c.window, [&] {
      QTimer::singleShot(0, c.sub, [&] { c.sub->close(); });
      ui::YieldFor(c.window);
      ui::YieldFor(c.window);
      aliveAfterInner = !alive.isNull();
    });
    ui::YieldFor(c.window);
    aliveAfterOuter = !alive.isNull();
  });
  EXPECT_TRUE(aliveAfterInner);
  EXPECT_TRUE(aliveAfterOuter);
  QCoreApplication::processEvents();
  EXPECT_TRUE(alive.isNull());
}

TEST(YieldFor, AWindowThatStaysKeepsItsEventsAndItsLife) {
  ChildWindow c;
  QPointer<QWidget> alive(c.window);
  bool ran = false;
  QTimer::singleShot(0, c.window, [&] { ran = true; });
  ui::YieldFor(c.window);
  EXPECT_TRUE(ran);
  ui::YieldFor(nullptr);
  QCoreApplication::processEvents();
  EXPECT_FALSE(alive.isNull());
}

}  // namespace
}  // namespace bw
