// The item a list shows as chosen is the one its buttons act on, as a keyboard user meets it:
// Tab into the list, Down, Tab on to the button, Enter. A button with nothing chosen says
// so and changes nothing; after a Delete nothing else is chosen, and Enter pressed again
// deletes nothing more.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "catalogue/gpsfl.h"
#include "exchange/downloadlink.h"
#include "exchange/downloadwindows.h"
#include "geodesy/gpsdatum.h"
#include "navobjects/gpsrt.h"
#include "navobjects/gpsselrt.h"
#include "navobjects/gpszn.h"
#include "navobjects/tablelist.h"
#include "navobjects/zonepoints.h"
#include "ships/gpstel.h"
#include "store/setup/setupwindows.h"
#include "tests/navobjects/navdb.h"
#include "windowbuttons.h"

namespace bw {
namespace {

// Drives the windows of a table by simulated keys only and checks that the item shown as chosen in
// a list is the one its button works on. Each table row names a window, its list and button, and
// holds functions that fill the database, build the window and read the state the button changes.
// Opened turns such a row into a shown window on its own test database, and the tests compare the
// state read before and after the key presses. Messages the windows give are read from the sink of
// that database, which the tests clear just before the button is pressed. Some state lives in
// shared(), outside the window and the database.
QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(nothing)"); }

// A key pressed where the keyboard is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // With no focused widget the key goes to the active window, so a press still lands somewhere
  // before anything has taken the focus.
  QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  // ASSERT macros need a function returning void, and a failure leaves only this helper: the
  // calling test goes on.
  ASSERT_NE(to, nullptr);
  QTest::keyClick(to, key, modifiers);
}

// Tab until `target` has the keyboard; from outside it, so that it takes the keyboard by Tab.
void tabTo(QWidget* target) {
  // A target that already has the focus is left first by one Tab, so the loop below has to come
  // round to it again.
  if (QApplication::focusWidget() == target) press(Qt::Key_Tab);
  // The limit of 40 ends the loop when the target is not in the tab order; the assertion after it
  // then names the widget.
  for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i) press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), target) << "Tab does not reach " << nameOf(target).toStdString();
}

// Gives -1 when the view has no current item, which textAt turns into an empty string, so the two
// can be chained without a check between them.
int currentRow(QAbstractItemView* list) { return list->currentIndex().isValid() ? list->currentIndex().row() : -1; }

QString textAt(QAbstractItemView* list, int row) {
  return row >= 0 ? list->model()->index(row, 0).data().toString() : QString();
}

// Reads column 0 through the model from top to bottom, so it serves any item view and not only
// QListWidget.
QStringList texts(QAbstractItemView* list) {
  QStringList out;
  for (int r = 0; r < list->model()->rowCount(); ++r) out << textAt(list, r);
  return out;
}

// The table entries fill this struct by position, so a field added or moved here must be added or
// moved in each entry too. The function fields left out at the end become empty std::function
// objects, which must be tested before a call.
struct Row {
  const char* window;
  // Runs before make, so the window is built when the data is already there.
  std::function<void(test::NavDatabase&)> fill;
  // Returns a new window without a parent; Opened takes ownership of it.
  std::function<QWidget*()> make;
  // The object names of the list and the button, looked up with findChild; they must match the
  // names the window gives its children.
  const char* list;
  const char* button;
  // What the button says with nothing chosen.
  const char* nothingChosen;
  // The window opens with its first item chosen (shown current and selected).
  bool choiceAtOpen;
  // What the button acts on, read before and after: a change shows that it acted.
  std::function<QString(test::NavDatabase&, QWidget*)> state;
  // After the choice, before the button (a new name typed, say).
  std::function<void(QWidget*)> beforeButton;
  // The button acted on `chosen`, the text the list showed as chosen.
  std::function<void(test::NavDatabase&, QWidget*, const QString& chosen)> acted;
};

// Joins the first column of the result rows with '|', so two rows give "Anchorages|Buoys". No rows
// give an empty string, and splitting that gives one empty entry rather than none.
QString column(test::NavDatabase& d, const char* sql) {
  QStringList out;
  for (const auto& r : d.db->QueryNative(QLatin1String(sql))) out << r.first().toString();
  return out.join(QLatin1Char('|'));
}

