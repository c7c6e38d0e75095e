// The automation class served on the session bus, driven by a client on a connection of
// its own: instances, properties, methods, refused values and the ChartClick signal. Runs
// inside dbus-run-session (scripts/test); without a session bus the tests skip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <memory>

#include "app/chart_automation.h"
#include "app/instancelock.h"
#include "app/program.h"
#include "appwindow.h"
#include "fixclock.h"
#include "chartview/chartlibs.h"
#include "chartview/charttools.h"
#include "nmea/nmeafields.h"
#include "nmea/nmeainput.h"
#include "platform/paths/programfolder.h"
#include "nmea/gpssimul.h"
#include "platform/jet/database.h"
#include "store/database/gpslogo.h"
#include "store/database/schema.h"
#include "store/state/navwriter.h"
#include "tests/platform/receiverport.h"
#include "texts/mainwin_texts.h"

namespace bw {
namespace {

// These names are spelled out as literals, so a name changed in the server makes the calls below
// fail. kRoot is the object that creates and releases instances; each instance is served at a path
// below it and answers for kInterface.
const QString kFactory = QStringLiteral("BRIMWAVE.ClassFactory");
const QString kInterface = QStringLiteral("BRIMWAVE._chart");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRoot = QStringLiteral("/BRIMWAVE/chart");

// Collects the ChartClick signals that arrive, each as one list in the order of the slot's
// arguments, so clicks[0][4] is the waypoint of the first click. The slot's parameter types must
// match the signal's, four doubles and an int, for QtDBus to connect and deliver it. Q_OBJECT in a
// source file is also why the .moc file is included at the end.
class ClickSink : public QObject {
  Q_OBJECT
 public:
  QList<QVariantList> clicks;
 public slots:
  void ChartClick(double x, double y, double latitude, double longitude, int waypoint) {
    clicks << QVariantList{x, y, latitude, longitude, waypoint};
  }
};

// A client connection of its own, so every call crosses the bus daemon.
struct Client {
  QString name;
  QDBusConnection bus;
  // connectToBus returns the open connection when the name is already in use in this process, so
  // two clients alive at once need different names. A name may be used again once its earlier
  // client is gone.
  explicit Client(const QString& n) : name(n), bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, n)) {}
  // This drops Qt's own hold on the connection; it closes when the member bus is destroyed right
  // after. The closing is what the server notices as a client that left without releasing
  // anything.
  ~Client() { QDBusConnection::disconnectFromBus(name); }
};

// Serves the automation class for a main window that is built but not started, with one client
// beside it. Server, window and client share this thread, so a test must keep the message loop
// running while it waits for a reply. Members are destroyed in reverse order, and TearDown has by
// then ended the client and the server, so both go before the window and the shared state that f
// clears.
class AutomationBus : public ::testing::Test {
 protected:
  test::AppWindow f;
  QString service;
  std::unique_ptr<automation::Server> server;
  std::unique_ptr<Client> client;

  void SetUp() override {
    // A skip here leaves the test body out, but TearDown still runs; it then resets two empty
    // pointers, which does nothing.
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run inside dbus-run-session)";
    // A name of this process's own, so that test programs running side by side do not meet.
    service = QStringLiteral("BRIMWAVE.test%1.chart").arg(QCoreApplication::applicationPid());
    QString error;
    server = StartChartServer(&error, service);
    ASSERT_TRUE(server) << error.toStdString();
    client = std::make_unique<Client>(QStringLiteral("automation-client"));
    ASSERT_TRUE(client->bus.isConnected());
  }
  void TearDown() override {
    client.reset();
    server.reset();
  }

  // Sends a call and runs the message loop until the reply is there. A plain blocking call would
  // stop the loop that the server needs to answer, and would end in a time-out. A refusal comes
  // back as an ErrorMessage, so callers look at type() or errorName(). Without a bus the fixture's
  // own client is the sender, and the sender matters: it becomes the owner of what it creates.
  QDBusMessage call(QDBusMessage m, QDBusConnection* bus = nullptr) {
    QDBusPendingCall p = (bus ? *bus : client->bus).asyncCall(m, 30000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.isFinished(); }, 30000));
    return p.reply();
  }
  // Returns the new instance's object path, or an empty string for a refusal. The error name is
  // lost here, so tests that need it send CreateInstance themselves through call().
  QString create(QDBusConnection* bus = nullptr) {
    const QDBusMessage r =
        call(QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("CreateInstance")), bus);
    if (r.type() != QDBusMessage::ReplyMessage) return {};
    return r.arguments().value(0).value<QDBusObjectPath>().path();
  }
  QDBusMessage set(const QString& path, const QString& property, const QVariant& value) {
    auto m = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant. The inner QDBusVariant makes it one; a bare QVariant
    // would be sent as the type it holds. That held type is kept inside, so a short arrives as a
    // 16-bit integer and a qint32 as a 32-bit one, which the range and type tests depend on.
    m << kInterface << property << QVariant::fromValue(QDBusVariant(value));
    return call(m);
  }
  QVariant get(const QString& path, const QString& property) {
    auto m = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("Get"));
    m << kInterface << property;
    const QDBusMessage r = call(m);
    // An error reply holds no QDBusVariant, so the result is an invalid QVariant that reads as 0,
    // false or empty text. A Get that fails therefore shows up as a wrong value, not as an error.
    return r.arguments().value(0).value<QDBusVariant>().variant();
  }
  QDBusMessage method(const QString& path, const QString& name, const QVariantList& args = {}) {
    auto m = QDBusMessage::createMethodCall(service, path, kInterface, name);
    // The arguments keep the types of their QVariants on the bus, so a caller that wants a 32-bit
    // integer passes a qint32.
    m.setArguments(args);
    return call(m);
  }
};

