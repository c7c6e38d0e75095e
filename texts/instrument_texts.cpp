// Texts of the instrument panel, the wind window, the satellite status and the NMEA
// message window.
#include "texts/instrumenttexts.h"
#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Titles the panel's numbered labels, its buttons and its five tabs. The values shown beside the
// labels are not written here; InstrumentTexts holds the words that go with them.
void SetTexts_gpsinstr(QWidget* window) {
  const auto& t = texts::Tables();
  // Shortens the entries for the Label1 array to a number and a text. QStringLiteral needs a
  // literal at compile time and cannot take the text pointer, hence fromUtf8, which decodes it at
  // run time.
  auto label = [](int element, const char* text) {
    return texts::Text(QStringLiteral("Label1"), element, QString::fromUtf8(text));
  };
  // The element numbers tie each text to its label, so they must not be closed up: 20 gets no text
  // here, and Depth (0 and 8) and VMG (11 and 17) each occur twice on purpose of their numbers.
  // Element 19 goes to texts::Text directly because its word comes from the shared table. The tabs
  // are listed as 3, 1, 2, 4, 5, and the number names the tab. The mnemonics R, W, T, I, D and G
  // are all different; a new one should not repeat them.
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Instruments")),
                                label(0, "Depth"),
                                label(1, "Watertemperature"),
                                label(2, "Heading (True)"),
                                label(3, "Heading (Magnetic)"),
                                label(4, "Speed through water"),
                                label(5, "Wind direction"),
                                label(6, "Wind beaufort"),
                                label(7, "Wind knots"),
                                label(8, "Depth"),
                                label(9, "Autopilot locked on:"),
                                label(10, "Trip distance"),
                                label(11, "VMG"),
                                label(12, "Average speed"),
                                label(13, "DMG"),
                                label(14, "CMG (True)"),
                                label(15, "Wind kilometers"),
                                label(16, "Elapsed time"),
                                label(17, "VMG"),
                                label(18, "Tack course"),
                                texts::Text(QStringLiteral("Label1"), 19, t.WordPosition),
                                label(21, "COG"),
                                label(22, "SOG"),
                                label(23, "Date"),
                                label(24, "Time"),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("True")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("App.")),
                                texts::Text(QStringLiteral("ab"), QStringLiteral("Absolute")),
                                texts::Text(QStringLiteral("rel"), QStringLiteral("Relative")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Reset")),
                                texts::Tab(QStringLiteral("TabStrip1"), 3, QStringLiteral("&Wind")),
                                texts::Tab(QStringLiteral("TabStrip1"), 1, QStringLiteral("&Trip")),
                                texts::Tab(QStringLiteral("TabStrip1"), 2, QStringLiteral("&Instruments")),
                                texts::Tab(QStringLiteral("TabStrip1"), 4, QStringLiteral("Wind &display")),
                                texts::Tab(QStringLiteral("TabStrip1"), 5, QStringLiteral("&GPS")),
                            });
}

// Label1 is numbered per window: element 0 is VMG here but Depth on the instrument panel, so
// entries cannot be copied from one list to the other by number.
void SetTexts_gpsswind(QWidget* window) {
  // The caption stays "Wind" as the window is built.
  texts::ApplyTexts(window, {
                                texts::Text(QStringLiteral("wa"), QStringLiteral("App")),
                                texts::Text(QStringLiteral("wt"), QStringLiteral("True")),
                                texts::Text(QStringLiteral("Label1"), 0, QStringLiteral("VMG")),
                                texts::Text(QStringLiteral("Label1"), 1, QStringLiteral("Speed")),
                                texts::Text(QStringLiteral("Label1"), 2, QStringLiteral("Force")),
                                texts::Text(QStringLiteral("Label1"), 3, QStringLiteral("Tack")),
                            });
}

void SetTexts_gpsstatus(QWidget* window) {
  // "Fix", "PDOP", "HDOP" and "VDOP" stay as the window is built.
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Satellite status"))});
}

void SetTexts_gpsmess(QWidget* window) { texts::ApplyTexts(window, {texts::Caption(QStringLiteral("NMEA messages"))}); }

// Returns a reference to one shared set, so a refresh can call it for each value without building
// the strings again.
const InstrumentWords& InstrumentTexts() {
  // Built once, at the first call. The strings fill the fields of InstrumentWords by position,
  // from feet to noValue, and since all of them are QString, a swapped pair would compile and show
  // the wrong word. The spaces belong to the words: 12 followed by " Ft" gives "12 Ft", while "°C"
  // joins its number directly, and "Manual " and "Automatic " end in a space so that another word
  // can follow.
  static const InstrumentWords words{
      QStringLiteral(" Ft"),
      QStringLiteral(" M"),
      QStringLiteral("°C"),
      QStringLiteral("°"),
      QStringLiteral(" Bf"),
      QStringLiteral("-"),
      QStringLiteral("No information"),
      QStringLiteral("No fix"),
      QStringLiteral("Manual "),
      QStringLiteral("Automatic "),
      QStringLiteral("2D"),
      QStringLiteral("3D"),
      QStringLiteral("--"),
  };
  return words;
}


}  // namespace bw