// Built anew on each call, so no test sees a table changed by another. A window that offers
// nothing chosen at open has choiceAtOpen false and is then also used by the test of the button
// with nothing chosen.
std::vector<Row> rows() {
  std::vector<Row> out;
  out.push_back({"gpsdatum",
                 [](test::NavDatabase&) {},
                 [] { return new gpsdatum; },
                 "List1",
                 "Command3",
                 "No record selected",
                 true,
                 [](test::NavDatabase& d, QWidget*) { return column(d, "SELECT description FROM Datums"); },
                 {},
                 [](test::NavDatabase& d, QWidget*, const QString& chosen) {
                   // The first message since the sink was cleared is the question, and it must
                   // carry the very text the list showed.
                   EXPECT_EQ(d.sink.messages.front().text, "Are you sure you want to delete? " + chosen);
                   // Split before the search, so that whole descriptions are compared: another
                   // datum whose name merely contains the chosen text does not fail the check.
                   EXPECT_FALSE(column(d, "SELECT description FROM Datums").split('|').contains(chosen));
                 }});
  out.push_back(
      {"gpsgrp",
       [](test::NavDatabase& d) {
         d.addGroup("Anchorages");
         d.addGroup("Buoys");
       },
       [] { return new navobjects::gpsgrp; },
       "List1",
       "Command3",
       "No record selected",
       true,
       [](test::NavDatabase& d, QWidget*) { return column(d, "SELECT description FROM \"Waypoint groups\""); },
       {},
       [](test::NavDatabase& d, QWidget*, const QString& chosen) {
         EXPECT_EQ(d.sink.messages.front().text, "Are you sure you want to delete? " + chosen);
         const QStringList left = column(d, "SELECT description FROM \"Waypoint groups\"").split('|');
         EXPECT_FALSE(left.contains(chosen));
         // Two groups went in, so exactly one entry left shows that the delete did not reach
         // further than the chosen one.
         EXPECT_EQ(left.size(), 1);
       }});
  out.push_back({"gpsznw",
                 [](test::NavDatabase& d) {
                   const int32_t zone = navobjects::AddZone(*d.db, "Shallows");
                   // The two points differ in latitude, the column the state is read from, and one
                   // of them must be left after the delete.
                   navobjects::AddZonePoint(*d.db, zone, 52.1, 4.1, 0);
                   navobjects::AddZonePoint(*d.db, zone, 52.2, 4.2, 0);
                 },
                 [] { return new navobjects::gpsznw(1); },
                 "List1",
                 "Command3",
                 "No record selected",
                 true,
                 [](test::NavDatabase& d, QWidget*) { return column(d, "SELECT latitude FROM \"Zone points\""); },
                 {},
                 [](test::NavDatabase& d, QWidget* w, const QString& chosen) {
                   EXPECT_EQ(d.sink.messages.front().text, "Are you sure you want to delete? " + chosen);
                   EXPECT_EQ(d.count("SELECT COUNT(*) FROM \"Zone points\""), 1);
                   EXPECT_FALSE(texts(w->findChild<QListWidget*>("List1")).contains(chosen));
                 }});
  out.push_back({"gpsfl",
                 [](test::NavDatabase& d) {
                   d.db->ExecuteNative("INSERT INTO Folders (description) VALUES ('North sea'), ('South coast')");
                 },
                 [] { return new gpsfl; },
                 "List1",
                 "Command3",
                 "No record selected",
                 true,
                 [](test::NavDatabase& d, QWidget*) { return column(d, "SELECT description FROM Folders"); },
                 {},
                 [](test::NavDatabase& d, QWidget*, const QString& chosen) {
                   EXPECT_EQ(d.sink.messages.front().text, "Are you sure you want to delete? " + chosen);
                   EXPECT_EQ(column(d, "SELECT description FROM Folders").split('|').size(), 1);
                   EXPECT_FALSE(column(d, "SELECT description FROM Folders").split('|').contains(chosen));
                 }});
  // One route only: Down moves nowhere, and the route is still the one chosen.
  out.push_back({"gpsselrt",
                 [](test::NavDatabase& d) {
                   d.db->ExecuteNative("INSERT INTO Routes (route, description) VALUES (7, 'Bay tour')");
                 },
                 [] { return new gpsselrt; },
                 "List1",
                 "Command1",
                 "No route selected",
                 false,
                 [](test::NavDatabase&, QWidget*) { return shared().db.RouteSql; },
                 {},
                 [](test::NavDatabase&, QWidget*, const QString& chosen) {
                   EXPECT_EQ(chosen, "Bay tour");
                   const QString& sql = shared().db.RouteSql;
                   // The match is literal, spaces included: two before the 7 and one after it. A
                   // change in how the statement is spaced fails here even if the route is right.
                   EXPECT_TRUE(sql.contains("Route =  7 ") && sql.endsWith("Sequence asc")) << sql.toStdString();
                 }});
  out.push_back({"gpsrout",
                 [](test::NavDatabase& d) {
                   d.db->ExecuteNative("INSERT INTO Routes (route, description) VALUES (7, 'Bay tour')");
                   d.addWaypoint("Harbour", 52.1, 4.1);
                   d.addWaypoint("Lighthouse", 52.2, 4.2);
                 },
                 [] { return new navobjects::gpsrout("Bay tour", 7); },
                 "wplist",
                 "w_add",
                 "No waypoint selected",
                 false,
                 [](test::NavDatabase&, QWidget* w) { return texts(w->findChild<QListWidget*>("rlist")).join('|'); },
                 {},
                 [](test::NavDatabase&, QWidget* w, const QString& chosen) {
                   // The route has no points in the database at the start, so after one add the
                   // list must hold the chosen waypoint and nothing else.
                   EXPECT_EQ(texts(w->findChild<QListWidget*>("rlist")), QStringList{chosen});
                 }});
  out.push_back(
      {"gpsdtrk",
       [](test::NavDatabase& d) {
         d.db->ExecuteNative("INSERT INTO Tracks (track, description) VALUES (3, 'Morning'), (4, 'Evening')");
       },
       [] {
         // No receiver port nor line timer: those of a main window of an earlier test are gone.
         exchange::downloadLink() = exchange::DownloadLink{};
         auto* w = new gpsdtrk;
         // The numbers 3 and 4 are the track keys inserted by the fill step, so that a rename in
         // the window has a row in Tracks to change.
         w->addReceivedTrack("Morning", 3);
         w->addReceivedTrack("Evening", 4);
         w->TransferComplete();
         return static_cast<QWidget*>(w);
       },
       "ListTracks", "ButtonEdit", "No track selected", false,
       [](test::NavDatabase& d, QWidget*) { return column(d, "SELECT description FROM Tracks ORDER BY track"); },
       [](QWidget* w) {
         auto* edit = w->findChild<QLineEdit*>("EditTrack");
         auto* list = w->findChild<QListWidget*>("ListTracks");
         // The field beside the list shows the track chosen.
         EXPECT_EQ(edit->text(), list->currentItem()->text());
         // Moving on to the field takes the focus away from the list; the rename must still go to
         // the track chosen there.
         tabTo(edit);
         // Selecting the old name first makes the typed text replace it instead of being added to
         // it.
         edit->selectAll();
         QTest::keyClicks(edit, "Renamed");
       },
       [](test::NavDatabase& d, QWidget* w, const QString& chosen) {
         // Maps the chosen text back to its key, so the check reads the row that should have
         // changed. With "Morning" chosen the state goes from "Morning|Evening" to
         // "Renamed|Evening".
         const long key = chosen == "Morning" ? 3 : 4;
         EXPECT_EQ(d.row(QStringLiteral("SELECT description FROM Tracks WHERE track = %1").arg(key))[0].toString(),
                   "Renamed");
         // A count of one shows that the other track kept its name.
         EXPECT_EQ(d.count("SELECT COUNT(*) FROM Tracks WHERE description = 'Renamed'"), 1);
         EXPECT_TRUE(texts(w->findChild<QListWidget*>("ListTracks")).contains("Renamed"));
       }});
  out.push_back({"gpsstool",
                 [](test::NavDatabase&) {
                   // These settings are shared and not part of the test database, so they are set
                   // here, before the window is made.
                   shared().settings.ToolbarButtonIds = {-1};
                   shared().settings.ToolbarButtons = 1;
                 },
                 [] { return new gpsstool; },
                 "List1",
                 "Command1",
                 "No entry selected",
                 false,
                 [](test::NavDatabase&, QWidget* w) { return texts(w->findChild<QListWidget*>("List2")).join('|'); },
                 {},
                 [](test::NavDatabase&, QWidget* w, const QString& chosen) {
                   // Only the last entry is compared, so whatever List2 held when the window
                   // opened does not matter.
                   EXPECT_EQ(texts(w->findChild<QListWidget*>("List2")).last(), chosen);
                 }});
  out.push_back(
      {"gpsseltel",
       [](test::NavDatabase& d) {
         d.db->ExecuteNative(
             "INSERT INTO Telephone (Name, Telephone) VALUES ('Coastguard', '112'), "
             "('Marina', '0223')");
         // Comes after the insert, so that both entries are in the table when the recordset is
         // opened again.
         ships::ReopenTelephoneRs();
       },
       [] { return new ships::gpsseltel; },
       "List1",
       "Command5",
       "No record selected",
       true,
       [](test::NavDatabase&, QWidget*) { return shared().nav.CallName; },
       {},
       [](test::NavDatabase&, QWidget*, const QString& chosen) { EXPECT_EQ(shared().nav.CallName, chosen); }});
  return out;
}

