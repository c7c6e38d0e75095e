// The datum and ellipsoid editors driven as a user drives them: the lists, New, Edit and
// Delete through their dialogs, the checks of the dialogs and the DA/DF aids.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "geodesy/datum.h"
#include "geodesy/gpsdatum.h"
#include "geodesy/gpselips.h"
#include "geodesy/referencerows.h"
#include "geowindows.h"
#include "windowbuttons.h"

namespace bw {
namespace {

// Checks that refusals, stored rows and follow-up effects of the reference data windows agree with
// the database. A test builds a list window over a fresh database, presses its buttons by object
// name and reads back both the recorded messages and the tables. A click that opens a modal dialog
// does not return until that dialog closes, so the steps for the dialog are queued with
// WhenDialogOpens before the click, and they must end by closing it. Answers to questions are
// likewise queued in the sink before the click that asks.
void Click(QWidget* w, const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }

// Runs `drive` on the modal dialog once it is open (the dialog's own loop is running).
void WhenDialogOpens(std::function<void(QDialog*)> drive) {
  // The function object is held through a shared pointer so the lambda can pass itself to the next
  // timer, and so it still exists when that timer fires after this function has returned.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [drive, poll] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // Activated first because the steps type into fields, and keyboard focus belongs to the
      // active window.
      d->activateWindow();
      drive(d);
    } else {
      // Not open yet: look again in 10 ms. A timer rather than a loop, since the dialog can only
      // appear once control goes back to the code that opens it.
      QTimer::singleShot(10, *poll);
    }
  };
  QTimer::singleShot(0, *poll);
}

QStringList Items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

TEST(EllipsoidAids, DaAndDfOfTheWorkedExamples) {
  // Da is the WGS-84 major axis minus the given one: 6378137 - 6378388 = -251. A longer ellipsoid
  // therefore has a negative Da.
  EXPECT_DOUBLE_EQ(DaFromMajorAxis(6378388), -251);
  // Df is the difference of the flattenings times 10000. With 1/298.257223563 for WGS-84,
  // 0.00335281066 - 0.00336700339 = -0.0000141927, which becomes -0.141927.
  EXPECT_NEAR(DfFromAxes(6378388, 6356911.946), -0.141927223151349, 1e-12);
  EXPECT_DOUBLE_EQ(MajorAxisFromDa(0), 6378137);
  // A Df of 0 keeps the WGS-84 flattening, which gives 6356752.3142 before rounding; the expected
  // result has one decimal.
  EXPECT_DOUBLE_EQ(MinorAxisFromDf(6378137, 0), 6356752.3);
  // Equal axes pass, as a sphere is allowed. The major axis is judged first: 0 with 6356752.3 also
  // has the minor axis longer, yet the major one is reported. NAN needs a case of its own because
  // every ordered comparison with it is false, so a plain "too small" or "too long" test would let
  // it through.
  const struct {
    double major, minor;
    AxesProblem problem;
  } cases[] = {{6378137, 6356752.3, AxesProblem::None},      {6378137, 6378137, AxesProblem::None},
               {0, 6356752.3, AxesProblem::MajorAxis},       {-1, 5, AxesProblem::MajorAxis},
               {INFINITY, 1, AxesProblem::MajorAxis},        {6378137, 0, AxesProblem::MinorAxis},
               {6356752.3, 6378137, AxesProblem::MinorAxis}, {6378137, NAN, AxesProblem::MinorAxis}};
  for (const auto& c : cases) EXPECT_EQ(CheckAxes(c.major, c.minor), c.problem) << c.major << " " << c.minor;
}

// Each test gets its own database and sink, so fixed keys such as 500 or 990 can be inserted
// without clashing with another test. Windows are locals of the test body and so are destroyed
// before these members, while the shared cursors are still open.
class Editors : public ::testing::Test {
 protected:
  test::GeoDatabase db;
  ui::ScopedRecordingSink sink;
};

