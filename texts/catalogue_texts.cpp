// English texts of the calibration windows: the calibration of a scanned chart, the
// chart information, the directory picker and the import progress.
#include "texts/catalogue_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Labels the whole calibration window, including all five tabs, in one call. Tab numbers count
// from 1, so "Pos 1" goes to index 0 of the strip and "Common" to index 4. If the strip has fewer
// tabs, the surplus entries are skipped and the others still apply.
void SetTexts_gpscalib(QWidget* window) {
  const auto& t = texts::Tables();
  // One string serves the three waypoint lists, so their tooltips cannot drift apart. The lists
  // get a tooltip and no Text entry, which leaves their contents alone.
  const QString selectWaypoint = QStringLiteral("Select waypoint");
  texts::ApplyTexts(
      window, {
                  texts::Caption(QStringLiteral("Calibrate bitmap")),
                  texts::Text(QStringLiteral("Label4"), QStringLiteral("(Use Point 3 only for non Mercator charts)")),
                  texts::Text(QStringLiteral("Label5"), QStringLiteral("Description")),
                  texts::Text(QStringLiteral("Label6"), t.WordScale),
                  texts::Text(QStringLiteral("Label7"), QStringLiteral("Datum")),
                  texts::Text(QStringLiteral("Label8"), QStringLiteral("Depth")),
                  texts::Text(QStringLiteral("Label9"), QStringLiteral("Last revised")),
                  texts::Text(QStringLiteral("load"), QStringLiteral("&Load bitmap")),
                  texts::Text(QStringLiteral("save"), QStringLiteral("&Save chart")),
                  texts::ToolTip(QStringLiteral("wplist1"), selectWaypoint),
                  texts::ToolTip(QStringLiteral("wplist2"), selectWaypoint),
                  texts::ToolTip(QStringLiteral("wplist3"), selectWaypoint),
                  texts::Text(QStringLiteral("Option1"), t.WordTopMargin),
                  texts::Text(QStringLiteral("Option2"), t.WordBottomMargin),
                  texts::Text(QStringLiteral("Option3"), t.WordLeftMargin),
                  texts::Text(QStringLiteral("Option4"), t.WordRightMargin),
                  texts::Tab(QStringLiteral("TabStrip1"), 1, QStringLiteral("Pos 1")),
                  texts::Tab(QStringLiteral("TabStrip1"), 2, QStringLiteral("Pos 2")),
                  texts::Tab(QStringLiteral("TabStrip1"), 3, QStringLiteral("Pos 3")),
                  texts::Tab(QStringLiteral("TabStrip1"), 4, QStringLiteral("Margins")),
                  texts::Tab(QStringLiteral("TabStrip1"), 5, QStringLiteral("Common")),
                  texts::Text(QStringLiteral("mercator"), QStringLiteral("Mercator projection")),
              });
}

// Speaks of the reference points as a whole, whereas the next two messages name points 1 and 2.
// Choose between them by which check failed, as the user has to move different points.
QString CalibPointsOnOneLineText() { return QStringLiteral("The reference points cannot lie on one line"); }
QString CalibSameRowOrColumnText() {
  return QStringLiteral("Reference points 1 and 2 cannot lie on the same row or column of the bitmap");
}
// Differs from the row-or-column message above: here the two points may differ in both directions
// and still lie too near each other for a usable scale.
QString CalibPointsTooCloseText() {
  return QStringLiteral("Reference points 1 and 2 are too close together to measure the scale");
}
QString CalibPositionOutOfRangeText() { return QStringLiteral("Position out of range"); }

// The label array counts from 0, unlike tab and column numbers, and holds seven captions, 0 to 6.
// The index ties a caption to its row, so inserting a row in the middle means renumbering the
// entries after it.
void SetTexts_gpschinf(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Chart information")),
                                texts::Text(QStringLiteral("Label1"), 0, QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label1"), 1, t.WordScale),
                                texts::Text(QStringLiteral("Label1"), 2, t.WordDepthIn),
                                texts::Text(QStringLiteral("Label1"), 3, t.WordLastRevision),
                                texts::Text(QStringLiteral("Label1"), 4, QStringLiteral("Datum")),
                                texts::Text(QStringLiteral("Label1"), 5, QStringLiteral("Mercator projection")),
                                texts::Text(QStringLiteral("Label1"), 6, QStringLiteral("Skew")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                            });
}

// Sets the title only; the texts of the controls inside are left as they were laid out.
void SetTexts_FormDirectory(QWidget* window) {
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Select directory"))});
}

// Sets the title and the fixed "Working on" label. The name of the item in progress is not part of
// this text, so calling the procedure again does not insert one.
void SetTexts_gpsimpch(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Import chart information")),
                                texts::Text(QStringLiteral("LabelWorkingOn"), QStringLiteral("Working on")),
                            });
}

}  // namespace bw
