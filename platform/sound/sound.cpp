#include "platform/sound/sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "platform/paths/winpath.h"

namespace bw::sound {

namespace {

SoundSink* g_sink = nullptr;

// One effect for the whole program, created at the first sound; it lives until the
// application object goes.
QSoundEffect* Effect() {
  static QSoundEffect* effect = nullptr;
  if (!effect && QCoreApplication::instance()) effect = new QSoundEffect(QCoreApplication::instance());
  return effect;
}

}  // namespace

void setSoundSink(SoundSink* sink) { g_sink = sink; }
SoundSink* soundSink() { return g_sink; }

void Play(const QString& file) {
  if (g_sink) {
    g_sink->play(file);
    return;
  }
  if (file.trimmed().isEmpty()) return;
  const QString path = paths::resolveExisting(file);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  QSoundEffect* effect = Effect();
  if (!effect) return;
  // QSoundEffect reports a missing device or a bad file through its status only; both
  // leave it silent, which is what we want.
  effect->stop();
  effect->setSource(QUrl::fromLocalFile(path));
  effect->play();
}

void Stop() {
  if (g_sink) {
    g_sink->stop();
    return;
  }
  if (QSoundEffect* effect = Effect()) effect->stop();
}

}  // namespace bw::sound
