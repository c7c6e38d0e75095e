// The NMEA waypoint upload driven as a user drives it, its sentences read back from the
// output port's pseudo-terminal field by field, and checked again by GPSBabel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "exchange/gpsuwps.h"
#include "platform/settings/settingsstore.h"
#include "tests/guidance/guidancefixture.h"
#include "tests/guidance/nmeacheck.h"

namespace bw {
namespace {

struct NmeaUpload : test::GuidanceFixture {
  std::unique_ptr<gpsuwps> w;
  QList<int> pauses;
  long buoys = 0, marks = 0, north = 0, south = 0;

  void SetUp() override {
    test::GuidanceFixture::SetUp();
    settings::reloadAll();
    shared().settings.NmeaOutputPort = 1;
    buoys = d->addType(QStringLiteral("Buoys"));
    marks = d->addType(QStringLiteral("Marks"));
    north = d->addGroup(QStringLiteral("North"));
    south = d->addGroup(QStringLiteral("South"));
  }
  void TearDown() override {
    w.reset();
    settings::reloadAll();
    test::GuidanceFixture::TearDown();
  }
  long long add(const QString& name, double lat, double lon, long type, long group = 0, const jet::Value& memo = {}) {
    d->db->ExecuteNative(
        QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, Type, \"Group\", "
                       "approachable, proximity, Datum, memo) VALUES (?1, ?2, ?3, ?4, ?5, -1, 0, 0, ?6)"),
        {name, lat, lon, jet::Value(type), group ? jet::Value(group) : jet::Value(), memo});
    return d->count(QStringLiteral("SELECT last_insert_rowid()"));
  }
  static void set(const char* key, const QString& value) {
    settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("GPWPL"), QLatin1String(key), value);
  }
  void open() {
    w = std::make_unique<gpsuwps>();
    w->show();
  }
  QListWidget* list(const char* name) { return w->findChild<QListWidget*>(name); }
  void click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }
  // Runs the paced upload to its end without waiting out its pauses: each pause the pacer
  // was started with is recorded, then its timeout is run at once.
  void runPacer() {
    for (int guard = 0; w->sending() && guard < 10000; ++guard) {
      ASSERT_TRUE(w->pacer()->isActive()) << "a running upload always waits for its pacer";
      if (w->pacer()->interval() > 0) pauses << w->pacer()->interval();
      w->pacer()->stop();
      w->sendNext();
    }
    ASSERT_FALSE(w->sending());
  }
  // Sends with OK and returns the lines that arrived on the output port.
  QStringList send(bool* crlf = nullptr) {
    click("Command3");
    runPacer();
    return test::SplitLines(drain(0, 150), crlf);
  }
};

TEST_F(NmeaUpload, OpensWithItsTextsListsAndTheCommunicationCommandsOff) {
  open();
  EXPECT_EQ(w->windowTitle(), "Upload waypoints");
  EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Setup");
  EXPECT_EQ(w->findChild<QPushButton*>("Command2")->text(), "&Cancel");
  EXPECT_EQ(w->findChild<QPushButton*>("Command3")->text(), "&Ok");
  ASSERT_EQ(list("List1")->count(), 2);
  EXPECT_EQ(list("List1")->item(0)->text(), "North");
  EXPECT_TRUE(list("List1")->selectedItems().isEmpty());
  EXPECT_EQ(list("List2")->selectedItems().size(), list("List2")->count()) << "every type is chosen at first";
  EXPECT_FALSE(shared().mainwin.menuEnabled("c_start"));
  EXPECT_FALSE(shared().mainwin.menuEnabled("c_telephone"));
  click("Command2");
  EXPECT_EQ(w->result(), QDialog::Rejected);
  w.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("c_start"));
  EXPECT_TRUE(shared().mainwin.menuEnabled("c_telephone"));
}

