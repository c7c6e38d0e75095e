#pragma once
// Number and text routines that nearly every window shares: reading what the user typed
// whatever the locale's decimal separator, rounding with halves to even, SQL string
// literals and the fixed-width names of receiver records and NMEA sentences.
#include <QString>

class QEvent;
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

// Reads a typed number: the first ".", "," or locale decimal separator is the decimal point
// (users type either form whatever the locale), then Val.
double ParseLocaleNumber(const QString& text);

// Whether a typed text is a number: optional sign, digits with at most one decimal point
// ("." or "," or the locale's), optional exponent; blanks around it allowed. A text with
// both "." and "," (thousands grouping) is no number, rather than a thousandth of one.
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

// A field's whole text is selected as the user goes to it (Tab, a click, its letter, the
// window opening on it), so that what he types replaces it. The keyboard coming back to it
// with its window (a message answered, another window closed, a menu gone) keeps his cursor
// and selection. For a field's event filter: give it each of the field's events.
void SelectAllOnEntry(QWidget* field, QEvent* event);

// Fixed-width identifier (modes 0..3); text receives its trimmed form.
QString FormatIdent(QString& text, int width, int mode);
// Fixed-width upper-case NMEA name; an empty filler becomes a blank.
QString FormatNmeaName(const QString& text, int width, QString& filler);
// Whether the text holds a letter A-Z (in either case) or a digit 0-9: the characters that
// FormatIdent and FormatNmeaName keep of a name. A name without any gives an identifier of
// blanks or fill characters only.
bool HasIdentifierCharacters(const QString& text);

// A C-form number text ("." decimal point) with the locale's decimal separator, for display.
QString WithLocaleSeparator(QString text);
// A computed number as field text: up to 15 significant digits, the locale's separator.
QString NumberToFieldText(double value);
// A number as shown in fields and tables with a fixed count of decimals ("#0.0" is 1, "##0"
// is 0): rounded halves to even, the locale's separator, never thousands separators, no
// "-0.0"; a value that is not finite shows as 0.
QString FixedNumberText(double value, int decimals);
// A single-precision value in the general text form: the shortest text that gives the value
// back, at most seven significant digits (a sum made in single precision, 306.59998, reads
// 306.6), the locale's separator, never an exponent, thousands separators or "-0"; a value
// that is not finite shows as 0.
QString GeneralNumberText(float value);
// The same digits in the invariant form: "." whatever the locale, and a blank where a minus
// would stand (" 1013.2", "-0.75").
QString InvariantNumberText(float value);

}  // namespace bw
