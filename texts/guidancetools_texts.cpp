/*
 * Fills the great-circle window and the $GPWPL setup window with their English texts, and words
 * the message for an interval that yields too many route points. Each SetTexts procedure builds
 * one list of entries, pairing a control's name with its text, and hands the whole list to
 * texts::ApplyTexts together with the window. Words such as OK and Cancel come from the shared
 * table, the rest are literals here. The procedures keep no state of their own, and neither
 * depends on the other having run.
 */
#include "texts/guidancetools_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Only words the message; the caller counts the points and supplies the limit. With maxPoints 500
// it reads "more than 500 route points", so a route of exactly 500 is not what it describes.
QString TextTooManyRoutePoints(int maxPoints) {
  return QStringLiteral("This interval gives more than %1 route points; choose a larger interval.").arg(maxPoints);
}

// The control names are plain strings that the compiler cannot check against the window, so
// renaming a control means renaming it here too. In the button texts the & marks the mnemonic
// letter: C for Calculate and R for Create route, which keeps the two apart.
void SetTexts_gpsgcalc(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Great circle calculations")),
                                texts::Text(QStringLiteral("Label5"), t.WordCourse),
                                texts::Text(QStringLiteral("Label6"), t.WordDistance),
                                texts::Text(QStringLiteral("Label13"), QStringLiteral("Route point every")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Calculate")),
                                texts::Text(QStringLiteral("Command3"), QStringLiteral("Create &route")),
                                texts::Text(QStringLiteral("Frame1"), QStringLiteral("Result")),
                                texts::ToolTip(QStringLiteral("wplist1"), QStringLiteral("Select waypoint")),
                                texts::ToolTip(QStringLiteral("wplist2"), QStringLiteral("Select waypoint")),
                            });
}

// The three Combo1 entries carry no index, so their order in this list is all that sets one apart
// from another besides its text.
void SetTexts_gpswpl(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Setup $GPWPL")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("NMEA")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Decimals")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Maximum number")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Maximum length")),
                                texts::Text(QStringLiteral("number"), QStringLiteral("Number")),
                                texts::Text(QStringLiteral("naam"), QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("Fill character")),
                                texts::Text(QStringLiteral("Label7"), QStringLiteral("Interval")),
                                texts::Text(QStringLiteral("Label8"), QStringLiteral("NMEA Format")),
                                texts::Text(QStringLiteral("Label9"), QStringLiteral("Custom Format")),
                                texts::Item(QStringLiteral("Combo1"), QStringLiteral("Custom format")),
                                texts::Item(QStringLiteral("Combo1"), QStringLiteral("Furuno GP-30/31 compatible")),
                                texts::Item(QStringLiteral("Combo1"), QStringLiteral("MLR SP 24XC compatible")),
                            });
}

}  // namespace bw