// Follows values in both directions: what the client sets must appear in the shared state the
// program works with, and must read back over the bus. Calls that return nothing are checked by
// the request they leave in the shared state.
TEST_F(AutomationBus, AClientReadsAndSetsPropertiesAndCallsMethods) {
  const QString path = create();
  ASSERT_TRUE(path.startsWith(kRoot + QLatin1Char('/'))) << path.toStdString();
  ASSERT_EQ(server->instanceCount(), 1);

  EXPECT_EQ(set(path, QStringLiteral("latitude"), 52.5).type(), QDBusMessage::ReplyMessage);
  EXPECT_DOUBLE_EQ(get(path, QStringLiteral("latitude")).toDouble(), 52.5);
  // The shared field is compared as a float; 52.5 has an exact float value, so nothing is lost
  // between the client's double and the field.
  EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLat, 52.5f);
  EXPECT_EQ(set(path, QStringLiteral("zoom"), QVariant::fromValue(short(-1))).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(shared().chart.ZoomRequest, -1);
  EXPECT_EQ(set(path, QStringLiteral("circles"), true).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(get(path, QStringLiteral("circles")).toBool(), true);

  // The default member: NMEA text for the input.
  EXPECT_EQ(set(path, QStringLiteral("nmea"), QStringLiteral("$GPGLL,5230.000,N,00430.000,E,,A")).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(shared().mainwin.InputLabel, QStringLiteral("OLE"));
  // startsWith leaves open what follows the text in the buffer, such as a line end.
  EXPECT_TRUE(shared().nav.PortBuffer[0].startsWith(QStringLiteral("$GPGLL,5230.000")));

  EXPECT_EQ(method(path, QStringLiteral("position")).type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(shared().chart.RequestCenter);
  EXPECT_EQ(method(path, QStringLiteral("GotoWaypoint"), {QVariant::fromValue(qint32(0))}).type(),
            QDBusMessage::ReplyMessage);
  // With waypoint 0 the steering text is one blank, not an empty string. The distinction matters
  // here because a failed Get would read as empty.
  EXPECT_EQ(get(path, QStringLiteral("GotoSteer")).toString(), QStringLiteral(" "));

  // The interface describes itself.
  const QDBusMessage xml = call(QDBusMessage::createMethodCall(
      service, path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
  const QString text = xml.arguments().value(0).toString();
  // The description is compared as literal XML, so the order of the attributes counts too. Access
  // "write" for nmea agrees with the refused Get in the next test.
  EXPECT_TRUE(text.contains(QStringLiteral("<property name=\"nmea\" type=\"s\" access=\"write\"/>")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("<signal name=\"ChartClick\">")));
  EXPECT_TRUE(text.contains(QStringLiteral("<method name=\"GotoWaypoint\">")));
  const QDBusMessage root = call(QDBusMessage::createMethodCall(
      service, kRoot, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
  // The root object lists its instances as child nodes by the last part of their path: for a path
  // kRoot + "/x" the node is named "x".
  EXPECT_TRUE(root.arguments().value(0).toString().contains(QStringLiteral("<node name=\"") +
                                                            path.section(QLatin1Char('/'), -1)));
}

// Refused values must leave no trace, so the latitude starts at 10, a value that none of the cases
// sends, and is looked at again after all of them.
TEST_F(AutomationBus, ValuesOutsideTheirTypeOrRangeAreRefused) {
  const QString path = create();
  ASSERT_FALSE(path.isEmpty());
  Measured(shared().nav).CurrentLat = 10;
  struct Case {
    const char* property;
    QVariant value;
  };
  // The cases cover a wrong type (text for a number, an integer for a boolean), numbers that are
  // not finite, and numbers past their limits: 91 lies beyond the pole, 181 beyond the half
  // circle, and 40000 beyond the 32767 of a 16-bit integer. The two texts are one character longer
  // than the greatest length, so they meet the limit at its edge.
  const Case refused[] = {
      {"latitude", QStringLiteral("52")},
      {"latitude", std::numeric_limits<double>::quiet_NaN()},
      {"latitude", std::numeric_limits<double>::infinity()},
      {"latitude", 1e300},
      {"latitude", 91.0},
      {"longitude", 181.0},
      {"DrawLat", -91.0},
      {"zoom", QVariant::fromValue(qint32(40000))},
      {"circles", QVariant::fromValue(qint32(1))},
      {"nmea", QString(chart::kMaxNmeaLength + 1, QLatin1Char('$'))},
      {"WPGroup", QString(chart::kMaxDescriptionLength + 1, QLatin1Char('g'))},
      {"Width", -15.0},
  };
  for (const Case& k : refused) {
    const QDBusMessage r = set(path, QLatin1String(k.property), k.value);
    EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << k.property;
    EXPECT_EQ(r.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")) << k.property;
  }
  EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLat, 10);
  // An overlong text is refused whole: not even its first part reaches the input buffer.
  EXPECT_TRUE(shared().nav.PortBuffer[0].isEmpty());

  // A course outside the compass: ignored without an error, as before.
  shared().chart.OleLineCourse = 10;
  EXPECT_EQ(set(path, QStringLiteral("DrawCourse"), 400.0).type(), QDBusMessage::ReplyMessage);
  // The reply to the call is a success, so the unchanged 10 is the one sign that 400 was dropped.
  EXPECT_FLOAT_EQ(shared().chart.OleLineCourse, 10);

  // Read-only, write-only and unknown members; a method with a wrong argument.
  EXPECT_EQ(set(path, QStringLiteral("speed"), 3.0).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
  // Built by hand because get() returns just a value and would hide that the reply is an error.
  auto m = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("Get"));
  m << kInterface << QStringLiteral("nmea");
  EXPECT_EQ(call(m).type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(set(path, QStringLiteral("nosuch"), 1.0).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
  // Text that looks like a number is not converted: "7" is no waypoint number.
  EXPECT_EQ(method(path, QStringLiteral("GotoWaypoint"), {QStringLiteral("7")}).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
  EXPECT_EQ(method(path, QStringLiteral("Format")).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  // A window the program cannot show: the call fails, the server goes on.
  f.w->setWindowOpener(QStringLiteral("gpscolor"), {});
  EXPECT_EQ(method(path, QStringLiteral("SetupColor")).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.Failed"));
  EXPECT_EQ(method(path, QStringLiteral("Refresh")).type(), QDBusMessage::ReplyMessage);
}

// Takes one click from the program to the client and checks that the arguments keep their order
// and that the event comes once.
TEST_F(AutomationBus, TheCreatorReceivesChartClickAfterAClickOnTheChart) {
  const QString path = create();
  ASSERT_FALSE(path.isEmpty());
  ClickSink sink;
  // The signal belongs to the interface with two underscores, not to kInterface with its one. The
  // client must be connected before the click is published, since the bus does not keep signals
  // for later listeners.
  ASSERT_TRUE(client->bus.connect(service, path, QStringLiteral("BRIMWAVE.__chart"), QStringLiteral("ChartClick"),
                                  &sink, SLOT(ChartClick(double, double, double, double, int))));
  // The click the chart window publishes when the user clicks a waypoint's label.
  PublishChartClick(4500, 3000, 52.5, 4.25, 12);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.clicks.isEmpty(); }, 30000));
  EXPECT_DOUBLE_EQ(sink.clicks[0][0].toDouble(), 4500);
  EXPECT_DOUBLE_EQ(sink.clicks[0][1].toDouble(), 3000);
  EXPECT_DOUBLE_EQ(sink.clicks[0][2].toDouble(), 52.5);
  EXPECT_DOUBLE_EQ(sink.clicks[0][3].toDouble(), 4.25);
  EXPECT_EQ(sink.clicks[0][4].toInt(), 12);
  // The waypoint of the last click can also be read as a property, for a client that does not
  // listen to the signal.
  EXPECT_EQ(get(path, QStringLiteral("ClickWP")).toInt(), 12);
  // A second signal would need time to cross the bus; without this wait the count of 1 would hold
  // merely because it had not arrived yet.
  QTest::qWait(300);
  EXPECT_EQ(sink.clicks.size(), 1) << "one click, one event";
}

// Covers the ways an instance ends, by its owner's release and by its owner's connection closing,
// and then the limit on how many may exist. The limit part needs a count of 0 to start from, so it
// comes after both releases.
TEST_F(AutomationBus, InstancesEndWithTheirClient) {
  const QString mine = create();
  ASSERT_FALSE(mine.isEmpty());
  {
    Client other(QStringLiteral("automation-other"));
    const QString theirs = create(&other.bus);
    ASSERT_FALSE(theirs.isEmpty());
    EXPECT_EQ(server->instanceCount(), 2);
    // Only its creator releases an instance.
    auto release = QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("ReleaseInstance"));
    release << QVariant::fromValue(QDBusObjectPath(theirs));
    // call() sends from the fixture's client here, while the instance belongs to the other one.
    EXPECT_EQ(call(release).errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
  }
  // The server learns of a closed connection through a message from the bus daemon, so the count
  // falls some time after the scope ends and has to be waited for. The instance left over is mine.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->instanceCount() == 1; }, 30000)) << "the other client left";

  auto release = QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("ReleaseInstance"));
  release << QVariant::fromValue(QDBusObjectPath(mine));
  EXPECT_EQ(call(release).type(), QDBusMessage::ReplyMessage);
  // No wait is needed after an explicit release: the instance is gone by the time the reply
  // arrives.
  EXPECT_EQ(server->instanceCount(), 0);
  // The path itself is no longer served, so the error is about the object and not about the method
  // or its caller.
  EXPECT_EQ(method(mine, QStringLiteral("Refresh")).errorName(),
            QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));

  // A client cannot make the program hold instances without end, nor get round the limit
  // by opening another connection: the count is its user's.
  for (int i = 0; i < automation::Server::kMaxInstancesPerUser; ++i) ASSERT_FALSE(create().isEmpty());
  EXPECT_TRUE(create().isEmpty());
  Client another(QStringLiteral("automation-another"));
  // Sent through call() so that the error name can be read. The new connection owns no instance of
  // its own and is refused all the same.
  const QDBusMessage refused =
      call(QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("CreateInstance")), &another.bus);
  EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));
}

// A client that took the input and went (released its instance, or quit without a word)
// gives the input commands back: Start communication then takes a receiver's positions.
// With two instances that took it, the input is the client's until both are gone.
TEST_F(AutomationBus, TheInputIsTheUsersAgainOnceTheLastClientThatTookItGoes) {
  // The commands that start an input. They are offered together while the input is the user's and
  // withdrawn together once something else has it.
  const char* const commands[] = {"t_input", "c_start", "c_telephone", "t_simulate"};
  // True when the input is the user's: the four commands are enabled, the receive timer is stopped
  // and communication is off. One condition that fails is enough for false, so
  // EXPECT_FALSE(usersInput()) does not tell which one it was.
  const auto usersInput = [&] {
    for (const char* c : commands)
      if (!f.item(QLatin1String(c))->isEnabled()) return false;
    return !f.w->input()->rectimer()->isActive() && !shared().mainwin.CommOn;
  };
  // Releases an instance of the fixture's client; true when the server accepted it.
  const auto release = [&](const QString& path) {
    auto m = QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("ReleaseInstance"));
    m << QVariant::fromValue(QDBusObjectPath(path));
    return call(m).type() == QDBusMessage::ReplyMessage;
  };
  ASSERT_TRUE(usersInput());

  {
    // A client that creates an instance, sends a sentence and ends.
    Client quitting(QStringLiteral("automation-quitting"));
    const QString path = create(&quitting.bus);
    ASSERT_FALSE(path.isEmpty());
    // Creating an instance is enough to take the input, before a sentence has been sent.
    EXPECT_FALSE(usersInput());
    // Not sent through set(), which uses the fixture's client: an instance answers its creator
    // alone, so the call must go out on the quitting client's connection.
    auto nmea = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("Set"));
    nmea << kInterface << QStringLiteral("nmea")
         << QVariant::fromValue(QDBusVariant(QStringLiteral("$GPGLL,5230.000,N,00430.000,E,,A")));
    ASSERT_EQ(call(nmea, &quitting.bus).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(shared().mainwin.InputLabel, QStringLiteral("OLE"));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->instanceCount() == 0; }, 30000)) << "the client left";
  // Checked without another wait, so giving the commands back has to be part of removing the last
  // instance.
  EXPECT_TRUE(usersInput());
  EXPECT_TRUE(shared().mainwin.InputLabel.isEmpty()) << "its label goes with it";

  // Two instances made before any text: both took the input.
  const QString first = create(), second = create();
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  ASSERT_TRUE(release(first));
  EXPECT_FALSE(usersInput()) << "the other still holds the input";
  EXPECT_EQ(set(second, QStringLiteral("nmea"), QStringLiteral("$GPZDA")).type(), QDBusMessage::ReplyMessage);
  // The remaining instance not only keeps the commands withdrawn, its text is still taken into the
  // buffer.
  EXPECT_TRUE(shared().nav.PortBuffer[0].startsWith(QStringLiteral("$GPZDA")));
  ASSERT_TRUE(release(second));
  EXPECT_TRUE(usersInput());

  // Start communication (its key, Ctrl+N, as the menu shows it) with a receiver on a port.
  SetTexts_gps(f.w.get());
  // Qt does not trigger the shortcut of an action whose menu is hidden, so the menus are made
  // visible before the key is pressed.
  for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
  f.w->show();
  f.w->activateWindow();
  // A window's shortcuts work only while it is active, so the key waits for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ReceiverOnPort(shared().settings, 44, pty);
  test::AcceptEverySentence(shared().settings);
  QTest::keyClick(f.w.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(shared().mainwin.CommOn) << f.sink.lastText().toStdString();
  // The latitude is in degrees and minutes: 5251.0094 is 52 degrees and 51.0094 minutes, and
  // 51.0094 / 60 = 0.8502, which gives the 52.85 expected below.
  QString fix = QStringLiteral("$GPGGA,100003,5251.0094,N,00518.8172,E,1,08,0.9,-4,M,46.8,M,,");
  ASSERT_TRUE(pty.write((AppendNmeaChecksum(fix) + QStringLiteral("\r\n")).toLatin1()));
  // The line end shows that the whole sentence has arrived; a pass made earlier could meet half a
  // line.
  ASSERT_TRUE(test::waitUntil([&] { return shared().nav.PortBuffer[0].contains(QLatin1Char('\n')); }));
  f.w->input()->DispatcherPass();
  EXPECT_NEAR(Measured(shared().nav).CurrentLat, 52.85, 0.001) << "the receiver's position is taken";
  // The port is stopped while pty still exists; pty is destroyed at the end of the test, before
  // the window is.
  f.w->input()->StopCommunication();
}

// Communication ▸ Start communication with a receiver on port 1 that has not sent yet, Log ▸
// Start log, then a client creates an instance and quits: the receiver's input is the user's
// and stays so. Its fixes of the next twelve seconds are in every log row and the status bar,
// and only Stop communication is offered.
TEST_F(AutomationBus, AClientThatComesAndGoesLeavesTheUsersSilentReceiverRunning) {
  // The test moves this clock itself, one second for each round of the loop below, so the log's
  // times do not depend on how fast the test runs.
  test::ScopedFixClock clock;
  QDir().mkpath(f.home.programFolder());
  // The log is written to the main database, which the fixture does not supply. This local pointer
  // stays valid for the query at the end.
  auto db = jet::Database::Create(f.home.programFolder() + QStringLiteral("/gps.mdb"));
  database::CreateMainSchema(*db);
  database::InsertDeliveredRows(*db);
  shared().db.MainDb = db;
  auto& st = shared().settings;
  test::AcceptEverySentence(st);
  for (auto& row : st.NmeaOutMatrix) row.fill(0);
  st.AllNmeaFlags.fill(0);
  st.PortCount = 1;
  st.Units = QStringLiteral("Nm");
  // With nautical miles and a factor of 1, the speed expected in the log is the very 6.0 that the
  // sentence carries.
  st.UnitFactor = 1;
  st.LogInterval = 1;
  SetTexts_gps(f.w.get());
  for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
  f.w->show();
  f.w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
  // The timers are stopped and their handlers called by hand in the loop. If they also ran by
  // themselves, rows and status updates would come in between and the order inside a second would
  // be lost.
  f.w->Timer1()->stop();  // the seconds are the test's
  f.w->Timer3()->stop();
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ReceiverOnPort(st, 47, pty);

  QTest::keyClick(f.w.get(), Qt::Key_N, Qt::ControlModifier);  // Start communication
  ASSERT_TRUE(shared().mainwin.CommOn) << f.sink.lastText().toStdString();
  // Stopped just after the start command has set it going; from here on the input is read when the
  // loop calls DispatcherPass.
  f.w->input()->rectimer()->stop();
  QTest::keyClick(f.w.get(), Qt::Key_L, Qt::ControlModifier);  // Start log
  f.w->logtimer()->stop();
  // The start command being withdrawn shows that the key did start the log.
  ASSERT_FALSE(f.item(QStringLiteral("l_start"))->isEnabled());
  {
    Client passing(QStringLiteral("automation-passing"));
    // The client sends no text. Creating the instance and leaving are all it does, and that must
    // not end a receiver that has been silent so far.
    ASSERT_FALSE(create(&passing.bus).isEmpty());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->instanceCount() == 0; }, 30000)) << "the client left";
  // Brings the menu in line with the shared state before its items are looked at.
  f.w->refreshFromShared();
  EXPECT_TRUE(shared().mainwin.CommOn);
  EXPECT_TRUE(f.item(QStringLiteral("c_stop"))->isEnabled());
  for (const char* other : {"c_start", "c_telephone", "t_input", "t_simulate"})
    EXPECT_FALSE(f.item(QLatin1String(other))->isEnabled()) << other;

  const auto sentence = [](QString s) { return AppendNmeaChecksum(s) + QStringLiteral("\r\n"); };
  for (int second = 0; second < 12; ++second) {
    // Round 7 gives 100007, so each burst carries its own second.
    const QString hms = QTime(10, 0).addSecs(second).toString(QStringLiteral("hhmmss"));
    const QString burst =
        sentence(QStringLiteral("$GPRMC,%1,A,5251.0094,N,00518.8172,E,6.0,90.0,170625,,,A").arg(hms)) +
        sentence(QStringLiteral("$GPGGA,%1,5251.0094,N,00518.8172,E,1,08,0.9,-4,M,46.8,M,,").arg(hms));
    ASSERT_TRUE(pty.write(burst.toLatin1()));
    // The wait counts line ends, two for each burst. It waits for the new burst only as long as
    // the pass before it has emptied the buffer.
    ASSERT_TRUE(test::waitUntil([&] { return shared().nav.PortBuffer[0].count(QLatin1Char('\n')) >= 2; }));
    // The order makes one second: read the position, update the status, write the log row, and
    // only then move the clock. A row written before the pass would hold the position of the
    // second before.
    f.w->input()->DispatcherPass();
    f.w->Timer1_Timer();
    f.w->logtimer_Timer();
    clock.advance(1);
  }
  // The start row and a periodic row a second, each where the receiver put the vessel.
  const auto rows = db->QueryNative(QStringLiteral("SELECT latitude, longitude, SOG, memo FROM Log"));
  // One row from starting the log and twelve from the loop make 13.
  ASSERT_GE(rows.size(), 13);
  for (const auto& row : rows) {
    EXPECT_NEAR(row.value(0).toDouble(), 52.85, 0.001);
    // 00518.8172 is 5 degrees and 18.8172 minutes, and 18.8172 / 60 = 0.3136. The start row must
    // pass this too, though the log was started before the receiver had sent anything.
    EXPECT_NEAR(row.value(1).toDouble(), 5.3136, 0.001);
    // Rows with a memo are left out of the speed check; the rows without one must hold the
    // receiver's 6.0.
    if (row.value(3).isNull()) {
      EXPECT_FLOAT_EQ(float(row.value(2).toDouble()), 6.0f);
    }
  }
  for (int panel : {2, 4, 5, 6}) EXPECT_FALSE(f.w->panel(panel)->text().isEmpty()) << "panel " << panel;
  EXPECT_TRUE(f.item(QStringLiteral("c_stop"))->isEnabled());
  EXPECT_FALSE(f.item(QStringLiteral("c_start"))->isEnabled());
  // The recording sink would hold any message box shown along the way; there must be none.
  EXPECT_TRUE(f.sink.messages.empty()) << f.sink.lastText().toStdString();
  f.w->input()->StopCommunication();
  // The shared state gives up the database here, while the local pointer still holds it.
  shared().db.MainDb.reset();
}

