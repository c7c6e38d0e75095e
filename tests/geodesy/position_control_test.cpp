// The position control driven as a user drives it: typing, leaving fields, arrow keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geodesy/position.h"
#include "geodesy/positionlabel.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"
#include "textroom.h"

namespace bw {
namespace {

class PositionControl : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    window.resize(400, 200);
    control = new position(&window);
    window.show();
    QApplication::processEvents();
  }
  QLineEdit* f(const char* name) { return control->findChild<QLineEdit*>(name); }
  QLabel* l(const char* name) { return control->findChild<QLabel*>(name); }
  void put(double lat, double lon) {
    control->setLatitude(lat);
    control->setLongitude(lon);
    control->InitGrid();
  }
  // Clicks into a field, types over its text and tabs away.
  void type(const char* name, const QString& text) {
    QLineEdit* e = f(name);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
  }
  void press(const char* name, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    f(name)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f(name), key, mods);
  }

  QWidget window;
  position* control = nullptr;
  ui::ScopedRecordingSink sink;
};

TEST_F(PositionControl, ANewControlIsEnabledInGridOneWithTwoDecimals) {
  position fresh;
  EXPECT_EQ(fresh.grid(), 1);
  EXPECT_EQ(fresh.decimals(), 2);
  EXPECT_TRUE(fresh.enabled());
  EXPECT_TRUE(fresh.positionText().isEmpty());
  // Before any fill the design texts read as 50 N, 0 E.
  EXPECT_DOUBLE_EQ(fresh.latitude(), 50);
  EXPECT_DOUBLE_EQ(fresh.longitude(), 0);
  fresh.setDecimals(12);
  EXPECT_EQ(fresh.decimals(), 8);
  fresh.setDecimals(-1);
  EXPECT_EQ(fresh.decimals(), 0);
  fresh.setBorderStyle(7);
  EXPECT_EQ(fresh.BorderStyle(), 2);
}

TEST_F(PositionControl, AnUntouchedControlGivesBackExactlyWhatItWasGivenInEveryGrid) {
  struct Case {
    int grid;
    double lat, lon;
  } cases[] = {{0, 52.123456789, 4.987654321},
               {1, -33.912345678, 18.412345678},
               {2, 52.123456789, 4.987654321},
               {3, 52.123456789, 4.987654321},
               {4, 51.987654321, -1.012345678}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    control->setGrid(c.grid);
    put(c.lat, c.lon);
    EXPECT_EQ(control->latitude(), c.lat);
    EXPECT_EQ(control->longitude(), c.lon);
    // A grid change of an untouched control keeps it too.
    control->setGrid(c.grid == 4 ? 0 : 4);
    control->setGrid(c.grid);
    EXPECT_EQ(control->latitude(), c.lat);
    EXPECT_EQ(control->longitude(), c.lon);
  }
  EXPECT_EQ(sink.beeps, 0);
}

TEST_F(PositionControl, TypedDegreesChangeOnlyTheHalfTheUserTouched) {
  control->setGrid(0);
  put(52.123456789, 4.987654321);
  type("latd", "53");
  EXPECT_NEAR(control->latitude(), 53 + 7.41 / 60, 1e-12);
  EXPECT_EQ(control->longitude(), 4.987654321);
  type("lonew", "w");  // upper-cased as typed
  EXPECT_EQ(f("lonew")->text(), "W");
  EXPECT_NEAR(control->longitude(), -(4 + 59.26 / 60), 1e-12);
}

TEST_F(PositionControl, FillsShowTheGridsAndTheOneLineText) {
  control->setGrid(1);
  put(52.5083333, 4.25);
  EXPECT_EQ(control->positionText(), QString::fromUtf8("52° 30' 30.00'' N / 04° 15' 00.00'' E"));
  control->setGrid(2);
  EXPECT_EQ(f("zone")->text(), "31");
  EXPECT_EQ(f("zonedes")->text(), "U");
  EXPECT_TRUE(control->positionText().startsWith("31 U "));
  control->setGrid(4);
  control->setLatitude(52);
  control->setLongitude(-1);
  control->InitGrid();
  EXPECT_EQ(f("ngrz")->text(), "SP");
  control->setGrid(5);  // no fields; the text stays
  EXPECT_TRUE(control->positionText().startsWith("SP "));
}

