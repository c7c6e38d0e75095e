#pragma once
// Texts of the chart information import, the automatic import at start-up and the
// Marvessa chart import: their windows' text procedures and their messages.
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace bw {

void SetTexts_FormAutoImport(QWidget* window);
void SetTexts_FormImportMarvessa(QWidget* window);

namespace chartinfotexts {

// The chart information file dialog's filter and the copy question.
QString ChartInfoFilter();
QString CopyQuestion(const QString& folder, const QString& chartDir);
// Errors in a file of "Key = value" records.
QString UnexpectedEndIn(const QString& path);
QString SyntaxErrorIn(const QString& path);
QString UnexpectedEndOfFileReading(const QString& path);
// Messages of our own.
QString FileCannotBeRead(const QString& path);
QString ChartWithoutDescription(const QString& path, int line);
QString PositionOutOfRange(const QString& chart);
QString ValueNotANumber(const QString& chart, const QString& field);
QString CalibrationErrorOf(const QString& chart);
QString ChartWithoutSize(const QString& chart);
QString ChartLimitsReversed(const QString& chart);
QString ChartTooLarge(const QString& chart);
QString ChartLongitudesReversed(const QString& chart);
QString CannotCopy(const QString& file, const QString& reason);

// The Marvessa import.
QString MarvessaFilter();
QString MarvessaInfoCaption(int row);  // "Description", "Datum", "Agency", "Scan date", "Edition", "Scale"
QString MarvessaTileMissing(const QString& tile);
QString MarvessaTileUnreadable(const QString& tile, const QString& reason);
QString MarvessaUnknownTileType(int type, const QString& path);
QString MarvessaNoDescription();
QString MarvessaNoFolder();  // the folder list's entry for no folder
// The header file was in the catalogue already (itself or a copy) as the chart
// `description`, whose entry the import updated.
QString MarvessaAlreadyThere(const QString& path, const QString& description);

// Charts an import found in the catalogue already: one line per (what was imported, the
// description it is in the catalogue under), the first ten and a count of the rest.
QString AlreadyThereLines(const QList<QPair<QString, QString>>& items);

}  // namespace chartinfotexts

}  // namespace bw
