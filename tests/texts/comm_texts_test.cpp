// The communication windows show their English texts once loaded: each window is built as
// the program builds it and every text its procedure sets is read back from the control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/textbinding.h"
#include "texts/textwindows.h"

namespace bw {
namespace {

// Which property of a control is compared: its own text, its tooltip, or the label of one of its
// tabs.
enum class What { Text, ToolTip, Tab };

// One expected text. The two last fields have defaults, so a row for a plain text names just the
// control and the text.
struct Expected {
  QString control;  // "Label1" or "Label1(2)"
  QString text;
  What what = What::Text;
  // Needed with What::Tab: the default 0 would ask for index -1, for which Qt gives an empty text.
  int tab = 0;  // Tab: number counted from 1
};

// Reads a text back as the control holds it, with the & of a mnemonic still in it. When it can't,
// it returns a marker in angle brackets, so the comparison fails with a readable reason instead of
// stopping the run.
QString shownText(QWidget* window, const Expected& e) {
  QObject* o = texts::FindControl(window, e.control);
  if (!o) return QStringLiteral("<missing>");
  auto* w = qobject_cast<QWidget*>(o);
  if (e.what == What::ToolTip) return w ? w->toolTip() : QStringLiteral("<no widget>");
  // A tab strip may be either class, so both are tried. Qt counts tabs from 0: tab 1 of the row is
  // index 0.
  if (e.what == What::Tab) {
    if (auto* tabs = qobject_cast<QTabWidget*>(o)) return tabs->tabText(e.tab - 1);
    if (auto* bar = qobject_cast<QTabBar*>(o)) return bar->tabText(e.tab - 1);
    return QStringLiteral("<no tab strip>");
  }
  // These three classes have no common text accessor, so each is tried in turn. A control of
  // another kind, such as a line edit, ends at the marker below and needs a branch here before it
  // can be listed.
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
  return QStringLiteral("<unknown control>");
}

// Makes a fresh window through the factory registered under this name; the caller owns it. A name
// that is not registered gives null.
std::unique_ptr<QWidget> build(const QString& name) {
  for (const texts::TextWindow& entry : texts::TextWindows())
    if (entry.name == name) return entry.make();
  return nullptr;
}

// Checks one window's caption and controls, then destroys the window on return. A window that
// can't be built ends only this helper, so the calling test goes on to the next window.
void expectTexts(const QString& name, const QString& caption, const std::vector<Expected>& expected) {
  SCOPED_TRACE(name.toStdString());
  std::unique_ptr<QWidget> window = build(name);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), caption);
  // EXPECT, not ASSERT: one wrong text does not hide the others, and each failure names its
  // control.
  for (const Expected& e : expected) EXPECT_EQ(shownText(window.get(), e), e.text) << e.control.toStdString();
}

// A row of texts repeated on pages first..last of a control array.
std::vector<Expected> onPages(int first, int last, const std::vector<std::pair<const char*, const char*>>& rows) {
  std::vector<Expected> out;
  // Both ends are included: pages 0 to 5 with four rows give 24 entries, page by page.
  for (int i = first; i <= last; ++i)
    for (const auto& [control, text] : rows)
      out.push_back({texts::ElementName(QLatin1String(control), i), QString::fromUtf8(text)});
  return out;
}

