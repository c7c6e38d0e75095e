#include <QHash>

#include "platform/ui/messagebox.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// Our own wording for the error numbers that the program's storage, files and dialogs
// raise. The numbers are the ones the windows test for, so they stay; a failing step's
// own description is shown only for numbers not listed here.
const QHash<long, QString>& standardErrorTexts() {
  static const QHash<long, QString> texts = {
      {5, QStringLiteral("Invalid procedure call or argument")},
      {6, QStringLiteral("Overflow")},
      {7, QStringLiteral("Out of memory")},
      {9, QStringLiteral("Subscript out of range")},
      {11, QStringLiteral("Division by zero")},
      {13, QStringLiteral("Type mismatch")},
      {52, QStringLiteral("Bad file name or number")},
      {53, QStringLiteral("File not found")},
      {55, QStringLiteral("File already open")},
      {57, QStringLiteral("Device I/O error")},
      {58, QStringLiteral("File already exists")},
      {61, QStringLiteral("Disk full")},
      {62, QStringLiteral("Input past end of file")},
      {70, QStringLiteral("Permission denied")},
      {71, QStringLiteral("Disk not ready")},
      {75, QStringLiteral("Path/File access error")},
      {76, QStringLiteral("Path not found")},
      {91, QStringLiteral("Object variable not set")},
      {94, QStringLiteral("Invalid use of Null")},
      {380, QStringLiteral("Invalid property value")},
      {3021, QStringLiteral("No current record")},
      {3022, QStringLiteral("The change was not made because it would create a duplicate value in a unique index")},
      {3024, QStringLiteral("Database file not found")},
      {3029, QStringLiteral("Not a valid account name or password")},
      {3044, QStringLiteral("Not a valid path")},
      {3051, QStringLiteral("The database file cannot be opened")},
      {3061, QStringLiteral("Too few parameters")},
      {3078, QStringLiteral("The table or query cannot be found")},
      {3163, QStringLiteral("The field is too small for the data")},
      {3200, QStringLiteral("The record cannot be deleted or changed because related records exist")},
      {3201, QStringLiteral("The record cannot be added or changed because a related record is required")},
      {3265, QStringLiteral("Item not found in this collection")},
      {3314, QStringLiteral("A required field has no value")},
      {3315, QStringLiteral("The field cannot be a zero-length text")},
      {32755, QStringLiteral("Cancel was selected")},
  };
  return texts;
}

}  // namespace

QString StandardErrorText(long number, const QString& fallback) {
  const auto& texts = standardErrorTexts();
  const auto it = texts.constFind(number);
  if (it != texts.constEnd()) return *it;
  if (!fallback.isEmpty()) return fallback;
  return QStringLiteral("Application-defined or object-defined error");
}

QString ErrorMessageText(long number, const QString& description) {
  // The number is written signed, with a blank where a positive number's sign would be.
  const QString num = number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
  return QStringLiteral("Error: ") + num + QStringLiteral(" / ") + StandardErrorText(number, description);
}

void ShowErrorMessage(long number, const QString& description) {
  ui::ShowMessage(ErrorMessageText(number, description), ui::Icon::Exclamation, ui::Buttons::Ok);
}

}  // namespace bw
