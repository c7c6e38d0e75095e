#pragma once
// Number and text routines that nearly every window shares: reading what the user typed
// whatever the locale's decimal separator, rounding with halves to even, SQL string
// literals and the fixed-width names of receiver records and NMEA sentences.
#include <QString>

class QWidget;

namespace bw {

// Fills shared().settings.DecimalSeparator from the locale (once, early in start-up).
void GetLocaleSeparators();

// The invariant number reader: blanks, tabs and line feeds ignored anywhere; optional sign,
// digits with at most one ".", optional exponent E or D; "&H"/"&O" hexadecimal and octal.
// Stops at the first character that does not continue the number; never fails (0 when
// the text does not begin with a number).
double Val(const QString& text);

// Val cut to a whole number (towards zero, as a cast); a value that is not finite or lies
// beyond the range of int gives the fallback instead of an undefined cast.
int WholeVal(const QString& text, int fallback = 0);

// Replaces the first locale decimal separator by "." and reads with Val.
double ParseLocaleNumber(const QString& text);

// Whether a text is a number in the locale's own format (decimal separator and optional
// sign, exponent allowed); used to test fields before they are read.
bool IsNumeric(const QString& text);

template <typename T>
T MinOf(T first, T second) {
  return second < first ? second : first;
}

// Rounding to n decimals and to whole numbers, halves to the even digit. RoundDecimals
// works on the decimal text of the value, so 2.675 rounds as the typed number, not as
// its binary neighbour.
double RoundDecimals(double value, int decimals);
// The same on the shortest text of a single-precision value.
float RoundDecimalsF(float value, int decimals);
// Values beyond the range of long long give its limit; callers check narrower ranges.
long long RoundToWhole(double value);

// A direction in degrees brought into 0 <= d < 360 in constant time; not finite gives 0.
double NormaliseDegrees(double degrees);

// "text" with inner double quotes doubled; an empty text gives an empty result.
QString SqlQuote(const QString& text);

// Selects the whole text of a line edit, combo box, spin box or text edit.
void SelectAllText(QWidget* field);

// Fixed-width identifier (modes 0..3); text receives its trimmed form.
QString FormatIdent(QString& text, int width, int mode);
// Fixed-width upper-case NMEA name; an empty filler becomes a blank.
QString FormatNmeaName(const QString& text, int width, QString& filler);

// A computed number as field text: up to 15 significant digits, the locale's separator.
QString NumberToFieldText(double value);

}  // namespace bw
