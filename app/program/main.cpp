#include <QApplication>

#include "app/commandline.h"
#include "app/gps.h"
#include "platform/paths/programfolder.h"
#include "store/registry.h"

namespace {

// A program folder made from the shipped files for the first time is a fresh
// installation: the first start swaps in the template database and rebases its paths.
void markFreshInstallation() {
  bw::Registry registry;
  registry.setKeyRoot(static_cast<int32_t>(0x80000002u));  // HKEY_LOCAL_MACHINE
  registry.setKeyCompanyName(QStringLiteral("Korrel"));
  registry.setKeyProductName(QStringLiteral("Brimwave Pro"));
  QString section = QStringLiteral("3.0"), value = QStringLiteral("First");
  registry.SaveSetting(section, value, QStringLiteral("yes"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brimwave"));
  if (bw::paths::ensureProgramFolder()) markFreshInstallation();
  int result = 0;
  {
    bw::gps w;
    if (w.Load(bw::CommandLineText(QApplication::arguments())))
      result = QApplication::exec();
    else
      result = w.startupFailed() ? 1 : 0;
    w.Unload();
  }
  return result;
}
