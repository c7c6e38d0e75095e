#pragma once
// One field value of the database layer. Null is a value of its own, distinct from 0 and
// from the empty text, as the engine the program was written for kept it.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace bw::jet {

class Value {
 public:
  enum class Kind { Null, Long, Double, Text, Date, Bool, Blob };

  Value() = default;
  Value(int v) : kind_(Kind::Long), long_(v) {}
  Value(long v) : kind_(Kind::Long), long_(v) {}
  Value(long long v) : kind_(Kind::Long), long_(v) {}
  Value(double v) : kind_(Kind::Double), double_(v) {}
  Value(float v) : kind_(Kind::Double), double_(v) {}
  Value(bool v) : kind_(Kind::Bool), long_(v ? -1 : 0) {}
  Value(const QString& v) : kind_(Kind::Text), text_(v) {}
  Value(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}
  Value(const QByteArray& v) : kind_(Kind::Blob), blob_(v) {}

  // A date as the engine's day number: days since 1899-12-30, the time as the fraction.
  static Value Date(double dayNumber);
  static Value Date(const QDateTime& when);
  // The current local time. The time-zone lookup runs once per second, not per row stamped.
  static Value Now();
  static Value Null() { return Value(); }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isNumeric() const {
    return kind_ == Kind::Long || kind_ == Kind::Double || kind_ == Kind::Bool || kind_ == Kind::Date;
  }

  // Conversions as the program's own language made them. Null gives 0, false or the
  // empty text; a text that does not begin with a number gives 0. toLong rounds halves
  // to the even number, as the conversion to a whole number did.
  long long toLong() const;
  double toDouble() const;
  // The number of a field read from a file: none when Null or not finite.
  std::optional<double> toFiniteDouble() const;
  bool toBool() const;
  QString toString() const;
  double toDate() const;  // day number
  QDateTime toDateTime() const;
  QByteArray toBlob() const;

  bool operator==(const Value& other) const;

 private:
  Kind kind_ = Kind::Null;
  long long long_ = 0;
  double double_ = 0;
  QString text_;
  QByteArray blob_;
};

// Day numbers: 0 is 1899-12-30 00:00. Before that day the whole part counts back while the
// fraction still counts the time forward (-1.25 is 1899-12-29 06:00).
double DayNumberFromDateTime(const QDateTime& when);
QDateTime DateTimeFromDayNumber(double dayNumber);

}  // namespace bw::jet
