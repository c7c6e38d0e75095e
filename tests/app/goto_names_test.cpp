// Go to from the main window along a route whose waypoints are named in Greek and Cyrillic
// with a digit each, as a user meets it: the chart plotter and the autopilot on the NMEA
// output port hear origin and destination apart in RMB, APB and BOD on every leg, each
// waypoint under its own identifier, the same on every leg it appears in.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "guidance/gpsgoto.h"
#include "guidance/nmeacheck.h"
#include "mainwithchart.h"
#include "navobjects/selections.h"
#include "nmea/nmeafields.h"
#include "platform/comm/commcontrol.h"
#include "store/state/navwriter.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"

namespace bw {
namespace {

template <typename T>
T* openChild(gps& main) {
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
    if (auto* w = qobject_cast<T*>(sub->widget()); w && !sub->isHidden()) return w;
  return nullptr;
}

TEST(GotoFromTheMainWindow, NamesWithADigitInOtherAlphabetsKeepOriginAndDestinationApart) {
  test::MainWithChart m(true);
  gps& main = *m.f.w;
  main.Timer1()->stop();  // the housekeeping: its steps are not this test's
  auto& st = shared().settings;
  test::AcceptEverySentence(st);
  for (auto& row : st.NmeaOutMatrix) row.fill(0);
  st.AllNmeaFlags.fill(0);
  st.Units = QStringLiteral("Nm");
  st.UnitFactor = 1;
  st.PositionDecimals = 3;
  // The receiver on channel 1; the plotter and the autopilot on channel 2.
  test::PtyPair receiver, out;
  ASSERT_TRUE(receiver.isOpen() && out.isOpen());
  test::ReceiverOnPort(st, 71, receiver);
  test::ChannelOnPort(st, 1, 72, out);
  st.PortCount = 2;
  st.NmeaOutputPort = 2;
  st.GotoAutoPilot = true;
  st.AutopilotPort = 2;
  st.GotoTalkerID = QStringLiteral("GP");
  st.GotoSendAPB = st.GotoSendBOD = true;
  st.GotoAlarmEnabled = false;
  st.GotoAutomatic = false;

  const auto add = [&](const char* name, double lat, double lon) {
    m.db->ExecuteNative(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, approachable, Datum) "
                                       "VALUES (?1, ?2, ?3, -1, 0)"),
                        {QString::fromUtf8(name), lat, lon});
    return m.db->QueryNative(QStringLiteral("SELECT max(Waypoint) FROM Waypoints")).first().first().toLong();
  };
  // A Latin name that makes what a stray digit would: "1".
  add("1", 37.0, 25.0);
  const long long ios = add("Ίος 1", 36.72, 25.28), kea = add("Κέα 1", 37.65, 24.33);
  const long long buoy = add("Буй 1", 37.5, 24.5), cape = add("Мыс 1", 37.3, 24.7), omega = add("Ω1", 37.1, 24.9);
  const QList<long long> points = {ios, kea, buoy, cape, omega, ios};
  m.db->ExecuteNative(QStringLiteral("INSERT INTO Routes (description) VALUES (?1)"), {QString::fromUtf8("Κυκλάδες")});
  const long long route = m.db->QueryNative(QStringLiteral("SELECT max(Route) FROM Routes")).first().first().toLong();
  for (long long p : points)
    m.db->ExecuteNative(QStringLiteral("INSERT INTO \"Route points\" (Route, Waypoint) VALUES (?1, ?2)"), {route, p});
  ActivateRoute(int32_t(route), RouteDirection::Forwards);

  main.menuItem(QStringLiteral("c_start"))->trigger();
  ASSERT_TRUE(shared().mainwin.CommOn) << m.f.sink.lastText().toStdString();
  QString fix = QStringLiteral("$GPRMC,120000,A,3630.000,N,02500.000,E,6.0,0.0,150724,,,A");
  ASSERT_TRUE(receiver.write((AppendNmeaChecksum(fix) + QStringLiteral("\r\n")).toLatin1()));
  ASSERT_TRUE(test::waitUntil([] { return Measured(shared().nav).CurrentLat > 36; }));

  main.menuItem(QStringLiteral("w_goto"))->trigger();
  gpsgoto* go = openChild<gpsgoto>(main);
  ASSERT_NE(go, nullptr);
  go->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();  // the test ticks it
  auto* next = go->findChild<QPushButton*>(QStringLiteral("cnext"));
  ASSERT_NE(next, nullptr);

  const auto number = [](long long key) { return QStringLiteral("W%1").arg(key).leftJustified(6, u'-'); };
  for (int leg = 0; leg < points.size(); ++leg) {
    SCOPED_TRACE(leg);
    out.readFor(20);
    go->Timer1_Timer();
    QMap<QString, test::NmeaLine> heard;
    QByteArray wire;
    ASSERT_TRUE(test::waitUntil([&] {
      wire += out.readFor(5);
      return wire.contains("$GPAPB");
    })) << wire.toStdString();
    for (const QString& l : test::SplitLines(wire)) {
      const test::NmeaLine p = test::ParseNmea(l.trimmed());
      if (p.ok) heard[p.name] = p;
    }
    ASSERT_TRUE(heard.contains("RMB") && heard.contains("APB") && heard.contains("BOD")) << wire.toStdString();
    const QString dest = number(points[leg]);
    EXPECT_EQ(heard["RMB"].field(5), dest);
    EXPECT_EQ(heard["APB"].field(10), dest);
    EXPECT_EQ(heard["BOD"].field(5), dest);
    if (leg > 0) {
      const QString origin = number(points[leg - 1]);
      EXPECT_EQ(heard["RMB"].field(4), origin);
      EXPECT_EQ(heard["BOD"].field(6), origin);
      EXPECT_NE(origin, dest);
    }
    if (leg + 1 < points.size()) QTest::mouseClick(next, Qt::LeftButton);
  }
  qobject_cast<QMdiSubWindow*>(go->parentWidget())->close();
  main.menuItem(QStringLiteral("c_stop"))->trigger();
}

}  // namespace
}  // namespace bw
