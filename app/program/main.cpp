/*
 * Creates the QApplication that RunProgram needs and returns its exit code.
 */
#include <QApplication>

#include "app/program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brimwave"));
  return bw::RunProgram();
}
