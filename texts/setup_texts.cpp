// English texts of the setup windows: navigation, deviation table, colours and widths,
// toolbar, status bar and graphs.
#include "texts/setup_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Words the setup windows and supplies labels and messages for refused input. Windows with rows of
// like controls build a vector of items in loops, where the array position becomes the index of
// the control; the others pass a fixed list. Either way the items end in one texts::ApplyTexts
// call, with common words taken from texts::Tables(). The order of the arrays is therefore part of
// the contract with the windows: moving an entry moves its text to another control.
void SetTexts_gpscolor(QWidget* window) {
  const auto& t = texts::Tables();
  std::vector<texts::TextItem> items{texts::Caption(QStringLiteral("Color / Width"))};
  // The position here is the index of Label1: "Waypoints" goes to index 0, "Routes" to 1 and
  // "Radar" to 8. The array size and the loop bound below are separate literals and have to change
  // together.
  const char* const rows[9] = {"Waypoints", "Routes",          "Circles/Heading", "Tracks", "Drawn track",
                               "Drawn fix", "Proximity/Zones", "Position",        "Radar"};
  for (int i = 0; i < 9; ++i) items.push_back(texts::Text(QStringLiteral("Label1"), i, QLatin1String(rows[i])));
  // These tool tips are bound by control name, not by index, so the order of this list need not
  // follow the rows above.
  for (const char* box : {"col_wps", "col_rts", "col_ctr", "col_dtr", "col_dfx", "col_wpp", "col_cir", "col_rdr"})
    items.push_back(texts::ToolTip(QLatin1String(box), QStringLiteral("Click to browse")));
  items.push_back(texts::Text(QStringLiteral("Label2"), QStringLiteral("Color")));
  items.push_back(texts::Text(QStringLiteral("Label3"), QStringLiteral("Width")));
  items.push_back(texts::Text(QStringLiteral("Command1"), t.WordOk));
  items.push_back(texts::Text(QStringLiteral("Command2"), t.WordCancel));
  texts::ApplyTexts(window, items);
}

void SetTexts_gpsdev(QWidget* window) {
  const auto& t = texts::Tables();
  std::vector<texts::TextItem> items{texts::Caption(QStringLiteral("Edit deviation table"))};
  // Entry i is the heading i times 22.5 degrees: entry 3 is 67.5° and entry 15 is 337.5°, one step
  // short of the full circle. Keep this order, because the index alone ties a heading to its
  // label.
  const char* const headings[16] = {"0°",   "22.5°",  "45°",  "67.5°",  "90°",  "112.5°", "135°", "157.5°",
                                    "180°", "202.5°", "225°", "247.5°", "270°", "292.5°", "315°", "337.5°"};
  // The degree sign takes two bytes in UTF-8. Read as Latin-1, as the plain texts of the other
  // windows are, it would show as two characters, hence fromUtf8 here.
  for (int i = 0; i < 16; ++i)
    items.push_back(texts::Text(QStringLiteral("Label1"), i, QString::fromUtf8(headings[i])));
  items.push_back(texts::Text(QStringLiteral("Label2"), QStringLiteral("(West = negative, East = positive)")));
  items.push_back(texts::Text(QStringLiteral("Command1"), t.WordOk));
  items.push_back(texts::Text(QStringLiteral("Command2"), t.WordCancel));
  texts::ApplyTexts(window, items);
}

void SetTexts_gpsgset(QWidget* window) {
  const auto& t = texts::Tables();
  std::vector<texts::TextItem> items{texts::Caption(QStringLiteral("Setup graph"))};
  // This array and the units below run in parallel: index 0 is temperature in degrees, 1 the
  // barograph, 2 depth in meters. An entry added to one needs its partner in the other and a
  // higher loop bound.
  const QString words[3] = {t.WordTemperature, t.WordBarograph2, t.WordDepth2};
  const char* const units[3] = {"Degrees", "Milibar", "Meters"};
  for (int g = 0; g < 3; ++g) {
    // Tabs are counted from 1 while the label indexes count from 0, so g = 0 fills tab 1 and the
    // labels with index 0. The ampersand in front makes the first letter of the word its shortcut,
    // so the table words should not bring an ampersand of their own.
    items.push_back(texts::Tab(QStringLiteral("TabStrip1"), g + 1, QStringLiteral("&") + words[g]));
    items.push_back(texts::Text(QStringLiteral("Label1"), g, QStringLiteral("Interval")));
    items.push_back(texts::Text(QStringLiteral("Label2"), g, QStringLiteral("Minimum")));
    items.push_back(texts::Text(QStringLiteral("Label3"), g, QStringLiteral("Maximum")));
    items.push_back(texts::Text(QStringLiteral("Label4"), g, QStringLiteral("Period")));
    items.push_back(texts::Text(QStringLiteral("Label5"), g, QStringLiteral("Minutes")));
    // The unit is written to two labels of the same graph; for g = 2 both Label6 and Label7 show
    // "Meters". Changing a unit here changes only the wording, no value is converted.
    items.push_back(texts::Text(QStringLiteral("Label6"), g, QLatin1String(units[g])));
    items.push_back(texts::Text(QStringLiteral("Label7"), g, QLatin1String(units[g])));
    items.push_back(texts::Text(QStringLiteral("Label8"), g, QStringLiteral("Hours")));
  }
  items.push_back(texts::Text(QStringLiteral("c_ok"), t.WordOk));
  items.push_back(texts::Text(QStringLiteral("c_cancel"), t.WordCancel));
  texts::ApplyTexts(window, items);
}

