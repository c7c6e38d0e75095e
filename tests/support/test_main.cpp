// Common main of every test program: a QApplication on the offscreen platform, the locale
// the run names, and a private program folder and settings folder so no test touches the
// user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "platform/print/printers.h"
#include "store/state.h"
#include "testsupport.h"
#include "texts/commontexts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  bw::test::ShortTempDir home;
  qputenv("BRIMWAVE_HOME", (home.path() + "/program").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  qputenv("BRIMWAVE_SHARE", QByteArray(BW_SHARE_DIR));
  // Each run tests the locale it names: the comma-locale reruns set theirs (with
  // BW_EXPECT_COMMA_LOCALE), every other run the C locale, whatever the machine's settings.
  if (qEnvironmentVariableIsEmpty("BW_EXPECT_COMMA_LOCALE")) {
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
  }
  QApplication app(argc, argv);
  // As at start-up: every window and message finds its texts.
  bw::SetMessageTexts();
  bw::SetCommonTexts();
  // A print or save dialog that a test did not answer is cancelled instead of waiting.
  bw::print::TestSeams().runDialog = [](QDialog&) { return int(QDialog::Rejected); };
  bw::print::TestSeams().chooseFile = [](const QString&) { return QString(); };
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
