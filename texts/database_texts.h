#pragma once
// The database windows' text procedures and the database routines' own texts.
#include <QString>

class QWidget;

namespace bw {

// The label of an information database without a Version row.
QString NoInformationAvailableText();
// newdb refuses to write over the database that is open.
QString OpenDatabaseCannotBeReplacedText();
void SetTexts_gpsinf(QWidget* window);
void SetTexts_gpslogo(QWidget* window);
void SetTexts_gpspassw(QWidget* window);

}  // namespace bw