void SetTexts_gpssetup(QWidget* window) {
  const auto& t = texts::Tables();
  // Shortens the entries that have one control and a literal caption. It reads both strings as
  // Latin-1, so a caption with characters beyond that needs texts::Text with a QString instead.
  // Table words, indexed controls and tabs also call the texts functions directly.
  auto text = [](const char* control, const char* caption) {
    return texts::Text(QLatin1String(control), QLatin1String(caption));
  };
  texts::ApplyTexts(window,
                    {
                        texts::Caption(QStringLiteral("Navigation")),
                        texts::Text(QStringLiteral("Command1"), t.WordOk),
                        texts::Text(QStringLiteral("Command2"), t.WordCancel),
                        text("sm", "Statute"),
                        text("nm", "Nautical"),
                        text("km", "Metric"),
                        text("pos_aut", "Automatic"),
                        text("pos_man", "Manual"),
                        text("oldcursor", "Fixed arrow"),
                        text("Check1", "Start with folder"),
                        text("startlog", "Start log at startup"),
                        text("Label1", "GPS Datum"),
                        text("Label2", "Decimals"),
                        text("Label3", "Local time (UTC+)"),
                        text("Label4", "Track accuracy (pixels)"),
                        text("Label5", "Log interval (seconds)"),
                        text("Label6", "Units"),
                        text("Label7", "Track interval"),
                        text("Label8", "Chart search"),
                        text("Label9", "Variation"),
                        text("Label10", "Seconds"),
                        text("Label11", "Testfile input"),
                        text("Label12", "(Times/Second)"),
                        text("Label16", "Grid distance"),
                        texts::Text(QStringLiteral("Label17"), t.WordSpeed),
                        text("Label18", "Positioning"),
                        text("fs_normal", "Overview chart"),
                        text("fs_scale", "Detail chart"),
                        texts::Tab(QStringLiteral("TabStrip1"), 1, QStringLiteral("&General")),
                        texts::Tab(QStringLiteral("TabStrip1"), 2, QStringLiteral("&Navigation")),
                        text("LabelGPSCursor", "GPS cursor"),
                        texts::Text(QStringLiteral("ChartView"), 0, QStringLiteral("Center")),
                        texts::Text(QStringLiteral("ChartView"), 1, QStringLiteral("Margin")),
                        text("LabelCrosshair", "Crosshair"),
                        text("LabelCrosshairColor", "Color"),
                        text("CheckInverse", "Inverse"),
                        text("LabelZoom", "Marvessa zoom mode"),
                        texts::Text(QStringLiteral("OptionZoom"), 0, QStringLiteral("Center around GPS position")),
                        texts::Text(QStringLiteral("OptionZoom"), 1, QStringLiteral("Center around window center")),
                        texts::Text(QStringLiteral("OptionZoom"), 2, QStringLiteral("Center around mouse position")),
                        text("LabelAutoScroll", "Auto Scroll"),
                        text("CheckAutoScroll", "Enabled"),
                        text("LabelAutoScrollSpeed", "Speed"),
                    });
}

void SetTexts_gpsstat(QWidget* window) {
  const auto& t = texts::Tables();
  std::vector<texts::TextItem> items{texts::Caption(QStringLiteral("Setup statusbar"))};
  // The position is the index of the Check1 box, from 0 for "Input status" to 14 for "Selected
  // folder". A panel inserted in the middle shifts the text of every box after it, so the window's
  // boxes must be renumbered in step.
  const char* const panels[15] = {"Input status",
                                  "Position",
                                  "Date",
                                  "Time",
                                  "Course over ground",
                                  "Speed over ground",
                                  "Depth",
                                  "Water temperature",
                                  "Wind direction",
                                  "Wind speed",
                                  "Barometric pressure",
                                  "Magnetic course",
                                  "Speed through water",
                                  "Logging status",
                                  "Selected folder"};
  for (int i = 0; i < 15; ++i) items.push_back(texts::Text(QStringLiteral("Check1"), i, QLatin1String(panels[i])));
  items.push_back(texts::Text(QStringLiteral("Command1"), t.WordOk));
  items.push_back(texts::Text(QStringLiteral("Command2"), t.WordCancel));
  texts::ApplyTexts(window, items);
}

// OK and Cancel sit on Command3 and Command4 here, unlike Command1 and Command2 in the other setup
// windows that use those names.
void SetTexts_gpsstool(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Setup toolbar")),
                                texts::Text(QStringLiteral("Command3"), t.WordOk),
                                texts::Text(QStringLiteral("Command4"), t.WordCancel),
                                texts::Text(QStringLiteral("Command5"), QStringLiteral("Default")),
                            });
}

// The navigation window's ChartView option 1 carries the same word as its own literal, so a
// rewording has to be made in both places.
QString ViewMarginLabel() { return QStringLiteral("Margin"); }
// In the window this field is labelled just "Speed" beside an "Auto Scroll" label; a message
// stands alone and needs the full name.
QString AutoScrollSpeedLabel() { return QStringLiteral("Auto scroll speed"); }
// The heading is inserted as it is and no degree sign is added: "22.5" would give "Deviation at
// 22.5", so pass the label's text with its sign.
QString DeviationFieldLabel(const QString& heading) { return QStringLiteral("Deviation at %1").arg(heading); }
QString FieldInGroupLabel(const QString& field, const QString& graph) {
  return QStringLiteral("%1 (%2)").arg(field, graph);
}

QString TrackIntervalCannotBeZeroText() { return QStringLiteral("Track interval cannot be zero"); }

QString NoToolbarEntrySelectedText() { return QStringLiteral("No entry selected"); }

// Path and reason go in with one arg call, which replaces both markers in a single pass. Chained
// calls would go wrong for a file name that itself contains "%2", as the reason would land inside
// the path.
QString VesselPictureNotUsableText(const QString& path, const QString& reason) {
  return QStringLiteral("The vessel picture %1 cannot be used: %2").arg(path, reason);
}

}  // namespace bw