TEST_F(Editors, DatumListNeverShowsDefaultAndAddsANewDatum) {
  // Held by pointer so that the test can close the window halfway and look at what closing does.
  auto list = std::make_unique<gpsdatum>();
  list->show();
  auto* l = list->findChild<QListWidget*>("List1");
  EXPECT_EQ(list->windowTitle(), "Update datums");
  EXPECT_EQ(list->findChild<QPushButton*>("Command3")->text(), "&Delete");
  EXPECT_FALSE(Items(l).contains("Default"));
  // One less than the table holds: the Default row exists but is left out of the list.
  EXPECT_EQ(l->count(), db.count("SELECT COUNT(*) FROM Datums") - 1);
  EXPECT_EQ(l->currentRow(), 0);
  // The menu item stays disabled for as long as the window exists; the end of the test checks that
  // destroying the window enables it again.
  EXPECT_FALSE(shared().mainwin.menuEnabled("dt_datums"));

  WhenDialogOpens([this](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Enter datum");
    auto* ellipse = d->findChild<QComboBox*>("ellipse");
    EXPECT_EQ(ellipse->currentText(), "Default");  // key 0 of a new datum
    test::TypeInto(test::Field(d, "desc"), "Test's \"datum\"");
    test::TypeInto(test::Field(d, "x"), "12.5");
    test::TypeInto(test::Field(d, "y"), "abc");
    test::TypeInto(test::Field(d, "z"), "-3");
    // Picked by key through the item data, since the position of ellipsoid 28 in the box depends
    // on the other rows.
    ellipse->setCurrentIndex(ellipse->findData(28));
    // Letters are no shift: named, kept, and nothing stored until a number is typed.
    Click(d, "c_ok");
    EXPECT_EQ(sink.lastText(), "Y must be a number from -10000 to 10000.");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(test::Field(d, "y")->text(), "abc");
    test::TypeInto(test::Field(d, "y"), "0");
    // The second Ok passes the checks and closes the dialog, which lets the click on New below
    // return.
    Click(d, "c_ok");
  });
  Click(list.get(), "Command1");
  const auto rows =
      db.db->QueryNative("SELECT description, ellipse, x, y, z FROM Datums WHERE description LIKE 'Test%'");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0].toString(), "Tests datum");  // quotes cannot be typed
  EXPECT_EQ(rows[0][1].toLong(), 28);
  EXPECT_EQ(rows[0][2].toDouble(), 12.5);
  EXPECT_EQ(rows[0][3].toDouble(), 0);
  EXPECT_EQ(rows[0][4].toDouble(), -3);
  // The built-in row stays out of reach after a change too: every conversion falls back to it.
  EXPECT_FALSE(Items(l).contains("Default"));
  // Table and list have both grown by one, so the difference of one hidden row remains.
  EXPECT_EQ(l->count(), db.count("SELECT COUNT(*) FROM Datums") - 1);
  EXPECT_TRUE(Items(l).contains("Tests datum"));
  list.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("dt_datums"));
}

TEST_F(Editors, DatumDialogRefusesAMissingEllipseOrDescription) {
  auto list = std::make_unique<gpsdatum>();
  const long before = db.count("SELECT COUNT(*) FROM Datums");
  WhenDialogOpens([this](QDialog* d) {
    auto* ellipse = d->findChild<QComboBox*>("ellipse");
    ellipse->setCurrentIndex(-1);
    Click(d, "c_ok");
    // The description is empty at this point too, so this message also fixes the order of the
    // checks: ellipse first, then description.
    EXPECT_EQ(sink.lastText(), "No ellipse selected");
    EXPECT_EQ(sink.messages.back().icon, ui::Icon::Information);
    ellipse->setCurrentIndex(0);
    Click(d, "c_ok");
    EXPECT_EQ(sink.lastText(), "Description must have a value");
    EXPECT_TRUE(d->isVisible());
    // Both refusals leave the dialog open; without Cancel its loop would keep running and the
    // click on New would never return.
    Click(d, "c_cancel");
  });
  Click(list.get(), "Command1");
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM Datums"), before);
}

