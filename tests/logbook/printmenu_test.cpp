// The print menu's items open their list windows, modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "app/appwindow.h"

namespace bw {
namespace {

// Each print menu item is clicked in the same application window, and the modal window it raises
// is identified by object name.
TEST(PrintMenu, EachListItemOpensItsWindowModally) {
  test::AppWindow app;
  struct Case {
    const char* item;
    const char* window;
  };
  for (const Case& c : {Case{"wp_print", "gpspwps"}, Case{"rt_print", "gpsprt"}, Case{"zn_print", "gpspzn"},
                        Case{"prch_list", "gpsprtch"}}) {
    SCOPED_TRACE(c.item);
    EXPECT_TRUE(app.w->menuAvailable(QLatin1String(c.item)));
    QString opened;
    // Queued before the click, which a modal window would hold up until closed; that window's own
    // event loop runs this.
    QTimer::singleShot(0, [&opened] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = modal->objectName();
        modal->close();
      }
    });
    app.click(QLatin1String(c.item));
    // Still empty if the timer found no modal window.
    EXPECT_EQ(opened, QLatin1String(c.window));
  }
}

}  // namespace
}  // namespace bw