TEST_F(PositionControl, ABritishReferenceTheUserEditsIsConvertedAndABadSquareBeeps) {
  control->setGrid(4);
  put(52, -1);
  type("ngrz", "sv");
  type("ngrx", "00000");
  type("ngry", "00000");
  const double lat = control->latitude();
  // cs2cs EPSG:27700 EPSG:4277 of 0, 0.
  EXPECT_NEAR(lat, 49.7661858107, 9e-8);  // a centimetre
  EXPECT_NEAR(control->longitude(), -7.5564485186, 1.4e-7);
  for (const char* square : {"S", "", "sp", "SI", "S1"}) {
    SCOPED_TRACE(square);
    sink.clear();
    f("ngrz")->setText(square);
    EXPECT_EQ(control->latitude(), lat);
    EXPECT_EQ(sink.beeps, 1);
  }
}

// What a window's Ok does with fields the read refuses: it names the field, puts the
// focus there and keeps both the typed text and the stored position, without a beep; the
// mended field is then taken. Each grid, minutes and seconds typed from 60 on first.
TEST_F(PositionControl, OkNamesTheFieldItCannotReadAndKeepsWhatWasTyped) {
  struct Case {
    int grid;
    const char *field, *typed;
    bool leave;  // typed and left with Tab, else still being typed when Ok comes
    const char *shown, *message, *mended;
  } cases[] = {
      {0, "latm", "75", true, "75", "Latitude minutes must be a number from 0 to below 60.", "15"},
      {0, "latm", "1x.5", true, "1x.5", "Latitude minutes must be a number from 0 to below 60.", "15"},
      {0, "lonm", "99", false, "99", "Longitude minutes must be a number from 0 to below 60.", "15"},
      {1, "lats", "60", true, "60", "Latitude seconds must be a number from 0 to below 60.", "15"},
      {1, "lons", "88", true, "88", "Longitude seconds must be a number from 0 to below 60.", "15"},
      {2, "zone", "61", false, "61", "UTM Zone must be a number from 1 to 60.", "31"},
      {2, "zonedes", "Y", false, "Y", "UTM Zone latitude band must be one letter from C to X.", "U"},
      {3, "rdpy", "100", false, "100", "RDP Y must be a number from 300000 to 625000.", "463000"},
      {4, "ngrz", "SI", false, "SI", "NGR square must be two letters from A to Z, not I.", "TG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " " << c.field << " " << c.typed);
    control->setGrid(c.grid);
    if (c.grid == 4)
      put(52, -1);  // inside the British grid
    else
      put(52.5, 4.5);
    sink.clear();
    if (c.leave)
      type(c.field, QString::fromLatin1(c.typed));
    else
      f(c.field)->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(f(c.field)->text(), QString::fromLatin1(c.shown));
    const double lat = control->storedLatitude(), lon = control->storedLongitude();
    EXPECT_FALSE(control->AcceptFields());
    EXPECT_EQ(sink.lastText(), QString::fromLatin1(c.message));
    EXPECT_EQ(sink.beeps, 0);
    EXPECT_EQ(QApplication::focusWidget(), f(c.field));
    EXPECT_EQ(f(c.field)->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(control->storedLatitude(), lat);
    EXPECT_EQ(control->storedLongitude(), lon);
    // Mended, the fields are taken.
    f(c.field)->setText(QString::fromLatin1(c.mended));
    sink.clear();
    EXPECT_TRUE(control->AcceptFields());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(sink.beeps, 0);
  }
  // The two controls of a window are read in turn, up to the first that refuses.
  position second(&window);
  second.setGrid(0);
  second.setLatitude(10);
  second.setLongitude(10);
  second.InitGrid();
  control->setGrid(0);
  put(52.5, 4.5);
  second.findChild<QLineEdit*>("latm")->setText("70");
  sink.clear();
  EXPECT_FALSE(AcceptPositionFields({control, &second}));
  EXPECT_EQ(sink.messages.size(), 1u);
  second.findChild<QLineEdit*>("latm")->setText("7");
  EXPECT_TRUE(AcceptPositionFields({control, &second}));
  EXPECT_NEAR(second.storedLatitude(), 10 + 7 / 60.0, 1e-12);
}

TEST_F(PositionControl, AnInvalidUtmZoneBeepsAndChangesNothing) {
  control->setGrid(2);
  put(52, 5);
  f("zone")->setText("5x");
  f("utmx")->setText("600000");
  EXPECT_EQ(control->latitude(), 52);
  EXPECT_EQ(sink.beeps, 1);
  EXPECT_EQ(control->longitude(), 5);
  EXPECT_EQ(sink.beeps, 2);  // every read of the invalid fields beeps
  f("zone")->setText("31");
  EXPECT_NEAR(control->longitude(), 3 + 100000 / (111320 * std::cos(52 * M_PI / 180)), 0.02);
}

TEST_F(PositionControl, LeavingAZoneOutsideOneToSixtyBeepsAndKeepsTheFocus) {
  control->setGrid(2);
  put(52, 5);
  type("zone", "61");
  QApplication::processEvents();
  EXPECT_EQ(sink.beeps, 1);
  EXPECT_EQ(QApplication::focusWidget(), f("zone"));
}

TEST_F(PositionControl, TwoRefusedUtmFieldsDoNotHandTheFocusToEachOther) {
  control->setGrid(2);
  put(52, 5);
  f("zonedes")->setText("B");
  type("zone", "0");  // Tab goes on to zonedes, which is refused too
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(sink.beeps, 1);
  EXPECT_EQ(QApplication::focusWidget(), f("zone"));
  // Mended zone: leaving it is fine, and then the band beeps when it is left.
  type("zone", "31");
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), f("zonedes"));
  EXPECT_EQ(sink.beeps, 1);
  QTest::keyClick(f("zonedes"), Qt::Key_Tab);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(sink.beeps, 2);
  EXPECT_EQ(QApplication::focusWidget(), f("zonedes"));
}

