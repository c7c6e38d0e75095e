#pragma once
// The shared texts filled at start-up and the shared routines every window uses:
// the graph window caption and the generic error box.
#include <QString>

class QWidget;

namespace bw::jet {
struct Error;
}

namespace bw {

// Fills the common words of shared().texts (WordN ... WordSearchChartDetail).
void SetCommonTexts();
// Fills the message table of shared().texts (MsgSamePortUsedTwice ... MsgCannotOpenFile).
void SetMessageTexts();

// The graph window's caption by its kind: 0 temperature, 1 barograph, 2 depth; any other
// kind leaves the caption as laid out. The graph windows pass their GraphKind.
void SetGraphCaption(QWidget* window, int graphKind);

// The generic error box: "Error: ", the number with a blank in its sign position, " / ",
// and the standard text for that number; exclamation icon, OK, the program's title.
// `description` is the failing step's own text, used only for numbers without a
// standard text.
void ShowErrorMessage(long number, const QString& description = QString());
// The same for a failure of the database layer.
void ShowErrorMessage(const jet::Error& error);

// An import that stored nothing of a file: the file and why (a reason in words, never an
// error number). Of our own.
QString NothingImported(const QString& path, const QString& reason);
// Why a database step failed, in words: the standard text of its number, else its own.
QString FailureReason(const jet::Error& error);

// A typed number refused: the field's name and the range it takes ("Speed must be a number
// from 0 to 999."; "... greater than 0 and at most 9999." where `from` is not taken). Of our own.
QString NumberRangeText(const QString& field, const QString& from, const QString& to, bool whole,
                        bool fromIncluded);

// The box's text, for callers that show it elsewhere and for tests.
QString ErrorMessageText(long number, const QString& description = QString());
// The standard text of an error number the program raises; `fallback` when it has none,
// and also where the standard wording would name a table or file that only the failing
// step knows.
QString StandardErrorText(long number, const QString& fallback = QString());

}  // namespace bw
