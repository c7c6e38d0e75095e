#include <QHash>

#include "platform/jet/error.h"
#include "platform/ui/messagebox.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// Our own wording for the run-time error numbers of files, conversions and dialogs; the
// database's numbers take the database layer's wording. A failing step's own description
// is shown only for numbers neither knows.
const QHash<long, QString>& standardErrorTexts() {
  static const QHash<long, QString> texts = {
      {5, QStringLiteral("Invalid procedure call or argument")},
      {6, QStringLiteral("Overflow")},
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
      {32755, QStringLiteral("Cancel was selected")},
  };
  return texts;
}

}  // namespace

QString StandardErrorText(long number, const QString& fallback) {
  const auto& texts = standardErrorTexts();
  const auto it = texts.constFind(number);
  if (it != texts.constEnd()) return *it;
  const QString engine = jet::ErrorDescription(number);
  if (!engine.isEmpty()) {
    if (!engine.contains(QLatin1Char('|'))) return engine;
    // A wording that names the table or file: the step's own text has the name filled in.
    if (!fallback.isEmpty()) return fallback;
    QString bare = engine;
    return bare.remove(QStringLiteral(" '|'"))
        .remove(QStringLiteral("'|'"))
        .remove(QStringLiteral(" (|)"))
        .remove(QLatin1Char('|'));
  }
  if (!fallback.isEmpty()) return fallback;
  return QStringLiteral("Unexpected error");
}

QString ErrorMessageText(long number, const QString& description) {
  // The number is written signed, with a blank where a positive number's sign would be.
  const QString num = number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
  return QStringLiteral("Error: ") + num + QStringLiteral(" / ") + StandardErrorText(number, description);
}

void ShowErrorMessage(long number, const QString& description) {
  ui::ShowMessage(ErrorMessageText(number, description), ui::Icon::Exclamation, ui::Buttons::Ok);
}

void ShowErrorMessage(const jet::Error& error) { ShowErrorMessage(error.number, error.description); }

QString NumberRangeText(const QString& field, const QString& from, const QString& to, bool whole,
                        bool fromIncluded) {
  if (!fromIncluded)
    return (whole ? QStringLiteral("%1 must be a whole number greater than %2 and at most %3.")
                  : QStringLiteral("%1 must be a number greater than %2 and at most %3."))
        .arg(field, from, to);
  return (whole ? QStringLiteral("%1 must be a whole number from %2 to %3.")
                : QStringLiteral("%1 must be a number from %2 to %3."))
      .arg(field, from, to);
}

QString NothingImported(const QString& path, const QString& reason) {
  return QStringLiteral("Nothing of %1 was imported: %2").arg(path, reason);
}

QString FailureReason(const jet::Error& error) { return StandardErrorText(error.number, error.description); }

}  // namespace bw