TEST_F(PositionControl, UtmEastingsAndNorthingsOutsideTheGridAreRefused) {
  control->setGrid(2);
  put(52, 5);
  struct Case {
    const char *field, *text;
  } cases[] = {{"utmx", "1e40"}, {"utmy", "99999999999"}, {"utmy", "-5"}, {"utmx", "99999"}, {"utmx", "1e400"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    put(52, 5);
    sink.clear();
    type(c.field, QString::fromLatin1(c.text));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(sink.beeps, 1);  // on leaving the field
    EXPECT_EQ(QApplication::focusWidget(), f(c.field));
    EXPECT_EQ(control->latitude(), 52);  // and on the read
    EXPECT_EQ(control->longitude(), 5);
    EXPECT_EQ(sink.beeps, 3);
  }
  // A position with no UTM coordinates (a pole, no position at all) shows empty fields.
  for (double lat : {90.0, -90.0, std::nan("")}) {
    put(lat, 5);
    EXPECT_TRUE(f("utmx")->text().isEmpty()) << lat;
    EXPECT_TRUE(f("zone")->text().isEmpty()) << lat;
  }
}

TEST_F(PositionControl, AFillReadBackGivesThePositionInEveryGrid) {
  // The texts one control shows, typed into another, give the first one's position to the
  // precision of the grid's texts.
  struct Case {
    int grid;
    double lat, lon, tolerance;
  } cases[] = {
      {0, 52.123456789, 4.987654321, 1e-4},
      {0, -89.999, -179.99, 1e-4},
      {1, -33.912345678, 18.412345678, 2e-6},
      {1, 90, 0, 2e-6},
      {1, -90, 0, 2e-6},
      {2, 52.123456789, 4.987654321, 1e-5},
      {2, -33.9, 18.4, 1e-5},
      {2, 10, 5.999999, 1e-5},
      {2, 10, 6, 1e-5},
      {2, 0.5, 179.999, 1e-5},
      {2, -0.5, -179.999, 1e-5},
      {2, 83.9, -100, 1e-5},
      {3, 52.123456789, 4.987654321, 1e-5},
      {3, 53.4, 6.9, 1e-5},
      {3, 50.9, 5.8, 1e-5},
      {4, 51.987654321, -1.012345678, 2e-5},
      {4, 60.7, -0.9, 2e-5},
      {4, 50.05, -5.7, 2e-5},
  };
  position other(&window);
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("grid %1: %2, %3").arg(c.grid).arg(c.lat).arg(c.lon).toStdString());
    control->setGrid(c.grid);
    put(c.lat, c.lon);
    other.setGrid(c.grid);
    other.setLatitude(c.lat > 0 ? c.lat - 1 : c.lat + 1);
    other.setLongitude(c.lon > 0 ? c.lon - 0.5 : c.lon + 0.5);
    other.InitGrid();
    for (QLineEdit* e : control->findChildren<QLineEdit*>())
      other.findChild<QLineEdit*>(e->objectName())->setText(e->text());
    EXPECT_NEAR(other.latitude(), c.lat, c.tolerance);
    EXPECT_NEAR(std::remainder(other.longitude() - c.lon, 360.0), 0,
                std::fabs(c.lat) == 90 ? 360 : c.tolerance / std::cos(c.lat * M_PI / 180));
  }
  EXPECT_EQ(sink.beeps, 0);
}

