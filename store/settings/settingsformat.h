#pragma once
// The texts that settings take in the per-user store, and how a stored text becomes a
// value again. Numbers are always written with "." so that a file survives a change of
// locale, and read back with "." or ",". A reader returns no value when the text does
// not convert; the caller then uses the key's default.
#include <QString>
#include <optional>

namespace bw::settings {

// Written forms.
QString truthWord(bool value);               // "True" / "False"
QString signedText(long long value);         // " 5", " 0", "-1"
QString plainText(long long value);          // "5", "-1"
QString oneDecimal(float value);             // "12.5"
QString singleText(float value);             // shortest form of up to 7 significant digits: "0.25"
QString threeDecimals(float value);          // "0.100"
QString textOf(const QString& text, int n);  // exactly n characters, blanks at the end

// Readers.
// A whole number within [lo, hi] (the mirror's width): the text read as a number, leading
// and trailing blanks allowed, rounded with halves to even. No number, or one outside the
// width, gives no value.
std::optional<long long> readWhole(const QString& text, long long lo, long long hi);
// "True"/"False" in any case, or a number (0 false, anything else true).
std::optional<bool> readTruth(const QString& text);
// A single-precision number; no value when the text is no number or too large.
std::optional<float> readReal(const QString& text);
// The number at the start of the text ("0.250nm" gives 0.25; "0,250" gives 0.25 as well);
// no value when the text does not begin with a number.
std::optional<double> readLeadingNumber(const QString& text);
// A folder text ends in a separator: "\" is appended when it ends in neither "\" nor "/".
QString withFinalSeparator(const QString& folder);

}  // namespace bw::settings
