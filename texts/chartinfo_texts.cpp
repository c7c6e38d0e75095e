// English texts of the chart information import, the automatic import at start-up and
// the Marvessa chart import.
#include "texts/chartinfo_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Each entry ties a text to a control by the control's name as a string. The compiler can't check
// these names, so renaming a control in the window needs the same change here.
void SetTexts_FormAutoImport(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Auto Import - The following new CHI files are found:")),
                                texts::Text(QStringLiteral("ButtonSelectAll"), QStringLiteral("Select all")),
                                texts::Text(QStringLiteral("ButtonImport"), QStringLiteral("Import")),
                                texts::Text(QStringLiteral("ButtonIgnore"), QStringLiteral("Ignore")),
                                texts::Text(QStringLiteral("ButtonClose"), QStringLiteral("Close")),
                            });
}

// The labels are fixed English, while the OK and Cancel words are read from the shared tables on
// each call. Changing those two here as literals would make this window differ from others that
// use the tables.
void SetTexts_FormImportMarvessa(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window,
                    {
                        texts::Caption(QStringLiteral("Import Marvessa charts")),
                        texts::Text(QStringLiteral("Label2"), QStringLiteral("Wendrik header info")),
                        texts::Text(QStringLiteral("LabelDescription"), QStringLiteral("Description:")),
                        texts::Text(QStringLiteral("LabelDatum"), QStringLiteral("Datum:")),
                        texts::Text(QStringLiteral("Label1"), QStringLiteral("Folder:")),
                        texts::Text(QStringLiteral("CheckCopy"), QStringLiteral("Copy to default charts directory")),
                        texts::Text(QStringLiteral("ButtonOk"), t.WordOk),
                        texts::Text(QStringLiteral("ButtonCancel"), t.WordCancel),
                    });
}