// The other inputs a user starts, each met by a client that comes and goes before the input's
// first line: the simulator, a replay, and a receiver started after the toolbar's button
// stopped an earlier client's input. Each runs on with its commands; the client's text is
// not mixed into it.
TEST_F(AutomationBus, AClientThatComesAndGoesEndsNoInputTheUserStarted) {
  SetTexts_gps(f.w.get());
  for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
  f.w->show();
  shared().settings.PlanSpeed = 6;
  const QString file = f.home.path() + QStringLiteral("/replay.TST");
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("$GPGLL,5230.000,N,00430.000,E,120000,A\r\n");
  }
  // Answers the file dialog of the replay command with the prepared file, so that the test does
  // not wait for a user.
  f.w->input()->setFileChooser([file](bool) { return file; });
  test::PtyPair pty;
  ASSERT_TRUE(pty.isOpen());
  test::ReceiverOnPort(shared().settings, 46, pty);

  // One input of the user, cut into steps so that the client can come and go between start and
  // feed. label is what InputLabel must show once the first line has been read.
  struct Source {
    const char* what;
    std::function<void()> start;  // the user's commands; its first line not yet read
    std::function<void()> feed;   // its first line
    const char* label;
    std::function<void()> stop;
  };
  // Looks the window up anew at each use, since it opens with the command and may be gone after
  // cancel. Null while it is not open.
  const auto simulator = [&]() -> gpssimul* {
    QMdiSubWindow* frame = f.frame(QStringLiteral("gpssimul"));
    return frame ? qobject_cast<gpssimul*>(frame->widget()) : nullptr;
  };
  const Source sources[] = {
      {"the simulator",
       [&] {
         f.click(QStringLiteral("t_simulate"));
         QCoreApplication::processEvents();
         // A fatal assertion in a lambda leaves just the lambda, not the test. The check of CommOn
         // after source.start() then ends the test if the input did not start.
         ASSERT_NE(simulator(), nullptr);
         simulator()->findChild<QLineEdit*>(QStringLiteral("course"))->setText(QStringLiteral("90"));
         QTest::mouseClick(simulator()->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
         ASSERT_TRUE(simulator()->running());
         simulator()->Timer1()->stop();  // its seconds are the test's
       },
       [&] { simulator()->Timer1_Timer(); }, "Simul", [&] { simulator()->cancel_Click(); }},
      {"a replay",
       [&] {
         f.click(QStringLiteral("t_input"));
         ASSERT_TRUE(f.w->input()->TestInputRunning());
         // As with the simulator, the timer is stopped so that the file's first line is not read
         // before the client has come and gone; feed makes the one tick.
         f.w->input()->testtimer()->stop();
       },
       [&] { f.w->input()->TestTimerTick(); }, "Test", [&] { f.w->input()->StopTestInput(); }},
      {"a receiver started after the toolbar stopped a client's input",
       [&] {
         // Here an instance takes the input first, the toolbar button stops it, and the user
         // starts the receiver while that instance still exists. Its release comes last, and must
         // not end an input that is no longer its own.
         const QString path = create();
         ASSERT_FALSE(path.isEmpty());
         f.w->Toolbar1_ButtonClick(QStringLiteral("but26"));
         ASSERT_FALSE(shared().mainwin.CommOn);
         f.click(QStringLiteral("c_start"));
         ASSERT_TRUE(shared().mainwin.CommOn) << f.sink.lastText().toStdString();
         auto m = QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("ReleaseInstance"));
         m << QVariant::fromValue(QDBusObjectPath(path));
         ASSERT_EQ(call(m).type(), QDBusMessage::ReplyMessage);
       },
       [&] {
         QString gll = QStringLiteral("$GPGLL,5230.000,N,00430.000,E,120000,A");
         ASSERT_TRUE(pty.write((AppendNmeaChecksum(gll) + QStringLiteral("\r\n")).toLatin1()));
         // No pass is made by hand for this source: its receive timer is left running, and the
         // label appears once that has read the line.
         ASSERT_TRUE(test::waitUntil([&] { return !shared().mainwin.InputLabel.isEmpty(); }));
       },
       "Gps", [&] { f.click(QStringLiteral("c_stop")); }},
  };
  // The sources run one after the other on the same window, so each must leave communication off
  // and the start command enabled for the next.
  for (const Source& source : sources) {
    SCOPED_TRACE(source.what);
    f.w->refreshFromShared();  // the menu as the user sees it
    source.start();
    ASSERT_TRUE(shared().mainwin.CommOn);
    // This is the state that matters here: communication is on while the label is still empty. An
    // empty label therefore does not mean that nobody has the input.
    ASSERT_TRUE(shared().mainwin.InputLabel.isEmpty()) << "before the input's first line";
    {
      Client passing(QStringLiteral("automation-passing"));
      const QString path = create(&passing.bus);
      ASSERT_FALSE(path.isEmpty());
      auto nmea = QDBusMessage::createMethodCall(service, path, kProperties, QStringLiteral("Set"));
      // The client's position lies south and west, unlike any position the sources send, so it can
      // be told apart in the buffer.
      nmea << kInterface << QStringLiteral("nmea")
           << QVariant::fromValue(QDBusVariant(QStringLiteral("$GPGLL,1000.000,S,01000.000,W,,A")));
      // The client gets a normal reply although its text is not put into the running input; the
      // buffer check below is what shows it.
      ASSERT_EQ(call(nmea, &passing.bus).type(), QDBusMessage::ReplyMessage);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->instanceCount() == 0; }, 30000)) << "the client left";
    EXPECT_TRUE(shared().mainwin.CommOn);
    EXPECT_TRUE(f.w->input()->rectimer()->isActive());
    EXPECT_FALSE(shared().mainwin.menuEnabled(QStringLiteral("c_start")));
    EXPECT_FALSE(shared().nav.PortBuffer[0].contains(QStringLiteral("01000.000,W"))) << "the client's text";
    source.feed();
    EXPECT_EQ(shared().mainwin.InputLabel, QLatin1String(source.label));
    source.stop();
    // Windows closed by stop() may be waiting for deferred deletion, which this carries out at
    // once, so that the next source does not find the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shared().mainwin.CommOn);
    EXPECT_TRUE(shared().mainwin.menuEnabled(QStringLiteral("c_start")));
  }
}

