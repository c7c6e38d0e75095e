// The waypoint-sentence set-up driven as a user drives it: what it shows and what OK stores.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "geodesy/geowindows.h"
#include "guidance/gpswpl.h"
#include "platform/settings/settingsstore.h"
#include "store/state.h"

namespace bw {
namespace {

// Drives the waypoint-sentence dialog through its widgets, found by object name, and checks the
// example line it shows, what it refuses and what reaches the settings store. A test calls open()
// first, because the lookup helpers work on the window it creates. Edits then go through type(),
// the check boxes or the combo, and click() presses a button. Results are read back from the
// widgets, from the recorded messages, from shared() and, through stored(), from the settings
// themselves, so stored values can be checked even with no window open.
class WplWindow : public ::testing::Test {
 protected:
  // The fixture's members are built before SetUp runs, so this reload happens with the scoped home
  // already in place.
  void SetUp() override { settings::reloadAll(); }
  void TearDown() override {
    w.reset();
    settings::reloadAll();
  }
  void open() {
    // Assigning over a live window would build the new one before destroying the old, so tests
    // that reopen call w.reset() first.
    w = std::make_unique<gpswpl>();
    w->show();
  }
  // findChild matches both type and object name and gives null otherwise, so the names passed here
  // must be exact.
  QLineEdit* field(const char* name) { return w->findChild<QLineEdit*>(name); }
  QCheckBox* box(const char* name) { return w->findChild<QCheckBox*>(name); }
  QComboBox* combo() { return w->findChild<QComboBox*>("Combo1"); }
  void type(const char* name, const QString& v) { test::TypeInto(field(name), v); }
  void click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }
  static QString stored(const char* key) {
    // The fallback text tells a key that was never written from one stored empty, as WPLFillchar
    // can be.
    return settings::GetSetting("GPS", "GPWPL", QLatin1String(key), QStringLiteral("<missing>"));
  }

