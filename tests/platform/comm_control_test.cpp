// The serial control over real pseudo-terminals: settings, receive event, output,
// open failures and a device that goes away and comes back.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/comm/commcontrol.h"
#include "tests/platform/comm_pty.h"
#include "testsupport.h"

namespace bw::comm {
namespace {

// Table-driven: each row's text is parsed on its own, and the fields are compared only when the
// row expects success. The rows that expect a refusal give only the text and false; their
// remaining members are zero-initialised and never looked at.
TEST(CommSettings, ParsesTheControlsSettingsText) {
  struct Case {
    const char* text;
    bool ok;
    qint32 baud;
    QSerialPort::Parity parity;
    QSerialPort::DataBits bits;
    QSerialPort::StopBits stop;
  };
  // The accepted rows also fix the tolerance: spaces around the parts, and the parity letter in
  // either case. The refused rows each break one thing: parity X, 9 data bits, 3 stop bits, a baud
  // that is no number, a missing fourth part, no text at all.
  const Case cases[] = {
      {"4800,n,8,1", true, 4800, QSerialPort::NoParity, QSerialPort::Data8, QSerialPort::OneStop},
      {" 9600 , E , 7 , 2 ", true, 9600, QSerialPort::EvenParity, QSerialPort::Data7, QSerialPort::TwoStop},
      {"38400,O,8,1.5", true, 38400, QSerialPort::OddParity, QSerialPort::Data8, QSerialPort::OneAndHalfStop},
      {"4800,X,8,1", false},
      {"4800,N,9,1", false},
      {"4800,N,8,3", false},
      {"fast,N,8,1", false},
      {"4800,N,8", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // A fresh object for each row, so a value left by an earlier row cannot make a later one pass.
    LineSettings s;
    ASSERT_EQ(ParseLineSettings(QString::fromLatin1(c.text), s), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(s.baud, c.baud) << c.text;
    EXPECT_EQ(s.parity, c.parity) << c.text;
    EXPECT_EQ(s.dataBits, c.bits) << c.text;
    EXPECT_EQ(s.stopBits, c.stop) << c.text;
  }
}

TEST(CommPorts, PortNumberMapsToADeviceFromTheSettings) {
  test::ScopedHome home;
  // Without a setting, port n maps to ttyS(n-1): 1 gives ttyS0 and 4 gives ttyS3.
  EXPECT_EQ(DevicePathForPort(1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(DevicePathForPort(4), QStringLiteral("/dev/ttyS3"));
  SetDevicePathForPort(2, QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(DevicePathForPort(2), QStringLiteral("/dev/ttyUSB0"));
}

TEST(CommControl, ReceivesAtThresholdAndSends) {
  test::ScopedHome home;
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  SetDevicePathForPort(1, pty.slavePath());

  CommControl comm;
  comm.setCommPort(1);
  comm.setSettings(QStringLiteral("4800,N,8,1"));
  // The threshold lies between the two writes: the first 19 characters stay below 100, and with
  // the 120 that follow the total of 139 passes it.
  comm.setRThreshold(100);
  int events = 0;
  QString received;
  QObject::connect(&comm, &CommControl::OnComm, [&] {
    EXPECT_EQ(comm.CommEvent(), CommControl::EventReceive);
    ++events;
    received += comm.Input();
  });
  ASSERT_TRUE(comm.setPortOpen(true)) << comm.failureText().toStdString();
  EXPECT_TRUE(comm.PortOpen());

  // Below the threshold nothing is raised; the text waits in the input buffer.
  pty.write("$GPHDT,123.4,T*32\r\n");
  // The sentence is 17 characters plus CR LF, so 19. Waiting for them to arrive first gives the
  // zero event count its meaning: the text is there and still raised nothing.
  ASSERT_TRUE(test::waitUntil([&] { return comm.InBufferCount() >= 19; }));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(comm.InBufferCount(), 19);

  const QByteArray more(120, 'x');
  pty.write(more);
  ASSERT_TRUE(test::waitUntil([&] { return received.size() >= 139; }));
  // The text that waited below the threshold comes out first, ahead of the x's, and none of it is
  // lost.
  EXPECT_TRUE(received.startsWith(QStringLiteral("$GPHDT,123.4,T*32\r\n")));

  ASSERT_TRUE(comm.Output(QStringLiteral("$GPRMB,A*00\r\n")));
  EXPECT_EQ(pty.readAsLong(QByteArray("$GPRMB,A*00\r\n")), QByteArray("$GPRMB,A*00\r\n"));

  comm.setPortOpen(false);
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_FALSE(comm.Output(QStringLiteral("x")));
  comm.setPortOpen(false);  // closing twice is harmless
}

TEST(CommControl, OpenFailuresSayWhy) {
  test::ScopedHome home;
  SetDevicePathForPort(3, QStringLiteral("/dev/does-not-exist-brimwave"));
  CommControl comm;
  comm.setCommPort(3);
  comm.setSettings(QStringLiteral("4800,N,8,1"));
  EXPECT_FALSE(comm.setPortOpen(true));
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.failure(), OpenFailure::NoDevice);
  EXPECT_TRUE(comm.failureText().contains(QStringLiteral("/dev/does-not-exist-brimwave")));

  test::PtyPair pty;
  // The port now leads to a device that exists, so only the parity letter Q can stop the opening.
  // The same control is used again, which shows that a later failure replaces the earlier reason.
  SetDevicePathForPort(3, pty.slavePath());
  comm.setSettings(QStringLiteral("4800,Q,8,1"));
  EXPECT_FALSE(comm.setPortOpen(true));
  EXPECT_EQ(comm.failure(), OpenFailure::BadSettings);

}

// A device one control of the program holds is refused to another, by whatever name the
// settings give it, with what holds it; once given back it opens.
TEST(CommControl, ADeviceTheProgramHoldsIsNamedWithItsHolder) {
  test::ScopedHome home;
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  QTemporaryDir dir;
  const QString link = dir.filePath(QStringLiteral("by-id-receiver"));
  // The symbolic link gives the one device a second path: port 3 uses the real name, port 4 the
  // link.
  ASSERT_TRUE(QFile::link(pty.slavePath(), link));
  SetDevicePathForPort(3, pty.slavePath());
  SetDevicePathForPort(4, link);
  CommControl holder;
  holder.setCommPort(3);
  holder.setSettings(QStringLiteral("4800,N,8,1"));
  // These two texts are what a refused control later reports through heldFor().
  holder.setUse({QStringLiteral("NMEA communication"), QStringLiteral("Stop communication frees it.")});
  ASSERT_TRUE(holder.setPortOpen(true));
  for (int port : {3, 4}) {
    SCOPED_TRACE(port);
    CommControl comm;
    comm.setCommPort(port);
    comm.setSettings(QStringLiteral("9600,N,8,1"));
    EXPECT_FALSE(comm.setPortOpen(true));
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_EQ(comm.failure(), OpenFailure::HeldHere);
    EXPECT_EQ(comm.heldFor().what, QStringLiteral("NMEA communication"));
    EXPECT_EQ(comm.heldFor().freedBy, QStringLiteral("Stop communication frees it."));
  }
  // The holder still works: nothing of the refused openings touched it.
  const QByteArray line("$GPXTE,A,A,0.1,L,N*00\r\n");
  ASSERT_TRUE(holder.Output(line));
  EXPECT_EQ(pty.readAsLong(line), line);

  holder.setPortOpen(false);
  CommControl next;
  // Opening through the link, after the holder had the device under its real name, shows that
  // closing frees the device for both names.
  next.setCommPort(4);
  next.setSettings(QStringLiteral("9600,N,8,1"));
  EXPECT_TRUE(next.setPortOpen(true)) << next.failureText().toStdString();
}

TEST(CommControl, PermissionFailureNamesTheDialoutGroup) {
  if (::geteuid() == 0) GTEST_SKIP() << "root opens every device";
  test::ScopedHome home;
  const QString dev = home.path() + QStringLiteral("/ttyLocked");
  QFile f(dev);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // No permission bits at all: a plain file that nobody but root may open stands in for a locked
  // device.
  f.setPermissions(QFileDevice::Permissions());
  SetDevicePathForPort(1, dev);
  // No port number is set here or in the next test; both rely on a new control using port 1.
  CommControl comm;
  comm.setSettings(QStringLiteral("4800,N,8,1"));
  EXPECT_FALSE(comm.setPortOpen(true));
  EXPECT_EQ(comm.failure(), OpenFailure::Permission);
  EXPECT_TRUE(comm.failureText().contains(QStringLiteral("dialout")));
}

TEST(CommControl, ReopensADeviceThatComesBack) {
  test::ScopedHome home;
  // Held by pointer so that the pair can be destroyed and replaced in the middle of the test while
  // the control lives on.
  auto pty = std::make_unique<test::PtyPair>();
  SetDevicePathForPort(1, pty->slavePath());
  CommControl comm;
  comm.setSettings(QStringLiteral("4800,N,8,1"));
  comm.setRThreshold(1);
  comm.setReopenInterval(50);
  QString received;
  int lost = 0, back = 0;
  QObject::connect(&comm, &CommControl::OnComm, [&] { received += comm.Input(); });
  // One signal tells both changes: true when the device goes, false when it is back.
  QObject::connect(&comm, &CommControl::deviceLost, [&](bool l) { (l ? lost : back)++; });
  ASSERT_TRUE(comm.setPortOpen(true));
  pty->write("one\r\n");
  ASSERT_TRUE(test::waitUntil([&] { return received == QStringLiteral("one\r\n"); }));

  pty.reset();  // the device goes away
  ASSERT_TRUE(test::waitUntil([&] { return lost == 1; }));
  // The port still counts as open while its device is gone; only DeviceConnected() tells the
  // difference.
  EXPECT_TRUE(comm.PortOpen());
  EXPECT_FALSE(comm.DeviceConnected());

  pty = std::make_unique<test::PtyPair>();  // and comes back, perhaps under another name
  // The control itself is not touched: mapping the port to the new path is enough for its own
  // retry to find the device.
  SetDevicePathForPort(1, pty->slavePath());
  ASSERT_TRUE(test::waitUntil([&] { return back == 1; }));
  EXPECT_TRUE(comm.DeviceConnected());
  pty->write("two\r\n");
  // The first line is still in the collected text, so only its end is compared.
  ASSERT_TRUE(test::waitUntil([&] { return received.endsWith(QStringLiteral("two\r\n")); }));
}

}  // namespace
}  // namespace bw::comm