// Tries each kind of access from a second connection, with the path known to it. Knowing the path
// must not be enough: the refusal goes by the sender, and is the same for reading, writing and
// calling.
TEST_F(AutomationBus, AnInstanceAnswersOnlyTheClientThatCreatedIt) {
  const QString mine = create();
  ASSERT_FALSE(mine.isEmpty());
  Measured(shared().nav).CurrentLat = 10;
  Client other(QStringLiteral("automation-other"));
  const QString denied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
  // Like set() and method(), but aimed at the first client's instance and sent on the other
  // connection.
  auto asOther = [&](const QString& interface, const QString& member, const QVariantList& args) {
    auto m = QDBusMessage::createMethodCall(service, mine, interface, member);
    m.setArguments(args);
    return call(m, &other.bus);
  };
  struct Case {
    const char* what;
    QString interface, member;
    QVariantList args;
  };
  // The arguments match what the creator may send, so AccessDenied cannot come from a wrong name
  // or type. CloseGPS is among them because a call that got through would act on the whole
  // program.
  const Case calls[] = {
      {"property read", kProperties, QStringLiteral("Get"), {kInterface, QStringLiteral("latitude")}},
      {"all properties", kProperties, QStringLiteral("GetAll"), {kInterface}},
      {"property write",
       kProperties,
       QStringLiteral("Set"),
       {kInterface, QStringLiteral("latitude"), QVariant::fromValue(QDBusVariant(52.5))}},
      {"method", kInterface, QStringLiteral("CloseGPS"), {}},
      {"the default member",
       kProperties,
       QStringLiteral("Set"),
       {kInterface, QStringLiteral("nmea"), QVariant::fromValue(QDBusVariant(QStringLiteral("$GPGLL,5230.000,N")))}},
  };
  for (const Case& c : calls) EXPECT_EQ(asOther(c.interface, c.member, c.args).errorName(), denied) << c.what;
  EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLat, 10);
  EXPECT_TRUE(shared().nav.PortBuffer[0].isEmpty());
  // The refused calls have neither ended the instance nor made a new one.
  EXPECT_EQ(server->instanceCount(), 1);
  // Its creator still drives it.
  EXPECT_EQ(set(mine, QStringLiteral("latitude"), 52.5).type(), QDBusMessage::ReplyMessage);
  EXPECT_FLOAT_EQ(Measured(shared().nav).CurrentLat, 52.5f);
}