TEST_F(NmeaUpload, DefaultSettingsSendWplSentencesOfEveryGroup) {
  add(QStringLiteral("Harbour"), -33.5, -0.25, buoys, south);
  add(QStringLiteral("Buoy 7"), 52.5, 4.25, buoys, north);
  add(QStringLiteral("Tower"), 51.0, 3.0, marks, north);
  const long long unnamed = add(QStringLiteral(""), 50.0, 2.0, buoys, 0);
  const QByteArray unnamedAs = "W" + QByteArray::number(unnamed);
  open();
  list("List2")->clearSelection();
  for (int i = 0; i < list("List2")->count(); ++i)
    if (list("List2")->item(i)->text() == "Buoys") list("List2")->item(i)->setSelected(true);
  bool crlf = false;
  const QStringList lines = send(&crlf);
  EXPECT_TRUE(crlf);
  EXPECT_EQ(w->result(), QDialog::Accepted) << "the window closes when done";
  ASSERT_EQ(lines.size(), 3);
  // Ordered by group (none first), then description; Tower is of another type.
  struct Expect {
    const char *lat, *ns, *lon, *ew, *number, *name;
  } expect[] = {
      // A waypoint without a name goes by its own number, never as blanks.
      {"5000.00", "N", "00200.00", "E", "01 ", unnamedAs.constData()},
      {"5230.00", "N", "00415.00", "E", "02 ", "BUOY 7"},
      {"3330.00", "S", "00015.00", "W", "03 ", "HARBOUR"},
  };
  for (int i = 0; i < 3; ++i) {
    const test::NmeaLine l = test::ParseNmea(lines[i]);
    ASSERT_TRUE(l.ok) << lines[i].toStdString();
    EXPECT_EQ(l.talker, "GP");
    EXPECT_EQ(l.name, "WPL");
    ASSERT_EQ(l.fields.size(), 6) << lines[i].toStdString();
    EXPECT_EQ(l.field(1), expect[i].lat);
    EXPECT_EQ(l.field(2), expect[i].ns);
    EXPECT_EQ(l.field(3), expect[i].lon);
    EXPECT_EQ(l.field(4), expect[i].ew);
    EXPECT_EQ(l.field(5), expect[i].number);
    EXPECT_EQ(l.field(6), expect[i].name) << "the blanks of the name's padding are gone";
  }
  EXPECT_TRUE(w->UploadSql().contains("Type IN ( " + QString::number(buoys) + ")"));
  EXPECT_FALSE(w->UploadSql().contains("Group] IN"));
  EXPECT_TRUE(pauses.isEmpty()) << "an interval of 0 means no pause";

  // GPSBabel reads the same positions from the bytes as they went out.
  if (QStandardPaths::findExecutable("gpsbabel").isEmpty()) GTEST_SKIP() << "gpsbabel missing";
  QTemporaryDir dir;
  QFile f(dir.filePath("wpl.nmea"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(lines.join(QString()).toLatin1());
  f.close();
  QProcess p;
  p.start("gpsbabel", {"-i", "nmea", "-f", f.fileName(), "-o", "unicsv", "-F", "-"});
  ASSERT_TRUE(p.waitForFinished(10000));
  const QStringList rows = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 4) << p.readAllStandardError().toStdString();
  const double want[3][2] = {{50.0, 2.0}, {52.5, 4.25}, {-33.5, -0.25}};
  for (int i = 0; i < 3; ++i) {
    const QStringList cols = rows[i + 1].split(',');
    ASSERT_GE(cols.size(), 3);
    EXPECT_NEAR(cols[1].toDouble(), want[i][0], 1e-4);
    EXPECT_NEAR(cols[2].toDouble(), want[i][1], 1e-4);
  }
}

TEST_F(NmeaUpload, SendsGpsBabelsWaypointFileByteForByte) {
  // GPSBabel's own WPL file: three decimals, the name alone. Its positions go into the
  // database; the upload must write the same lines, checksums included.
  const QStringList reference = test::LogLines(QStringLiteral(BW_REALDATA_DIR "/nmea/gpsbabel/waypoints.nmea"));
  ASSERT_EQ(reference.size(), 9);
  for (const QString& line : reference) {
    const test::NmeaLine l = test::ParseNmea(line);
    ASSERT_TRUE(l.ok) << line.toStdString();
    add(l.field(5), test::NmeaDegrees(l.field(1), l.field(2), 2), test::NmeaDegrees(l.field(3), l.field(4), 3), buoys);
  }
  set("WPLDecimals", "3");
  set("WPLNumber", "0");
  set("WPLMaxname", "6");
  open();
  QStringList lines = send();
  for (QString& l : lines) l.chop(2);
  QStringList expected = reference;
  expected.sort();
  lines.sort();
  EXPECT_EQ(lines, expected);
}

TEST_F(NmeaUpload, TheNumberLimitsAndWidensTheIdentifier) {
  struct Case {
    const char *number, *maxnumber, *name;
    int sent;
    const char* lastIdentifier;  // fields from 5 on, joined by ","
  } cases[] = {
      {"-1", "5", "-1", 5, "5 ,BUOY 5"}, {"0", "5", "-1", 7, "BUOY 7"}, {"-1", "999", "-1", 7, "007 ,BUOY 7"},
      {"-1", "99", "0", 7, "07"},        {"0", "99", "0", 7, ""},
  };
  // The waypoints the number leaves out are told once, after the last sentence went.
  for (int i = 1; i <= 7; ++i) add(QStringLiteral("Buoy %1").arg(i), 52.0 + i / 100.0, 4.0, buoys);
  for (const Case& c : cases) {
    set("WPLNumber", c.number);
    set("WPLMaxnumber", c.maxnumber);
    set("WPLName", c.name);
    open();
    const size_t told = d->sink.messages.size();
    const QStringList lines = send();
    ASSERT_EQ(lines.size(), c.sent) << c.maxnumber;
    if (c.sent < 7) {
      ASSERT_EQ(d->sink.messages.size(), told + 1);
      EXPECT_EQ(d->sink.lastText(),
                "5 of 7 waypoints were sent. 2 lay beyond the highest waypoint number of the setup.");
    } else {
      EXPECT_EQ(d->sink.messages.size(), told);
    }
    const test::NmeaLine last = test::ParseNmea(lines.last());
    ASSERT_TRUE(last.ok) << lines.last().toStdString();
    EXPECT_EQ(last.fields.mid(4).join(","), c.lastIdentifier) << lines.last().toStdString();
    w.reset();
  }
}

// Names in other alphabets go as their waypoint's own number in the name's place: an upload
// of another group gives its waypoints other identifiers, never numbering from 1 again over
// the first upload's, and the same waypoint keeps its own. The user is told which went so.
// Behind the running number of the default layout too, never as blanks.
TEST_F(NmeaUpload, NamesWithoutLettersAZGoAsTheirWaypointsNumberAndAreTold) {
  add(QStringLiteral("Buoy 7"), 52.5, 4.25, buoys, north);
  const long long a = add(QString::fromUtf8("Σημαδούρα"), 52.6, 4.25, buoys, north);
  const long long b = add(QString::fromUtf8("Жёлтый буй"), 52.7, 4.25, buoys, north);
  const long long c = add(QString::fromUtf8("Φάρος"), 52.8, 4.25, buoys, south);
  const QString na = QStringLiteral("W%1").arg(a), nb = QStringLiteral("W%1").arg(b), nc = QStringLiteral("W%1").arg(c);
  const QString twoNorth = QString::fromUtf8(
                               "2 waypoint names have too few letters A-Z for the receiver's identifier; they were "
                               "sent numbered: Σημαδούρα as %1, Жёлтый буй as %2.")
                               .arg(na, nb);
  struct Case {
    const char* number;
    long group;
    int field;  // of the name
    QStringList identifiers;
    QString told;
  } cases[] = {
      {"0", north, 5, {"BUOY 7", na, nb}, twoNorth},
      {"-1", north, 6, {"BUOY 7", na, nb}, twoNorth},
      {"0",
       south,
       5,
       {nc},
       QString::fromUtf8("One waypoint name has too few letters A-Z for the receiver's identifier; it was sent "
                         "numbered: Φάρος as %1.")
           .arg(nc)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("number ") + k.number + (k.group == north ? " north" : " south"));
    set("WPLNumber", QLatin1String(k.number));
    d->sink.messages.clear();
    open();
    for (int i = 0; i < list("List1")->count(); ++i)
      list("List1")->item(i)->setSelected(list("List1")->item(i)->data(Qt::UserRole).toLongLong() == k.group);
    const QStringList lines = send();
    QStringList identifiers;
    for (const QString& line : lines) identifiers << test::ParseNmea(line).field(k.field);
    // By description: Latin, then Greek, then Cyrillic.
    EXPECT_EQ(identifiers, k.identifiers);
    ASSERT_EQ(d->sink.messages.size(), 1u);
    EXPECT_EQ(d->sink.messages.back().icon, ui::Icon::Information);
    EXPECT_EQ(d->sink.lastText(), k.told);
    w.reset();
  }
  set("WPLNumber", "-1");
  set("WPLFillchar", "-");
  set("WPLMaxname", "6");
  d->sink.messages.clear();
  open();
  QStringList identifiers;
  for (const QString& line : send()) identifiers << test::ParseNmea(line).field(5) + test::ParseNmea(line).field(6);
  // Behind the running number the name's place holds the waypoint's own number, never fill.
  ASSERT_EQ(identifiers.size(), 4);
  EXPECT_EQ(identifiers[0], "01 BUOY-7");
  QStringList numbered;
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(identifiers[i].startsWith(QStringLiteral("0%1 ").arg(i + 1))) << identifiers[i].toStdString();
    numbered << identifiers[i].mid(3);
  }
  numbered.sort();
  QStringList expected{na.leftJustified(6, u'-'), nb.leftJustified(6, u'-'), nc.leftJustified(6, u'-')};
  expected.sort();
  EXPECT_EQ(numbered, expected);
  ASSERT_EQ(d->sink.messages.size(), 1u);
  for (const QString& n : {na, nb, nc}) EXPECT_TRUE(d->sink.lastText().contains(n)) << d->sink.lastText().toStdString();
}

