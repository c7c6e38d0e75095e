#pragma once
// What the tests of the alarm, graph and radar windows share: a fresh shared state with
// the settings a new installation gives, a recording of flashes, and screenshots.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTime>
#include <QWidget>
#include <cmath>

#include "guidance/alarmsound.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "nmea/simulator.h"
#include "store/state.h"
#include "store/state/navwriter.h"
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

// A receiver on channel 1 whose RMC lines the dispatcher takes; distances in nautical miles.
inline void ListenForRmc() {
  SettingsMirrors& st = shared().settings;
  st.Units = QStringLiteral("Nm");
  st.UnitFactor = 1;
  st.PortCount = 1;
  st.TalkerIn[0] = QStringLiteral("$GP");
  st.NmeaInMatrix[size_t(SlotRMC)][0] = 1;
  shared().mainwin.CommOn = true;
}

// The vessel nowhere known: 0, 0 of a new program folder with no input, or a receiver that
// runs without a fix of now (still searching with the position kept from the last run, or
// its fix gone stale). With no source running a kept or last position would be where the
// vessel is.
struct BeforeFix {
  const char* what;
  float lat, lon;
  int fixAgeSeconds;  // -1: no fix since start-up
};
inline void SetBeforeFix(const BeforeFix& c) {
  auto& nav = shared().nav;
  if (c.lat != 0 || c.lon != 0 || c.fixAgeSeconds >= 0) {
    StartFixSource(nav, false, FixCurrencyNow());
    BeginSourceLine(nav);
  }
  Measured(nav).CurrentLat = c.lat;
  Measured(nav).CurrentLon = c.lon;
  nav.Fix.Stamp = c.fixAgeSeconds < 0 ? QDateTime() : QDateTime::currentDateTimeUtc().addSecs(-c.fixAgeSeconds);
}

// The vessel's RMC received on channel 1 and dispatched.
inline void ReceiveRmc(nmea::NmeaInput& input, const nmea::SimulatedVessel& v, const nmea::SimulatorClock& clock) {
  ASSERT_TRUE(nmea::NmeaInput::AppendInputLine(nmea::SimulatorSentences(v, clock).first()));
  input.DispatcherPass();
}

// An RMC line as a receiver sends it: alone, with its checksum.
inline QByteArray RmcSecond(QString rmc) { return (AppendNmeaChecksum(rmc) + QStringLiteral("\r\n")).toLatin1(); }

// One fix of a receiver as it arrives on the wire: RMC alone, or RMC and GGA, or RMC, GGA and
// GLL of one time in one burst. Degrees north and east positive.
inline QByteArray FixBurst(const QTime& utc, double lat, double lon, int sentences, double sog = 0.1,
                           double cog = 0.0) {
  const auto angle = [](double v, int degreeDigits) {
    const double a = std::fabs(v);
    const int d = int(a);
    return QStringLiteral("%1%2")
        .arg(d, degreeDigits, 10, QLatin1Char('0'))
        .arg((a - d) * 60.0, 7, 'f', 4, QLatin1Char('0'));
  };
  const QString t = utc.toString(QStringLiteral("hhmmss"));
  const QString pos = angle(lat, 2) + (lat < 0 ? QStringLiteral(",S,") : QStringLiteral(",N,")) + angle(lon, 3) +
                      (lon < 0 ? QStringLiteral(",W") : QStringLiteral(",E"));
  QStringList lines{QStringLiteral("$GPRMC,%1,A,%2,%3,%4,010624,,,A")
                        .arg(t, pos, QString::number(sog, 'f', 1), QString::number(cog, 'f', 1))};
  if (sentences >= 2) lines << QStringLiteral("$GPGGA,%1,%2,1,08,0.9,3.0,M,46.8,M,,").arg(t, pos);
  if (sentences >= 3) lines << QStringLiteral("$GPGLL,%1,%2,A,A").arg(pos, t);
  QByteArray wire;
  for (QString& l : lines) wire += (AppendNmeaChecksum(l) + QStringLiteral("\r\n")).toLatin1();
  return wire;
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