// While held, the server keeps calls back and neither answers nor refuses them. They are answered
// when it is let go, or with an error when it is destroyed first.
TEST_F(AutomationBus, CallsThatComeWhileTheServerIsHeldAreAnsweredInOrderAfterwards) {
  server->setHeld(true);
  // Sent with asyncCall directly: call() would sit waiting for a reply that cannot come while the
  // server is held.
  QDBusPendingCall made = client->bus.asyncCall(
      QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("CreateInstance")), 30000);
  // The loop runs during this wait, so a server that was not held would have had its chance to
  // answer.
  QTest::qWait(300);
  EXPECT_FALSE(made.isFinished()) << "held";
  EXPECT_EQ(server->instanceCount(), 0);
  server->setHeld(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return made.isFinished(); }, 30000));
  EXPECT_EQ(made.reply().type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(server->instanceCount(), 1);

  // A call still waiting when the program ends gets an answer, not the client's time-out.
  server->setHeld(true);
  QDBusPendingCall late = client->bus.asyncCall(
      QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("CreateInstance")), 30000);
  QTest::qWait(300);
  // Destroying the server is what sends the waiting call its answer. TearDown resets the same
  // pointer again, which is harmless once it is empty.
  server.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return late.isFinished(); }, 30000));
  EXPECT_EQ(late.reply().errorName(), QStringLiteral("org.freedesktop.DBus.Error.Failed"));
}