namespace chartinfotexts {

QString ChartInfoFilter() { return QStringLiteral("Chart information files (*.chi)"); }

// The question is joined from two table pieces and the two paths. No blanks are added here, so the
// blanks around the paths have to be part of the table entries.
QString CopyQuestion(const QString& folder, const QString& chartDir) {
  const auto& t = texts::Tables();
  return t.MsgCopyChartsFrom + folder + t.MsgTo + chartDir + QStringLiteral("?");
}

QString UnexpectedEndIn(const QString& path) { return QStringLiteral("Unexpected <End> in ") + path; }
QString SyntaxErrorIn(const QString& path) { return QStringLiteral("Syntax error in ") + path; }
QString UnexpectedEndOfFileReading(const QString& path) {
  return QStringLiteral("Unexpected end of file reading ") + path;
}

// The table entry is used as a sentence start without a final stop, because the colon and the path
// are appended to it.
QString FileCannotBeRead(const QString& path) {
  return texts::Tables().MsgErrorFileCannotBeOpened + QStringLiteral(": ") + path;
}

// The line number fills %1 first and the path goes in last, so a percent sign followed by a digit
// in the path is not taken for a placeholder. The wording says the whole file is refused, which
// the import has to match.
QString ChartWithoutDescription(const QString& path, int line) {
  return QStringLiteral("A chart without a description in line %1 of %2: no chart of this file is imported.")
      .arg(line)
      .arg(path);
}

// This wording drops the one chart and lets the rest of the file stand, unlike the size and limit
// messages below, which refuse the whole file. Keep each text in step with what its caller does.
QString PositionOutOfRange(const QString& chart) {
  return QStringLiteral("The position of chart %1 is out of range: the chart is not imported.").arg(chart);
}

// The placeholders stand in reverse order in the sentence: chart "A" and field "Scale" give "The
// value of Scale of chart A is not a number". Both are replaced in one pass, so a "%2" inside a
// chart name stays as it is.
QString ValueNotANumber(const QString& chart, const QString& field) {
  return QStringLiteral("The value of %2 of chart %1 is not a number: the chart is not imported.").arg(chart, field);
}

QString CalibrationErrorOf(const QString& chart) {
  return texts::Tables().MsgCalibrationError + QStringLiteral(": ") + chart;
}

QString ChartWithoutSize(const QString& chart) {
  return QStringLiteral("Chart %1 has a width or height of 0 or less: no chart of this file is imported.").arg(chart);
}

QString ChartTooLarge(const QString& chart) {
  return QStringLiteral(
             "Chart %1 has a width or height larger than a picture can have: no chart of this file is "
             "imported.")
      .arg(chart);
}

QString ChartLongitudesReversed(const QString& chart) {
  return QStringLiteral(
             "The western limit of chart %1 lies east of its eastern limit: no chart of this file is imported.")
      .arg(chart);
}

QString ChartLimitsReversed(const QString& chart) {
  return QStringLiteral(
             "The southern limit of chart %1 lies north of its northern limit: no chart of this file is imported.")
      .arg(chart);
}

// With a reason "disk full" the file name is followed by ": disk full"; with an empty reason the
// text ends at the file name. The parentheses are needed because + binds tighter than ?:, so
// without them the whole sum would become part of the condition.
QString CannotCopy(const QString& file, const QString& reason) {
  return texts::Tables().MsgCannotCopyFile + QStringLiteral(" ") + file +
         (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

QString MarvessaFilter() { return QStringLiteral("Marvessa (*.wdf *.mrv)"); }

// Rows run from 0 to 5, so row 3 gives "Scan date"; a negative row or one from 6 up gives an empty
// string instead of reading past the array. The 6 is written by hand and has to change together
// with the list.
QString MarvessaInfoCaption(int row) {
  static const char* const captions[] = {"Description", "Datum", "Agency", "Scan date", "Edition", "Scale"};
  return row >= 0 && row < 6 ? QLatin1String(captions[row]) : QString();
}

QString MarvessaTileMissing(const QString& tile) {
  return QStringLiteral("Tile ") + tile + QLatin1Char(' ') + texts::Tables().MsgIsMissing;
}

// Built like CannotCopy, with the colon left out when there is no reason, so the message does not
// end in a dangling ": ".
QString MarvessaTileUnreadable(const QString& tile, const QString& reason) {
  return texts::Tables().MsgCannotOpenFile + QStringLiteral(" ") + tile +
         (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

QString MarvessaUnknownTileType(int type, const QString& path) {
  return QStringLiteral("Unknown tile type %1 in %2").arg(type).arg(path);
}

// The text is the tables' general one for a description, so rewording it there changes this
// message too.
QString MarvessaNoDescription() { return texts::Tables().MsgDescriptionMustHaveAValue; }

QString MarvessaNoFolder() { return QStringLiteral("(no folder)"); }

// The parts are joined with + and not with arg(), so percent signs in the path or the description
// need no care.
QString MarvessaAlreadyThere(const QString& path, const QString& description) {
  return path + QStringLiteral(" is in the catalogue already as \"") + description +
         QStringLiteral("\"; its entry was updated.");
}

// An empty list gives an empty string. Ten items give ten lines and no count; twelve give ten
// lines and then "and 2 more".
QString AlreadyThereLines(const QList<QPair<QString, QString>>& items) {
  constexpr int kShown = 10;
  QStringList lines;
  // Both limits are needed: the first stops at the end of a short list, the second after ten
  // lines, so that a large import still fits a message box.
  for (int i = 0; i < items.size() && i < kShown; ++i)
    lines << items[i].first + QStringLiteral(" as \"") + items[i].second + QLatin1Char('"');
  if (items.size() > kShown) lines << QStringLiteral("and %1 more").arg(items.size() - kShown);
  // The line breaks go between the lines, so the result has none at its end and a caller can
  // append its own text.
  return lines.join(QLatin1Char('\n'));
}

}  // namespace chartinfotexts

}  // namespace bw
