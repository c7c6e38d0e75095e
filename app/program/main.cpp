#include <QApplication>

#include "app/gps.h"
#include "platform/paths/programfolder.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brimwave"));
  bw::paths::ensureProgramFolder();
  bw::gps w;
  w.show();
  return QApplication::exec();
}
