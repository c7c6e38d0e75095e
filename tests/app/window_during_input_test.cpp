// A window the user opens while the input runs holds nothing of it: a receiver talking RMC
// and GGA each second and a heading at 10 Hz, the repeater and Go to on the second port and
// the log running, and Waypoints > Mark current position opened by its key while the
// dispatcher is handling lines. While the window stands every line is handled in order and
// repeated, Go to's sentences follow the fix and the log stores where the vessel is.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "mainwithchart.h"
#include "modalaction.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "store/state/navwriter.h"
#include "tests/guidance/nmeacheck.h"
#include "tests/platform/comm_pty.h"
#include "tests/platform/receiverport.h"

namespace bw {
namespace {

// The receiver: a heading every 100 ms and, every tenth time, RMC and GGA of a fix a little
// further north on the meridian of 4°30' E (0.0005° = about 55 m a second).
struct Receiver {
  test::PtyPair& pty;
  QTimer pace;
  QStringList sent;  // every line, in the order written
  int ticks = 0;
  int fixes = 0;
  QDateTime start = QDateTime::currentDateTimeUtc();
  double lastLat = 0;

  explicit Receiver(test::PtyPair& p) : pty(p) {
    pace.setInterval(100);
    QObject::connect(&pace, &QTimer::timeout, [this] { tick(); });
  }
  void send(QString body) {
    const QString line = AppendNmeaChecksum(body);
    sent << line;
    EXPECT_TRUE(pty.write((line + QStringLiteral("\r\n")).toLatin1()));
  }
  void tick() {
    if (ticks++ % 10 == 0) {
      const double lat = 52.0 + 0.0005 * fixes;
      const QString time = start.addSecs(fixes).toString(QStringLiteral("HHmmss"));
      const QString date = start.addSecs(fixes).toString(QStringLiteral("ddMMyy"));
      const QString latText = QStringLiteral("%1").arg((lat - 52.0) * 60.0, 7, 'f', 4, QLatin1Char('0'));
      send(QStringLiteral("$GPRMC,%1,A,52%2,N,00430.0000,E,6.0,0.0,%3,,,A").arg(time, latText, date));
      send(QStringLiteral("$GPGGA,%1,52%2,N,00430.0000,E,1,08,0.9,1.0,M,47.0,M,,").arg(time, latText));
      lastLat = lat;
      ++fixes;
    }
    send(QStringLiteral("$GPHDT,%1,T").arg(10.0 + ticks % 50, 0, 'f', 1));
  }
};

// The lines of the repeater's port that the program repeated (not Go to's own sentences).
QStringList Repeated(const QByteArray& wire) {
  QStringList out;
  for (const QString& l : test::SplitLines(wire)) {
    const QString line = l.trimmed();
    if (line.startsWith(QLatin1String("$GPRMC")) || line.startsWith(QLatin1String("$GPGGA")) ||
        line.startsWith(QLatin1String("$GPHDT")))
      out << line;
  }
  return out;
}

// The newest Go to RMB on the wire.
test::NmeaLine LastRmb(const QByteArray& wire) {
  test::NmeaLine last;
  for (const QString& l : test::SplitLines(wire)) {
    const test::NmeaLine p = test::ParseNmea(l.trimmed());
    if (p.ok && p.name == QLatin1String("RMB")) last = p;
  }
  return last;
}

TEST(WindowDuringInput, AWindowOpenedWhileThePassRunsHoldsNoInput) {
  test::MainWithChart m(true);
  gps& main = *m.f.w;
  auto& st = shared().settings;
  test::AcceptEverySentence(st);
  for (auto& slot : st.NmeaOutMatrix) slot.fill(1);
  st.AllNmeaFlags.fill(0);
  st.Units = QStringLiteral("Nm");
  st.UnitFactor = 1;
  st.PositionDecimals = 3;
  st.LogInterval = 1;
  test::PtyPair receiverPort, out;
  ASSERT_TRUE(receiverPort.isOpen() && out.isOpen());
  test::ReceiverOnPort(st, 81, receiverPort);
  test::ChannelOnPort(st, 1, 82, out);
  st.PortCount = 2;
  // The repeater and Go to's plotter and autopilot on the second port.
  st.NmeaOutputPort = 2;
  st.GotoAutoPilot = true;
  st.AutopilotPort = 2;
  st.GotoSendXTE = st.GotoSendAAM = st.GotoSendBWC = st.GotoSendAPA = st.GotoSendBOD = st.GotoSendVTG = false;
  st.GotoSendAPB = true;
  st.GotoAlarmEnabled = false;

  // The one-second housekeeping tick keeps the status bar, as the running program does.
  main.Timer1()->start();
  main.menuItem(QStringLiteral("c_start"))->trigger();
  ASSERT_TRUE(shared().mainwin.CommOn) << m.f.sink.lastText().toStdString();
  Receiver receiver(receiverPort);
  receiver.pace.start();
  ASSERT_TRUE(test::waitUntil([] { return Measured(shared().nav).CurrentLat > 51.9f; }));

  // Go to a point 6 miles north, and the log.
  shared().mainwin.GotoLat = 52.1f;
  shared().mainwin.GotoLon = 4.5f;
  main.showWindow(QStringLiteral("gpsgoto"));
  ASSERT_NE(test::childWindow(main, QStringLiteral("gpsgoto")), nullptr);
  main.menuItem(QStringLiteral("l_start"))->trigger();
  for (QAction* menu : main.menuBar()->actions()) menu->setVisible(true);
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  // Ctrl+M is pressed while the dispatcher handles lines: the key waits in the event queue
  // when the pass starts, with lines in the receive buffer. A pass that yielded would run
  // the window's loop inside itself.
  nmea::NmeaInput& input = *main.input();
  input.rectimer()->stop();
  ASSERT_TRUE(test::waitUntil([] { return shared().nav.PortBuffer[0].count(QLatin1Char('\n')) >= 2; }));
  bool opened = false;
  QTimer::singleShot(0, &main, [&main] { QTest::keyClick(&main, Qt::Key_M, Qt::ControlModifier); });
  input.rectimer()->start();

  QByteArray wire;
  test::OnModal<QDialog> mark(QStringLiteral("gpsmark"), [&](QDialog* d) {
    opened = true;
    const int rmcBefore = shared().nav.SentenceCount[SlotRMC];
    const QString panelBefore = shared().mainwin.PanelPosition;
    // Five seconds of the receiver's talk with the window standing.
    QElapsedTimer standing;
    standing.start();
    test::waitUntil(
        [&] {
          wire += out.takeWaiting();
          return standing.elapsed() >= 5000;
        },
        10000);
    receiver.pace.stop();
    const double lastLat = receiver.lastLat;
    const auto fixHandled = [&] {
      return std::abs(Measured(shared().nav).CurrentLat - lastLat) < 1e-5 &&
             shared().nav.PortBuffer[0].isEmpty();
    };
    EXPECT_TRUE(test::waitUntil(fixHandled, 4000)) << "the input stood still";
    EXPECT_GE(shared().nav.SentenceCount[SlotRMC] - rmcBefore, 4);
    EXPECT_EQ(shared().nav.SentenceCount[SlotRMC], receiver.fixes) << "every fix counted once";
    EXPECT_EQ(shared().nav.SentenceCount[SlotHDT], receiver.ticks) << "every heading counted once";
    // Every line received is repeated, in the order it came, none lost.
    EXPECT_TRUE(test::waitUntil(
        [&] {
          wire += out.takeWaiting();
          return Repeated(wire).size() >= receiver.sent.size();
        },
        4000));
    EXPECT_EQ(Repeated(wire), receiver.sent);
    // Go to's next tick tells the range from the last fix (6 miles less 0.03 a second).
    const qsizetype seen = wire.size();
    EXPECT_TRUE(test::waitUntil(
        [&] {
          wire += out.takeWaiting();
          return LastRmb(wire.mid(seen)).ok;
        },
        5000));
    const test::NmeaLine rmb = LastRmb(wire.mid(seen));
    EXPECT_NEAR(rmb.field(10).toDouble(), (52.1 - lastLat) * 60.0, 0.015) << rmb.fields.join(u',').toStdString();
    // The log's rows are where the vessel is now; the status bar follows.
    const auto lastRowLat = [&] {
      const auto rows =
          m.db->QueryNative(QStringLiteral("SELECT latitude FROM Log WHERE latitude IS NOT NULL ORDER BY rowid DESC LIMIT 1"));
      return rows.isEmpty() ? 0.0 : rows.first().first().toDouble();
    };
    EXPECT_TRUE(test::waitUntil([&] { return std::abs(lastRowLat() - lastLat) < 1e-5; }, 4000))
        << lastRowLat() << " for " << lastLat;
    EXPECT_NE(shared().mainwin.PanelPosition, panelBefore);
    d->reject();
  });
  input.DispatcherPass();
  ASSERT_TRUE(test::waitUntil([&] { return mark.done; }, 20000));
  EXPECT_TRUE(opened);

  if (QMdiSubWindow* go = test::childWindow(main, QStringLiteral("gpsgoto"))) go->close();
  main.menuItem(QStringLiteral("c_stop"))->trigger();
}

}  // namespace
}  // namespace bw