// One window on one database, for a single pass of a test loop. The database is declared before
// the window, so it is constructed first and destroyed last. The list and button pointers belong
// to the window and are dead once it is gone.
struct Opened {
  test::NavDatabase d;
  std::unique_ptr<QWidget> w;
  QAbstractItemView* list = nullptr;
  QPushButton* button = nullptr;
  explicit Opened(const Row& row) {
    row.fill(d);
    w.reset(row.make());
    // The window has to be active for the key presses to find a focus widget. EXPECT is used
    // because ASSERT cannot return from a constructor.
    EXPECT_TRUE(test::ShowActive(w.get()));
    list = w->findChild<QAbstractItemView*>(QLatin1String(row.list));
    button = w->findChild<QPushButton*>(QLatin1String(row.button));
  }
  // The order matters: the window goes first, then the shared recordset is closed and dropped, and
  // only after this body is the database member destroyed. Otherwise the recordset would outlive
  // its database and be carried into the next window.
  ~Opened() {
    w.reset();
    if (shared().db.TelephoneRs) shared().db.TelephoneRs->Close();
    shared().db.TelephoneRs.reset();
  }
  // The button pressed from the keyboard: Tab on to it, Enter.
  void pressButton() {
    tabTo(button);
    press(Qt::Key_Return);
  }
};

