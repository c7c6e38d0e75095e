// English texts of the BSB chart import windows: the wizard, the folder importer and the
// two datum choosers, with the result and message texts of the import itself.
#include "texts/bsbimport_texts.h"

#include <QWidget>

#include "texts/chartinfo_texts.h"
#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

using texts::Caption;
using texts::Column;
using texts::Text;

// Sets the texts of all the wizard's pages in one call, not page by page as they are shown. Column
// numbers count from 1, so "Filename" lands in header section 0 of ListView and "Comments" in
// section 3. Both lists need at least as many columns as are named here, since an entry for a
// column that is not there is skipped.
void SetTexts_FormBSB(QWidget* window) {
  texts::ApplyTexts(
      window, {
                  Caption(QStringLiteral("Import BSB charts")),
                  Text(QStringLiteral("LabelPage1"),
                       QStringLiteral("Select a folder where Brimwave Pro must search for BSB charts")),
                  Text(QStringLiteral("LabelPath"), QStringLiteral("Search path")),
                  Text(QStringLiteral("LabelWait"), QStringLiteral("Looking for BSB charts. Please wait a moment...")),
                  Text(QStringLiteral("LabelPage2"), QStringLiteral("Select the correct datum for each BSB chart")),
                  Text(QStringLiteral("ButtonDatum"), QStringLiteral("Select datum")),
                  Text(QStringLiteral("ButtonToggle"), QStringLiteral("Toggle selection")),
                  Column(QStringLiteral("ListView"), 1, QStringLiteral("Filename")),
                  Column(QStringLiteral("ListView"), 2, QStringLiteral("BSB datum")),
                  Column(QStringLiteral("ListView"), 3, QStringLiteral("Brimwave Pro datum")),
                  Column(QStringLiteral("ListView"), 4, QStringLiteral("Comments")),
                  Text(QStringLiteral("LabelPage3"),
                       QStringLiteral("Choose a destination directory where the charts must be copied to")),
                  Text(QStringLiteral("OptionSource"), QStringLiteral("Do not copy charts")),
                  Text(QStringLiteral("OptionGpsDir"), QStringLiteral("Copy charts to Brimwave Pro directory")),
                  Text(QStringLiteral("OptionUser"), QStringLiteral("Copy charts to this directory:")),
                  Text(QStringLiteral("LabelPage4"),
                       QStringLiteral("Select the Brimwave Pro-folder where Brimwave Pro should store the BSB charts")),
                  Text(QStringLiteral("CheckFolder"), QStringLiteral("Do not store in a folder")),
                  Text(QStringLiteral("LabelFolder"), QStringLiteral("Folder")),
                  Column(QStringLiteral("ListViewResults"), 1, QStringLiteral("Filename")),
                  Column(QStringLiteral("ListViewResults"), 2, QStringLiteral("Status")),
              });
}

// Only the cancel word comes from the shared tables; the other texts are literals. The long
// explanation is two adjacent string pieces that the compiler joins, so the space before the break
// is part of the sentence.
void SetTexts_FormBSBDatumQuery(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window,
                    {
                        Caption(QStringLiteral("Unknown chart datum")),
                        Text(QStringLiteral("LabelNoDatum"), QStringLiteral("No chart datum defined for")),
                        Text(QStringLiteral("LabelInfo"),
                             QStringLiteral("The correct chart datum is required for plotting the correct GPS "
                                            "position and waypoints. Choose one of the following options:")),
                        Text(QStringLiteral("OptionDatum"), QStringLiteral("Select a chart datum for this chart")),
                        Text(QStringLiteral("LabelDatum"), QStringLiteral("Chart datum:")),
                        Text(QStringLiteral("OptionIgnore"), QStringLiteral("Ignore this chart")),
                        Text(QStringLiteral("CheckAll"), QStringLiteral("Apply to all charts without a chart datum")),
                        Text(QStringLiteral("ButtonContinue"), QStringLiteral("Continue")),
                        Text(QStringLiteral("ButtonCancel"), t.WordCancel),
                    });
}

// The picker's texts are those it was laid out with.
void SetTexts_FormSelectDatum(QWidget* window) {
  // Both button words are literals here and not the shared table words, so a change to the table's
  // OK or cancel text does not reach this window.
  texts::ApplyTexts(window, {
                                Caption(QStringLiteral("Select datum")),
                                Text(QStringLiteral("ButtonOk"), QStringLiteral("Ok")),
                                Text(QStringLiteral("ButonCancel"), QStringLiteral("Cancel")),
                            });
}

// Has no Caption entry, so this procedure leaves the window title as it is. The first entry sets
// the title of the group box instead.
void SetTexts_gpsimbsb(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                Text(QStringLiteral("Frame1"), QStringLiteral("Select Charts")),
                                Text(QStringLiteral("Label1"), QStringLiteral("Folder")),
                                Text(QStringLiteral("Label2"), QStringLiteral("Datum")),
                                Text(QStringLiteral("Command1"), t.WordOk),
                                Text(QStringLiteral("Command2"), t.WordCancel),
                                Text(QStringLiteral("ButtonInfo"), QStringLiteral("Show info")),
                            });
}

QString BsbOpenErrorText() { return QStringLiteral("Open error"); }
// The code is written in decimal and the outside text is trimmed, so a trailing line break does
// not end up in the result line: code 12 with " bad header\n" gives "Error (12): bad header". With
// an empty text the result ends after the colon and space.
QString BsbOpenFailedText(long code, const QString& sdkText) {
  return QStringLiteral("Error (") + QString::number(code) + QStringLiteral("): ") + sdkText.trimmed();
}
QString BsbImportedText() { return QStringLiteral("Ok"); }
// Uses the shared message for a required description, so the import and other users of that
// message read the same.
QString BsbDescriptionBlankText() { return texts::Tables().MsgDescriptionMustHaveAValue; }
QString BsbDatabaseErrorText() { return QStringLiteral("Database error"); }
// Built by concatenation, so a percent sign in the description is kept as it is. A chart known as
// "Harbour" gives: In the catalogue already as "Harbour", updated.
QString BsbAlreadyThereText(const QString& description) {
  return QStringLiteral("In the catalogue already as \"") + description + QStringLiteral("\", updated");
}
// The heading ends with a line break, and the lines for the files follow directly from the helper.
// An empty list is not treated specially and still yields the heading, so the caller should ask
// for the report only when charts were updated.
QString BsbAlreadyThereReport(const QList<QPair<QString, QString>>& files) {
  return QStringLiteral("These charts were in the catalogue already; their entries were updated:\n") +
         chartinfotexts::AlreadyThereLines(files);
}
// Adds the path in parentheses to the shared calibration message, so "a.kap" makes the text end in
// " (a.kap)". The path is added unchanged, which lets the user tell which of several charts was
// meant.
QString BsbBadPositionsText(const QString& path) {
  return texts::Tables().MsgErrorBadCalibrationInfo + QStringLiteral(" (") + path + QLatin1Char(')');
}

}  // namespace bw
