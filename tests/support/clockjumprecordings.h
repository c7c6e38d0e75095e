#pragma once
// Made-up recordings whose clock jumps or runs beside another: two sessions of one day in one
// file, in either order (the plotter off at lunch), and a ZDA an hour ahead of or behind the RMC.
// Each second RMC and depth at 5 kn due north.
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

#include "nmea/nmeafields.h"

namespace bw::test {

inline QString WithChecksum(QString body) { return AppendNmeaChecksum(body); }

// `seconds` of RMC and depth from `start`, each second with a ZDA `zdaOffset` seconds from the
// RMC's time when not 0; `lat` runs on with the vessel.
inline QStringList SailingNorth(QTime start, int seconds, double& lat, int zdaOffset = 0) {
  QStringList lines;
  for (int s = 0; s < seconds; ++s) {
    const QTime t = start.addSecs(s);
    const QString pos = QStringLiteral("50%1,N,00430.0000,W").arg((lat - 50) * 60, 7, 'f', 4, QLatin1Char('0'));
    lines << WithChecksum(
        QStringLiteral("$GPRMC,%1,A,%2,5.0,0.0,010624,,,A").arg(t.toString(QStringLiteral("hhmmss")), pos));
    if (zdaOffset != 0)
      lines << WithChecksum(
          QStringLiteral("$IIZDA,%1,01,06,2024,,").arg(t.addSecs(zdaOffset).toString(QStringLiteral("hhmmss"))));
    lines << WithChecksum(QStringLiteral("$SDDBT,39.4,f,12.0,M,6.5,F"));
    lat += 5.0 / 3600 / 60;
  }
  return lines;
}

struct ClockJumpRecording {
  const char* what;
  QStringList lines;
  double sailedS;  // the recording's seconds with a current fix
};

// The lunch break both ways (40 s a session), and `zdaSeconds` with a ZDA an hour off each way.
inline std::vector<ClockJumpRecording> ClockJumpRecordings(int zdaSeconds) {
  auto sail = [](QTime first, int firstS, QTime second, int secondS, int zda) {
    double lat = 50.1;
    QStringList lines = SailingNorth(first, firstS, lat, zda);
    if (secondS > 0) lines += SailingNorth(second, secondS, lat, zda);
    return lines;
  };
  return {
      {"40 s at noon and 40 s from two (the plotter off at lunch)", sail(QTime(12, 0), 40, QTime(14, 0), 40, 0), 78},
      {"the session from two before the one at noon", sail(QTime(14, 0), 40, QTime(12, 0), 40, 0), 78},
      {"ZDA an hour ahead of RMC", sail(QTime(12, 0), zdaSeconds, {}, 0, 3600), zdaSeconds - 1.0},
      {"ZDA an hour behind RMC", sail(QTime(12, 0), zdaSeconds, {}, 0, -3600), zdaSeconds - 1.0},
  };
}

}  // namespace bw::test
