// The zones list with its dialog and the point editor of one zone, driven as a user
// drives them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include "geodesy/position.h"
#include "navdb.h"
#include "navobjects/gpszn.h"
#include "navobjects/zonepoints.h"

namespace bw::test {
namespace {

using navobjects::ZonePointResult;
using navobjects::ZoneResult;

// ASSERT_NE returns only from this helper, so after a missing button the calling test still runs
// on with the failure recorded. Qt ignores click() on a disabled button, so a window that left its
// buttons disabled would make the next click do nothing.
void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// Reads the model row by row, so a comparison with the result checks the order of the list as well
// as its names.
QStringList entries(navobjects::TableListWindow& w) {
  QStringList out;
  for (int i = 0; i < w.model()->rowCount(); ++i) out << w.model()->entry(i);
  return out;
}

// Writes straight to the tables, past the windows and their name check. The key is read back as
// max(zone), which is the new row only while keys keep growing. In each point, x is the latitude
// and y the longitude, and the datum is stored as 0.
long addZone(NavDatabase& d, const QString& name, const QList<QPointF>& points = {}) {
  d.db->ExecuteNative(QStringLiteral("INSERT INTO Zones (name) VALUES (?1)"), {name});
  const long z = d.count(QStringLiteral("SELECT max(zone) FROM Zones"));
  for (const QPointF& p : points)
    d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Zone points\" (zone, latitude, longitude, Datum) VALUES "
                                       "(?1, ?2, ?3, 0)"),
                        {jet::Value(z), p.x(), p.y()});
  return z;
}

long pointsOf(NavDatabase& d, long zone) {
  return d.count(QStringLiteral("SELECT count(*) FROM \"Zone points\" WHERE zone = %1").arg(zone));
}

// Sets the current row and the selection separately, as the window may use either. The list of
// rows must not be empty, because its first element is read unconditionally and becomes the
// current row.
void selectRows(navobjects::TableListWindow& w, std::initializer_list<int> rows) {
  auto* sel = w.List1()->selectionModel();
  // NoUpdate moves the current row without selecting it. clearSelection() then drops old
  // selections but keeps the current row, so exactly the given rows end up selected.
  sel->setCurrentIndex(w.model()->index(*rows.begin()), QItemSelectionModel::NoUpdate);
  sel->clearSelection();
  for (int r : rows) sel->select(w.model()->index(r), QItemSelectionModel::Select);
}

TEST(ZonesWindow, EmptyTableOnlySaysNoRecordSelected) {
  NavDatabase d;
  gpszn w;
  bool pointsShown = false;
  // The hook stands in for the point editor, so a wrongly accepted click shows up as a flag
  // instead of opening a window.
  w.showPoints = [&](const ZoneResult&) { pointsShown = true; };
  EXPECT_EQ(w.windowTitle(), "Update zones");
  EXPECT_EQ(w.findChild<QPushButton*>("Command4")->text(), "&Points");
  // The menu entry is off for as long as the window is open; closing it below turns the entry on
  // again.
  EXPECT_FALSE(shared().mainwin.menuEnabled("e_zones"));
  for (const char* b : {"Command2", "Command3", "Command4"}) {
    // Cleared for each button, so that the count of one message belongs to this click alone.
    d.sink.clear();
    click(&w, b);
    ASSERT_EQ(d.sink.messages.size(), 1u) << b;
    EXPECT_EQ(d.sink.lastText(), "No record selected");
  }
  EXPECT_FALSE(pointsShown);
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("e_zones"));
}

