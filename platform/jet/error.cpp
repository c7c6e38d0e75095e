/*
 * Turns an engine error number into its message and throws it as an exception. A raise looks the
 * number up in a fixed table, fits the caller's detail into the "|" marker of the text found, and
 * constructs the exception from the result. The exception keeps number and text apart for
 * handlers, and joins them once more for what(). The only shared state is the table, which is
 * constant once built.
 */
#include "platform/jet/error.h"

#include <QHash>

namespace bw::jet {

// The joined text is a member because what() hands out a pointer into it, which stays valid only
// as long as the exception object lives. A later change to description does not reach it.
Error::Error(long n, QString d) : number(n), description(std::move(d)) {
  // Reads the member, not d, which has been moved from by now. Number 3021 gives "Error 3021: No
  // current record."
  utf8_ = QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString();
}

// The text comes back with its "|" still in place; Raise is what fills it.
QString ErrorDescription(long number) {
  // Built on the first call and kept for the rest of the run. A number added to err needs an entry
  // here too, or its description comes back empty.
  static const QHash<long, const char*> texts = {
      {err::OutOfMemory, "Out of memory."},
      {err::Reserved, "Reserved error (|); there is no message for this error."},
      {err::InvalidArgument, "Invalid argument."},
      {err::TableExists, "Table '|' already exists."},
      {err::UpdateWithoutAddNew, "Update or CancelUpdate without AddNew or Edit."},
      {err::NoCurrentRecord, "No current record."},
      {err::DuplicateKey,
       "The changes you requested to the table were not successful because they would create duplicate "
       "values in the index, primary key, or relationship."},
      {err::FileNotFound, "Could not find file '|'."},
      {err::DiskFull, "Not enough space on disk."},
      {err::ReadOnly, "Cannot update. Database or object is read-only."},
      {err::LogonRefused, "Not a valid account name or password."},
      {err::NoTransaction, "You tried to commit or rollback a transaction without first beginning a transaction."},
      {err::DiskError, "Disk or network error."},
      {err::InvalidPath, "'|' is not a valid path."},
      {err::CannotOpenFile,
       "The database engine could not open the file '|'. It is already opened by another "
       "program, or you need permission to view its data."},
      {err::CorruptDatabase, "Cannot open database '|'. It may not be a database, or the file may be corrupt."},
      {err::TooFewParameters, "Too few parameters. Expected 1. (|)"},
      {err::CannotExecuteSelect, "Cannot execute a select query."},
      {err::SyntaxError, "Syntax error in query expression '|'."},
      {err::SyntaxErrorInExpression, "Syntax error in expression '|'."},
      {err::TableNotFound,
       "The database engine cannot find the input table or query '|'. Make sure it exists and "
       "that its name is spelled correctly."},
      {err::FieldTooSmall, "The field is too small to accept the amount of data you attempted to add."},
      {err::FieldNotUpdatable, "Field cannot be updated."},
      {err::RecordDeleted, "Record is deleted."},
      {err::CannotDeleteRelated, "The record cannot be deleted or changed because table '|' includes related records."},
      {err::RelatedRecordRequired,
       "You cannot add or change a record because a related record is required in table "
       "'|'."},
      {err::DatabaseExists, "Database already exists."},
      {err::TableInUse, "The database engine could not lock table '|' because it is already in use."},
      {err::RecordLocked, "Could not update; currently locked."},
      {err::ItemNotFound, "Item not found in this collection."},
      {err::PrimaryKeyExists, "Primary key already exists."},
      {err::FieldRequired,
       "The field '|' cannot contain a Null value because the Required property for this field "
       "is set to True. Enter a value in this field."},
      {err::ValidationRule, "One or more values are prohibited by the validation rule set for '|'."},
      {err::NotADatabase, "Unrecognized database format '|'."},
      {err::NumericOverflow, "Numeric field overflow."},
      {err::IndexExists, "Table '|' already has an index of that name."},
      {err::FieldExists, "Cannot define field more than once."},
      {err::ObjectClosed, "Object invalid or no longer set."},
      {err::ConversionError, "Data type conversion error."},
      {err::CharactersAfterEnd, "Characters found after end of SQL statement."},
      {err::RelationExists, "Object '|' already exists."},
      {err::NoUniqueIndex, "No unique index found for the referenced field of the primary table."},
      {err::UnknownName, "The database engine does not recognize '|' as a valid field name or expression."},
      {err::InvalidBookmark, "Not a valid bookmark."},
      {err::UndefinedFunction, "Undefined function '|' in expression."},
      {err::AmbiguousField, "The specified field '|' could refer to more than one table listed in the FROM clause."},
      {err::FieldInIndex, "Cannot delete a field that is part of an index or is needed by the system."},
      {err::FieldInRelation, "Cannot delete or change a field or table that is part of a relationship."},
  };
  auto it = texts.constFind(number);
  // Raise takes the empty string as the sign of an unknown number.
  return it == texts.constEnd() ? QString() : QString::fromUtf8(it.value());
}

void Raise(long number, const QString& detail) {
  QString text = ErrorDescription(number);
  // For a number without an entry the detail becomes the whole description.
  if (text.isEmpty()) text = detail;
  // Has to run while the marker is still there: without a detail, 3010 becomes "Table already
  // exists." instead of "Table '' already exists.", and 3000 loses its " (|)". The leading space
  // in both patterns goes too, so no double space is left.
  if (detail.isEmpty()) text.replace(QLatin1String(" '|'"), QString()).replace(QLatin1String(" (|)"), QString());
  // With detail Routes, 3010 reads "Table 'Routes' already exists." A table text without a marker,
  // such as that of 3022, stays as it is and the detail is dropped.
  text.replace(QLatin1Char('|'), detail);
  throw Error(number, text);
}

}  // namespace bw::jet
