// Creating an information database (gpscinfo) and adding, changing and deleting its
// points (gpsainfo), driven offscreen as a user would.
#include "store/database/infodb.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "filesizelimit.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "ships/gpsainfo.h"
#include "ships/gpscinfo.h"
#include "store/database/databaseui.h"
#include "store/database/gpsinf.h"
#include "store/database/infodbfile.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "tests/app/appwindow.h"
#include "testsupport.h"
#include "texts/commontexts.h"
#include "texts/infodb_texts.h"

namespace bw::test {
namespace {

// These tests type into and click the real windows, then read the database file or the open
// database back with SQL to see what was stored. Message boxes land in a recording sink and file
// dialogs are answered by a chooseFile hook, so nothing waits for a user. InfoDb gives each test
// an own home folder, reset shared state and a red icon; InfoPoints adds an open database with one
// point. The windows take their input from shared(), such as the mark, the point's number and the
// chart name, so a test sets these before it opens a window.
template <typename T = QWidget>
T* control(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QLatin1String(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// The click is delivered before this returns, so the callers can check the outcome on their next
// line without running an event loop.
void click(QWidget* w, const char* name) { QTest::mouseClick(control<QPushButton>(w, name), Qt::LeftButton); }

// The text goes in key by key after the field is cleared, so key handling that setText would
// bypass takes part, such as the swallowing of quotes in a point's name.
void type(QWidget* w, const char* name, const QString& text) {
  auto* f = control<QLineEdit>(w, name);
  f->clear();
  QTest::keyClicks(f, text);
}

// Fixture for the tests of a new database. It opens none itself; a test that leaves one open in
// shared().db has it closed in TearDown.
class InfoDb : public ::testing::Test {
 protected:
  ScopedHome home;
  ui::ScopedRecordingSink sink;
  QString icon;  // an icon file of our own

  // shared() outlives a single test, so it is reset both here and in TearDown. The program folder
  // must exist before a window creates a database in it.
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    SetMessageTexts();
    QDir().mkpath(home.programFolder());
    icon = QDir(home.path()).filePath(QStringLiteral("anchor.ico"));
    // One solid colour lets a test recognise this icon in a label by a single pixel, (2, 2).
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(icon, "ICO"));
  }
  // The recordset is closed before the database it was opened from, and both before the shared
  // state is reset. Either may be null, as in tests that open no database. The hooks in
  // databaseUi() capture locals of the test body by reference, so they must not stay behind for
  // the next test.
  void TearDown() override {
    auto& d = shared().db;
    if (d.InfoRs) d.InfoRs->Close();
    if (d.InfoDb) d.InfoDb->Close();
    resetDatabaseUi();
    resetShared();
  }

  QString inProgram(const QString& file) const { return QDir(home.programFolder()).filePath(file); }
  // Paths longer than an Icon column holds: one below the program folder, where the
  // databases are, and one far from it. With `copy` the icon file is put there.
  QString longBeside() const { return inProgram(QStringLiteral("icons/harbour-entrance-with-leading-lights.ico")); }
  QString longFarAway() const {
    return QDir(home.path()).filePath(QStringLiteral("elsewhere/a-folder-of-icons-far-from-it/buoy.ico"));
  }
  // QFile::copy does not create folders, hence the mkpath; it does not overwrite either, so a
  // second copy to the same path returns false.
  bool copyIconTo(const QString& path) const {
    QDir().mkpath(QFileInfo(path).path());
    return QFile::copy(icon, path);
  }

  // Fills and creates as the user does; the window is left to the caller.
  std::unique_ptr<gpscinfo> create(const QString& name, const QString& version = {}, const QString& copyright = {},
                                   const QString& area = {}) {
    auto w = std::make_unique<gpscinfo>();
    w->show();
    type(w.get(), "naam", name);
    if (!version.isEmpty()) type(w.get(), "version", version);
    if (!copyright.isEmpty()) type(w.get(), "copyright", copyright);
    // A null area leaves the field as the window filled it, while an empty but non-null one clears
    // it. QStringLiteral("") therefore tests an emptied area, and the default argument an
    // untouched one.
    if (!area.isNull()) type(w.get(), "area", area);
    click(w.get(), "Command1");
    return w;
  }

  // Reads through a database object of its own and closes it again, so it works on a file the
  // program does not have open. The result is indexed as [row][column], with columns in the order
  // of the SELECT.
  static QList<QList<jet::Value>> rows(const QString& file, const QString& sql) {
    auto db = jet::Database::Open(file, true);
    auto r = db->QueryNative(sql);
    db->Close();
    return r;
  }
};

TEST_F(InfoDb, CreatesTheFileWithItsTablesAndVersionRow) {
  auto w = create(QStringLiteral("Harbours"), QStringLiteral("1.2"), {}, QStringLiteral(""));
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(sink.messages.empty()) << sink.lastText().toStdString();
  const QString file = inProgram(QStringLiteral("Harbours.mdb"));
  ASSERT_TRUE(QFile::exists(file));
  auto db = jet::Database::Open(file, true);
  EXPECT_EQ(db->TableNames(), (QStringList{"Version", "Info points"}));
  const jet::TableDef points = db->GetTableDef(QStringLiteral("Info points"));
  QStringList names;
  for (const auto& f : points.fields) names << f.name;
  EXPECT_EQ(names, (QStringList{"Info", "Name", "File", "Latitude", "Longitude", "Icon", "Chart", "Created"}));
  EXPECT_TRUE(points.fields[0].isAutoNumber());
  // fields[2] is File, by the order of the names checked above.
  EXPECT_EQ(points.fields[2].size, 100);
  db->Close();
  const auto v = rows(file, QStringLiteral("SELECT Name, Version, Copyright, Area, Icon, dbVersion FROM Version"));
  ASSERT_EQ(v.size(), 1);
  EXPECT_EQ(v[0][0].toString(), QStringLiteral("Harbours"));
  EXPECT_EQ(v[0][1].toString(), QStringLiteral("1.2"));
  EXPECT_EQ(v[0][2].toString(), QStringLiteral(" "));  // empty fields and no icon: one blank
  EXPECT_EQ(v[0][3].toString(), QStringLiteral(" "));
  EXPECT_EQ(v[0][4].toString(), QStringLiteral(" "));
  EXPECT_EQ(v[0][5].toLong(), 3);
  EXPECT_EQ(rows(file, QStringLiteral("SELECT count(*) FROM \"Info points\""))[0][0].toLong(), 0);

  // The new database opens with the texts typed here.
  databaseUi().chooseFile = [&](const FileChoice&) { return file; };
  QString shownName;
  // The hook runs while OpenInfoDatabase is still busy, so the title is copied out here, where the
  // window surely exists, and then its Command1 is clicked from inside the hook.
  databaseUi().showInfoWindow = [&](gpsinf& g) {
    shownName = g.findChild<QLabel*>(QStringLiteral("naam"))->text();
    g.Command1_Click();
  };
  OpenInfoDatabase();
  EXPECT_EQ(shownName, QStringLiteral("Harbours"));
  EXPECT_TRUE(shared().db.InfoDbOpen);
}

TEST_F(InfoDb, FileNameComesFromTheTrimmedNameAndKeepsAGivenExtension) {
  create(QStringLiteral("  Reefs  "));
  ASSERT_TRUE(QFile::exists(inProgram(QStringLiteral("Reefs.mdb"))));
  // Only the file name is trimmed; the Version row keeps the name with its blanks as typed.
  EXPECT_EQ(rows(inProgram(QStringLiteral("Reefs.mdb")), QStringLiteral("SELECT Name FROM Version"))[0][0].toString(),
            QStringLiteral("  Reefs  "));
  create(QStringLiteral("wrecks.db"));
  EXPECT_TRUE(QFile::exists(inProgram(QStringLiteral("wrecks.db"))));
  EXPECT_FALSE(QFile::exists(inProgram(QStringLiteral("wrecks.db.mdb"))));
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(InfoDb, RefusalsAndFailures) {
  // No name: the window stays open with the focus in the name.
  auto w = std::make_unique<gpscinfo>();
  w->show();
  QApplication::setActiveWindow(w.get());
  click(w.get(), "Command1");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.lastText(), QStringLiteral("No description entered"));
  EXPECT_EQ(sink.messages.back().icon, ui::Icon::Exclamation);
  EXPECT_TRUE(w->isVisible());
  // The refusal comes before anything is written, so the program folder is still empty.
  EXPECT_TRUE(QDir(home.programFolder()).entryList(QDir::Files).isEmpty());

  // A name that would leave the program folder is refused the same way.
  type(w.get(), "naam", QStringLiteral("../elsewhere"));
  click(w.get(), "Command1");
  EXPECT_EQ(sink.messages.size(), 2u);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("elsewhere.mdb"))));

  // An existing file is left as it was; the error box is shown and the window closes.
  QFile existing(inProgram(QStringLiteral("Buoys.mdb")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("keep me");
  existing.close();
  // Drops the two refusals above, so that the count after the next attempt is that attempt's own.
  sink.clear();
  auto again = create(QStringLiteral("Buoys"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_TRUE(sink.lastText().startsWith(QStringLiteral("Error:  3204 / "))) << sink.lastText().toStdString();
  EXPECT_FALSE(again->isVisible());
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), QByteArray("keep me"));

  // A text too long for its Version column is refused before any file is made (no
  // half-made database without its Version row); the window stays open to shorten it.
  const QString longName = QString(51, QLatin1Char('x'));
  for (const char* field : {"naam", "area"}) {
    SCOPED_TRACE(field);
    sink.clear();
    // One field at a time gets 51 characters. In the first round that is the name, and the area
    // stays untouched; in the second the name is a valid "Wrecks" and the area is too long.
    auto tooLong = create(field == QLatin1String("naam") ? longName : QStringLiteral("Wrecks"), {}, {},
                          field == QLatin1String("area") ? longName : QString());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.lastText(), infodbtexts::TextTooLong(51, 50));
    EXPECT_TRUE(tooLong->isVisible());
    // Both possible file names are checked in each round, because the file is named after the text
    // in the name field.
    EXPECT_FALSE(QFile::exists(inProgram(longName + QStringLiteral(".mdb"))));
    EXPECT_FALSE(QFile::exists(inProgram(QStringLiteral("Wrecks.mdb"))));
  }
  // Fifty characters fit.
  sink.clear();
  create(QString(50, QLatin1Char('y')));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(rows(inProgram(QString(50, QLatin1Char('y')) + QStringLiteral(".mdb")),
                 QStringLiteral("SELECT count(*) FROM Version"))[0][0]
                .toLong(),
            1);
}