TEST(ZonesWindow, NewRenameAndNamesTakenInAnyLetterCase) {
  NavDatabase d;
  addZone(d, "Shallows");
  gpszn w;
  QString answer;
  // Starts with a text no zone has, so an empty name offered by the window can be told from a
  // dialog that never ran.
  QString offered = "unset";
  // Captures by reference: each later change of answer decides what the next dialog returns, and
  // offered holds the name the window put in before it was overwritten.
  w.showDialog = [&](ZoneResult& r) {
    offered = r.zname;
    r.zname = answer;
    r.cancel = false;
  };
  answer = "Anchorage";
  click(&w, "Command1");
  EXPECT_EQ(offered, "") << "a new zone is offered without a name";
  EXPECT_EQ(entries(w), QStringList({"Anchorage", "Shallows"}));
  // The created column tells a zone stored through the window from one made by addZone, which
  // leaves that column out.
  EXPECT_EQ(d.count("SELECT count(*) FROM Zones WHERE created IS NOT NULL AND name = 'Anchorage'"), 1);

  answer = "SHALLOWS";
  d.sink.clear();
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), "Zone already exists");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  // Still Anchorage and Shallows: the refused name added no row.
  EXPECT_EQ(d.count("SELECT count(*) FROM Zones"), 2);
  EXPECT_TRUE(w.findChild<QPushButton*>("Command1")->isEnabled()) << "buttons back after a refused store";

  // Current: Anchorage. Renaming to the other zone's name in other case is refused.
  d.sink.clear();
  click(&w, "Command2");
  EXPECT_EQ(offered, "Anchorage");
  EXPECT_EQ(d.sink.lastText(), "Zone already exists");
  EXPECT_EQ(entries(w), QStringList({"Anchorage", "Shallows"}));
  // Its own name, and a name with an apostrophe, are stored as typed.
  answer = "Anchorage";
  d.sink.clear();
  click(&w, "Command2");
  // The name check must leave out the zone being renamed, or pressing Ok without a change would be
  // refused as a duplicate.
  EXPECT_TRUE(d.sink.messages.empty());
  answer = "Skipper's bay";
  click(&w, "Command2");
  EXPECT_EQ(d.count("SELECT count(*) FROM Zones WHERE name = 'Skipper''s bay'"), 1);
  // The renamed zone moves from first to last, since the list is refilled in name order and "Sh"
  // sorts before "Sk".
  EXPECT_EQ(entries(w), QStringList({"Shallows", "Skipper's bay"}));
}

TEST(ZonesWindow, DeleteTakesThePointsAlongAndKeysNeverComeBack) {
  NavDatabase d;
  const long a = addZone(d, "Alpha", {{52, 4}, {52.1, 4}, {52.1, 4.1}});
  const long b = addZone(d, "Bravo", {{53, 4}, {53.1, 4}});
  const long c = addZone(d, "Charlie", {{54, 4}});
  gpszn w;
  // One zone: the question names it.
  selectRows(w, {1});
  // The answer is queued before the click because the question is asked and answered within it.
  d.sink.answers.push_back(ui::Answer::Yes);
  click(&w, "Command3");
  EXPECT_EQ(d.sink.messages.front().text, "Are you sure you want to delete? Bravo");
  EXPECT_EQ(entries(w), QStringList({"Alpha", "Charlie"}));
  EXPECT_EQ(pointsOf(d, b), 0);
  EXPECT_EQ(pointsOf(d, a), 3);
  // Several: asked once.
  d.sink.clear();
  // After Bravo has gone, rows 0 and 1 are Alpha and Charlie.
  selectRows(w, {0, 1});
  d.sink.answers.push_back(ui::Answer::Yes);
  click(&w, "Command3");
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_EQ(d.sink.lastText(), "Are you sure you want to delete this selection?");
  EXPECT_TRUE(entries(w).isEmpty());
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Zone points\""), 0);
  // A new zone gets a new key, so no old point could ever join it.
  const auto& db = shared().db.MainDb;
  const int32_t fresh = navobjects::AddZone(*db, "Delta");
  // The table is empty by now, so a key formed as the highest present plus one would start again
  // at 1. Charlie had the highest key, so anything above it is unused.
  EXPECT_GT(fresh, c);
  EXPECT_TRUE(navobjects::LoadZonePoints(*db, fresh).empty());
}