TEST_F(PositionControl, NoPositionFillsEveryGridWithoutHarm) {
  for (int grid = 0; grid <= 4; ++grid) {
    control->setGrid(grid);
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300}) {
      put(v, v);
      EXPECT_FALSE(control->positionText().contains(QLatin1String("2147483648"))) << grid;
    }
  }
}

TEST_F(PositionControl, LeavingAFieldKeepsWhatWasTypedAndTheReadNamesIt) {
  control->setGrid(0);
  put(10, 10);
  // Beyond the pole or the date line, a slip or no number: each stays as typed, and the
  // window's read refuses it by the field's name, keeping the stored position.
  const std::pair<const char*, const char*> slips[] = {{"latd", "95"}, {"lond", "181"}, {"latm", "75"},
                                                       {"latm", "1x.5"}, {"lonm", "abc"}, {"latm", "-1"},
                                                       {"lonm", ""}};
  for (const auto& [name, text] : slips) {
    SCOPED_TRACE(testing::Message() << name << " '" << text << "'");
    put(10, 10);
    if (*text) {
      type(name, QString::fromLatin1(text));
    } else {
      f(name)->setFocus(Qt::TabFocusReason);
      f(name)->selectAll();
      QTest::keyClick(f(name), Qt::Key_Delete);
      QTest::keyClick(f(name), Qt::Key_Tab);
    }
    EXPECT_EQ(f(name)->text(), QString::fromLatin1(text));
    const int before = int(sink.messages.size());
    EXPECT_FALSE(control->AcceptFields());
    ASSERT_EQ(int(sink.messages.size()), before + 1);
    EXPECT_EQ(control->storedLatitude(), 10);
    EXPECT_EQ(control->storedLongitude(), 10);
    EXPECT_EQ(f(name)->text(), QString::fromLatin1(text));
  }
  // 90 and 180 whole are the pole and the date line.
  put(10, 10);
  type("latd", "90");
  type("latm", "0");
  type("lond", "180");
  type("lonm", "0");
  EXPECT_TRUE(control->AcceptFields());
  EXPECT_EQ(control->latitude(), 90);
  EXPECT_EQ(control->longitude(), 180);
  type("latd", "89");
  type("latm", "59.5");
  EXPECT_NEAR(control->latitude(), 89 + 59.5 / 60.0, 1e-12);
}

