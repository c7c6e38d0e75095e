#pragma once
// Texts of the information-database windows that are not a control's caption.
#include <QString>

class QWidget;

namespace bw::infodbtexts {

// A database name holding a path separator would put the file outside the program folder.
QString NameCannotHoldAPath();
// The icon's path, as the database would keep it, is longer than its column.
QString IconPathTooLong(int length, int limit);
// A text typed is longer than its column.
QString TextTooLong(int length, int limit);

}  // namespace bw::infodbtexts

namespace bw {

void SetTexts_gpsainfo(QWidget* window);
void SetTexts_gpscinfo(QWidget* window);

}  // namespace bw