TEST(ZonesWindow, AFailingDeleteKeepsTheZoneWithAllItsPoints) {
  NavDatabase d;
  const long a = addZone(d, "Alpha", {{52, 4}, {52.1, 4}, {52.1, 4.1}});
  // The trigger blocks only the zone's own row. Deleting its points would still succeed, so
  // without a rollback the zone would be left with none of its three points.
  d.db->ExecuteNative(
      QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Zones BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  gpszn w;
  selectRows(w, {0});
  d.sink.answers.push_back(ui::Answer::Yes);
  click(&w, "Command3");
  EXPECT_TRUE(d.sink.lastText().startsWith("Error: ")) << d.sink.lastText().toStdString();
  EXPECT_EQ(entries(w), QStringList({"Alpha"}));
  EXPECT_EQ(pointsOf(d, a), 3) << "points and zone go in one transaction";
  EXPECT_TRUE(w.findChild<QPushButton*>("Command3")->isEnabled());
}

TEST(ZonesWindow, AZoneDeletedElsewhereIsReportedAndNoOtherZoneIsTouched) {
  NavDatabase d;
  const long a = addZone(d, "Alpha", {{52, 4}});
  const long b = addZone(d, "Bravo", {{53, 4}});
  gpszn w;
  bool dialogShown = false, pointsShown = false;
  w.showDialog = [&](ZoneResult& r) {
    dialogShown = true;
    r.zname = "Renamed";
    r.cancel = false;
  };
  w.showPoints = [&](const ZoneResult&) { pointsShown = true; };
  // Alpha goes (as from the chart's pop-up) while the list still shows it.
  ASSERT_TRUE(navobjects::DeleteZoneWithPoints(*d.db, static_cast<int32_t>(a)));
  // The list has not been refilled since the delete, so row 0 is still Alpha. Acting on the row
  // number after a refill would hit Bravo instead.
  w.List1()->setCurrentIndex(w.model()->index(0));
  click(&w, "Command2");
  EXPECT_EQ(d.sink.lastText(), "The zone Alpha no longer exists.");
  EXPECT_EQ(entries(w), QStringList({"Bravo"})) << "refilled";
  // The same for the point editor's button.
  const long c = addZone(d, "Charlie");
  // The refill brings Charlie into row 1 before it is deleted behind the window's back, which
  // makes the entry stale.
  w.Refill();
  ASSERT_TRUE(navobjects::DeleteZoneWithPoints(*d.db, static_cast<int32_t>(c)));
  w.List1()->setCurrentIndex(w.model()->index(1));
  d.sink.clear();
  click(&w, "Command4");
  EXPECT_EQ(d.sink.lastText(), "The zone Charlie no longer exists.");
  EXPECT_FALSE(dialogShown);
  EXPECT_FALSE(pointsShown);
  // The dialog hook would have returned "Renamed", so Bravo keeping its name shows that the edit
  // did not slip to the neighbouring row.
  EXPECT_EQ(d.count("SELECT count(*) FROM Zones WHERE name = 'Bravo'"), 1);
  EXPECT_EQ(pointsOf(d, b), 1);
}

TEST(ZonesWindow, PointsOpensTheEditorOfTheCurrentZone) {
  NavDatabase d;
  addZone(d, "Alpha");
  const long b = addZone(d, "Bravo");
  gpszn w;
  ZoneResult seen;
  w.showPoints = [&](const ZoneResult& r) { seen = r; };
  w.List1()->setCurrentIndex(w.model()->index(1));
  click(&w, "Command4");
  EXPECT_EQ(seen.zname, "Bravo");
  // The key travels as text in ZoneResult, hence the conversion before comparing.
  EXPECT_EQ(seen.zone, QString::number(b));
}

// ---- the point editor

QStringList items(QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

// Gives the point numbers in the order LoadZonePoints returns them, which is the polygon's order
// and not that of the list on screen.
std::vector<int32_t> order(NavDatabase& d, long zone) {
  std::vector<int32_t> out;
  for (const auto& p : navobjects::LoadZonePoints(*d.db, static_cast<int32_t>(zone))) out.push_back(p.point);
  return out;
}

// Finds the item by the point number kept under Qt::UserRole, because the row says nothing about
// the point in a list sorted by text. The item is made both current and selected.
void selectPoint(QListWidget* l, int32_t point) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toInt() == point) {
      l->setCurrentRow(i);
      l->item(i)->setSelected(true);
      return;
    }
  FAIL() << "no item for point " << point;
}