// The program as a user starts it, on an empty program folder: the class's name is on the
// bus while the start window still asks for the database, a client's first call waits for
// start-up and is answered while the tip of the day is still open.
TEST(AutomationStart, TheNameIsOnTheBusBeforeAnyStartUpWindowCloses) {
  // Runs the whole program inside RunProgram, which does not return until the main window closes.
  // A timer plays the user and the client meanwhile: it ticks inside the windows' own message
  // loops, acts on the window that is open, and stores what it saw in flags that are checked after
  // the program has ended.
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run inside dbus-run-session)";
  test::ScopedHome home;
  ui::ScopedRecordingSink sink;
  // Without the folder there is no database to open, so the program has to show its start window.
  QDir(paths::programFolder()).removeRecursively();
  chartlibs::reset();
  chartlibs::setLibraryFolder(QStringLiteral(BW_SHARE_DIR "/../../lib"));
  resetShared();
  settings::reloadAll();
  const QString service = QStringLiteral("BRIMWAVE.start%1.chart").arg(QCoreApplication::applicationPid());
  Client client(QStringLiteral("automation-start-client"));
  ASSERT_TRUE(client.bus.isConnected());

  bool nameDuringStartWindow = false, heldDuringStartWindow = false;
  bool answeredDuringTip = false, memberDuringTip = false;
  // The client's first call. Empty until it has been sent, which is how the handler knows its
  // first tick at the start window from the later ones.
  std::unique_ptr<QDBusPendingCall> create;
  QDateTime created;
  gps* main = nullptr;
  QTimer poll;
  poll.setInterval(20);
  // Each tick handles one situation and returns: first the start window, then other dialogs, and
  // last, with no dialog open, the main window.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* logo = qobject_cast<gpslogo*>(modal)) {
      if (!create) {
        nameDuringStartWindow = client.bus.interface()->isServiceRegistered(service);
        create = std::make_unique<QDBusPendingCall>(client.bus.asyncCall(
            QDBusMessage::createMethodCall(service, kRoot, kFactory, QStringLiteral("CreateInstance")), 20000));
        created = QDateTime::currentDateTime();
        return;
      }
      // Half a second is left for an answer to arrive. Checked at once, an unfinished call would
      // prove nothing about being held.
      if (created.msecsTo(QDateTime::currentDateTime()) < 500) return;
      // The database is not open yet: the call waits rather than reaching a member.
      heldDuringStartWindow = !create->isFinished();
      if (auto* ok = logo->findChild<QPushButton*>(QStringLiteral("Command1"))) QTest::mouseClick(ok, Qt::LeftButton);
      return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      if (dialog->objectName() != QLatin1String("FormTip")) {
        // Dialogs other than the tip play no part here and are dismissed so that start-up can go
        // on.
        dialog->reject();
        return;
      }
      // The tip is left open until the call has finished, so an answer is known to have come
      // before the user closed it. If none came, the call's own limit of 20 seconds ends the wait
      // with an error.
      if (create && !create->isFinished()) return;  // answered while the tip stays open
      if (create && create->reply().type() == QDBusMessage::ReplyMessage) {
        answeredDuringTip = true;
        const QString path = create->reply().arguments().value(0).value<QDBusObjectPath>().path();
        // The server runs on this thread: the call waits with the message loop running.
        const QDBusMessage refresh =
            client.bus.call(QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("Refresh")),
                            QDBus::BlockWithGui, 30000);
        memberDuringTip = refresh.type() == QDBusMessage::ReplyMessage;
      }
      create.reset();
      dialog->accept();
      return;
    }
    // The window is closed only after it is visible and start-up has recorded this step as its
    // latest; closing earlier would cut start-up short.
    if (!main || !main->isVisible() || main->steps().last() != QStringLiteral("saved folder")) return;
    poll.stop();
    main->close();
  });
  poll.start();
  // The callback hands over the main window so that the timer can follow its steps and close it; 0
  // is the normal end.
  EXPECT_EQ(RunProgram([&](gps& w) { main = &w; }, service), 0);
  EXPECT_TRUE(nameDuringStartWindow);
  EXPECT_TRUE(heldDuringStartWindow);
  EXPECT_TRUE(answeredDuringTip);
  EXPECT_TRUE(memberDuringTip);
  // The program has ended: the name is free again.
  EXPECT_FALSE(client.bus.interface()->isServiceRegistered(service));
  chartlibs::reset();
}