  test::ScopedHome home;
  ui::ScopedRecordingSink sink;
  // Declared last, so it is destroyed before the sink and the home.
  std::unique_ptr<gpswpl> w;
};

TEST_F(WplWindow, OpensWithTheDefaultsAndTheirExample) {
  for (int i = 0; i < 2; ++i) {  // the list is filled afresh on every load
    open();
    EXPECT_EQ(w->windowTitle(), "Setup $GPWPL");
    ASSERT_EQ(combo()->count(), 3);
    EXPECT_EQ(combo()->itemText(0), "Custom format");
    EXPECT_EQ(combo()->itemText(1), "Furuno GP-30/31 compatible");
    EXPECT_EQ(combo()->itemText(2), "MLR SP 24XC compatible");
    EXPECT_EQ(combo()->currentIndex(), 0);
    EXPECT_EQ(field("label1")->text(), "$GPWPL,5224.12,N,00523.12,E,99  " + QString(47, QLatin1Char('A')));
    EXPECT_EQ(field("interval")->text(), "0");
    EXPECT_TRUE(box("number")->isChecked());
    EXPECT_TRUE(field("maxnaam")->isEnabled());
    w.reset();
  }
  EXPECT_EQ(stored("WPLNmea"), "<missing>") << "opening stores nothing";
}

TEST_F(WplWindow, ExampleFollowsTheFields) {
  open();
  // Zero decimals still leave the point in place: "5224.".
  type("decimals", QStringLiteral("0"));
  EXPECT_TRUE(field("label1")->text().startsWith("$GPWPL,5224.,N,00523.,E,"));
  // The example stops at nine decimals, though the field itself accepts 12 until OK is pressed.
  type("decimals", QStringLiteral("12"));
  EXPECT_TRUE(field("label1")->text().startsWith("$GPWPL,5224.123456789,N,00523.123456789,E,"));
  box("number")->click();
  EXPECT_FALSE(field("maxnumber")->isEnabled());
  EXPECT_TRUE(field("maxnumber")->text().isEmpty());
  // With the number off, the name follows "E," directly, and a width of 3 gives three letters.
  type("maxnaam", QStringLiteral("3"));
  EXPECT_TRUE(field("label1")->text().endsWith(",E,AAA"));
  box("naam")->click();
  EXPECT_TRUE(field("label1")->text().endsWith(",E,"));
  EXPECT_FALSE(field("fillchar")->isEnabled());
  EXPECT_EQ(field("fillchar")->text(), " ");
}

TEST_F(WplWindow, OkStoresTheNineKeysAndNamesACountBeyondItsLimits) {
  open();
  type("nmea", QStringLiteral("$IIWPL"));
  type("decimals", QStringLiteral("15"));
  type("maxnumber", QStringLiteral("0"));
  type("maxnaam", QStringLiteral("200"));
  type("fillchar", QStringLiteral(" "));
  type("interval", QStringLiteral("soon"));
  // Each field the sentences cannot use is named in turn, kept, and nothing is stored.
  const std::pair<const char*, const char*> refusals[] = {
      {"decimals", "Decimals must be a whole number from 0 to 9."},
      {"maxnumber", "Maximum number must be a whole number from 1 to 999999999."},
      {"maxnaam", "Maximum length must be a whole number from 0 to 80."},
      {"interval", "Interval must be a number from 0 to 86400."}};
  // Same order as the refusals. Each value lies exactly on a limit (9, 1, 80, 0), which shows that
  // the limits are inclusive.
  const std::pair<const char*, const char*> corrections[] = {
      {"decimals", "9"}, {"maxnumber", "1"}, {"maxnaam", "80"}, {"interval", "0"}};
  // Correcting one field lets the next click reach the following one, so the table must keep the
  // order in which the window checks its fields.
  for (int i = 0; i < 4; ++i) {
    sink.clear();
    const QString typed = field(refusals[i].first)->text();
    click("Command1");
    EXPECT_EQ(sink.lastText(), QLatin1String(refusals[i].second));
    EXPECT_EQ(field(refusals[i].first)->text(), typed);
    EXPECT_NE(w->result(), QDialog::Accepted);
    // The sentence name typed above is valid, so it would show up here if OK stored fields before
    // checking them all.
    EXPECT_EQ(stored("WPLNmea"), "<missing>") << "nothing stored";
    type(corrections[i].first, QLatin1String(corrections[i].second));
  }
  sink.clear();
  click("Command1");
  EXPECT_TRUE(sink.messages.empty()) << sink.lastText().toStdString();
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(stored("WPLNmea"), "$IIWPL");
  EXPECT_EQ(stored("WPLDecimals"), "9");
  // A ticked box is stored as -1, a cleared one as 0.
  EXPECT_EQ(stored("WPLNumber"), "-1");
  EXPECT_EQ(stored("WPLMaxnumber"), "1");
  EXPECT_EQ(stored("WPLName"), "-1");
  EXPECT_EQ(stored("WPLMaxname"), "80");
  EXPECT_EQ(stored("WPLFillchar"), "") << "a blank fill character is stored empty";
  EXPECT_EQ(stored("WPLInterval"), "0.00");
  EXPECT_EQ(stored("WPLFormat"), "0");
  // OK also updates the values held in memory, with the decimals as a number.
  EXPECT_EQ(shared().wpl.WPLDecimals, 9);
  EXPECT_EQ(shared().wpl.WPLNmea, "$IIWPL");

  // Negative counts are named too.
  w.reset();
  open();
  EXPECT_EQ(field("decimals")->text(), "9");
  for (const char* name : {"decimals", "maxnaam"}) {
    type(name, QStringLiteral("-2"));
    sink.clear();
    click("Command1");
    EXPECT_EQ(sink.messages.size(), 1u) << name;
    EXPECT_EQ(stored("WPLDecimals"), "9");
    // Back to a valid value, so that the next pass is refused for its own field alone.
    type(name, QStringLiteral("0"));
  }
  // Typed in a comma locale, stored with a point whatever the locale.
  shared().settings.DecimalSeparator = QLatin1Char(',');
  type("interval", QStringLiteral("2,5"));
  click("Command1");
  // The separator is shared state that outlives the window, so it is put back once OK has read the
  // field.
  shared().settings.DecimalSeparator = QLatin1Char('.');
  EXPECT_EQ(stored("WPLDecimals"), "0");
  EXPECT_EQ(stored("WPLMaxname"), "0");
  EXPECT_EQ(stored("WPLInterval"), "2.50");
}

TEST_F(WplWindow, NameClearedStoresNoWidthAndNoFiller) {
  open();
  // A visible filler, so that the empty value stored below can only come from clearing the name
  // box.
  type("fillchar", QStringLiteral("-"));
  box("naam")->click();
  click("Command1");
  EXPECT_EQ(stored("WPLName"), "0");
  EXPECT_EQ(stored("WPLMaxname"), "0");
  EXPECT_EQ(stored("WPLFillchar"), "");
}

TEST_F(WplWindow, FurunoLayoutHidesTheFieldsAndStoresItsValues) {
  open();
  // setCurrentIndex emits currentIndexChanged but not activated, so the window has to respond to
  // the former.
  combo()->setCurrentIndex(1);
  EXPECT_FALSE(field("label1")->isVisible());
  EXPECT_FALSE(field("nmea")->isVisible());
  EXPECT_FALSE(box("naam")->isVisible());
  click("Command1");
  EXPECT_EQ(stored("WPLFormat"), "1");
  EXPECT_EQ(stored("WPLNmea"), "$GPWPL");
  EXPECT_EQ(stored("WPLDecimals"), "3");
  EXPECT_EQ(stored("WPLNumber"), "0");
  // A maximum is stored even though numbering is off: these values belong to the layout, not to
  // the hidden fields.
  EXPECT_EQ(stored("WPLMaxnumber"), "99");
  EXPECT_EQ(stored("WPLName"), "-1");
  EXPECT_EQ(stored("WPLMaxname"), "6");
  EXPECT_EQ(stored("WPLFillchar"), "");
  EXPECT_EQ(stored("WPLInterval"), "1.00");

  // Reopened, the stored layout is chosen again.
  w.reset();
  open();
  EXPECT_EQ(combo()->currentIndex(), 1);
  EXPECT_EQ(combo()->count(), 3);
}

TEST_F(WplWindow, MlrLayoutShowsTheFieldsDisabledAndCancelStoresNothing) {
  open();
  type("decimals", QStringLiteral("4"));
  combo()->setCurrentIndex(2);
  // isVisible is true only while the window itself is shown, which open() sees to.
  EXPECT_TRUE(field("decimals")->isVisible());
  EXPECT_FALSE(field("decimals")->isEnabled());
  EXPECT_FALSE(box("number")->isEnabled());
  // The typed 4 survives the change of layout; the field is only locked.
  EXPECT_EQ(field("decimals")->text(), "4");
  combo()->setCurrentIndex(0);
  EXPECT_TRUE(field("decimals")->isEnabled());
  // A layout other than the loaded one is chosen before cancelling, so a leak into the store or
  // the shared values would show as 1.
  combo()->setCurrentIndex(1);
  click("Command2");
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(stored("WPLFormat"), "<missing>");
  EXPECT_EQ(shared().wpl.WPLFormat, 0) << "the values read at load stay";
}

}  // namespace
}  // namespace bw