TEST_F(NmeaUpload, DecimalsFillCharacterAndPauses) {
  set("WPLDecimals", "0");
  set("WPLFillchar", "-");
  set("WPLMaxname", "8");
  set("WPLNumber", "0");
  set("WPLInterval", "1.25");
  set("WPLNmea", "$IIWPL");
  add(QStringLiteral("Buoy 7"), 52.5, 4.25, buoys);
  add(QStringLiteral("Ébb"), 52.5, 4.25, buoys);
  open();
  const QStringList lines = send();
  ASSERT_EQ(lines.size(), 2);
  const test::NmeaLine l = test::ParseNmea(lines[0]);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.talker, "II");
  EXPECT_EQ(l.field(1), "5230.");
  EXPECT_EQ(l.field(3), "00415.");
  EXPECT_EQ(l.field(5), "BUOY-7--");
  EXPECT_EQ(test::ParseNmea(lines[1]).field(5), "-BB-----");
  EXPECT_EQ(pauses, QList<int>({1250, 1250}));
}

TEST_F(NmeaUpload, FurunoFormClosesWithItsEndSentence) {
  set("WPLFormat", "1");
  add(QStringLiteral("Harbour"), 52.5, 4.25, buoys, 0, QStringLiteral("Harbour entrance, north side"));
  add(QStringLiteral("Outer"), -0.5, -1.5, buoys, 0);
  open();
  bool crlf = false;
  const QStringList lines = send(&crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "$PFEC,GPwpl,5230.000,N,00415.000,E,HARBOU,,@qHARBOUR ENTRANCE,A,,,,\r\n");
  EXPECT_EQ(lines[1], "$PFEC,GPwpl,0030.000,S,00130.000,W,OUTER ,,@qWAYPOINT,A,,,,\r\n");
  EXPECT_EQ(lines[2], "$PFEC,GPxfr,CTL,E\r\n");
  EXPECT_EQ(pauses, QList<int>({1000, 1000, 1000}));
}

