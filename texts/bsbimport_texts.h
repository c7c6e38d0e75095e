#pragma once
// Texts of the BSB chart import that are not in the message table: the result lines of
// the wizard's last page and the messages of a chart skipped by the folder importer.
#include <QString>

class QWidget;

namespace bw {

QString BsbOpenErrorText();                                    // "Open error"
QString BsbOpenFailedText(long code, const QString& sdkText);  // "Error (code): text"
QString BsbImportedText();                                     // "Ok"
QString BsbDescriptionBlankText();                             // a chart whose description would be blank
QString BsbDatabaseErrorText();                                // status of the chart a database error stopped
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
