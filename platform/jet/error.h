#pragma once
// Errors of the database layer.
//
// Every failure of platform/jet is thrown as bw::jet::Error, carrying the engine error
// number that the program's error handlers test (3022 for a duplicate key, 3021 for no
// current record, ...) and a description. A window turns it into the generic error box
// with ShowErrorMessage(e.number, e.description); code that must go on after a failed
// write (timers, optional steps) catches it and carries on. Nothing in this layer reports
// failure through a return value.
#include <QString>
#include <exception>
#include <string>

namespace bw::jet {

struct Error : std::exception {
  Error(long number, QString description);
  const char* what() const noexcept override { return utf8_.c_str(); }

  long number;
  QString description;

 private:
  std::string utf8_;
};

// The numbers the program tests or shows.
namespace err {
constexpr long OutOfMemory = 7;
constexpr long Reserved = 3000;  // any other engine failure
constexpr long InvalidArgument = 3001;
constexpr long TableExists = 3010;
constexpr long UpdateWithoutAddNew = 3020;  // Update or field write without AddNew or Edit
constexpr long NoCurrentRecord = 3021;
constexpr long DuplicateKey = 3022;
constexpr long FileNotFound = 3024;
constexpr long DiskFull = 3026;
constexpr long ReadOnly = 3027;       // database or recordset cannot be updated
constexpr long LogonRefused = 3029;   // not a valid account name or password
constexpr long NoTransaction = 3034;  // commit or rollback without a transaction
constexpr long DiskError = 3043;
constexpr long InvalidPath = 3044;
constexpr long CannotOpenFile = 3051;  // locked or no permission
constexpr long CorruptDatabase = 3049;
constexpr long TooFewParameters = 3061;  // a name in the SQL text is no column
constexpr long CannotExecuteSelect = 3065;
constexpr long SyntaxError = 3075;              // syntax error in query expression
constexpr long SyntaxErrorInExpression = 3077;  // criterion of a find
constexpr long TableNotFound = 3078;
constexpr long FieldTooSmall = 3163;  // text longer than the column
constexpr long FieldNotUpdatable = 3164;
constexpr long RecordDeleted = 3167;
constexpr long CannotDeleteRelated = 3200;  // row has related rows in another table
constexpr long RelatedRecordRequired = 3201;
constexpr long DatabaseExists = 3204;
constexpr long TableInUse = 3211;
constexpr long RecordLocked = 3260;
constexpr long ItemNotFound = 3265;  // no field, table, index or relation of that name
constexpr long PrimaryKeyExists = 3283;
constexpr long FieldRequired = 3314;  // Null in a required column
constexpr long ValidationRule = 3317;
constexpr long NotADatabase = 3343;
constexpr long NumericOverflow = 3349;
constexpr long IndexExists = 3375;
constexpr long FieldExists = 3191;
constexpr long ObjectClosed = 3420;  // object invalid or no longer set
constexpr long ConversionError = 3421;
constexpr long CharactersAfterEnd = 3142;  // more than one statement in a text
constexpr long RelationExists = 3012;
constexpr long UndefinedFunction = 3085;
constexpr long UnknownName = 3070;  // a name in a criterion that is no field
constexpr long InvalidBookmark = 3159;
constexpr long NoUniqueIndex = 3173;  // relation to a field without a unique index
constexpr long AmbiguousField = 3079;
constexpr long FieldInIndex = 3280;     // cannot delete a field that is part of an index
constexpr long FieldInRelation = 3303;  // cannot delete or change a field or table of a relation
}  // namespace err

// The engine's own wording of an error number (empty for numbers it does not know).
QString ErrorDescription(long number);

// Throws Error(number, ErrorDescription(number) with "|" replaced by detail).
[[noreturn]] void Raise(long number, const QString& detail = QString());

}  // namespace bw::jet
