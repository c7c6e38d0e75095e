// Names in any letters: every list of unique names refuses a name that differs from a
// stored one only in the case of its letters, whichever letters they are, and acts on
// the row spelt as the entry shows it.
#include <gtest/gtest.h>

#include <QListView>
#include <QPushButton>
#include <functional>

#include "navdb.h"
#include "navobjects/gpsrt.h"
#include "navobjects/gpstype.h"
#include "navobjects/gpswps.h"
#include "navobjects/gpszn.h"
#include "navobjects/zonepoints.h"

namespace bw::test {
namespace {

using navobjects::DescriptionResult;
using navobjects::RouteResult;
using navobjects::WaypointResult;
using navobjects::ZoneResult;

void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// Opens the list window, answers its dialog with `name` and clicks `button`.
using Drive = std::function<void(const QString& name, const char* button)>;

template <typename Window, typename Result>
Drive Driving(std::function<void(Result&, const QString&)> answer) {
  return [answer](const QString& name, const char* button) {
    Window w;
    w.showDialog = [&](Result& r) {
      answer(r, name);
      r.cancel = false;
    };
    click(&w, button);
  };
}

struct ListCase {
  const char* window;
  QString table, column, message;
  Drive drive;
};

std::vector<ListCase> Lists() {
  const auto description = [](DescriptionResult& r, const QString& n) { r.description = n; };
  return {
      {"gpsgrp", "Waypoint groups", "description", "Group already exists",
       Driving<gpsgrp, DescriptionResult>(description)},
      {"gpstype", "Waypoint types", "description", "Type already exists",
       Driving<gpstype, DescriptionResult>(description)},
      {"gpsrt", "Routes", "description", "Route already exist",
       Driving<gpsrt, RouteResult>([](RouteResult& r, const QString& n) { r.description = n; })},
      {"gpszn", "Zones", "name", "Zone already exists",
       Driving<gpszn, ZoneResult>([](ZoneResult& r, const QString& n) { r.zname = n; })},
      {"gpswps", "Waypoints", "description", "Waypoint already exists",
       Driving<gpswps, WaypointResult>([](WaypointResult& r, const QString& n) { r.description = n; })},
  };
}

TEST(NamesInAnyLetters, EveryListRefusesANameTakenInAnotherCase) {
  for (const ListCase& c : Lists()) {
    SCOPED_TRACE(c.window);
    NavDatabase d;
    const QString count = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(c.table);
    const QString stored = QStringLiteral("SELECT %1 FROM \"%2\"").arg(c.column, c.table);
    c.drive(QStringLiteral("Übergabe Łódź Σοφός"), "Command1");
    ASSERT_EQ(d.count(count), 1) << d.sink.lastText().toStdString();

    for (const char* other : {"übergabe łódź σοφός", "ÜBERGABE ŁÓDŹ ΣΟΦΌΣ"}) {
      d.sink.clear();
      c.drive(QString::fromUtf8(other), "Command1");
      EXPECT_EQ(d.sink.lastText(), c.message) << other;
      EXPECT_EQ(d.count(count), 1) << other;
    }
    // A second row may not be renamed to it either.
    c.drive(QStringLiteral("Åland"), "Command1");  // sorts first: the current entry
    ASSERT_EQ(d.count(count), 2);
    d.sink.clear();
    c.drive(QStringLiteral("übergabe ŁÓDŹ σοφός"), "Command2");
    EXPECT_EQ(d.sink.lastText(), c.message);
    EXPECT_EQ(d.row(stored + " ORDER BY 1").value(0).toString(), QStringLiteral("Åland"));
    // The row itself takes its own name in other letters' case.
    d.sink.clear();
    c.drive(QStringLiteral("ÅLAND"), "Command2");
    EXPECT_TRUE(d.sink.messages.empty()) << d.sink.lastText().toStdString();
    EXPECT_EQ(d.count(count + QStringLiteral(" WHERE %1 = 'ÅLAND' COLLATE BINARY").arg(c.column)), 1);
  }
}

TEST(NamesInAnyLetters, EachEntryActsOnItsOwnRowWhenTwoDifferOnlyInCase) {
  // A file written by another program may hold both; each entry is its own row.
  NavDatabase d;
  d.addGroup("übergabe");
  d.addGroup("Übergabe");
  gpsgrp w;
  ASSERT_EQ(w.model()->rowCount(), 2);
  const int upper = w.model()->entry(0) == QStringLiteral("Übergabe") ? 0 : 1;
  w.List1()->setCurrentIndex(w.model()->index(upper));
  d.sink.answers.push_back(ui::Answer::Yes);
  click(&w, "Command3");
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\" WHERE description = 'übergabe' COLLATE BINARY"), 1);
  EXPECT_EQ(d.count("SELECT count(*) FROM \"Waypoint groups\""), 1);
}

TEST(NamesInAnyLetters, ZonesAndDrawnRoutesByName) {
  NavDatabase d;
  const int32_t zone = navobjects::AddZone(*d.db, QStringLiteral("Łeba Ærø"));
  EXPECT_EQ(navobjects::FindZoneByName(*d.db, QStringLiteral("ŁEBA ÆRØ")), zone);
  try {
    navobjects::AddZone(*d.db, QStringLiteral("łeba ærø"));
    ADD_FAILURE() << "a second zone of one name";
  } catch (const jet::Error& e) {
    EXPECT_EQ(e.number, jet::err::DuplicateKey);
  }
  EXPECT_TRUE(navobjects::RenameZone(*d.db, zone, QStringLiteral("ŁEBA ÆRØ")));
}

}  // namespace
}  // namespace bw::test