TEST(ZonePoints, AnEmptyZoneSaysNoRecordSelected) {
  NavDatabase d;
  const long z = addZone(d, "Alpha");
  // The editor is bound to one zone by the key given here; the zone has no points, so neither
  // button has a record to work on.
  gpsznw w(static_cast<int32_t>(z));
  EXPECT_EQ(w.windowTitle(), "Update zone points");
  EXPECT_EQ(w.findChild<QPushButton*>("Command1")->text(), "&New");
  for (const char* b : {"Command2", "Command3"}) {
    d.sink.clear();
    click(&w, b);
    EXPECT_EQ(d.sink.lastText(), "No record selected") << b;
  }
}

TEST(ZonePoints, NumbersKeepThePolygonOrderThroughEditAndDelete) {
  NavDatabase d;
  const long z = addZone(d, "Alpha");
  // A point in a second zone shows whether an edit or delete reaches beyond the zone being edited.
  addZone(d, "Other", {{10, 10}});
  gpsznw w(static_cast<int32_t>(z));
  std::vector<ZonePointResult> offered;
  // Taken one per dialog: three for the first points, the fourth for the one added after the
  // delete. The latitudes 52.3, 52.1, 52.2 are out of sequence, so the order of entry differs from
  // a sorted one.
  QList<QPointF> answers{{52.3, 4.1}, {52.1, 4.2}, {52.2, 4.3}, {52.0, 4.0}};
  w.showDialog = [&](ZonePointResult& r) {
    // Copied before the answer is filled in, so offered keeps what the window proposed.
    offered.push_back(r);
    const QPointF p = answers.takeFirst();
    r.latitude = p.x();
    r.longitude = p.y();
    r.cancel = false;
  };
  for (int i = 0; i < 3; ++i) click(&w, "Command1");
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].latitude, 0);
  EXPECT_EQ(offered[0].longitude, 0);
  EXPECT_EQ(offered[0].datum, 0);
  const auto first = order(d, z);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(w.List1()->count(), 3);
  // The list is sorted by its texts; each item carries its own point.
  auto* l = w.List1();
  const QStringList listedTexts = items(l);
  EXPECT_TRUE(std::is_sorted(listedTexts.begin(), listedTexts.end()));

  // Deleting the second point leaves the others' numbers; a new point comes last.
  selectPoint(l, first[1]);
  d.sink.answers.push_back(ui::Answer::Yes);
  // The text is read before the click, since the delete removes the item.
  const QString listed = l->currentItem()->text();
  click(&w, "Command3");
  EXPECT_EQ(d.sink.messages.front().text, "Are you sure you want to delete? " + listed);
  EXPECT_EQ(order(d, z), (std::vector<int32_t>{first[0], first[2]}));
  click(&w, "Command1");
  const auto after = order(d, z);
  ASSERT_EQ(after.size(), 3u);
  // The new point's number lies above the last one and does not fill the gap left by the second,
  // which would put it in the middle of the polygon.
  EXPECT_GT(after[2], first[2]);

  // Moving the first point keeps its number and place.
  answers = {{51.5, 3.5}};
  selectPoint(l, first[0]);
  click(&w, "Command2");
  EXPECT_NEAR(offered.back().latitude, 52.3, 1e-5) << "the dialog shows the stored point";
  EXPECT_EQ(order(d, z), after);
  const auto moved = navobjects::FindZonePoint(*d.db, static_cast<int32_t>(z), first[0]);
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->latitude, 51.5, 1e-5);
  // Three points of Alpha and one of Other.
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Zone points\""), 4) << "the other zone's point untouched";
}

