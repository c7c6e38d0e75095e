// The modem settings, the ships table and the telephone book, driven as a user drives
// them: what is stored, what is refused, and the texts the windows show.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/comm/commcontrol.h"
#include "ships/gpscship.h"
#include "ships/gpsgsm.h"
#include "ships/gpsship.h"
#include "ships/gpstel.h"
#include "tests/navobjects/navdb.h"
#include "texts/textwindows.h"

namespace bw::ships {
namespace {

// The ASSERT leaves only this helper, so the calling test runs on with its click not made; the
// name in the failure message tells which button was missing. The button's handler runs inside
// click(), so a caller may check the outcome on the next line.
void click(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(name));
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

// Gives null for an unknown name, and callers dereference the result at once, so the name must be
// the exact object name in the window.
QRadioButton* radio(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(QLatin1String(name)); }

// Rows are read from the model from top to bottom, so comparing this list with an expected one
// checks the order too.
QStringList entries(navobjects::TableListWindow& w) {
  QStringList out;
  for (int i = 0; i < w.model()->rowCount(); ++i) out << w.model()->entry(i);
  return out;
}

// ---------------------------------------------------------------- modem settings

struct ModemSettings {
  QString communication, port, baud, parity, bits, stop;
  int handshake;
};

// Writes past the window, straight into the shared settings. It has to follow resetShared() and
// precede the window, which takes its first choices from these settings.
void setModem(const ModemSettings& m) {
  auto& s = shared().settings;
  // Yes is stored as -1 and anything else as 0; expectModem maps the text the same way.
  s.ShipsCommunication = int16_t(m.communication == QLatin1String("yes") ? -1 : 0);
  s.ShipsPort = m.port;
  s.ShipsBaudrate = m.baud;
  s.ShipsParity = m.parity;
  s.ShipsBits = m.bits;
  // The number of stop bits goes into ShipsParitybits: choosing stopbits2 and Ok must leave "2"
  // here.
  s.ShipsParitybits = m.stop;
  s.ShipsHandshake = int16_t(m.handshake);
}

void expectModem(const ModemSettings& m) {
  const auto& s = shared().settings;
  EXPECT_EQ(s.ShipsCommunication, m.communication == QLatin1String("yes") ? -1 : 0);
  EXPECT_EQ(s.ShipsPort, m.port);
  EXPECT_EQ(s.ShipsBaudrate, m.baud);
  EXPECT_EQ(s.ShipsParity, m.parity);
  EXPECT_EQ(s.ShipsBits, m.bits);
  EXPECT_EQ(s.ShipsParitybits, m.stop);
  EXPECT_EQ(s.ShipsHandshake, m.handshake);
}

TEST(ModemWindow, ShowsTheStoredChoicesAndStoresWhatItCanShow) {
  // Holds what is stored beforehand, what must be stored after Ok, and the parity button and the
  // baud rate index that must show in between.
  struct Case {
    ModemSettings stored, afterOk;
    const char* shownParity;
    int shownBaud;
  } cases[] = {
      {{"yes", "3", "9600", "E", "7", "2", 1}, {"yes", "3", "9600", "E", "7", "2", 1}, "parityeven", 6},
      {{"no", "2", "4800", "N", "8", "1", 2}, {"no", "2", "4800", "N", "8", "1", 2}, "parityno", 5},
      // What the window cannot show: port 5, parity M, 19200 baud, handshaking 3.
      {{"no", "5", "19200", "M", "8", "1", 3}, {"no", "1", "19200", "O", "8", "1", 0}, "parityodd", -1},
  };
  for (const Case& c : cases) {
    test::ScopedHome home;
    resetShared();
    setModem(c.stored);
    gpsgsm w;
    EXPECT_FALSE(shared().mainwin.menuEnabled("s_gsm"));
    EXPECT_TRUE(radio(&w, c.shownParity)->isChecked()) << c.shownParity;
    // The seven rates have indexes 0 to 6, with 9600 last. 19200 is not among them, so nothing is
    // current and the index is -1. Ok then keeps the stored 19200, while port 5, parity M and
    // handshaking 3 are replaced by 1, O and 0.
    EXPECT_EQ(w.findChild<QComboBox*>("baudrate")->currentIndex(), c.shownBaud);
    EXPECT_EQ(w.findChild<QComboBox*>("baudrate")->count(), 7);
    click(&w, "Command1");
    expectModem(c.afterOk);
    // The window object still exists here, so it is Ok that gives the menu item back, not the
    // destructor.
    EXPECT_TRUE(shared().mainwin.menuEnabled("s_gsm"));
  }
}

TEST(ModemWindow, ChangesAreStoredByOkOnlyAndTheTextsNameWhatIsStored) {
  test::ScopedHome home;
  resetShared();
  const ModemSettings before{"no", "2", "4800", "E", "8", "1", 2};
  setModem(before);
  {
    gpsgsm w;
    EXPECT_EQ(w.windowTitle(), "Modem");
    EXPECT_EQ(radio(&w, "parityodd")->text(), "O");
    EXPECT_EQ(radio(&w, "parityeven")->text(), "E");
    EXPECT_EQ(radio(&w, "Option1")->text(), "Yes");
    EXPECT_EQ(radio(&w, "hand(2)")->text(), "RTS/CTS");
    // All three choices differ from those in before (E, no, port 2). A window that stored a choice
    // as soon as it was made would fail the check after Command2.
    radio(&w, "parityodd")->setChecked(true);
    radio(&w, "Option1")->setChecked(true);
    radio(&w, "port4")->setChecked(true);
    click(&w, "Command2");
    expectModem(before);
    EXPECT_TRUE(shared().mainwin.menuEnabled("s_gsm"));
  }
  // A fresh window starts from the untouched settings, so each choice has to be made again.
  gpsgsm w;
  radio(&w, "parityodd")->setChecked(true);
  radio(&w, "Option1")->setChecked(true);
  radio(&w, "port4")->setChecked(true);
  radio(&w, "stopbits2")->setChecked(true);
  radio(&w, "hand(1)")->setChecked(true);
  w.findChild<QComboBox*>("baudrate")->setCurrentIndex(3);
  click(&w, "Command1");
  // Index 3 of the baud rates is 1200. The data bits were not touched and keep the 8 from before;
  // the other six values are the new choices.
  expectModem({"yes", "4", "1200", "O", "8", "2", 1});
}

// ---------------------------------------------------------------- ships table

TEST(ShipsWindow, NewShipsStartWithZerosAndDuplicatesAreRefused) {
  // Declared before the window so that it outlives it; it holds the tables and also collects the
  // messages in sink.
  test::NavDatabase d;
  gpsship w;
  EXPECT_EQ(w.windowTitle(), "Update ships");
  EXPECT_FALSE(shared().mainwin.menuEnabled("ships"));
  ShipResult seen;
  QString name = QStringLiteral("Zeemeeuw");
  // Stands in for the dialog: it keeps what the window offered, then fills in an answer and
  // presses Ok. The name is captured by reference, so assigning to it before a click changes what
  // the next dialog enters.
  w.showDialog = [&](ShipResult& r) {
    seen = r;
    r.sname = name;
    r.telephone = QStringLiteral("0123");
    r.cancel = false;
  };
  click(&w, "Command1");
  EXPECT_EQ(seen.sname, QString());
  EXPECT_EQ(seen.telephone, QStringLiteral("0"));
  const auto row = d.row(
      "SELECT name, telephone, latitude, longitude, course, speed, [wind direction], [wind speed], [Last updated], "
      "created FROM Ships");
  ASSERT_EQ(row.size(), 10);
  EXPECT_EQ(row[0].toString(), "Zeemeeuw");
  EXPECT_EQ(row[1].toString(), "0123");
  for (int i = 2; i < 8; ++i) EXPECT_EQ(row[i].toDouble(), 0) << i;
  EXPECT_FALSE(row[8].isNull());
  EXPECT_FALSE(row[9].isNull());

  name = QStringLiteral("Albatros");
  click(&w, "Command1");
  // Albatros was added last but comes first, so the list is in order of name, not of entry.
  EXPECT_EQ(entries(w), (QStringList{"Albatros", "Zeemeeuw"}));
  EXPECT_TRUE(d.sink.messages.empty());
  // The same name again, in any letters' case; and renaming the current ship (Albatros)
  // to the other's name.
  name = QStringLiteral("Ærø Σίφνος");
  click(&w, "Command1");
  // The stored name ends in ς, the form of sigma used at the end of a word. Lowering ΣΊΦΝΟΣ letter
  // by letter gives σ there, which is a different character, so the comparison has to treat all
  // three sigmas as one. Ignoring case for A to Z alone would miss Æ and Ø as well.
  for (const char* other : {"ÆRØ ΣΊΦΝΟΣ", "ærø σίφνος"}) {
    d.sink.clear();
    name = QString::fromUtf8(other);
    click(&w, "Command1");
    EXPECT_EQ(d.sink.lastText(), "Ship already exists") << other;
    EXPECT_EQ(d.count("SELECT count(*) FROM Ships"), 3) << other;
  }
  d.db->ExecuteNative("DELETE FROM Ships WHERE name = 'Ærø Σίφνος'");
  // The row was deleted past the window, so the list is read again before the Edit further down
  // relies on its current entry.
  w.Refill();
  d.sink.clear();
  name = QStringLiteral("zeemeeuw");
  click(&w, "Command1");
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_EQ(d.sink.lastText(), "Ship already exists");
  EXPECT_EQ(d.sink.messages.back().icon, ui::Icon::Exclamation);
  // The sink was not cleared after the refused New, so the message for this refused Edit is the
  // second one.
  click(&w, "Command2");
  EXPECT_EQ(d.sink.messages.size(), 2u);
  EXPECT_EQ(d.sink.lastText(), "Ship already exists");
  EXPECT_EQ(entries(w), (QStringList{"Albatros", "Zeemeeuw"}));
  EXPECT_EQ(d.count("SELECT count(*) FROM Ships"), 2);
  w.close();
  EXPECT_TRUE(shared().mainwin.menuEnabled("ships"));
}

TEST(ShipsWindow, ReportedShipsAreEditedAndDeletedByTheirName) {
  test::NavDatabase d;
  // Rows of the "$SHIPS" input: a name only, which may hold a double quote.
  d.db->ExecuteNative("INSERT INTO Ships (name, latitude, longitude) VALUES ('\"Orca\" II', 52, 4), ('Bolder', 1, 1)");
  gpsship w;
  ASSERT_EQ(entries(w), (QStringList{"\"Orca\" II", "Bolder"}));
  ShipResult seen;
  bool cancel = true;
  // The telephone is changed even when the answer is a cancel, so the row count below shows that
  // the window drops a cancelled answer instead of storing it.
  w.showDialog = [&](ShipResult& r) {
    seen = r;
    r.telephone = QStringLiteral("0555");
    r.cancel = cancel;
  };
  // No row was chosen by the test: the first entry is current when the window opens, and the
  // double quote sorts before B.
  click(&w, "Command2");
  EXPECT_EQ(seen.sname, "\"Orca\" II");
  // A telephone that is NULL in the table reaches the dialog as an empty text, not as the "0" a
  // new ship gets.
  EXPECT_EQ(seen.telephone, QString());
  EXPECT_TRUE(d.row("SELECT telephone FROM Ships WHERE name = 'Bolder'").first().isNull());
  EXPECT_EQ(d.count("SELECT count(*) FROM Ships WHERE telephone IS NULL"), 2);  // cancelled: nothing changed
  cancel = false;
  click(&w, "Command2");
  EXPECT_EQ(d.row("SELECT telephone, latitude FROM Ships WHERE name = '\"Orca\" II'")[0].toString(), "0555");
  // Edit writes only what the dialog holds; the reported position must survive it, not return to
  // the zeros of a new ship.
  EXPECT_EQ(d.row("SELECT latitude FROM Ships WHERE name = '\"Orca\" II'")[0].toDouble(), 52);

  // The answer is queued before the click, because the question is asked and answered while the
  // click is still running.
  d.sink.answers = {ui::Answer::Yes};
  click(&w, "Command3");
  EXPECT_EQ(d.sink.messages.back().text, "Are you sure you want to delete? \"Orca\" II");
  EXPECT_EQ(entries(w), QStringList{"Bolder"});
}

TEST(ShipsWindow, TheDialogRefusesAnEmptyNameAndQuotes) {
  test::NavDatabase d;
  ShipResult r{QStringLiteral("Bolder"), QString(), false};
  gpseship dlg(r);
  // r went in with cancel false. The constructor sets it to true, so a dialog closed in any way
  // but a successful Ok counts as cancelled.
  EXPECT_TRUE(r.cancel);
  EXPECT_EQ(dlg.windowTitle(), "Enter ship");
  EXPECT_EQ(dlg.findChild<QLabel*>("Label1")->text(), "Name");
  dlg.show();
  dlg.sname()->clear();
  dlg.sname()->setFocus();
  // The keys are sent one by one, as typing does. Of the six characters the two quotes are
  // dropped, which leaves Orca.
  QTest::keyClicks(dlg.sname(), "O'r\"ca");
  EXPECT_EQ(dlg.sname()->text(), "Orca");
  dlg.sname()->clear();
  dlg.Command1_Click();
  EXPECT_EQ(d.sink.lastText(), "Description must have a value");
  // The refused Ok must leave cancel as it was, or the caller would store a ship without a name.
  EXPECT_TRUE(r.cancel);
  dlg.sname()->setText(QStringLiteral(" "));  // blanks are a name
  dlg.telephone()->setText(QStringLiteral("0123"));
  dlg.Command1_Click();
  EXPECT_FALSE(r.cancel);
  EXPECT_EQ(r.sname, " ");
  EXPECT_EQ(r.telephone, "0123");
}

// ---------------------------------------------------------------- telephone book

class TelephoneBook : public ::testing::Test {
 protected:
  // The member d is built before this body runs, so the shared recordset is opened on the new
  // database.
  TelephoneBook() { ReopenTelephoneRs(); }
  // This body runs before d is destroyed, so the recordset is closed while its database still
  // exists. The pointer lives in the shared state and would outlast the test, hence the reset; a
  // test may also have left it empty.
  ~TelephoneBook() override {
    if (shared().db.TelephoneRs) shared().db.TelephoneRs->Close();
    shared().db.TelephoneRs.reset();
  }
  test::NavDatabase d;
};

TEST_F(TelephoneBook, NewEntriesGetTheModemDefaultsAndEditKeepsTheirLength) {
  gpstel w;
  EXPECT_EQ(w.windowTitle(), "Update telephone numbers");
  TelephoneResult seen;
  bool cancel = false;
  w.showDialog = [&](TelephoneResult& r) {
    seen = r;
    // Only a new entry arrives without a name. An Edit keeps the stored one, so the rounds below
    // hand everything back unchanged.
    if (r.sname.isEmpty()) r.sname = QStringLiteral("Harbour master");
    r.cancel = cancel;
  };
  cancel = true;
  click(&w, "Command1");
  EXPECT_EQ(d.count("SELECT count(*) FROM Telephone"), 0);
  cancel = false;
  click(&w, "Command1");
  EXPECT_EQ(seen.telephone, "0");
  EXPECT_EQ(seen.dial_string, "ATDT");
  EXPECT_EQ(seen.init_string, QString());
  auto row = d.row("SELECT Name, Telephone, [Init string], [Dial string], Created FROM Telephone");
  ASSERT_EQ(row.size(), 5);
  EXPECT_EQ(row[0].toString(), "Harbour master");
  EXPECT_EQ(row[1].toString(), "0");
  // Both modem strings are stored with a blank at the end: the empty init string becomes one
  // blank, and ATDT becomes "ATDT ".
  EXPECT_EQ(row[2].toString(), " ");
  EXPECT_EQ(row[3].toString(), "ATDT ");
  EXPECT_FALSE(row[4].isNull());
  // The shared recordset was opened again and holds the new entry.
  ASSERT_TRUE(shared().db.TelephoneRs);
  EXPECT_EQ(shared().db.TelephoneRs->RecordCount(), 1);

  // Edit and Ok without a change: the dialog gets the stored strings back, and storing
  // them again does not make them grow.
  for (int i = 0; i < 3; ++i) click(&w, "Command2");
  EXPECT_EQ(seen.dial_string, "ATDT ");
  row = d.row("SELECT [Init string], [Dial string] FROM Telephone");
  EXPECT_EQ(row[0].toString(), " ");
  EXPECT_EQ(row[1].toString(), "ATDT ");
}

// Entries are found by their name (without regard to case): a second entry of one name
// could never be edited, deleted or called, so New and Edit refuse it.
TEST_F(TelephoneBook, ANameAnotherEntryCarriesIsRefused) {
  d.db->ExecuteNative(
      "INSERT INTO Telephone (Name, Telephone) VALUES ('Base', '1'), ('Marina', '3'), ('Åbenrå havn', '5')");
  // The rows were inserted past the shared recordset, so it is opened again to include them before
  // the window is made.
  ReopenTelephoneRs();
  gpstel w;
  QString name;
  w.showDialog = [&](TelephoneResult& r) {
    r.sname = name;
    r.telephone = QStringLiteral("9");
    r.cancel = false;
  };
  for (const char* other : {"MARINA", "ÅBENRÅ HAVN"}) {
    d.sink.clear();
    name = QString::fromUtf8(other);
    click(&w, "Command1");
    EXPECT_EQ(d.sink.lastText(), "Telephone already exists") << other;
    EXPECT_EQ(d.count("SELECT count(*) FROM Telephone"), 3) << other;
  }

  d.sink.clear();
  click(&w, "Command2");  // Base, renamed to Marina's name
  EXPECT_EQ(d.sink.lastText(), "Telephone already exists");
  // The refused Edit also carried telephone 9. The 1 still in the row shows that nothing of it was
  // written, not just that the name was kept.
  EXPECT_EQ(d.count("SELECT count(*) FROM Telephone WHERE Name = 'Base' AND Telephone = '1'"), 1);

  // Keeping the name, or changing only its case, is no clash.
  d.sink.clear();
  // The check for a clash must pass over the entry being edited, or Base could not become BASE.
  // The new telephone 9 shows that the rest of the edit is stored too.
  name = QStringLiteral("BASE");
  click(&w, "Command2");
  EXPECT_TRUE(d.sink.messages.empty()) << d.sink.lastText().toStdString();
  EXPECT_EQ(d.count("SELECT count(*) FROM Telephone WHERE Name = 'BASE' AND Telephone = '9'"), 1);
}

// Nothing takes the place of what went: the next Delete acts only on an entry chosen anew.
TEST_F(TelephoneBook, DeletingTwoAsksOnceAndLeavesNothingChosen) {
  d.db->ExecuteNative(
      "INSERT INTO Telephone (Name, Telephone) VALUES ('Base', '1'), ('Coast guard', '2'), ('Marina', '3')");
  ReopenTelephoneRs();
  gpstel w;
  ASSERT_EQ(entries(w), (QStringList{"Base", "Coast guard", "Marina"}));
  // Selecting through the selection model does not move the current index, so this leaves rows 1
  // and 2 selected whatever is current. Delete must follow the selection.
  w.List1()->selectionModel()->select(w.model()->index(1), QItemSelectionModel::Select);
  w.List1()->selectionModel()->select(w.model()->index(2), QItemSelectionModel::Select);
  w.List1()->selectionModel()->select(w.model()->index(0), QItemSelectionModel::Deselect);
  // One answer has to do for both entries. With several selected the question names none of them,
  // whereas for a single entry it ends with the name.
  d.sink.answers = {ui::Answer::Yes};
  click(&w, "Command3");
  ASSERT_EQ(d.sink.messages.size(), 1u);
  EXPECT_EQ(d.sink.lastText(), "Are you sure you want to delete this selection?");
  EXPECT_EQ(entries(w), QStringList{"Base"});
  // Base is still in the list but must not become current by itself, or a second click on Delete
  // would aim at it.
  EXPECT_TRUE(w.currentEntry().isEmpty());
  EXPECT_TRUE(w.selectedEntries().isEmpty());
  EXPECT_EQ(shared().db.TelephoneRs->RecordCount(), 1);
}

TEST_F(TelephoneBook, TheDialogDropsQuotesFromEveryField) {
  TelephoneResult r{QStringLiteral("Base"), QStringLiteral("0"), QString(), QStringLiteral("ATDT"), false};
  gpsetel dlg(r);
  EXPECT_TRUE(r.cancel);
  EXPECT_EQ(dlg.findChild<QLabel*>("Label3")->text(), "Init string");
  dlg.show();
  for (const char* name : {"sname", "telephone", "init_string", "dial_string"}) {
    auto* f = dlg.findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(f, nullptr) << name;
    f->clear();
    f->setFocus();
    // Five keys are typed and the two quotes are dropped, so each field ends up with ATZ.
    QTest::keyClicks(f, "A'T\"Z");
    EXPECT_EQ(f->text(), "ATZ") << name;
  }
  dlg.Command1_Click();
  EXPECT_FALSE(r.cancel);
  EXPECT_EQ(r.init_string, "ATZ");
}

TEST_F(TelephoneBook, ThePickListReturnsTheChosenEntryAndLeavesTheRecordsetOnIt) {
  d.db->ExecuteNative(
      "INSERT INTO Telephone (Name, Telephone, [Init string], [Dial string]) VALUES ('Marina', '0555', 'AT&F ', "
      "'ATDP '), ('Base', '0123', ' ', 'ATDT ')");
  ReopenTelephoneRs();
  auto& nav = shared().nav;
  {
    gpsseltel w;
    EXPECT_EQ(w.windowTitle(), "Telephone number");
    ASSERT_EQ(w.List1()->count(), 2);
    EXPECT_EQ(w.List1()->currentItem()->text(), "Base");
    // Marina was inserted first, but the list is in order of name: Base is row 0 and Marina row 1.
    w.List1()->setCurrentRow(1);
    w.Command5_Click();
    EXPECT_EQ(nav.CallName, "Marina");
    EXPECT_EQ(nav.CallTelephone, "0555");
    // The two entries differ in their dial string, so "ATDP " proves that the recordset stands on
    // Marina and not on Base.
    EXPECT_EQ(shared().db.TelephoneRs->Field("Dial string").toString(), "ATDP ");
  }
  gpsseltel w;
  // CallName and CallTelephone still hold Marina from the first window. Cancel must empty them, or
  // the earlier choice would pass for a new one.
  w.Command1_Click();
  EXPECT_TRUE(nav.CallName.isEmpty());
  EXPECT_TRUE(nav.CallTelephone.isEmpty());
}

TEST_F(TelephoneBook, AnEmptyPickListSaysNoRecordSelected) {
  gpsseltel w;
  w.Command5_Click();
  EXPECT_EQ(d.sink.lastText(), "No record selected");
}

// ---------------------------------------------------------------- call ships window

TEST(CallShipsWindow, ListsEveryShipAndKeepsItsMenuItemOffWhileOpen) {
  test::NavDatabase d;
  d.db->ExecuteNative("INSERT INTO Ships (name, telephone) VALUES ('Zeemeeuw', '1'), ('Albatros', NULL)");
  // Declared outside the block so that it outlives the window, which gets its address through
  // modemPort.
  comm::CommControl port;
  {
    gpscship w;
    w.modemPort = [&] { return &port; };
    EXPECT_EQ(w.windowTitle(), "Call ships");
    EXPECT_EQ(w.findChild<QPushButton*>("Command5")->text(), "C&all");
    EXPECT_FALSE(shared().mainwin.menuEnabled("t_cships"));
    ASSERT_EQ(w.List1()->count(), 2);
    EXPECT_EQ(w.List1()->item(0)->text(), "Albatros");
    // Nothing is selected at the start, so a ship is called only after the user has picked it.
    EXPECT_TRUE(w.List1()->selectedItems().isEmpty());
    // A ship without a number is listed; calling it says so and dials nothing.
    w.List1()->item(0)->setSelected(true);
    w.Command5_Click();
    EXPECT_EQ(d.sink.lastText(), "No telephone number to dial for Albatros");
    // The ship is taken out of the selection even though it could not be dialled, so pressing Call
    // again does not try it a second time.
    EXPECT_TRUE(w.List1()->selectedItems().isEmpty());
    EXPECT_FALSE(port.PortOpen());
  }
  // The test never closes the window itself; once the block has ended and the window is destroyed,
  // the menu item must be available again.
  EXPECT_TRUE(shared().mainwin.menuEnabled("t_cships"));
}

// ---------------------------------------------------------------- texts

TEST(ShipTexts, EveryWindowHasItsTextProcedureAndTheCallingDialogItsCaptions) {
  // The names are gathered first and then looked up one by one, so neither their order nor the
  // presence of other windows in the list matters.
  QStringList registered;
  for (const texts::TextWindow& w : texts::TextWindows()) registered << w.name;
  for (const char* name : {"gpscall", "gpscship", "gpseship", "gpsetel", "gpsgsm", "gpspshow", "gpsseltel", "gpsship",
                           "gpssshow", "gpstel"})
    EXPECT_TRUE(registered.contains(QLatin1String(name))) << name;
  CallTarget target{QStringLiteral("Albatros"), QStringLiteral("0123")};
  gpscall w(target);
  EXPECT_EQ(w.windowTitle(), "Calling");
  EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "Telephone");
  EXPECT_EQ(w.findChild<QLabel*>("sname")->text(), "Albatros");
  EXPECT_EQ(w.findChild<QLabel*>("telephone")->text(), "0123");
  EXPECT_EQ(w.findChild<QPushButton*>("Command1")->text(), "&Cancel");
}

}  // namespace
}  // namespace bw::ships
