// The main window reaches the imports: its menu items run the import commands, and its
// start-up shows the queue of chart information files.
#include <gtest/gtest.h>

#include "app/appwindow.h"
#include "chartimport/chimport.h"
#include "chartimport/formimportmarvessa.h"

namespace bw {
namespace {

TEST(ImportWiring, MenuItemsRunTheImportCommands) {
  test::AppWindow app;
  int marvessa = 0, chartInfo = 0;
  setMarvessaFilePicker([&](const QString&) {
    ++marvessa;
    return QString();  // cancelled
  });
  setChartInfoFilesPicker([&](const QString&) {
    ++chartInfo;
    return QStringList();
  });
  ASSERT_TRUE(app.item(QStringLiteral("MenuMarvessa"))->isEnabled());
  ASSERT_TRUE(app.item(QStringLiteral("ch_import"))->isEnabled());
  app.click(QStringLiteral("MenuMarvessa"));
  app.click(QStringLiteral("ch_import"));
  setMarvessaFilePicker({});
  setChartInfoFilesPicker({});
  EXPECT_EQ(marvessa, 1);
  EXPECT_EQ(chartInfo, 1);
  EXPECT_TRUE(app.sink.messages.empty());
  EXPECT_TRUE(bool(app.w->services().showAutoImport));
}

}  // namespace
}  // namespace bw