// Started by the bus while the user already has the program open on the same folder: the
// later start hands its client over, and ends only once the running program has the name.
TEST(AutomationStart, ALaterStartHandsItsClientToTheProgramAlreadyOpen) {
  // Plays both programs in one process: the lock's holder on this thread with its message loop,
  // and the later start on a thread of its own.
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus (run inside dbus-run-session)";
  test::ScopedHome home;
  const QString folder = paths::programFolder();
  const QString service = QStringLiteral("BRIMWAVE.handover%1.chart").arg(QCoreApplication::applicationPid());
  ChartService automation(service);
  InstanceLock running(folder);
  ASSERT_EQ(running.acquire(), InstanceLock::Result::Acquired);
  // The first function is for a plain later start, which plays no part here; the second runs when
  // a later start hands over its client, and its result is the answer sent back.
  running.listenForLaterStarts([] {}, [&] { return automation.serve(false); });
  Client client(QStringLiteral("automation-handover-client"));
  ASSERT_FALSE(client.bus.interface()->isServiceRegistered(service));

  // The later start waits for the answer; it runs beside the message loop of the first.
  auto handed = std::async(std::launch::async, [folder] { return InstanceLock::handAutomationToHolder(folder); });
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
  EXPECT_TRUE(handed.get());
  EXPECT_TRUE(client.bus.interface()->isServiceRegistered(service));
  ASSERT_NE(automation.server(), nullptr);
  // serve(false) puts the name on the bus but leaves the server held, so clients can already find
  // it while their calls wait.
  EXPECT_TRUE(automation.server()->held()) << "start-up has not said it is ready";

  // A holder that cannot serve says so.
  InstanceLock other(folder + QStringLiteral("-other"));
  ASSERT_EQ(other.acquire(), InstanceLock::Result::Acquired);
  other.listenForLaterStarts([] {}, [] { return false; });
  auto refused = std::async(
      std::launch::async, [folder] { return InstanceLock::handAutomationToHolder(folder + QStringLiteral("-other")); });
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return refused.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
  EXPECT_FALSE(refused.get());
}

