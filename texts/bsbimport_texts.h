#pragma once
// Texts of the BSB chart import that are not in the message table: the result lines of
// the wizard's last page and the messages of a chart skipped by the folder importer.
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace bw {

QString BsbOpenErrorText();                                    // "Open error"
QString BsbOpenFailedText(long code, const QString& sdkText);  // "Error (code): text"
QString BsbImportedText();                                     // "Ok"
QString BsbDescriptionBlankText();                             // a chart whose description would be blank
QString BsbDatabaseErrorText();                                // status of the chart a database error stopped
// Status of a chart whose file was in the catalogue already as `description` (its entry
// updated).
QString BsbAlreadyThereText(const QString& description);
// The folder importer's word after a run on the charts it found in the catalogue already
// and updated: (file, the description it is there under).
QString BsbAlreadyThereReport(const QList<QPair<QString, QString>>& files);
// The folder importer's message for a chart whose positions cannot be read.
QString BsbBadPositionsText(const QString& path);

}  // namespace bw

namespace bw {

void SetTexts_FormBSBDatumQuery(QWidget* window);
// The datum picker keeps the texts it was laid out with.
void SetTexts_FormSelectDatum(QWidget* window);
void SetTexts_FormBSB(QWidget* window);
void SetTexts_gpsimbsb(QWidget* window);

}  // namespace bw
