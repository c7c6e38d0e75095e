#pragma once
// What the tests of the alarm, graph and radar windows share: a fresh shared state with
// the settings a new installation gives, a recording of flashes, and screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "guidance/alarmsound.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::test {

inline void FreshGuidanceState() {
  resetShared();
  auto& s = shared().settings;
  s.Units = QStringLiteral("Nm");
  s.UnitFactor = 1;
  s.AnchorWatch = 0.07f;
  s.SoundEnabled = -1;
  s.SoundWelcome = QStringLiteral("WELCOME.WAV");
  s.SoundGoodbye = QStringLiteral("GOODBYE.WAV");
  s.SoundAnchor = QStringLiteral("ANCHOR.WAV");
  s.SoundApproach = QStringLiteral("APPROACH.WAV");
  s.SoundProximity = QStringLiteral("PROXIM.WAV");
  for (size_t k = 0; k < 3; ++k) {
    s.GraphWidth[k] = 6550;
    s.GraphHeight[k] = 4650;
    s.GraphInterval[k] = 1;
    s.GraphMin[k] = 1;
    s.GraphMax[k] = 100;
    s.GraphLength[k] = 1;
  }
}

// Counts the caption flashes of the alarms for its lifetime.
struct ScopedFlashCount {
  int flashes = 0;
  ScopedFlashCount() {
    AlarmSignal::setFlashHandler([this] { ++flashes; });
  }
  ~ScopedFlashCount() { AlarmSignal::setFlashHandler(nullptr); }
};

// Saves a picture of the window as it is drawn, for a person to look at:
// <working folder>/screenshots/<name>.png. Returns false when nothing was drawn.
inline bool SaveScreenshot(QWidget* w, const QString& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  const QPixmap picture = w->grab();
  if (picture.isNull()) return false;
  return picture.save(QStringLiteral("screenshots/%1.png").arg(name));
}

}  // namespace bw::test