TEST(AutomationActivation, TheBuildCarriesTheBusActivationFile) {
  // The file is looked for beside the build's share folder, so the test fails when the build does
  // not put it there.
  QFile file(QStringLiteral(BW_SHARE_DIR "/../dbus-1/services/BRIMWAVE.chart.service"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("[D-BUS Service]\n")));
  // The bus finds the file's program by this name, which has to be the one that clients ask for,
  // without the test's own suffix.
  EXPECT_TRUE(text.contains(QStringLiteral("\nName=BRIMWAVE.chart\n")));
  // The quotation mark closes the quoted program path, so /Automation is a separate argument and
  // not part of the path.
  EXPECT_TRUE(text.contains(QStringLiteral("/bin/brimwave\" /Automation\n")));
}

// Tests the conversion by itself, without a bus. A value is converted when the member's type can
// hold it and is refused otherwise; out is looked at only after a conversion that succeeded.
TEST(AutomationValues, ClientValuesAreBroughtToTheMembersTypes) {
  using automation::ToMemberValue;
  using automation::ValueType;
  QVariant out;
  // An integer is accepted for a Single and comes out as a float, not as the integer it was.
  EXPECT_TRUE(ToMemberValue(QVariant(12), ValueType::Single, out));
  EXPECT_EQ(out.typeId(), QMetaType::Float);
  // -32768 is the least 16-bit value and passes; 32768 is one more than the greatest and is
  // refused, not wrapped round to -32768.
  EXPECT_TRUE(ToMemberValue(QVariant(qint32(-32768)), ValueType::Integer, out));
  EXPECT_EQ(out.value<qint16>(), -32768);
  EXPECT_FALSE(ToMemberValue(QVariant(qint32(32768)), ValueType::Integer, out));
  // 2 to the power 40 does not fit the 32 bits of a Long.
  EXPECT_FALSE(ToMemberValue(QVariant(qint64(1) << 40), ValueType::Long, out));
  // A fraction is refused for a whole number rather than rounded to 2 or 3.
  EXPECT_FALSE(ToMemberValue(QVariant(2.5), ValueType::Long, out));
  EXPECT_FALSE(ToMemberValue(QVariant(std::nan("")), ValueType::Single, out));
  // The greatest float is about 3.4e38, so 1e39 would become infinite if it were simply converted.
  EXPECT_FALSE(ToMemberValue(QVariant(1e39), ValueType::Single, out));
  EXPECT_FALSE(ToMemberValue(QVariant(QStringLiteral("true")), ValueType::Boolean, out));
  // A value may arrive still wrapped as a D-Bus variant; the wrapping is taken off before the type
  // is checked.
  EXPECT_TRUE(ToMemberValue(QVariant::fromValue(QDBusVariant(QStringLiteral("x"))), ValueType::String, out));
  EXPECT_EQ(out.toString(), QStringLiteral("x"));
}

}  // namespace
}  // namespace bw

#include "automation_dbus_test.moc"