TEST_F(Editors, EditFindsTheRowByItsKeyAndTheNextConversionUsesIt) {
  // Two datums of one description: the one picked is the one changed.
  db.db->Execute("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (500, 28, \"Twin\", 1, 1, 1)");
  // The twins differ in key and shift alone. An edit that looked its row up by description could
  // not tell them apart.
  db.db->Execute("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (501, 28, \"Twin\", 2, 2, 2)");
  auto list = std::make_unique<gpsdatum>();
  auto* l = list->findChild<QListWidget*>("List1");
  int second = -1;
  // Searches by the key stored in each item, because the text "Twin" occurs twice.
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toLongLong() == 501) second = i;
  ASSERT_GE(second, 0);
  // The order matters: setCurrentRow moves the current item, while setSelected on row 0 afterwards
  // only adds to the selection and leaves the current item on 501.
  l->setCurrentRow(second);
  l->item(0)->setSelected(true);  // several selected: the current one is edited
  WhenDialogOpens([](QDialog* d) {
    // A shift of 2 shows that row 501 was loaded; its twin would show 1.
    EXPECT_EQ(test::Field(d, "x")->text(), "2");
    EXPECT_EQ(d->findChild<QComboBox*>("ellipse")->currentData().toInt(), 28);
    test::TypeInto(test::Field(d, "x"), "-87");
    test::TypeInto(test::Field(d, "y"), "-98");
    test::TypeInto(test::Field(d, "z"), "-121");
    Click(d, "c_ok");
  });
  Click(list.get(), "Command2");
  EXPECT_EQ(db.db->QueryNative("SELECT x FROM Datums WHERE datum = 501").first().first().toDouble(), -87);
  // The twin must still have its old shift.
  EXPECT_EQ(db.db->QueryNative("SELECT x FROM Datums WHERE datum = 500").first().first().toDouble(), 1);
  list.reset();

  // WGS-84 -> the changed datum: the worked example of the datum conversion.
  NavCalcRecord nc;
  nc.FromLat = 52;
  nc.FromLon = 5;
  nc.FromDatum = 116;
  nc.ToDatum = 501;
  ASSERT_TRUE(ConvertDatum(nc));
  // The expected position depends on the edited shift: 0.001311 degrees of longitude at latitude
  // 52 is about 90 m, whereas the old shift of 2, 2, 2 would move the longitude by only about 2 m.
  EXPECT_NEAR(nc.ToLat, 52.000793, 1e-6);
  EXPECT_NEAR(nc.ToLon, 5.001311, 1e-6);
  EXPECT_NEAR(nc.ToHeight, -40.37, 0.005);
}

TEST_F(Editors, EditAndDeleteWithoutASelectionAndDeletingSeveralRows) {
  // Axes of 7 and 6 would be refused by the dialog, but SQL goes round its checks. These rows only
  // need to exist and be named by no datum.
  db.db->Execute("INSERT INTO Ellipsoids (ellipse, description, majoraxis, minoraxis) VALUES (90, \"Zeta\", 7, 6)");
  db.db->Execute("INSERT INTO Ellipsoids (ellipse, description, majoraxis, minoraxis) VALUES (91, \"Zulu\", 7, 6)");
  auto list = std::make_unique<gpselips>();
  list->show();
  EXPECT_EQ(list->windowTitle(), "Update elipsoids");
  auto* l = list->findChild<QListWidget*>("List1");
  l->clearSelection();
  Click(list.get(), "Command3");
  EXPECT_EQ(sink.lastText(), "No record selected");
  // Clearing the selection need not clear the current item, and Edit works on the current one, so
  // that is removed as well before Edit is tried.
  l->setCurrentRow(-1);
  Click(list.get(), "Command2");
  EXPECT_EQ(sink.lastText(), "No record selected");

  const int zeta = int(Items(l).indexOf("Zeta"));
  l->setCurrentRow(zeta);
  // The answer has to be waiting before the click, as the question is asked and answered inside
  // it.
  sink.answers.push_back(ui::Answer::No);
  Click(list.get(), "Command3");
  // With one row selected the question names it; with several, further down, it speaks of the
  // selection instead.
  EXPECT_EQ(sink.lastText(), "Are you sure you want to delete? Zeta");
  EXPECT_EQ(sink.messages.back().icon, ui::Icon::Question);
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM Ellipsoids WHERE ellipse IN (90, 91)"), 2);

  // The row number found earlier still holds, because the answer No left the list as it was.
  l->item(zeta)->setSelected(true);
  l->item(int(Items(l).indexOf("Zulu")))->setSelected(true);
  sink.answers.push_back(ui::Answer::Yes);
  Click(list.get(), "Command3");
  EXPECT_EQ(sink.lastText(), "Are you sure you want to delete this selection?");
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM Ellipsoids WHERE ellipse IN (90, 91)"), 0);
  EXPECT_FALSE(Items(l).contains("Default"));
  // Key 0 is the hidden Default ellipsoid, which must survive a deletion of several rows.
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM Ellipsoids WHERE ellipse = 0"), 1);
}