TEST_F(InfoDb, AFullDiskLeavesNoFileBehindAndTheNextTryWorks) {
  {
    // Room for the empty main file but not for the write-ahead log that carries the tables.
    FileSizeLimit full(2048);
    // The limit ends with this block, so the checks and the second attempt run with room again.
    // The same name is used twice on purpose: a leftover file would make the second attempt fail
    // as an existing one.
    create(QStringLiteral("Buoys"));
  }
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_TRUE(sink.lastText().startsWith(QStringLiteral("Error: "))) << sink.lastText().toStdString();
  EXPECT_EQ(QDir(home.programFolder()).entryList(QDir::Files | QDir::Hidden), QStringList())
      << "neither the database nor its -wal and -shm files stay";
  sink.clear();
  create(QStringLiteral("Buoys"));
  EXPECT_TRUE(sink.messages.empty()) << sink.lastText().toStdString();
  EXPECT_EQ(rows(inProgram(QStringLiteral("Buoys.mdb")), QStringLiteral("SELECT count(*) FROM Version"))[0][0].toLong(),
            1);
}

TEST_F(InfoDb, TheChosenIconIsStoredAndCancelKeepsIt) {
  auto w = std::make_unique<gpscinfo>();
  w->show();
  FileChoice asked;
  // Captured by reference, so changing this text changes what the next file dialog answers; an
  // empty text is a cancelled dialog.
  QString answer = icon;
  databaseUi().chooseFile = [&](const FileChoice& c) {
    asked = c;
    return answer;
  };
  auto* image = control<QLabel>(w.get(), "Image1");
  // A picture is there before any choice, so only the red pixel below proves that the chosen icon
  // replaced it.
  ASSERT_FALSE(image->pixmap().isNull());  // the default information icon
  QTest::mouseClick(image, Qt::LeftButton);
  EXPECT_EQ(asked.filter, QStringLiteral("Icons|*.ICO"));
  EXPECT_EQ(w->iconPath(), icon);
  EXPECT_EQ(image->pixmap().toImage().pixelColor(2, 2), QColor(Qt::red));
  answer.clear();  // cancelled
  QTest::mouseClick(image, Qt::LeftButton);
  EXPECT_EQ(w->iconPath(), icon);
  type(w.get(), "naam", QStringLiteral("Marinas"));
  click(w.get(), "Command1");
  EXPECT_EQ(rows(inProgram(QStringLiteral("Marinas.mdb")), QStringLiteral("SELECT Icon FROM Version"))[0][0].toString(),
            icon);
}