TEST_F(PositionControl, ArrowKeysStepTheFocusedFieldEvenWhenLocked) {
  control->setGrid(0);
  put(10, 10);
  control->setLocked(true);
  f("latm")->setText("5");
  for (int i = 0; i < 3; ++i) press("latm", Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(f("latm")->text(), "5.3");
  press("latm", Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(f("latm")->text(), "5.299");
  press("latns", Qt::Key_Down);
  EXPECT_EQ(f("latns")->text(), "S");
  EXPECT_EQ(control->FocusField(), "LATNS");
  // Locked fields refuse typing.
  QTest::keyClicks(f("latd"), "7");
  EXPECT_EQ(f("latd")->text(), "10");
}

TEST_F(PositionControl, DoubleClickTogglesTheHemisphere) {
  control->setGrid(1);
  put(10, 10);
  QTest::mouseDClick(f("latns"), Qt::LeftButton);
  EXPECT_EQ(f("latns")->text(), "S");
  QTest::mouseDClick(f("lonew"), Qt::LeftButton);
  EXPECT_EQ(f("lonew")->text(), "W");
  EXPECT_EQ(control->latitude(), -10);
}

TEST_F(PositionControl, ChangeIsRaisedForEveryFieldAFillRewrites) {
  control->setGrid(1);
  put(10, 10);
  QSignalSpy spy(control, &position::Change);
  put(10, 11);  // only lond changes
  EXPECT_EQ(spy.count(), 1);
  put(-10, 11);
  EXPECT_EQ(spy.count(), 2);
  QTest::keyClicks(f("latm"), "1");
  EXPECT_EQ(spy.count(), 3);
}

TEST_F(PositionControl, EveryLayoutIsComputedForTheCurrentGridAndBorder) {
  // Without decimals the number fields' texts fit their designed room: the design's places.
  control->setDecimals(0);
  control->setGrid(1);
  EXPECT_EQ(control->childTwips("latns").left(), 3528);
  control->setGrid(0);  // the hemisphere moves to where the seconds were
  EXPECT_EQ(control->childTwips("latns").left(), 2856);
  EXPECT_TRUE(f("lats")->isHidden());
  control->setBorderStyle(1);
  EXPECT_EQ(control->childTwips("latns").left(), 2856 + 75);
  EXPECT_EQ(control->childTwips("lond").top(), 420 + 75);
  ASSERT_EQ(control->bevelLines().size(), 8u);
  EXPECT_EQ(control->bevelLines()[0].colour, QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(control->bevelLines()[2].colour, QColor(0xFF, 0xFF, 0xFF));
  control->setBorderStyle(0);
  EXPECT_TRUE(control->bevelLines().empty());

  control->size(2);
  EXPECT_EQ(control->childTwips("latm").left(), 2 * 2184);
  EXPECT_EQ(f("latm")->width(), 2 * 600 / 15);
  EXPECT_DOUBLE_EQ(f("latm")->font().pointSizeF(), 2 * 8.25);
  control->size(1);
  EXPECT_EQ(f("latm")->width(), 600 / 15);

  control->setDisplay(true);
  EXPECT_TRUE(f("latd")->isHidden());
  EXPECT_FALSE(l("displaylabel")->isHidden());
  EXPECT_EQ(control->childTwips("displaylabel").left(), control->childTwips("l_poscaption").width() + 50);
}

using test::kWidePlaces;
using test::Place;

// Seconds with four decimals must not show as "9.7600", nor a northing of 8173373 as
// "73373,00000": each field holds its whole text under every grid and number of decimals,
// in the user's locale, and the fields of a row stay side by side.
TEST_F(PositionControl, EveryFieldShowsItsWholeTextInEveryGridWithUpToEightDecimals) {
  GetLocaleSeparators();  // as at start-up: the comma rerun shows "58,8889"
  position display(&window);
  display.setDisplay(true);
  display.show();
  QLabel* line = display.findChild<QLabel*>("displaylabel");
  for (int grid = 0; grid <= 4; ++grid) {
    for (int decimals = 0; decimals <= 8; ++decimals) {
      SCOPED_TRACE(testing::Message() << "grid " << grid << ", " << decimals << " decimals");
      control->setGrid(grid);
      control->setDecimals(decimals);
      display.setGrid(grid);
      display.setDecimals(decimals);
      QList<QLineEdit*> shown;
      for (QLineEdit* e : control->findChildren<QLineEdit*>())
        if (!e->isHidden()) shown << e;
      ASSERT_FALSE(shown.isEmpty());
      int filled = 0;
      for (const Place& p : kWidePlaces) {
        put(p.lat, p.lon);
        for (QLineEdit* e : shown) {
          EXPECT_GE(test::LineEditRoom(*e), test::LineEditNeeds(*e, e->text()))
              << e->objectName().toStdString() << " \"" << e->text().toStdString() << "\"";
          if (!e->text().isEmpty()) ++filled;
        }
        display.setLatitude(p.lat);
        display.setLongitude(p.lon);
        display.InitGrid();
        EXPECT_GE(test::LabelRoom(*line), test::LabelNeeds(*line, display.positionText()))
            << display.positionText().toStdString();
      }
      EXPECT_GT(filled, 0);
      std::sort(shown.begin(), shown.end(), [](QLineEdit* a, QLineEdit* b) { return a->x() < b->x(); });
      for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
          if (shown[i]->y() == shown[j]->y()) EXPECT_LT(shown[i]->geometry().right(), shown[j]->x());
      // The control's own size leaves no field outside.
      EXPECT_EQ(PositionControlShortfall(*control),
                std::max(0, control->childrenRect().right() + 1 - control->width()));
    }
  }
}

// A label of a window laid out by hand, widened by the shortfall, holds the one-line text of
// every place in every grid; one wide enough already is not widened.
TEST_F(PositionControl, ALabelWidenedByItsShortfallHoldsEveryPositionText) {
  GetLocaleSeparators();
  position formatter;
  QLabel label(&window);
  for (int grid = 0; grid <= 4; ++grid) {
    for (int decimals : {0, 3, 8}) {
      SCOPED_TRACE(testing::Message() << "grid " << grid << ", " << decimals << " decimals");
      formatter.setGrid(grid);
      formatter.setDecimals(decimals);
      label.resize(150, 20);
      label.resize(label.width() + PositionLabelShortfall(label, formatter), label.height());
      for (const Place& p : kWidePlaces) {
        formatter.setLatitude(p.lat);
        formatter.setLongitude(p.lon);
        formatter.InitGrid();
        EXPECT_GE(test::LabelRoom(label), test::LabelNeeds(label, formatter.positionText()))
            << formatter.positionText().toStdString();
      }
      EXPECT_EQ(PositionLabelShortfall(label, formatter), 0);
    }
  }
}

TEST_F(PositionControl, EnabledGovernsTheFieldsOnly) {
  control->setenabled(false);
  for (const char* n : {"latd", "zone", "ngry"}) EXPECT_FALSE(f(n)->isEnabled()) << n;
  EXPECT_TRUE(l("l_latcaption")->isEnabled());
  control->setenabled(true);
  EXPECT_TRUE(f("latd")->isEnabled());
}

TEST_F(PositionControl, StoredPropertiesKeepOnlyWhatDiffersFromTheDefaults) {
  control->setLatitude(50);
  control->setDisplay(true);
  control->setLatCaption("Latitude 1");
  const QVariantMap bag = control->writeProperties();
  EXPECT_EQ(bag.value("Latitude").toDouble(), 50);
  EXPECT_TRUE(bag.value("Display").toBool());
  EXPECT_EQ(bag.value("LatCaption").toString(), "Latitude 1");
  EXPECT_FALSE(bag.contains("Grid"));
  EXPECT_FALSE(bag.contains("MajorAxis"));

  position other;
  other.readProperties(bag);
  EXPECT_EQ(other.storedLatitude(), 50);
  EXPECT_TRUE(other.Display());
  EXPECT_EQ(other.LatCaption(), "Latitude 1");
  EXPECT_EQ(other.majoraxis(), 6378137);
  EXPECT_EQ(other.grid(), 1);
}

TEST_F(PositionControl, SettingTheGridTakesTypedDegreesButNotTypedUtm) {
  control->setGrid(0);
  put(10, 10);
  type("latd", "20");
  control->setGrid(2);
  EXPECT_DOUBLE_EQ(control->storedLatitude(), 20);
  f("utmy")->setText("0");
  control->setGrid(0);
  EXPECT_EQ(f("latd")->text(), "20");
}

// A control on a page that is hidden and shown again (a tab, a minimised window): in every
// grid the fields keep what the user typed, and the read takes it; a control whose fields
// the user left alone shows the stored position again, as a layout does.
TEST_F(PositionControl, TypedFieldsOutliveHidingAndShowingInEveryGrid) {
  struct Case {
    int grid;
    std::vector<std::pair<const char*, const char*>> typed;
  } cases[] = {{0, {{"latd", "32"}, {"latm", "38.155"}, {"latns", "N"}, {"lond", "117"}, {"lonm", "08.469"}, {"lonew", "W"}}},
               {1, {{"latd", "32"}, {"latm", "38"}, {"lats", "09.30"}, {"lond", "117"}, {"lonew", "W"}}},
               {2, {{"zone", "11"}, {"zonedes", "S"}, {"utmx", "486900"}, {"utmy", "3611300"}}},
               {3, {{"rdpx", "120000"}, {"rdpy", "480000"}}},
               {4, {{"ngrz", "TQ"}, {"ngrx", "30000"}, {"ngry", "80000"}}}};
  QTabWidget tabs;
  auto* page = new QWidget;
  auto* onPage = new position(page);
  tabs.addTab(page, QStringLiteral("Pos 1"));
  tabs.addTab(new QWidget, QStringLiteral("Pos 2"));
  tabs.resize(400, 200);
  tabs.show();
  auto typeInto = [&](const char* name, const char* text) {
    QLineEdit* e = onPage->findChild<QLineEdit*>(name);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, QString::fromLatin1(text));
    QTest::keyClick(e, Qt::Key_Tab);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    tabs.setCurrentIndex(0);
    onPage->setGrid(c.grid);
    onPage->setLatitude(c.grid == 3 ? 52.1 : c.grid == 4 ? 51.5 : 50);
    onPage->setLongitude(c.grid == 3 ? 5.1 : c.grid == 4 ? -0.1 : 0);
    onPage->InitGrid();
    for (const auto& [name, text] : c.typed) typeInto(name, text);
    // The read the window would make at once, on an identical control never hidden.
    position twin;
    twin.setGrid(c.grid);
    twin.setLatitude(onPage->storedLatitude());
    twin.setLongitude(onPage->storedLongitude());
    twin.InitGrid();
    for (const auto& [name, text] : c.typed) twin.findChild<QLineEdit*>(name)->setText(QString::fromLatin1(text));
    const double lat = twin.latitude(), lon = twin.longitude();
    ASSERT_NE(lat, onPage->storedLatitude()) << "the typed position differs from the stored one";

    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(0);
    QApplication::processEvents();
    for (const auto& [name, text] : c.typed) EXPECT_EQ(onPage->findChild<QLineEdit*>(name)->text(), text) << name;
    EXPECT_DOUBLE_EQ(onPage->latitude(), lat);
    EXPECT_DOUBLE_EQ(onPage->longitude(), lon);

    // Untouched since its last fill, the control shows the position given meanwhile.
    onPage->InitGrid();
    onPage->setLatitude(c.grid == 3 ? 52.2 : c.grid == 4 ? 51.6 : 10);
    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(0);
    twin.setLatitude(onPage->storedLatitude());
    twin.setLongitude(onPage->storedLongitude());
    twin.InitGrid();
    for (const auto& [name, text] : c.typed)
      EXPECT_EQ(onPage->findChild<QLineEdit*>(name)->text(), twin.findChild<QLineEdit*>(name)->text()) << name;
  }
  EXPECT_EQ(sink.beeps, 0);
}

}  // namespace
}  // namespace bw