TEST_F(Editors, RowsThatOthersPointAtAreKeptAndTheOthersGo) {
  // Ellipsoid 990 is named by two datums, datum 980 by one chart and datum 981 by two zone points.
  // Datum 982 is named by nothing, so it is the one row here that can go.
  db.db->Execute("INSERT INTO Ellipsoids (ellipse, description, majoraxis, minoraxis) VALUES (990, \"Zeta\", 7, 6)");
  db.db->Execute("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (980, 990, \"Datum A\", 0, 0, 0)");
  db.db->Execute("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (981, 990, \"Datum B\", 0, 0, 0)");
  db.db->Execute("INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (982, 28, \"Datum C\", 0, 0, 0)");
  db.db->Execute("INSERT INTO Charts (chart, description, datum) VALUES (5, \"Harbour\", 980)");
  db.db->Execute("INSERT INTO [Zone points] (zone, latitude, longitude, Datum) VALUES (1, 52, 4, 981)");
  db.db->Execute("INSERT INTO [Zone points] (zone, latitude, longitude, Datum) VALUES (1, 52.1, 4, 981)");

  {
    auto list = std::make_unique<gpselips>();
    auto* l = list->findChild<QListWidget*>("List1");
    l->setCurrentRow(int(Items(l).indexOf("Zeta")));
    // Yes is needed even though the row is kept: the question comes first and the refusal follows
    // it.
    sink.answers.push_back(ui::Answer::Yes);
    Click(list.get(), "Command3");
    EXPECT_EQ(sink.lastText(),
              "The ellipsoid \"Zeta\" is used by 2 datums, so it is not deleted. Give those datums another "
              "ellipsoid first (File, Edit, Datums).");
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Ellipsoids WHERE ellipse = 990"), 1);
    EXPECT_TRUE(Items(l).contains("Zeta"));
  }

  auto list = std::make_unique<gpsdatum>();
  auto* l = list->findChild<QListWidget*>("List1");
  // Drops any row selected when the list was built; it would otherwise be deleted along with the
  // three chosen here.
  l->clearSelection();
  for (const char* d : {"Datum A", "Datum B", "Datum C"}) l->item(int(Items(l).indexOf(d)))->setSelected(true);
  // Emptied so that index 0 is the question and the refusals follow from index 1.
  sink.messages.clear();
  sink.answers.push_back(ui::Answer::Yes);
  Click(list.get(), "Command3");
  // Stops the test on a wrong count, since the lines below index into the messages. One Yes covers
  // all three rows.
  ASSERT_EQ(sink.messages.size(), 3u);  // the question, then one word for each row kept
  EXPECT_EQ(sink.messages[1].text,
            "The datum \"Datum A\" is used by 1 chart, so it is not deleted. Give that chart another datum first.");
  EXPECT_EQ(sink.messages[2].text,
            "The datum \"Datum B\" is used by 2 zone points, so it is not deleted. Delete the zones of those points "
            "first (File, Edit, Zones).");
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM Datums WHERE datum IN (980, 981)"), 2);
  // A refused row does not stop the rest: Datum C goes although A and B were kept.
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM Datums WHERE datum = 982"), 0);
  EXPECT_FALSE(Items(l).contains("Datum C"));
}

