#pragma once
// What the on-screen pads do to their text, without any widget: a key replaces the
// selection (or goes in at the caret), the letter keyboard keeps at most 50 characters,
// the number pad keeps only numbers; the sign key negates; the slider read-outs.
#include <QString>
#include <optional>

namespace bw::keypads {

inline constexpr int kKeyboardMaxLength = 50;

enum class PadKind { Keyboard, Number };

// The text after typing `key` over the selection [selStart, selStart + selLength); nullopt
// when the pad refuses it (the caller beeps).
std::optional<QString> InsertKey(const QString& text, int selStart, int selLength, QChar key, PadKind kind);

// The number pad's sign key: the text negated, written as a field number; a text that is
// no number stays as it is.
QString ChangeSign(const QString& text);

// Caption of the minutes slider for a value in hundredths of a minute:
// "Minutes 12.34' / 12' 20.40''".
QString MinutesReadout(const QString& word, int hundredths);
// Caption of the degrees slider: "Degrees 45°".
QString DegreesReadout(const QString& word, int degrees);

// A single-precision value as the field text a user would expect (7 significant digits).
QString SingleToFieldText(float value);

}  // namespace bw::keypads
