// English texts of the windows that create an information database and add its points.
#include "texts/infodb_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// The four labels share the name Label1 and are told apart by the element number, 0 to 3. A text
// moved to another number would describe a different input field.
void SetTexts_gpscinfo(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Create information database")),
                                texts::Text(QStringLiteral("Label1"), 0, QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label1"), 1, QStringLiteral("Version")),
                                texts::Text(QStringLiteral("Label1"), 2, QStringLiteral("Copyright")),
                                texts::Text(QStringLiteral("Label1"), 3, QStringLiteral("Area")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("C&reate")),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

// Here Label1 to Label3 are separate names without element numbers, unlike the numbered Label1 of
// the window that creates the database.
void SetTexts_gpsainfo(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Add info to info database")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("File")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Position")),
                                texts::Text(QStringLiteral("Check1"), QStringLiteral("Only on this chart")),
                                texts::Text(QStringLiteral("c_ok"), t.WordOk),
                                texts::Text(QStringLiteral("c_cancel"), t.WordCancel),
                            });
}

namespace infodbtexts {

// The escapes come out as "/" or "\", so both kinds of path separator are named to the user.
QString NameCannotHoldAPath() {
  return QStringLiteral("The name may not hold \"/\" or \"\\\"; it becomes the file name.");
}

// The two arg calls fill %1 and %2 in turn, so length must come before limit. Both are int, and a
// swapped call would compile: (75, 50) reads "has 75 characters" and "at most 50". The advice
// about the database's folder works because a relative path drops the folder part and so gets
// shorter.
QString IconPathTooLong(int length, int limit) {
  return QStringLiteral(
             "The icon's path has %1 characters; an information database keeps at most %2. Choose an icon in "
             "the database's folder (it is kept relative to it) or one with a shorter path.")
      .arg(length)
      .arg(limit);
}

// Takes its numbers in the same order as IconPathTooLong, actual length first and then the limit.
QString TextTooLong(int length, int limit) {
  return QStringLiteral("This text has %1 characters; an information database keeps at most %2.").arg(length).arg(limit);
}

}  // namespace infodbtexts

}  // namespace bw