TEST(ZonePoints, APointOrZoneGoneIsReportedAndNothingElseChanges) {
  NavDatabase d;
  const long z = addZone(d, "Alpha", {{52, 4}, {52, 4}});  // two points at one place
  gpsznw w(static_cast<int32_t>(z));
  ASSERT_EQ(w.List1()->count(), 2);
  EXPECT_FALSE(w.List1()->item(0)->text().isEmpty());
  // Equal texts leave the number stored in each item as the only way to tell the two points apart.
  EXPECT_EQ(w.List1()->item(0)->text(), w.List1()->item(1)->text());
  bool shown = false;
  w.showDialog = [&](ZonePointResult& r) {
    shown = true;
    r.cancel = false;
  };
  // The numbers are taken while both points exist; pts[1] is needed afterwards to check which one
  // survived.
  const auto pts = order(d, z);
  selectPoint(w.List1(), pts[0]);
  ASSERT_TRUE(navobjects::DeleteZonePoint(*d.db, static_cast<int32_t>(z), pts[0]));
  click(&w, "Command2");
  EXPECT_EQ(d.sink.lastText(), "This zone point no longer exists.");
  EXPECT_FALSE(shown);
  EXPECT_EQ(w.List1()->count(), 1) << "refilled";
  EXPECT_EQ(order(d, z), std::vector<int32_t>{pts[1]});

  // The zone itself gone: a new point is refused rather than left without its zone.
  ASSERT_TRUE(navobjects::DeleteZoneWithPoints(*d.db, static_cast<int32_t>(z)));
  d.sink.clear();
  click(&w, "Command1");
  EXPECT_EQ(d.sink.lastText(), "This zone no longer exists.");
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Zone points\""), 0);
}

TEST(ZonePoints, TheDialogCarriesPositionAndDatumAndGivesDefaultWithoutAChoice) {
  NavDatabase d;
  // Takes the lowest key above 0 from the table instead of a fixed number, as 0 is the default
  // entry.
  const long ed50 = d.count("SELECT datum FROM Datums WHERE datum > 0 ORDER BY datum LIMIT 1");
  ASSERT_GT(ed50, 0);
  ZonePointResult r;
  r.latitude = 52.25;
  r.longitude = -4.5;
  r.datum = static_cast<int32_t>(ed50);
  {
    // The dialog works on r itself: opening it sets cancel, and Ok writes position and datum back
    // and clears cancel. Closing it in another way therefore leaves the result cancelled.
    gpseznw dlg(r);
    EXPECT_EQ(dlg.windowTitle(), "Zone point");
    EXPECT_TRUE(r.cancel) << "set while the dialog is open";
    EXPECT_EQ(dlg.datum()->currentData().toLongLong(), ed50);
    EXPECT_EQ(dlg.datum()->count(), d.count("SELECT count(*) FROM Datums"));
    dlg.c_ok_Click();
    EXPECT_FALSE(r.cancel);
    EXPECT_NEAR(r.latitude, 52.25, 1e-6);
    EXPECT_NEAR(r.longitude, -4.5, 1e-6);
    EXPECT_EQ(r.datum, ed50);
  }
  // A stored datum no row has: nothing chosen, and Ok gives "Default" (0).
  r.datum = 9999;
  gpseznw dlg(r);
  // -1 is Qt's index for no selection, so an unknown datum is not shown as some other one.
  EXPECT_EQ(dlg.datum()->currentIndex(), -1);
  dlg.c_ok_Click();
  EXPECT_EQ(r.datum, 0);
}

TEST(ZonePoints, TheDatumOfTheLastEditedPointIsOfferedForTheNextNewOne) {
  NavDatabase d;
  const long z = addZone(d, "Alpha");
  // Inserted directly because addZone always stores datum 0, which could not be told from the
  // default.
  d.db->ExecuteNative(QStringLiteral("INSERT INTO \"Zone points\" (zone, latitude, longitude, Datum) VALUES "
                                     "(?1, 1, 1, 3)"),
                      {jet::Value(z)});
  gpsznw w(static_cast<int32_t>(z));
  std::vector<int32_t> offered;
  bool cancel = true;
  // Notes the datum offered, then cancels, so no click stores a point and any change in the offer
  // comes from the window's memory.
  w.showDialog = [&](ZonePointResult& r) {
    offered.push_back(r.datum);
    r.cancel = cancel;
  };
  click(&w, "Command1");  // cancelled: offered Default
  click(&w, "Command2");  // cancelled Edit still leaves the point's datum
  click(&w, "Command1");
  // The first New offers 0, Edit shows the stored 3, and the second New takes over that 3.
  EXPECT_EQ(offered, (std::vector<int32_t>{0, 3, 3}));
}

}  // namespace
}  // namespace bw::test