TEST_F(NmeaUpload, NothingToSendKeepsTheWindowOpen) {
  add(QStringLiteral("Buoy"), 52.5, 4.25, buoys, north);
  open();
  list("List2")->clearSelection();
  click("Command3");
  EXPECT_EQ(d->sink.lastText(), "No waypoints selected");
  EXPECT_EQ(d->sink.messages.back().icon, ui::Icon::Information);
  // A group without waypoints of the chosen types.
  list("List2")->selectAll();
  for (int i = 0; i < list("List1")->count(); ++i)
    list("List1")->item(i)->setSelected(list("List1")->item(i)->text() == "South");
  click("Command3");
  EXPECT_EQ(d->sink.messages.size(), 2u);
  EXPECT_EQ(d->sink.lastText(), "No waypoints selected");
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(drain(0).isEmpty());
}

// Each refusal names what is wrong: no port has "NMEA output" ticked (the first port is the
// GPS input and gets nothing), the output port's tab has no port number, the device is held
// by another part of the program (named, with the way to free it), or the settings are not
// right for the device ("Comm settings not correct, please run setup" and why).
TEST_F(NmeaUpload, NoUsableOutputPortSendsNothingAndSaysWhy) {
  add(QStringLiteral("Buoy"), 52.5, 4.25, buoys);
  comm::CommControl holder;  // another part of the program on port 43's device
  holder.setCommPort(43);
  holder.setSettings(QStringLiteral("4800,N,8,1"));
  holder.setUse({QStringLiteral("answering ship calls"), QStringLiteral("Clearing it frees it.")});
  ASSERT_TRUE(holder.setPortOpen(true));
  struct Case {
    int output;
    const char* number;
    int channel;
    QStringList told;  // parts of the message
  } cases[] = {
      {0, "41", 0, {"\"NMEA output\"", "File \u25B8 Setup \u25B8 Communication..."}},
      {2, "", 1, {"Tab 2", "\"Port\""}},
      {2, "43", 1, {"COM43 (" + pty[2]->slavePath() + ")", "answering ship calls", "Clearing it frees it."}},
      {2, "77", 1, {"Comm settings not correct, please run setup\n", "/dev/ttyS76"}},  // no device
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told.join('|').toStdString());
    shared().settings.NmeaOutputPort = int16_t(c.output);
    shared().settings.PortNumber[size_t(c.channel)] = QLatin1String(c.number);
    open();
    EXPECT_EQ(w->UploadChannel(), c.channel);
    const size_t before = d->sink.messages.size();
    click("Command3");
    ASSERT_EQ(d->sink.messages.size(), before + 1);
    for (const QString& part : c.told) EXPECT_TRUE(d->sink.lastText().contains(part)) << d->sink.lastText().toStdString();
    EXPECT_EQ(d->sink.messages.back().icon, ui::Icon::Stop);
    EXPECT_FALSE(w->sending());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(ports[size_t(c.channel)]->PortOpen());
    EXPECT_TRUE(drain(c.channel).isEmpty());
    w.reset();
  }
  EXPECT_TRUE(holder.PortOpen()) << "the holder keeps its port";
}