// Goes through six windows in turn. Lists for windows with repeated pages are put together first,
// the others are written in place.
TEST(CommunicationTexts, EveryWindowShowsItsTexts) {
  // The shared text tables are filled before any window is built, so that texts taken from them
  // are there.
  SetMessageTexts();
  SetCommonTexts();

  expectTexts(QStringLiteral("gpscauto"), QStringLiteral("Setup Autopilot/Go to"),
              {{"alarm", "Alarm at arrival"},
               {"automatic", "Turn automatically"},
               {"autopilot", "Autopilot"},
               {"Label1", "Talker Id"},
               {"Label2", "NMEA messages"},
               {"Label3", "Alarm at"},
               {"Label4", "Turn at"},
               {"Command2", "&Cancel"},
               {"Command3", "&Ok"},
               // left as laid out
               {"aam", "AAM"},
               {"Check1", "RMB"},
               {"Label5", "Nm"}});

  // Six pages of four texts, then five single controls: 29 entries in all.
  std::vector<Expected> cnmea = onPages(
      0, 5, {{"Frame1", "NMEA input"}, {"Frame2", "NMEA output"}, {"allnmea", "All NMEA"}, {"Label1", "Talker id"}});
  cnmea.push_back({"Command1", "&Ok"});
  cnmea.push_back({"Command2", "&Cancel"});
  cnmea.push_back({"nmeain(0)", "DBS/K"});
  cnmea.push_back({"nmeaout(131)", "ZDA"});  // page 5, last sentence
  cnmea.push_back({"DPTin5", "DPT"});
  expectTexts(QStringLiteral("gpscnmea"), QStringLiteral("Setup NMEA"), cnmea);

  // All four channel pages alike, in use or not; the parity letters match the buttons' names.
  std::vector<Expected> comm = onPages(0, 3,
                                       {{"Label1", "Baudrate"},
                                        {"Label2", "Parity"},
                                        {"Label3", "Bits"},
                                        {"Label4", "Stopbits"},
                                        {"Label5", "Port"},
                                        {"Label13", "Handshaking"},
                                        {"parityodd", "O"},
                                        {"parityno", "N"},
                                        {"parityeven", "E"},
                                        {"hand1", "None"},
                                        {"hand2", "XON/XOFF"},
                                        {"hand3", "RTS/CTS"},
                                        {"nmeaoutput", "NMEA output"},
                                        {"autopilot", "Autopilot"},
                                        {"bits7", "7"},
                                        {"stopbits2", "2"},
                                        {"port4", "4"}});
  // These buttons occur once in the window, not once per page, so they are added after the 17 rows
  // of each of the four pages: 68 + 4 = 72 entries.
  for (const Expected& e : std::vector<Expected>{
           {"Command1", "&Ok"}, {"Command2", "&Cancel"}, {"Command3", "&Add"}, {"Command4", "&Delete"}})
    comm.push_back(e);
  expectTexts(QStringLiteral("gpscomm"), QStringLiteral("Communication"), comm);

  expectTexts(QStringLiteral("gpsnmea"), QStringLiteral("NMEA status"),
              {{"Label4", "Sentence"},
               {"Label5", "Received"},
               {"Label6", "Discarded"},
               {"Label7", "Sentence"},
               {"Label8", "Received"},
               {"Label9", "Discarded"},
               {"Label1(0)", "DBS"},
               {"Label1(21)", "ZDA"}});

  // TabStrip1 is listed three times, once for each tab, and wplist is checked by its tooltip
  // instead of its text.
  expectTexts(QStringLiteral("gpssimul"), QStringLiteral("Simulation"),
              {{"TabStrip1", "&Vessel", What::Tab, 1},
               {"TabStrip1", "&Environment", What::Tab, 2},
               {"TabStrip1", "&Adjust", What::Tab, 3},
               {"Label2", "Track"},
               {"Label3", "Speed"},
               {"Label5", "Course"},
               {"Label6", "Speed"},
               {"Label8", "Wind speed"},
               {"Label9", "Kts"},
               {"Label10", "Apparent wind"},
               {"Label11", "Temperature"},
               {"Label13", "Pressure"},
               {"ok", "&Ok"},
               {"cancel", "&Cancel"},
               {"wplist", "Select waypoint", What::ToolTip},
               {"Label17", "Depth"},
               {"Label18", "Meters"},
               {"Label12", "° C"},
               {"Label14", "Milibar"}});

  expectTexts(QStringLiteral("gpstime"), QStringLiteral("Set Pc time & date"),
              {{"Label1", "Date"}, {"Label3", "Time"}, {"Command1", "&Ok"}, {"Command2", "&Cancel"}});
  // Puts the shared state back so that later tests in the same process don't see the texts loaded
  // here.
  resetShared();
}

}  // namespace
}  // namespace bw
