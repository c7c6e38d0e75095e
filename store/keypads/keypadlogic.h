#pragma once
// What the on-screen pads do to their text, without any widget: a key replaces the
// selection (or goes in at the caret), the letter keyboard keeps at most 50 characters and
// neither pad more than the field it edits holds, the number pad keeps only numbers; the
// sign key negates; the slider read-outs.
#include <QString>
#include <optional>

namespace bw::keypads {

inline constexpr int kKeyboardMaxLength = 50;

enum class PadKind { Keyboard, Number };

// The most characters a pad keeps for a field that holds at most `fieldMaxLength`: the
// field's own limit, and for the letter keyboard never more than its 50.
int PadMaxLength(PadKind kind, int fieldMaxLength);

// The text after typing `key` over the selection [selStart, selStart + selLength); nullopt
// when the pad refuses it (the caller beeps). `maxLength` below 0 is the pad's own limit.
std::optional<QString> InsertKey(const QString& text, int selStart, int selLength, QChar key, PadKind kind,
                                 int maxLength = -1);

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