TEST(ListChoice, TheItemChosenByTheKeyboardIsTheOneTheButtonActsOn) {
  for (const Row& row : rows()) {
    // Adds the window's name to each failure in this pass; without it a failure in the loop would
    // not tell which window it came from.
    SCOPED_TRACE(row.window);
    Opened o(row);
    ASSERT_NE(o.list, nullptr);
    ASSERT_NE(o.button, nullptr);
    const QString before = row.state(o.d, o.w.get());
    tabTo(o.list);
    press(Qt::Key_Down);
    // Read before the button is pressed, since a delete takes the item out of the list and its
    // text could no longer be asked for.
    const QString chosen = textAt(o.list, currentRow(o.list));
    ASSERT_FALSE(chosen.isEmpty()) << "Down chose nothing";
    // What the list shows as chosen is one item, highlighted where the focus frame is.
    EXPECT_TRUE(o.list->selectionModel()->isSelected(o.list->currentIndex()));
    if (row.beforeButton) row.beforeButton(o.w.get());
    // Drops messages from opening and moving about, so that the front message the acted checks
    // look at is the first one the button caused.
    o.d.sink.clear();
    o.pressButton();
    // Checked apart from acted, because a check such as "the chosen name is absent" says little
    // unless something changed.
    EXPECT_NE(row.state(o.d, o.w.get()), before) << "the button acted on nothing";
    row.acted(o.d, o.w.get(), chosen);
  }
}

