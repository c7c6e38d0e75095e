#pragma once
// Texts of the database routines that are no window's caption (defined in texts/).
#include <QString>

namespace bw {

// The label of an information database without a Version row.
QString NoInformationAvailableText();
// newdb refuses to write over the database that is open.
QString OpenDatabaseCannotBeReplacedText();

}  // namespace bw
