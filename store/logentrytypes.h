#pragma once
// The log entry types the program files rows under by itself, in one list: the periodic
// log's input-source labels and the rows of the mark, go-to, fix, MOB and autopilot
// commands. A manual entry never starts on one of them: the skipper's remark would be
// stored, listed and printed as a man overboard or a fix.
#include <QString>
#include <QStringList>

namespace bw {

// The type of the rows the autopilot's heading-to-steer sentence files.
QString AutopilotEntryType();
// Every fixed name among them (the shared words as the texts have them now).
QStringList ProgramEntryTypes();
// Whether the program files rows under `description` by itself, compared without regard to
// case or surrounding blanks: a fixed name, an input label followed by the calling
// telephone entry's name ("Gps Nordwind"), one of `callNames` (the telephone entries, whose
// names label the input during a call), or the label of the input running now.
bool IsProgramEntryType(const QString& description, const QStringList& callNames = {});

}  // namespace bw