TEST_F(Editors, EveryRowAndSettingThatNamesADatumOrEllipsoidKeepsIt) {
  // Datum 980 "Euro 50" on ellipsoid 990 "Clarke IGN"; each case makes one thing name one
  // of them, then deletes it through its list's Delete button.
  struct Case {
    const char* what;
    bool datum;  // else the ellipsoid
    // Run after the two rows have been inserted and before the window is built.
    std::function<void()> use;
    const char* message;  // empty: nothing names it, so it goes
  };
  auto& settings = shared().settings;
  // The start of each refusal is the same for its kind, so the cases hold only the part after it.
  const QString euro = "The datum \"Euro 50\" is ";
  const QString clarke = "The ellipsoid \"Clarke IGN\" is ";
  const Case cases[] = {
      {"System row's GPS datum", true,
       [&] { db.db->Execute("INSERT INTO System (ID, [GPS datum], ellipse) VALUES (1, 980, 28)"); },
       "the GPS datum of the receiver, so it is not deleted. Choose another GPS datum first (Setup, Navigation)."},
      {"receiver datum setting", true, [&] { settings.ReceiverDatum = 980; },
       "the GPS datum of the receiver, so it is not deleted. Choose another GPS datum first (Setup, Navigation)."},
      {"chart", true, [&] { db.db->Execute("INSERT INTO Charts (chart, description, datum) VALUES (5, \"H\", 980)"); },
       "used by 1 chart, so it is not deleted. Give that chart another datum first."},
      {"waypoint", true,
       [&] {
         db.db->Execute("INSERT INTO Waypoints (description, latitude, longitude, Datum) VALUES (\"W\", 1, 2, 980)");
       },
       "used by 1 waypoint, so it is not deleted. Give that waypoint another datum or delete it first (File, Edit, "
       "Waypoints)."},
      {"zone point", true,
       [&] { db.db->Execute("INSERT INTO [Zone points] (zone, latitude, longitude, Datum) VALUES (1, 52, 4, 980)"); },
       "used by 1 zone point, so it is not deleted. Delete the zone of that point first (File, Edit, Zones)."},
      {"unused datum", true, [] {}, ""},
      {"System row's grid ellipsoid", false,
       [&] { db.db->Execute("INSERT INTO System (ID, [GPS datum], ellipse) VALUES (1, 0, 990)"); },
       "the ellipsoid of the grid, so it is not deleted. Choose another ellipsoid for the grid first (Setup, "
       "Navigation)."},
      {"grid ellipsoid setting", false, [&] { settings.GridEllipse = 990; },
       "the ellipsoid of the grid, so it is not deleted. Choose another ellipsoid for the grid first (Setup, "
       "Navigation)."},
      {"datum", false, [] {},
       "used by 1 datum, so it is not deleted. Give that datum another ellipsoid first (File, Edit, Datums)."},
      {"unused ellipsoid", false, [&] { db.db->Execute("DELETE FROM Datums WHERE datum = 980"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The receiver datum and the grid ellipsoid can each be named in two places, the System row
    // and a setting. Clearing both settings here and the System table below leaves one source per
    // case, which proves that either is enough to keep the row.
    settings.ReceiverDatum = 0;
    settings.GridEllipse = 0;
    // Clears what the previous case left, including 980 and 990 themselves, which are still there
    // after a refusal and would clash with the inserts below.
    for (const char* sql :
         {"DELETE FROM System", "DELETE FROM Charts", "DELETE FROM Waypoints", "DELETE FROM [Zone points]",
          "DELETE FROM Datums WHERE datum = 980", "DELETE FROM Ellipsoids WHERE ellipse = 990"})
      db.db->Execute(sql);
    db.db->Execute(
        "INSERT INTO Ellipsoids (ellipse, description, majoraxis, minoraxis) VALUES (990, \"Clarke IGN\", "
        "6378249.2, 6356515)");
    // This datum names ellipsoid 990 in every case. That is why the "datum" case has nothing to
    // do, and why "unused ellipsoid" must first delete it.
    db.db->Execute(
        "INSERT INTO Datums (datum, ellipse, description, x, y, z) VALUES (980, 990, \"Euro 50\", -87, -98, "
        "-121)");
    // In the two grid cases datum 980 names the ellipsoid as well, yet the grid message is
    // expected, so the grid is reported ahead of the datums.
    c.use();
    std::unique_ptr<QWidget> window;
    if (c.datum)
      window = std::make_unique<gpsdatum>();
    else
      window = std::make_unique<gpselips>();
    auto* l = window->findChild<QListWidget*>("List1");
    const QString name = c.datum ? "Euro 50" : "Clarke IGN";
    l->setCurrentRow(int(Items(l).indexOf(name)));
    sink.messages.clear();
    sink.answers.push_back(ui::Answer::Yes);
    Click(window.get(), "Command3");
    const QString kept = c.datum ? "SELECT COUNT(*) FROM Datums WHERE datum = 980"
                                 : "SELECT COUNT(*) FROM Ellipsoids WHERE ellipse = 990";
    if (QString(c.message).isEmpty()) {
      EXPECT_EQ(db.count(kept), 0);
      EXPECT_EQ(sink.messages.size(), 1u);  // the question alone
    } else {
      EXPECT_EQ(db.count(kept), 1);
      // The refusal is the last message because it comes after the question.
      EXPECT_EQ(sink.lastText(), (c.datum ? euro : clarke) + c.message);
      EXPECT_TRUE(Items(l).contains(name));
    }
  }
}

TEST_F(Editors, EllipsoidDialogAidsAndChecks) {
  db.db->Execute(
      "INSERT INTO Ellipsoids (ellipse, description, majoraxis, minoraxis) VALUES (95, \"Hayford\", 6378388, "
      "6356911.946)");
  auto list = std::make_unique<gpselips>();
  auto* l = list->findChild<QListWidget*>("List1");
  l->setCurrentRow(int(Items(l).indexOf("Hayford")));
  WhenDialogOpens([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Enter ellips");
    // Worked out from the stored axes when the dialog opens: 6378137 - 6378388 = -251.
    EXPECT_EQ(test::Field(d, "da")->text(), "-251");
    EXPECT_EQ(test::Field(d, "df")->text(), "-0.141927223151349");
    // For an existing ellipsoid the aids only show values; in the dialog for a new one, below,
    // they can be typed into and fill the axes.
    EXPECT_FALSE(test::Field(d, "da")->isEnabled());
    EXPECT_FALSE(test::Field(d, "df")->isEnabled());
    // In this dialog Command2 cancels, whereas in the list window the same name is the Edit
    // button.
    Click(d, "Command2");
  });
  Click(list.get(), "Command2");

  const long before = db.count("SELECT COUNT(*) FROM Ellipsoids");
  WhenDialogOpens([this, before](QDialog* d) {
    EXPECT_TRUE(test::Field(d, "da")->isEnabled());
    test::TypeInto(test::Field(d, "da"), "0");
    EXPECT_EQ(test::Field(d, "majoraxis")->text(), "6378137");
    // Da has to be typed first: the minor axis is worked out from Df and the major axis together.
    test::TypeInto(test::Field(d, "df"), "0");
    EXPECT_EQ(test::Field(d, "minoraxis")->text(), "6356752.3");
    // OK without a description, then with axes that describe no ellipsoid.
    Click(d, "Command1");
    EXPECT_EQ(sink.lastText(), "Description must have a value");
    test::TypeInto(test::Field(d, "description"), "Mine");
    test::TypeInto(test::Field(d, "majoraxis"), "6378137x");
    Click(d, "Command1");
    EXPECT_EQ(test::Field(d, "majoraxis")->text(), "6378137x");
    EXPECT_EQ(sink.lastText(), "Majoraxis must be a number from 6000000 to 7000000.");
    // Zero counts as not filled in and gets its own message instead of the one about the range.
    test::TypeInto(test::Field(d, "majoraxis"), "0");
    Click(d, "Command1");
    EXPECT_EQ(sink.lastText(), "Majoraxis must be filled");
    // 6300000 lies within the range, but is shorter than the minor axis of 6356752.3, so only the
    // comparison of the two axes can refuse it.
    test::TypeInto(test::Field(d, "majoraxis"), "6300000");
    Click(d, "Command1");
    EXPECT_EQ(sink.lastText(), "Minoraxis must not be longer than the majoraxis.");
    // Put right before the minor axis is tested, so that the next refusal can only concern the
    // minor axis.
    test::TypeInto(test::Field(d, "majoraxis"), "6378137");
    test::TypeInto(test::Field(d, "minoraxis"), "-5");
    Click(d, "Command1");
    EXPECT_EQ(sink.lastText(), "Minoraxis must be a number from 6000000 to 7000000.");
    // Five refused clicks on Ok so far, and none has stored a row.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM Ellipsoids"), before);
    // Typed with four decimals and expected back unchanged below: the rounding of the Df aid does
    // not touch an axis typed by hand.
    test::TypeInto(test::Field(d, "minoraxis"), "6356752.3142");
    Click(d, "Command1");
  });
  Click(list.get(), "Command1");
  const auto rows = db.db->QueryNative("SELECT majoraxis, minoraxis FROM Ellipsoids WHERE description = 'Mine'");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0].toDouble(), 6378137);
  EXPECT_EQ(rows[0][1].toDouble(), 6356752.3142);

  // The shared cursor sees the new row once the list closes.
  list.reset();
  shared().db.EllipsoidRs->FindFirst("description = \"Mine\"");
  EXPECT_FALSE(shared().db.EllipsoidRs->NoMatch());
}

TEST_F(Editors, EllipsoidAidsInTheUsersLocale) {
  // Set before the dialog is built, because the aids are already written with the decimal comma
  // when it opens.
  shared().settings.DecimalSeparator = QLatin1Char(',');
  ReferenceValues values{{"description", "Hayford"}, {"majoraxis", "6378388"}, {"minoraxis", "6356911,946"}};
  gpseelips d(nullptr, values);
  EXPECT_EQ(test::Field(&d, "df")->text(), "-0,141927223151349");
  // Called directly, without a modal loop, so no steps have to be queued.
  d.Command1_Click();
  // No message means that the checks read "6356911,946" as a number.
  EXPECT_TRUE(sink.messages.empty()) << sink.lastText().toStdString();
  EXPECT_EQ(values["minoraxis"], "6356911,946");
}

// Enter and Esc in the two edit dialogs: the ellipsoid dialog's Ok is its default button;
// the datum dialog's is not, so Enter in one of its fields stores nothing.
TEST_F(Editors, EnterAndEscPressTheButtonsEachDialogNames) {
  // Declared ahead of the rows because the lambdas that build the dialogs capture them by
  // reference.
  ReferenceValues datum, ellipsoid;
  // The two lists at the end of a row name the buttons that Enter and Esc press; an empty list
  // means that the key presses none.
  const test::DialogKeyRow rows[] = {
      {"gpsedatum", [&] { return new gpsedatum(nullptr, datum); }, "desc", {}, {"c_cancel"}},
      {"gpsedatum", [&] { return new gpsedatum(nullptr, datum); }, "x", {}, {"c_cancel"}},
      {"gpseelips", [&] { return new gpseelips(nullptr, ellipsoid); }, "description", {"Command1"}, {"Command2"}},
  };
  for (const test::DialogKeyRow& row : rows) test::CheckDialogKeys(row);
}

TEST_F(Editors, DatumDialogWithoutEllipsoidsClosesOnItsOwn) {
  // Removes the Default row too, so the ellipse box has nothing to offer.
  db.db->Execute("DELETE FROM Ellipsoids");
  auto list = std::make_unique<gpsdatum>();
  list->show();
  const long before = db.count("SELECT COUNT(*) FROM Datums");
  // Should the dialog stay open, the test fails instead of waiting for ever.
  QTimer::singleShot(5000, [] {
    // Finds no modal dialog when the dialog has closed by itself, and then does nothing. Otherwise
    // reject ends the dialog's loop, so the click below can return and the test can finish as
    // failed.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "the dialog stayed open";
      d->reject();
    }
  });
  Click(list.get(), "Command1");  // the dialog shows its message and closes
  EXPECT_EQ(sink.lastText(), "No ellipsoids entered");
  EXPECT_EQ(db.count("SELECT COUNT(*) FROM Datums"), before);
}

}  // namespace
}  // namespace bw
