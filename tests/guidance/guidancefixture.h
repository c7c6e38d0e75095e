#pragma once
// A main database with a route or a waypoint selection, the input settings of an empty
// settings store, the common texts, and serial channels 1 to 4 behind pseudo-terminals.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <array>
#include <memory>

#include "fixclock.h"
#include "guidance/guidanceports.h"
#include "navobjects/selections.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/sound/sound.h"
#include "store/state.h"
#include "tests/navobjects/navdb.h"
#include "tests/platform/comm_pty.h"
#include "texts/commontexts.h"

namespace bw::test {

struct GuidanceFixture : ::testing::Test {
  // The fixes a test sets stay current however long its serial traffic takes: the currency
  // clock moves only where the test moves it.
  ScopedFixClock fixClock;
  std::unique_ptr<NavDatabase> d;
  std::array<std::unique_ptr<PtyPair>, 4> pty;
  std::array<std::unique_ptr<comm::CommControl>, 4> ports;
  sound::ScopedRecordingSound sounds;

  void SetUp() override {
    d = std::make_unique<NavDatabase>();
    SetCommonTexts();
    SetMessageTexts();
    SettingsMirrors& s = shared().settings;
    const char* talkers[] = {"$GP", "$AP", "$RA", "$DE", "$LC", "$II"};
    for (int t = 0; t < kTalkers; ++t) {
      s.TalkerIn[size_t(t)] = QLatin1String(talkers[t]);
      for (int k = 0; k < kSentenceSlots; ++k) s.NmeaInMatrix[size_t(k)][size_t(t)] = 1;
    }
    s.PortCount = 1;
    for (int i = 0; i < kPortChannels; ++i) {
      s.PortBaudrate[size_t(i)] = QStringLiteral("4800");
      s.PortBits[size_t(i)] = QStringLiteral("8");
      s.PortParity[size_t(i)] = QStringLiteral("N");
      s.PortParitybits[size_t(i)] = QStringLiteral("1");
      s.PortNumber[size_t(i)] = QString::number(41 + i);
    }
    s.PositionDecimals = 3;
    s.GotoTalkerID = QStringLiteral("GP");
    s.GotoAlarmDistance = 0.1f;
    s.GotoTurnDistance = 0.1f;
    s.GotoSendXTE = s.GotoSendAPB = true;
    s.SoundApproach = QStringLiteral("APPROACH.WAV");
    nmea::NmeaInput::ResetInputData();
    // The vessel positions the tests set stand for a receiver's current fix.
    RecordFix(shared().nav, FixCurrencyNow());
    for (int i = 0; i < 4; ++i) {
      pty[size_t(i)] = std::make_unique<PtyPair>();
      ASSERT_TRUE(pty[size_t(i)]->isOpen());
      comm::SetDevicePathForPort(41 + i, pty[size_t(i)]->slavePath());
      ports[size_t(i)] = std::make_unique<comm::CommControl>();
    }
    guidance::ChannelAccess a;
    a.channel = [this](int i) { return ports[size_t(i)].get(); };
    a.prepare = [this](int i) {
      const SettingsMirrors& st = shared().settings;
      comm::CommControl* c = ports[size_t(i)].get();
      c->setSettings(st.PortBaudrate[size_t(i)] + QStringLiteral(",N,8,1"));
      c->setCommPort(st.PortNumber[size_t(i)].toInt());
    };
    guidance::SetChannelAccess(a);
  }
  void TearDown() override {
    guidance::SetChannelAccess({});
    for (auto& p : ports) p.reset();
    d.reset();
  }

  // Opens channel i (0..3) as the start of communication would.
  void openChannel(int i) { ASSERT_TRUE(guidance::OpenChannel(i, {})) << ports[size_t(i)]->failureText().toStdString(); }
  QByteArray drain(int i, int ms = 40) { return pty[size_t(i)]->readFor(ms); }

  long long insert(const QString& sql, const QList<jet::Value>& args = {}) {
    d->db->ExecuteNative(sql, args);
    return d->count(QStringLiteral("SELECT last_insert_rowid()"));
  }
  long long waypoint(const QString& name, double lat, double lon, bool approachable = true) {
    return insert(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, approachable, Datum) "
                                 "VALUES (?1, ?2, ?3, ?4, 0)"),
                  {name, lat, lon, approachable ? -1 : 0});
  }
  long long route(const QString& name, const QList<long long>& points) {
    const long long r = insert(QStringLiteral("INSERT INTO Routes (description) VALUES (?1)"), {name});
    for (long long wp : points)
      insert(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"), {r, wp});
    return r;
  }
};

// The lines of a real log, comments left out.
inline QStringList LogLines(const QString& path) {
  QStringList out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromLatin1(raw).trimmed();
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) out << line;
  }
  return out;
}

}  // namespace bw::test
