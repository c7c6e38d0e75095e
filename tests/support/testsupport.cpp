/*
 * Finds test data on disk and gives tests private folders. ScopedHome builds on ShortTempDir and
 * points the environment at its folder, reloading the settings after each change of the variables.
 */
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>

#include "platform/settings/settingsstore.h"

#ifndef BW_REALDATA_DIR
#define BW_REALDATA_DIR ""
#endif

namespace bw::test {

QString realData(const QString& relative) {
  // BW_REALDATA overrides the place (a worktree lies elsewhere than ../shared).
  const QString base = qEnvironmentVariableIsEmpty("BW_REALDATA") ? QStringLiteral(BW_SOURCE_DIR "/../shared/realdata")
                                                                  : qEnvironmentVariable("BW_REALDATA");
  // The base may contain "..", which cleanPath resolves in the text alone, without following
  // symbolic links.
  const QString p = QDir::cleanPath(base + QLatin1Char('/') + relative);
  return QFileInfo::exists(p) ? p : QString();
}

namespace {
// QTemporaryDir replaces the XXXXXX with random characters, so folders in use at once do not
// collide.
QString shortTemplate() {
  const QFileInfo tmp(QStringLiteral("/tmp"));
  const QString root = tmp.isDir() && tmp.isWritable() ? tmp.filePath() : QDir::tempPath();
  return root + QStringLiteral("/bw-XXXXXX");
}
}  // namespace

ShortTempDir::ShortTempDir() : QTemporaryDir(shortTemplate()) {}

QString fixture(const QString& relative) { return QStringLiteral(BW_SOURCE_DIR "/tests/fixtures/") + relative; }

// The old values are saved before the body overwrites them. dir_ is declared first, so
// programFolder() already works here.
ScopedHome::ScopedHome() : oldHome_(qgetenv("BRIMWAVE_HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
  QDir().mkpath(dir_.path() + QStringLiteral("/program"));
  qputenv("BRIMWAVE_HOME", programFolder().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toLocal8Bit());
  settings::reloadAll();
}

// The folder is deleted only after this body, once the variables no longer point into it. Nested
// homes must end in reverse order.
ScopedHome::~ScopedHome() {
  qputenv("BRIMWAVE_HOME", oldHome_);
  qputenv("XDG_CONFIG_HOME", oldConfig_);
  settings::reloadAll();
}

QString ScopedHome::programFolder() const { return dir_.path() + QStringLiteral("/program"); }

}  // namespace bw::test
