#pragma once
// A number the user typed into a field, checked against what the field, the sentence it is
// sent in or the column it is stored in can hold, before anything uses it. The one road of
// every window's numeric fields: a number beyond its field is said, never taken.
#include <QString>
#include <optional>

class QLineEdit;

namespace bw {

// What a field can hold: from low to high, high included and low unless lowExcluded (a
// field whose 0 means nothing, as an interval or a radius); whole numbers only when whole.
struct NumberRange {
  double low = 0;
  double high = 0;
  bool whole = false;
  bool lowExcluded = false;
};

// A distance typed in the user's unit (a proximity, an alarm or turning radius): 9999 of
// any unit lies within half the way round the earth.
inline constexpr NumberRange kTypedDistanceRange{0, 9999, false};
// The same above 0: an interval or a radius that must have a length.
inline constexpr NumberRange kPositiveDistanceRange{0, 9999, false, true};
// An anchor watch range: kept in the settings with three decimals of a nautical mile, so the
// least range typed in any unit that is kept as more than 0 and taken again at the next start.
inline constexpr NumberRange kAnchorRange{0.001, 9999, false};

// The number of a typed text ("." or "," or the locale's separator as the decimal point)
// when it is a number within the range; nothing when it is none or lies beyond it.
std::optional<double> TypedNumberIn(const QString& text, const NumberRange& range);
// Whether a typed text is the number 0 (a field's own words may say what 0 means).
bool TypedNumberIsZero(const QString& text);

// The refusal as the user reads it: the field by its label and its range in words, numbers
// in the user's locale.
QString TypedNumberRefusalText(const QString& fieldLabel, const NumberRange& range);

// A window's read of a numeric field: the number, or, when the field holds none within its
// range, the refusal shown, the focus in the field with its text selected, and nothing:
// the window stays open with what was typed, and sends or stores nothing from it.
std::optional<double> AcceptTypedNumber(QLineEdit* field, const QString& fieldLabel, const NumberRange& range);

}  // namespace bw