TEST(ListChoice, AButtonWithNothingChosenSaysSoAndChangesNothing) {
  for (const Row& row : rows()) {
    // Windows that open with an item chosen cannot show this case by tabbing alone. That leaves
    // gpsselrt, gpsrout, gpsdtrk and gpsstool.
    if (row.choiceAtOpen) continue;
    SCOPED_TRACE(row.window);
    Opened o(row);
    const QString before = row.state(o.d, o.w.get());
    // The list takes the keyboard and the user goes on: nothing is chosen by passing through.
    tabTo(o.list);
    o.d.sink.clear();
    o.pressButton();
    // Exactly one message: neither silence nor a second one after it. The assertion also guards
    // the read of the last text.
    ASSERT_EQ(o.d.sink.messages.size(), 1u);
    EXPECT_EQ(o.d.sink.lastText(), QLatin1String(row.nothingChosen));
    EXPECT_EQ(row.state(o.d, o.w.get()), before);
  }
}

// Delete (or << Remove) pressed by Enter: the item chosen goes, nothing takes its place, the
// keyboard rests in the list, and Enter, Enter deletes nothing more and asks nothing; the
// button pressed again says that nothing is chosen.
TEST(ListChoice, AfterADeleteEnterAndEnterDeleteNothingMore) {
  std::vector<Row> deleting;
  // QLatin1String compares the characters; a plain == on the two const char pointers would compare
  // addresses.
  for (const Row& row : rows())
    if (QLatin1String(row.button) == QLatin1String("Command3")) deleting.push_back(row);
  // The last two fields are left out, as this test calls neither beforeButton nor acted.
  Row remove{"gpsrout",
             [](test::NavDatabase& d) {
               d.db->ExecuteNative("INSERT INTO Routes (route, description) VALUES (7, 'Bay tour')");
               d.addWaypoint("Harbour", 52.1, 4.1);
               d.addWaypoint("Lighthouse", 52.2, 4.2);
               d.db->ExecuteNative("INSERT INTO \"Route points\" (Route, Waypoint) SELECT 7, Waypoint FROM Waypoints");
               // The same insert runs twice on purpose of the count: two waypoints give four route
               // points, each name twice. After one removal the name may still be in the list, so
               // the joined text of the whole list is compared, which goes from four entries to
               // three.
               d.db->ExecuteNative("INSERT INTO \"Route points\" (Route, Waypoint) SELECT 7, Waypoint FROM Waypoints");
             },
             [] { return new navobjects::gpsrout("Bay tour", 7); },
             "rlist",
             "w_remove",
             "No route point selected",
             false,
             [](test::NavDatabase&, QWidget* w) { return texts(w->findChild<QListWidget*>("rlist")).join('|'); }};
  deleting.push_back(remove);
  // Four windows use Command3 and the route window makes five. If a button is renamed, the filter
  // above would drop its window unnoticed; this count makes that fail.
  ASSERT_EQ(deleting.size(), 5u);
  for (const Row& row : deleting) {
    SCOPED_TRACE(row.window);
    Opened o(row);
    const QString before = row.state(o.d, o.w.get());
    tabTo(o.list);
    press(Qt::Key_Down);
    o.d.sink.clear();
    o.pressButton();
    // The state after the one wanted delete is the new baseline; all later presses must leave it
    // as it is.
    const QString after = row.state(o.d, o.w.get());
    ASSERT_NE(after, before);
    EXPECT_EQ(QApplication::focusWidget(), o.list)
        << "the keyboard is on " << nameOf(QApplication::focusWidget()).toStdString();
    // Qt keeps the current item and the selection apart, so both are checked: either one left over
    // would show an item as chosen.
    EXPECT_EQ(currentRow(o.list), -1);
    EXPECT_FALSE(o.list->selectionModel()->hasSelection());
    // Counts what the delete itself reported, so that any further question or message shows up as
    // a higher number.
    const size_t told = o.d.sink.messages.size();
    // Both presses go to whatever has the focus, which the check above expects to be the list.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(row.state(o.d, o.w.get()), after);
    EXPECT_EQ(o.d.sink.messages.size(), told) << o.d.sink.lastText().toStdString();
    EXPECT_EQ(currentRow(o.list), -1) << "an item became chosen by itself";
    // Gone back to the button, it says that nothing is chosen.
    o.pressButton();
    EXPECT_EQ(o.d.sink.messages.size(), told + 1);
    EXPECT_EQ(o.d.sink.lastText(), QLatin1String(row.nothingChosen));
    EXPECT_EQ(row.state(o.d, o.w.get()), after);
  }
}

}  // namespace
}  // namespace bw