// A port OK opened is the upload's: given back when it is done, stopped, or found nothing
// to send. A port the program already had open (a running output) stays open.
TEST_F(NmeaUpload, APortOpenedForTheUploadIsGivenBackWhenItEnds) {
  add(QStringLiteral("Buoy"), 52.5, 4.25, buoys, north);
  add(QStringLiteral("Tower"), 52.6, 4.35, buoys, north);
  set("WPLInterval", QStringLiteral("5"));  // the upload waits between its sentences
  enum End { Done, Cancelled, NothingSelected };
  for (bool running : {false, true})
    for (End end : {Done, Cancelled, NothingSelected}) {
      SCOPED_TRACE(testing::Message() << "running " << running << ", end " << int(end));
      if (running) openChannel(0);
      open();
      if (end == NothingSelected) list("List2")->clearSelection();
      click("Command3");
      if (end == Done) runPacer();
      if (end == Cancelled) {
        ASSERT_TRUE(w->sending());
        click("Command2");
      }
      EXPECT_EQ(ports[0]->PortOpen(), running);
      w.reset();
      EXPECT_EQ(ports[0]->PortOpen(), running);
      ports[0]->setPortOpen(false);
      drain(0);
      d->sink.messages.clear();
    }
}

TEST_F(NmeaUpload, PausesLeaveTheRestOfTheProgramRunning) {
  set("WPLInterval", "0.2");
  set("WPLNumber", "0");
  for (int i = 1; i <= 3; ++i) add(QStringLiteral("Buoy %1").arg(i), 52.0 + i / 100.0, 4.0, buoys);
  add(QStringLiteral("Nowhere"), 0, 0, buoys);
  d->db->ExecuteNative(QStringLiteral("UPDATE Waypoints SET latitude = NULL WHERE description = 'Nowhere'"));
  open();
  int ticks = 0;
  QTimer other;  // the chart, the alarms and the input run on timers like this one
  QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
  other.start(10);
  click("Command3");
  // OK returns at once: the first sentence is out, the next waits for the pacer.
  EXPECT_TRUE(w->sending());
  EXPECT_TRUE(w->pacer()->isActive());
  EXPECT_EQ(w->pacer()->interval(), 200);
  EXPECT_EQ(w->findChild<QProgressBar*>("ProgressBar1")->value(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w->sending(); }, 30000));
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(test::SplitLines(drain(0, 150)).size(), 3);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(d->sink.lastText(), "3 of 4 waypoints were sent. 1 waypoint has no usable position.");
}

