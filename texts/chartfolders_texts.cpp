// English texts of the chart catalogue's windows.
#include "texts/chartfolders_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

namespace catalogtexts {

QString ButtonInfo() { return QStringLiteral("BSB Info"); }
QString Version30() { return QStringLiteral("BRIMWAVE Pro 3.0"); }
QString Version20() { return QStringLiteral("BRIMWAVE Pro 2.0"); }
// The pattern in parentheses follows the form Qt's file dialogs parse: the words before it can be
// reworded freely, but changing the part in parentheses changes which files are listed.
QString ExportFilter() { return QStringLiteral("Chart information files (*.chi)"); }
QString ChartFileFilter() { return QStringLiteral("All files (*)"); }
QString ChartTooLargeForVersion2(const QString& chart) {
  return QStringLiteral(
             "The values of chart \"%1\" do not fit the columns of version 2.0; nothing was written. "
             "Export it as version 3.0.")
      .arg(chart);
}
// Each pair holds a chart's description and the name that cannot be stored. The list grows by one
// line per chart, in the order given, and an empty list returns only the opening sentence with its
// colon.
QString ChartsOutsideCodePage(const QList<QPair<QString, QString>>& charts) {
  QString text = QStringLiteral(
      "Nothing was written. A chart information file holds only Western letters (Windows-1252), and these charts "
      "have names it cannot hold; rename them or leave them out:");
  for (const auto& [description, cause] : charts) {
    text += QStringLiteral("\n\"%1\"").arg(description);
    // The cause is added only when it is not the description itself. The pair ("Kiel", "Kiel")
    // gives the line "Kiel", while ("Kiel", "Łeba") gives "Kiel" ("Łeba"), so the user sees which
    // name to change.
    if (cause != description) text += QStringLiteral(" (\"%1\")").arg(cause);
  }
  return text;
}
// Both values go into a single arg() call, which fills the placeholders in one pass. With chained
// calls, a file name containing "%2" would be taken for a placeholder and receive the reason.
QString ExportWriteFailed(const QString& file, const QString& reason) {
  return QStringLiteral("The file %1 could not be written: %2").arg(file, reason);
}
QString ChartUpdateRefused(const QString& reason) {
  return QStringLiteral("The chart was not changed: %1").arg(reason);
}

QString ChartAlreadyExists() { return QStringLiteral("Chart already exists"); }

// Asks whether points move from one chart to another. Only a count of exactly 1 takes the singular
// wording; 0 would read "0 information points", so the caller should ask only when there is
// something to carry over.
QString CarryInfoPointsQuestion(int points, const QString& from, const QString& to) {
  if (points == 1)
    return QStringLiteral(
               "1 information point of the open information database is shown only on the chart "
               "\"%1\". Show it on \"%2\" from now on?")
        .arg(from, to);
  // The count takes %1 here, which shifts the chart names to %2 and %3, unlike the singular text.
  // It is turned into a string first because the arg() overload that fills several placeholders at
  // once takes strings only.
  return QStringLiteral(
             "%1 information points of the open information database are shown only on the chart "
             "\"%2\". Show them on \"%3\" from now on?")
      .arg(QString::number(points), from, to);
}

// The flag only selects the words before the file name: with true and "a.kap" the text reads: with
// the BSB file "a.kap". Description and file are filled in the same pass, so percent signs in them
// stay literal.
QString ReplaceChartQuestion(const QString& description, const QString& file, bool bsb) {
  return QStringLiteral(
             "The chart \"%1\" is already in the catalogue with %2 \"%3\". Replace that chart's "
             "calibration with this one?")
      .arg(description, bsb ? QStringLiteral("the BSB file") : QStringLiteral("the file"), file);
}

}  // namespace catalogtexts

namespace {

// Serves the windows whose only texts are a title and two buttons. It relies on Command1 being the
// OK button and Command2 the cancel button, so check those names before using it for another
// window.
void okCancel(QWidget* window, const QString& caption) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(caption),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

}  // namespace

// Command1 and Command2 are New and Edit in this window, not OK and cancel, so the okCancel helper
// must not be used here.
void SetTexts_gpsfl(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update folders")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                                texts::Text(QStringLiteral("Command4"), QStringLiteral("&Charts")),
                            });
}

// Repeats the two button entries instead of calling okCancel, because the label has to be set as
// well and one list covers all of it.
void SetTexts_gpsefl(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter folder")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

// The arrows are part of the button texts and show which way a chart moves between the two lists,
// so they must be changed if the lists ever swap sides.
void SetTexts_gpsfold(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Folder")),
                                texts::Text(QStringLiteral("w_add"), QStringLiteral("Add >>")),
                                texts::Text(QStringLiteral("w_remove"), QStringLiteral("<< Remove")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Charts")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Folder")),
                            });
}

// These four windows differ only in their title. A window that gains another text needs a list of
// its own, as the export window below has.
void SetTexts_gpsselch(QWidget* window) { okCancel(window, QStringLiteral("Select chart")); }
void SetTexts_gpsselfl(QWidget* window) { okCancel(window, QStringLiteral("Select folder")); }
void SetTexts_gpsdelch(QWidget* window) { okCancel(window, QStringLiteral("Delete chart")); }
void SetTexts_gpsprtfl(QWidget* window) { okCancel(window, QStringLiteral("Print folders")); }

// ButtonBrowse and ButtonBitmap get a tooltip and no Text entry, so whatever their faces show
// stays untouched. The ampersand in "&Close" marks the mnemonic letter on a Qt button and is not
// displayed.
void SetTexts_FormChartManager(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Chart manager")),
                                texts::Text(QStringLiteral("LabelCharts"), QStringLiteral("Charts:")),
                                texts::Text(QStringLiteral("LabelFolders"), QStringLiteral("Folders:")),
                                texts::Text(QStringLiteral("LabelProperties"), QStringLiteral("Properties")),
                                texts::Text(QStringLiteral("LabelDescription"), QStringLiteral("Description:")),
                                texts::Text(QStringLiteral("LabelPath"), QStringLiteral("Path:")),
                                texts::Text(QStringLiteral("LabelBitmap"), QStringLiteral("Bitmap:")),
                                texts::ToolTip(QStringLiteral("ButtonBrowse"), QStringLiteral("Change path")),
                                texts::ToolTip(QStringLiteral("ButtonBitmap"), QStringLiteral("Change bitmap")),
                                texts::Text(QStringLiteral("ButtonApply"), QStringLiteral("Apply")),
                                texts::Text(QStringLiteral("ButtonClose"), QStringLiteral("&Close")),
                            });
}

void SetTexts_gpsexpch(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Export chart information")),
                                texts::Text(QStringLiteral("Check1"), QStringLiteral("Inclusive folders")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

}  // namespace bw
