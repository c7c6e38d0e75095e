// English texts of the main window, its toolbar, the tip window and the zoom-factor dialog.
#include "texts/mainwin_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// The panel names are keys and do not match the words shown. "datum" is the panel with the
// calendar date, not a geodetic datum, and "tijd" is the time. "coursew" and "speedw" are the
// magnetic course and the speed through water, next to "course" and "speed" over ground; mixing up
// the pairs would mislabel the readings. The caption carries the version number as a literal, so a
// new version needs an edit here.
void SetTexts_gps(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Brimwave Pro ") + QStringLiteral("3.3")),
                                texts::PanelToolTip(QStringLiteral("inputlab"), QStringLiteral("Type of input")),
                                texts::PanelToolTip(QStringLiteral("position"), QStringLiteral("Current position")),
                                texts::PanelToolTip(QStringLiteral("datum"), QStringLiteral("Date")),
                                texts::PanelToolTip(QStringLiteral("tijd"), QStringLiteral("Time")),
                                texts::PanelToolTip(QStringLiteral("course"), QStringLiteral("Course over ground")),
                                texts::PanelToolTip(QStringLiteral("speed"), QStringLiteral("Speed over ground")),
                                texts::PanelToolTip(QStringLiteral("logfile"), QStringLiteral("Logging status")),
                                texts::PanelToolTip(QStringLiteral("depth"), QStringLiteral("Depth")),
                                texts::PanelToolTip(QStringLiteral("temp"), QStringLiteral("Water temperature")),
                                texts::PanelToolTip(QStringLiteral("winddir"), QStringLiteral("Wind direction")),
                                texts::PanelToolTip(QStringLiteral("wind"), QStringLiteral("Wind speed")),
                                texts::PanelToolTip(QStringLiteral("pressure"), QStringLiteral("Barometric pressure")),
                                texts::PanelToolTip(QStringLiteral("coursew"), QStringLiteral("Magnetic course")),
                                texts::PanelToolTip(QStringLiteral("speedw"), QStringLiteral("Speed through water")),
                                texts::PanelToolTip(QStringLiteral("folder"), QStringLiteral("Selected folder")),
                            });
}

void SetTexts_FormTip(QWidget* window) {
  const auto& t = texts::Tables();
  // Built afresh from its first piece at every opening, never appended to the last one.
  QString tip = QStringLiteral(
      "To speed up Brimwave Pro you should set your display settings to 256 colors when "
      "using charts ");
  // Continues the sentence begun above, whose piece ends in a space for this purpose. QChar(13) is
  // a carriage return and separates the two pieces of advice.
  tip += QStringLiteral("(i.e. Korrel chart series).") + QChar(13);
  // The space at the end is needed because the next piece follows directly; without it the text
  // would read "BSB-charts),you".
  tip += QStringLiteral("When you are using charts with more than 256 colors (i.e. .jpg images or BSB-charts), ");
  tip += QStringLiteral("you should set your display settings to 16-bit color.");
  // The label receives the finished text in one go, so all pieces have to be joined before this
  // call.
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Brimwave Pro Tip!")),
                                texts::Text(QStringLiteral("LabelTip"), tip),
                                texts::Text(QStringLiteral("CheckShowTip"), QStringLiteral("Show tip at startup")),
                                texts::Text(QStringLiteral("ButtonOk"), t.WordOk),
                            });
}

// Sets the fixed texts only. The limits on the factor are told by ZoomRangeText, when the caller
// asks for it.
void SetTexts_gpszoom(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Zoomfactor")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Factor")),
                                texts::Text(QStringLiteral("ok"), t.WordOk),
                                texts::Text(QStringLiteral("cancel"), t.WordCancel),
                            });
}

// Returns the 30 toolbar texts as a bare list, without the name of the button each belongs to.
// Position is therefore the only link: the MOB text is at index 11, and a text inserted before it
// would shift it and all later ones by one. Add, remove or reorder entries together with whatever
// reads the list by index. A new list is built at each call, so a caller may change its copy.
QStringList ToolbarTexts() {
  const auto& t = texts::Tables();
  return {t.WordMarkActualPosition,
          t.WordSelectFolder,
          t.WordCalculations,
          t.WordShowWind,
          t.WordShowWaypoints,
          t.WordLogEntry,
          t.WordShowLog,
          t.WordInstruments,
          t.WordWaterTemperatureGraph,
          t.WordDepthGraph,
          t.WordBarograph,
          t.WordMOB,
          t.WordShowOverview,
          t.WordSelectWaypoints,
          t.WordCenterChart,
          t.WordZoom,
          t.WordShowCircles,
          t.WordRefreshChart,
          t.WordGoToWaypoint,
          t.WordSetPCTime,
          t.WordSelectRoute,
          t.WordShowRoute,
          t.WordAnchorWatch,
          t.WordCallShips,
          t.WordPlotShips,
          t.WordCommunication,
          t.WordSearchChart,
          t.WordNightScreen,
          t.WordAutomaticPositioning,
          t.WordFindAlternateChart};
}

// The folder comes last and no full stop follows it, so the path shown ends exactly where the real
// one does.
QString HelpNotInstalledText(const QString& folder) {
  return QStringLiteral("Help is not installed. The help pages belong in the folder ") + folder;
}

// Both limits count as allowed: 5 and 400 read "from 5 to 400". The value -1 is named separately
// because it is not a factor but the request to fit the chart, so a range check made with these
// limits has to let it through first. The -1 is written into the text and would need changing here
// if that value changed.
QString ZoomRangeText(int smallest, int largest) {
  return QStringLiteral("Zoomfactor must be a number from %1 to %2, or -1 to fit the chart in the window.")
      .arg(smallest)
      .arg(largest);
}

}  // namespace bw