// A slow upload (1000 s between sentences) stopped by the user: Cancel, the close box and Esc
// each end it between two sentences, nothing more goes out, the user is told how many went,
// and the modal window returns, giving the program back.
TEST_F(NmeaUpload, CancelCloseBoxAndEscStopAPacedUploadAtOnce) {
  set("WPLInterval", "1000");
  for (int i = 1; i <= 3; ++i) add(QStringLiteral("Buoy %1").arg(i), 52.0 + i / 100.0, 4.0, buoys);
  add(QStringLiteral("Nowhere"), 0, 0, buoys);
  d->db->ExecuteNative(QStringLiteral("UPDATE Waypoints SET latitude = NULL WHERE description = 'Nowhere'"));
  const std::pair<const char*, std::function<void(gpsuwps&)>> ways[] = {
      {"Cancel", [](gpsuwps& g) { QTest::mouseClick(g.findChild<QPushButton*>("Command2"), Qt::LeftButton); }},
      {"close box", [](gpsuwps& g) { g.close(); }},
      {"Esc", [](gpsuwps& g) { QTest::keyClick(&g, Qt::Key_Escape); }},
  };
  for (const auto& [way, stop] : ways) {
    SCOPED_TRACE(way);
    w = std::make_unique<gpsuwps>();
    bool waiting = false;
    QTimer::singleShot(0, [&] {
      click("Command3");
      // The first sentence is out; the pacer holds the next for the whole interval.
      waiting = w->sending() && w->pacer()->isActive() && w->pacer()->interval() == 1000 * 1000 &&
                w->findChild<QPushButton*>("Command2")->isEnabled();
      stop(*w);
    });
    // A stop refused would leave the window open for hours: the test ends it and fails.
    QTimer::singleShot(10000, w.get(), [&] { w->done(-1); });
    const size_t told = d->sink.messages.size();
    EXPECT_EQ(w->exec(), QDialog::Rejected);
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(w->sending());
    EXPECT_FALSE(w->pacer()->isActive());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(test::SplitLines(drain(0, 150)).size(), 1);
    ASSERT_EQ(d->sink.messages.size(), told + 1);
    EXPECT_EQ(d->sink.lastText(),
              "The upload was stopped: 1 of 4 waypoints were sent. 1 waypoint has no usable position.");
    w.reset();
    EXPECT_TRUE(shared().mainwin.menuEnabled("c_start"));
    EXPECT_TRUE(shared().mainwin.menuEnabled("c_telephone"));
  }
}

TEST_F(NmeaUpload, SetupChangesTheFormOfThisUpload) {
  add(QStringLiteral("Buoy"), 52.5, 4.25, buoys);
  open();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* setup = QApplication::activeModalWidget();
    if (!setup || setup->objectName() != "gpswpl") return;
    seen = true;
    setup->findChild<QComboBox*>("Combo1")->setCurrentIndex(1);
    QTest::mouseClick(setup->findChild<QPushButton*>("Command1"), Qt::LeftButton);
  });
  click("Command1");
  EXPECT_TRUE(seen);
  const QStringList lines = send();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("$PFEC,GPwpl,5230.000,N,00415.000,E,BUOY  ,,@qWAYPOINT"));
}

}  // namespace
}  // namespace bw