// With a usual home folder the absolute path of most icons is longer than the column: an
// icon in the program folder, where the new database is made, or below it, is stored
// relative; one elsewhere that does not fit is still refused and the window stays open.
TEST_F(InfoDb, AnIconBesideTheNewDatabaseIsStoredRelative) {
  const QString beside = longBeside(), farAway = longFarAway();
  // Both absolute paths must exceed the 50 characters of the column, or the test would pass
  // without ever needing the relative form.
  ASSERT_GT(beside.size(), 50);
  ASSERT_GT(farAway.size(), 50);
  ASSERT_TRUE(copyIconTo(beside));
  QString answer;
  databaseUi().chooseFile = [&](const FileChoice&) { return answer; };

  auto refused = std::make_unique<gpscinfo>();
  refused->show();
  answer = farAway;
  // No file was copied to this path, yet choosing it raises no message; the one message counted
  // below comes from Command1.
  QTest::mouseClick(control<QLabel>(refused.get(), "Image1"), Qt::LeftButton);
  type(refused.get(), "naam", QStringLiteral("Lights"));
  click(refused.get(), "Command1");
  ASSERT_EQ(sink.messages.size(), 1u);
  // The message names the length of the absolute path, since an icon outside the program folder
  // has no shorter form to store.
  EXPECT_EQ(sink.lastText(), infodbtexts::IconPathTooLong(int(farAway.size()), 50));
  EXPECT_TRUE(refused->isVisible());
  EXPECT_FALSE(QFile::exists(inProgram(QStringLiteral("Lights.mdb"))));

  // The same window goes on with its name still typed, which shows that a refusal can be mended by
  // picking another icon.
  answer = beside;
  QTest::mouseClick(control<QLabel>(refused.get(), "Image1"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(refused.get(), "Image1")->pixmap().toImage().pixelColor(2, 2), QColor(Qt::red));
  click(refused.get(), "Command1");
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_FALSE(refused->isVisible());
  // The stored text is relative to the program folder and 46 characters long, so it fits the 50
  // that its absolute path exceeds.
  EXPECT_EQ(rows(inProgram(QStringLiteral("Lights.mdb")), QStringLiteral("SELECT Icon FROM Version"))[0][0].toString(),
            QStringLiteral("icons/harbour-entrance-with-leading-lights.ico"));
}

// An open information database with one point whose icon is stored relative to its folder.
class InfoPoints : public InfoDb {
 protected:
  // Creates the database through the same function the program has, then fills shared().db by hand
  // with the open database, its recordset, the open flag, the file and its folder with a slash at
  // the end.
  void SetUp() override {
    InfoDb::SetUp();
    infodb::Description d;
    d.name = QStringLiteral("Harbours");
    // The result is false when the file was made; a true one carries an error.
    ASSERT_FALSE(infodb::CreateInfoDatabase(inProgram(QStringLiteral("Harbours.mdb")), d));
    // The point below names its icon without a folder, so a file of that name has to lie beside
    // the database for the picture to be found.
    QFile::copy(icon, inProgram(QStringLiteral("anchor.ico")));
    auto& s = shared().db;
    s.InfoDb = jet::Database::Open(inProgram(QStringLiteral("Harbours.mdb")));
    // Info is left out because it numbers itself. Chart holds one blank, the stored form of no
    // chart, and Created is an old day number that a later change must exceed.
    s.InfoDb->ExecuteNative(
        QStringLiteral("INSERT INTO \"Info points\" (Name, File, Latitude, Longitude, Icon, Chart, Created) "
                       "VALUES ('Old harbour', 'harbour.pdf', 53.5, 6.25, 'anchor.ico', ' ', 40000)"));
    s.InfoRs = s.InfoDb->OpenRecordset(QStringLiteral("Info points"));
    s.InfoDbOpen = true;
    s.InfoDbFile = inProgram(QStringLiteral("Harbours.mdb"));
    s.InfoDbPath = home.programFolder() + QLatin1Char('/');
    // The vessel's position differs from that of the stored point (53.5, 6.25) and from the marks
    // used in the tests, so a stored position tells where it came from.
    Measured(shared().nav).CurrentLat = 52.25f;
    Measured(shared().nav).CurrentLon = 4.5f;
    shared().chart.ChartName = QStringLiteral("Waddenzee");
  }
  // The callers index the result by the order of this SELECT: 0 latitude, 1 longitude, 2 name, 3
  // file, 4 icon, 5 chart, 6 created, 7 the point's number. No match gives an empty list, so check
  // isEmpty() before indexing when the point may be absent.
  QList<jet::Value> point(const QString& name) {
    const auto r = shared().db.InfoDb->QueryNative(
        QStringLiteral("SELECT Latitude, Longitude, Name, File, Icon, Chart, Created, Info FROM \"Info points\" "
                       "WHERE Name = ?1"),
        {name});
    return r.isEmpty() ? QList<jet::Value>() : r.first();
  }
  // The dialog learns its point from InfoPointId, so this is set before the dialog is made: 0 asks
  // for a new point, another number for the existing point with that Info value.
  std::unique_ptr<gpsainfo> open(long id) {
    shared().mainwin.InfoPointId = int32_t(id);
    auto w = std::make_unique<gpsainfo>();
    w->show();
    return w;
  }
};

TEST_F(InfoPoints, NewPointAtTheMarkOrTheVessel) {
  struct Case {
    float markLat, markLon;
    bool onlyThisChart;
    bool clearChart;
    double lat, lon;
    QString chart;  // trimmed
    // The window stands beside the chart: another right-click there marks another point.
    bool markedElsewhereMeanwhile = false;
  };
  // A mark of 0, 0 means no mark, and the vessel's 52.25, 4.5 is stored. Case 3 ticks the chart
  // box but empties the chart's name, which stores no chart. In the last two the mark moves after
  // the dialog has opened: case 4 must still store 54.125, 7.5 and case 5 the vessel, not 60.5,
  // -1.5.
  const Case cases[] = {
      {54.125f, 7.5f, false, false, 54.125, 7.5, {}}, {0, 0, true, false, 52.25, 4.5, QStringLiteral("Waddenzee")},
      {54.125f, 7.5f, true, true, 54.125, 7.5, {}},   {54.125f, 7.5f, false, false, 54.125, 7.5, {}, true},
      {0, 0, false, false, 52.25, 4.5, {}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    shared().mainwin.MarkLat = c.markLat;
    shared().mainwin.MarkLon = c.markLon;
    // Cleared in each round, so that the redraw seen after OK was asked for by this point and not
    // by the one before.
    shared().chart.RequestRedraw = false;
    auto w = open(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Add info to info database"));
    EXPECT_FALSE(control<QPushButton>(w.get(), "Command2")->isVisible());
    EXPECT_FALSE(control<QLabel>(w.get(), "position")->text().isEmpty());
    EXPECT_EQ(control<QLineEdit>(w.get(), "Chart")->text().trimmed(), QStringLiteral("Waddenzee"));
    const QString name = QStringLiteral("Point %1").arg(++n);
    type(w.get(), "desc", name);
    type(w.get(), "filename", QStringLiteral("notes.txt"));
    if (c.onlyThisChart) control<QCheckBox>(w.get(), "Check1")->setChecked(true);
    if (c.clearChart) control<QLineEdit>(w.get(), "Chart")->clear();
    if (c.markedElsewhereMeanwhile) {
      shared().mainwin.MarkLat = 60.5f;
      shared().mainwin.MarkLon = -1.5f;
    }
    // Two seconds of slack keep a stored time that lost its fraction of a second from seeming
    // older than the click.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    click(w.get(), "c_ok");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(shared().chart.RequestRedraw);
    // Storing uses up the mark; left standing, it would be taken for the position of the next new
    // point.
    EXPECT_EQ(shared().mainwin.MarkLat, 0);
    EXPECT_EQ(shared().mainwin.MarkLon, 0);
    const auto p = point(name);
    ASSERT_FALSE(p.isEmpty()) << name.toStdString();
    EXPECT_NEAR(p[0].toDouble(), c.lat, 1e-5);
    EXPECT_NEAR(p[1].toDouble(), c.lon, 1e-5);
    EXPECT_EQ(p[3].toString(), QStringLiteral("notes.txt"));
    EXPECT_EQ(p[4].toString(), QStringLiteral(" "));
    EXPECT_EQ(p[5].toString().trimmed(), c.chart);
    // Trimming above hides the difference between an empty text and one blank; the column must
    // hold the blank.
    if (c.chart.isEmpty()) EXPECT_EQ(p[5].toString(), QStringLiteral(" "));
    EXPECT_GE(jet::Value::Date(p[6].toDate()).toDateTime(), before);
  }
  EXPECT_TRUE(sink.messages.empty()) << sink.lastText().toStdString();
}

TEST_F(InfoPoints, EmptyNameOrFileKeepsTheDialogOpenAndQuotesAreSwallowed) {
  auto w = open(0);
  QApplication::setActiveWindow(w.get());
  type(w.get(), "desc", QStringLiteral("Quay 'one' \"A\" and a long tail to cut"));
  // The four quote marks vanish and do not count towards the length: what remains of the typed
  // text is cut after 25 characters, in the middle of "tail".
  EXPECT_EQ(control<QLineEdit>(w.get(), "desc")->text(), QStringLiteral("Quay one A and a long tai"));
  control<QLineEdit>(w.get(), "desc")->clear();
  click(w.get(), "c_ok");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.lastText(), QStringLiteral("Description must have a value"));
  EXPECT_EQ(sink.messages.back().icon, ui::Icon::Information);
  type(w.get(), "desc", QStringLiteral("Quay"));
  // The name is valid now but the file is still empty, so this second refusal is about the file
  // and puts the focus there.
  click(w.get(), "c_ok");
  EXPECT_EQ(sink.messages.size(), 2u);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(control<QLineEdit>(w.get(), "filename")->hasFocus());
  // Cancel stores nothing and asks for no redraw.
  shared().chart.RequestRedraw = false;
  // A mark is set by hand to show that Cancel clears it too, even though nothing was stored.
  shared().mainwin.MarkLat = 1;
  click(w.get(), "c_cancel");
  EXPECT_FALSE(shared().chart.RequestRedraw);
  EXPECT_EQ(shared().mainwin.MarkLat, 0);
  EXPECT_TRUE(point(QStringLiteral("Quay")).isEmpty());
}

TEST_F(InfoPoints, ExistingPointIsChangedKeepingItsRelativeIconAndDeleted) {
  const long id = point(QStringLiteral("Old harbour"))[7].toLong();
  auto w = open(id);
  EXPECT_TRUE(control<QPushButton>(w.get(), "Command2")->isVisible());
  EXPECT_EQ(control<QPushButton>(w.get(), "Command2")->text(), QStringLiteral("&Delete"));
  EXPECT_EQ(control<QLineEdit>(w.get(), "desc")->text(), QStringLiteral("Old harbour"));
  EXPECT_EQ(control<QLineEdit>(w.get(), "filename")->text(), QStringLiteral("harbour.pdf"));
  EXPECT_FALSE(control<QCheckBox>(w.get(), "Check1")->isChecked());
  EXPECT_EQ(control<QLabel>(w.get(), "Image1")->pixmap().toImage().pixelColor(2, 2), QColor(Qt::red));
  // Opening an existing point puts the mark on it; storing clears the mark again, as checked
  // further down.
  EXPECT_NEAR(shared().mainwin.MarkLat, 53.5, 1e-6);
  type(w.get(), "desc", QStringLiteral("New harbour"));
  click(w.get(), "c_ok");
  EXPECT_TRUE(sink.messages.empty()) << sink.lastText().toStdString();
  const auto p = point(QStringLiteral("New harbour"));
  ASSERT_FALSE(p.isEmpty());
  // The same number under the new name shows that the row was changed in place and not added as a
  // second point.
  EXPECT_EQ(p[7].toLong(), id);
  // The icon untouched keeps its stored form: the database still finds it when copied.
  EXPECT_EQ(p[4].toString(), QStringLiteral("anchor.ico"));
  EXPECT_NEAR(p[0].toDouble(), 53.5, 1e-6);
  EXPECT_GT(p[6].toDate(), 40000);  // stamped with the moment of the change
  EXPECT_EQ(shared().mainwin.MarkLat, 0);

  shared().chart.RequestRedraw = false;
  auto d = open(id);
  // The deletion happens on this one click: no message box asks first, as the empty sink below
  // shows.
  click(d.get(), "Command2");
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(shared().chart.RequestRedraw);
  EXPECT_TRUE(point(QStringLiteral("New harbour")).isEmpty());
}

TEST_F(InfoPoints, AFailedStoreShowsTheErrorBoxAndKeepsTheDialogOpenWithWhatWasTyped) {
  auto w = open(0);
  type(w.get(), "desc", QStringLiteral("Lock"));
  type(w.get(), "filename", QStringLiteral("lock.txt"));
  control<QCheckBox>(w.get(), "Check1")->setChecked(true);
  auto& s = shared().db;
  // The recordset is taken away only after the dialog has opened and been filled, so the failure
  // strikes in the store itself. InfoRs stays null afterwards, which TearDown allows for.
  s.InfoRs->Close();
  s.InfoRs.reset();
  s.InfoDbOpen = false;
  shared().chart.RequestRedraw = false;
  click(w.get(), "c_ok");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_TRUE(sink.lastText().startsWith(QStringLiteral("Error:  3420 / "))) << sink.lastText().toStdString();
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(shared().chart.RequestRedraw);  // nothing changed
  EXPECT_EQ(control<QLineEdit>(w.get(), "desc")->text(), QStringLiteral("Lock"));
  EXPECT_EQ(control<QLineEdit>(w.get(), "filename")->text(), QStringLiteral("lock.txt"));
  // The tick and the chart's name are checked with the typed texts, because a retry after the
  // failure depends on all of them.
  EXPECT_TRUE(control<QCheckBox>(w.get(), "Check1")->isChecked());
  EXPECT_EQ(control<QLineEdit>(w.get(), "Chart")->text().trimmed(), QStringLiteral("Waddenzee"));
  click(w.get(), "c_cancel");
  EXPECT_FALSE(w->isVisible());
}

// An icon chosen for a point: beside the database (in its folder or below it) it is stored
// relative to it; elsewhere as an absolute path, which its 50-character column may refuse.
// A refused store keeps the dialog, and a fitting icon then goes in.
TEST_F(InfoPoints, AChosenIconIsStoredRelativeBesideTheDatabase) {
  const QString beside = longBeside(), farAway = longFarAway();
  ASSERT_GT(beside.size(), 50);
  ASSERT_GT(farAway.size(), 50);
  ASSERT_TRUE(copyIconTo(beside));
  // Here the far icon does exist, so the refusal below is down to the length of its path and not
  // to a missing file.
  ASSERT_TRUE(copyIconTo(farAway));
  const QString shortOutside = QDir(home.path()).filePath(QStringLiteral("anchor.ico"));
  // This one lies outside the database's folder but fits the column, the case that is stored as an
  // absolute path at the end.
  ASSERT_LE(shortOutside.size(), 50);

  QString answer;
  databaseUi().chooseFile = [&](const FileChoice&) { return answer; };
  const long id = point(QStringLiteral("Old harbour"))[7].toLong();
  auto w = open(id);
  answer = farAway;
  QTest::mouseClick(control<QLabel>(w.get(), "Image1"), Qt::LeftButton);
  // Choosing accepts a path of any length; the limit is applied when OK stores the point.
  EXPECT_EQ(w->iconPath(), farAway);
  click(w.get(), "c_ok");
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.lastText(), infodbtexts::IconPathTooLong(int(farAway.size()), 50));
  EXPECT_TRUE(w->isVisible());
  // The refused store left the row alone: the old icon is still in it.
  EXPECT_EQ(point(QStringLiteral("Old harbour"))[4].toString(), QStringLiteral("anchor.ico"));

  answer = beside;
  QTest::mouseClick(control<QLabel>(w.get(), "Image1"), Qt::LeftButton);
  // The path turns relative as soon as it is chosen, before OK, because the icon lies below the
  // database's folder.
  EXPECT_EQ(w->iconPath(), QStringLiteral("icons/harbour-entrance-with-leading-lights.ico"));
  click(w.get(), "c_ok");
  // Still the one message from the refused attempt, so this store went through silently.
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(point(QStringLiteral("Old harbour"))[4].toString(),
            QStringLiteral("icons/harbour-entrance-with-leading-lights.ico"));
  // Opened again, the relative icon is found in the database's folder and shown.
  auto again = open(id);
  EXPECT_EQ(control<QLabel>(again.get(), "Image1")->pixmap().toImage().pixelColor(2, 2), QColor(Qt::red));
  again->close();

  // A new point with an icon outside the folder whose path fits: stored absolute.
  auto n = open(0);
  type(n.get(), "desc", QStringLiteral("Beacon"));
  type(n.get(), "filename", QStringLiteral("beacon.txt"));
  answer = shortOutside;
  QTest::mouseClick(control<QLabel>(n.get(), "Image1"), Qt::LeftButton);
  click(n.get(), "c_ok");
  // The whole path is kept, since an icon outside the folder of the database would not be found by
  // a relative name.
  EXPECT_EQ(point(QStringLiteral("Beacon"))[4].toString(), shortOutside);
  EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(InfoPoints, AChosenDocumentFileFillsTheField) {
  auto w = open(0);
  const QString doc = inProgram(QStringLiteral("harbour guide.pdf"));
  FileChoice asked;
  databaseUi().chooseFile = [&](const FileChoice& c) {
    asked = c;
    return doc;
  };
  click(w.get(), "Command1");
  EXPECT_EQ(asked.filter, QStringLiteral("All files (*.*)|*.*"));
  // The field takes the full path as chosen, even for a document in the database's own folder;
  // relative storing is checked for icons only.
  EXPECT_EQ(control<QLineEdit>(w.get(), "filename")->text(), doc);
  // An empty answer is a cancelled dialog, which must leave the earlier choice in the field.
  databaseUi().chooseFile = [](const FileChoice&) { return QString(); };
  click(w.get(), "Command1");
  EXPECT_EQ(control<QLineEdit>(w.get(), "filename")->text(), doc);
}

TEST(InfoMenus, CreateOpensInTheAreaAndAddInfoOpensTheDialogOnce) {
  AppWindow f;
  f.w->show();
  ASSERT_TRUE(f.item(QStringLiteral("m_cinfo"))->isEnabled());
  f.click(QStringLiteral("m_cinfo"));
  QMdiArea* area = f.w->mdiArea();
  ASSERT_NE(area->activeSubWindow(), nullptr);
  EXPECT_EQ(area->activeSubWindow()->widget()->objectName(), QStringLiteral("gpscinfo"));
  // Cancel closes it.
  QTest::mouseClick(area->activeSubWindow()->widget()->findChild<QPushButton*>(QStringLiteral("Command2")),
                    Qt::LeftButton);
  // A closed window is deleted by a posted event, and no event loop runs here to deliver it, so
  // the deletion is carried out by hand before the sub-windows are counted.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area->subWindowList().isEmpty());

  // A number left from an earlier point. The menu item has to set it back to 0, or the dialog
  // would open point 7 for changing instead of adding a new one.
  shared().mainwin.InfoPointId = 7;
  f.click(QStringLiteral("p_addinfo"));
  EXPECT_EQ(shared().mainwin.InfoPointId, 0);
  // A second click while the dialog is open must not make another; the count of one below covers
  // both clicks.
  f.click(QStringLiteral("p_addinfo"));
  const auto dialogs = f.w->findChildren<gpsainfo*>(QStringLiteral("gpsainfo"));
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(dialogs[0]->isVisible());
  dialogs[0]->c_cancel_Click();
  // Carries out a deletion that Cancel may have posted while the main window still exists.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace bw::test
