#include "platform/jet/value.h"

#include <cmath>
#include <limits>

namespace bw::jet {

namespace {

const QDate kDayZero(1899, 12, 30);

// The number a text begins with, "." as separator; 0 when it begins with none.
double LeadingNumber(const QString& text) {
  QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false;
  while (i < t.size() && t[i].isDigit()) ++i, digits = true;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i].isDigit()) ++i, digits = true;
  }
  if (!digits) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    int j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    // The exponent counts only when a digit follows: "2e3x" gives 2000, while "2e" and "2em" stop
    // before the e and give 2.
    if (j < t.size() && t[j].isDigit()) {
      while (j < t.size() && t[j].isDigit()) ++j;
      i = j;
    }
  }
  return t.left(i).toDouble();
}

}  // namespace

double DayNumberFromDateTime(const QDateTime& when) {
  if (!when.isValid()) return 0;
  const qint64 days = kDayZero.daysTo(when.date());
  const double fraction = when.time().msecsSinceStartOfDay() / 86400000.0;
  // Before day zero the time is subtracted, so that the whole part still names the day: 06:00 on
  // 1899-12-29 is -1 - 0.25.
  return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTimeFromDayNumber(double dayNumber) {
  const double whole = std::trunc(dayNumber);
  const double fraction = std::fabs(dayNumber - whole);
  qint64 ms = std::llround(fraction * 86400000.0);
  qint64 days = static_cast<qint64>(whole);
  if (ms >= 86400000) {
    ms -= 86400000;
    days += dayNumber < 0 ? -1 : 1;
  }
  return QDateTime(kDayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

Value Value::Date(double dayNumber) {
  Value v;
  v.kind_ = Kind::Date;
  v.double_ = dayNumber;
  return v;
}

Value Value::Date(const QDateTime& when) { return Date(DayNumberFromDateTime(when)); }

Value Value::Now() {
  // The start value matches no real second, so the first call on a thread fills the cache; being
  // per thread, it needs no lock.
  thread_local qint64 second = std::numeric_limits<qint64>::min();
  thread_local double secondDay = 0;
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  const qint64 s = ms / 1000;
  if (s != second) {
    secondDay = DayNumberFromDateTime(QDateTime::fromMSecsSinceEpoch(s * 1000));
    second = s;
  }
  // The milliseconds within the second are added here, so stamps taken in the same second still
  // differ: 250 ms adds 250 / 86400000 of a day.
  return Date(secondDay + (ms - s * 1000) / 86400000.0);
}

double Value::toDouble() const {
  switch (kind_) {
    case Kind::Null:
    case Kind::Blob:
      return 0;
    case Kind::Long:
    case Kind::Bool:
      // True is stored as -1, so it counts as -1 in arithmetic, not 1.
      return static_cast<double>(long_);
    case Kind::Double:
    case Kind::Date:
      return double_;
    case Kind::Text:
      return LeadingNumber(text_);
  }
  return 0;
}

std::optional<double> Value::toFiniteDouble() const {
  if (isNull()) return std::nullopt;
  const double d = toDouble();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

long long Value::toLong() const {
  if (kind_ == Kind::Long || kind_ == Kind::Bool) return long_;
  const double d = toDouble();
  if (!std::isfinite(d)) return 0;
  return static_cast<long long>(std::nearbyint(d));  // default rounding mode: halves to even
}

bool Value::toBool() const {
  if (kind_ == Kind::Text) {
    const QString t = text_.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  }
  return toDouble() != 0;
}

QString Value::toString() const {
  switch (kind_) {
    case Kind::Null:
      return QString();
    case Kind::Long:
      return QString::number(long_);
    case Kind::Bool:
      return long_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Double:
      // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
      return QString::number(double_, 'g', 15);
    case Kind::Date: {
      const QDateTime dt = toDateTime();
      if (dt.time().msecsSinceStartOfDay() == 0) return dt.date().toString(QStringLiteral("M/d/yyyy"));
      return dt.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    }
    case Kind::Text:
      return text_;
    case Kind::Blob:
      return QString::fromLatin1(blob_);
  }
  return QString();
}

double Value::toDate() const {
  if (kind_ == Kind::Text) {
    // A format must match the whole text. Text that fits none is read as a day number, so "36526"
    // is 2000-01-01, but "2024-01-05T10:00" yields day 2024.
    for (const char* f : {"M/d/yyyy h:mm:ss AP", "M/d/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
      const QDateTime dt = QDateTime::fromString(text_.trimmed(), QString::fromLatin1(f));
      if (dt.isValid()) return DayNumberFromDateTime(dt);
    }
  }
  return toDouble();
}

QDateTime Value::toDateTime() const { return DateTimeFromDayNumber(toDate()); }

QByteArray Value::toBlob() const {
  // A blob must not pass through toString: it would be read as Latin-1 and written as UTF-8,
  // turning the byte E9 into two.
  if (kind_ == Kind::Blob) return blob_;
  return toString().toUtf8();
}

bool Value::operator==(const Value& other) const {
  if (kind_ != other.kind_) {
    // Numeric kinds compare by value: Long 1 equals Double 1.0, and True equals Long -1. Text
    // never equals a number, not even "1" and 1.
    if (isNumeric() && other.isNumeric()) return toDouble() == other.toDouble();
    return false;
  }
  switch (kind_) {
    // Two Nulls are equal here, unlike in an SQL comparison.
    case Kind::Null:
      return true;
    case Kind::Long:
    case Kind::Bool:
      return long_ == other.long_;
    case Kind::Double:
    case Kind::Date:
      return double_ == other.double_;
    case Kind::Text:
      return text_ == other.text_;
    case Kind::Blob:
      return blob_ == other.blob_;
  }
  return false;
}

}  // namespace bw::jet
