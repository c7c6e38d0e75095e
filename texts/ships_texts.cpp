// English texts of the ship calling, modem, telephone book and ships windows.
#include "texts/ships_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Words the windows for ships, telephone numbers, calling and the modem, and supplies the messages
// of a call. Each SetTexts procedure hands texts::ApplyTexts a list of control names with their
// texts, and the common words come from texts::Tables(). Button names carry no fixed meaning
// across these windows: Command1 is OK in the entry dialogs and the modem window, Cancel in the
// calling and choosing windows, and New in the two update lists. Check the window's own procedure
// before reusing click handling from another.
void SetTexts_gpscall(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Calling")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Telephone")),
                                texts::Text(QStringLiteral("Command1"), t.WordCancel),
                            });
}

// The ampersand stands before the second letter, so the shortcut of "Call" is A and not C. The
// button is Command5, with no texts given for numbers between it and Command1.
void SetTexts_gpscship(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Call ships")),
                                texts::Text(QStringLiteral("Command1"), t.WordCancel),
                                texts::Text(QStringLiteral("Command5"), QStringLiteral("C&all")),
                            });
}

// Apart from the caption this list equals that of the telephone number dialog below: same control
// names, same words. They are separate lists, so a new field label for both has to be added twice.
void SetTexts_gpseship(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter ship")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Telephone")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpsetel(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter telephone number")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Name")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Telephone")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

// Two ways of naming option buttons meet here. The parity buttons each have a name of their own
// and show the usual one-letter forms, O for odd, N for none and E for even. The handshaking
// buttons share the name "hand" and are told apart by index: 0 is None, 1 XON/XOFF and 2 RTS/CTS.
// Reordering those captions would make a button show one method while its index still stands for
// another.
void SetTexts_gpsgsm(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Modem")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Baudrate")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Parity")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Bits")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Stopbits")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Port")),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("Receive calls")),
                                texts::Text(QStringLiteral("Label13"), QStringLiteral("Handshaking")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                                texts::Text(QStringLiteral("parityodd"), QStringLiteral("O")),
                                texts::Text(QStringLiteral("parityno"), QStringLiteral("N")),
                                texts::Text(QStringLiteral("parityeven"), QStringLiteral("E")),
                                texts::Text(QStringLiteral("hand"), 0, QStringLiteral("None")),
                                texts::Text(QStringLiteral("hand"), 1, QStringLiteral("XON/XOFF")),
                                texts::Text(QStringLiteral("hand"), 2, QStringLiteral("RTS/CTS")),
                                texts::Text(QStringLiteral("Option1"), t.WordYes),
                                texts::Text(QStringLiteral("Option2"), t.WordNo),
                            });
}

// Only the caption is set; any other text in this window has to come from elsewhere.
void SetTexts_gpspshow(QWidget* window) {
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Telephones from current position"))});
}

// OK is Command5 and Cancel is Command1, the reverse of what the entry dialogs suggest. Swapping
// the two texts would leave the buttons acting against their captions.
void SetTexts_gpsseltel(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Telephone number")),
                                texts::Text(QStringLiteral("Command1"), t.WordCancel),
                                texts::Text(QStringLiteral("Command5"), t.WordOk),
                            });
}

// New, Edit and Delete come from the word table and take Command1 to Command3 in that order, the
// same layout as the telephone number list, so both lists keep equal wording.
void SetTexts_gpsship(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update ships")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

void SetTexts_gpssshow(QWidget* window) {
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Ships from current position"))});
}

void SetTexts_gpstel(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update telephone numbers")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

// The dialogs carry their row through a record of the list window; the calling dialog
// only runs a call when asked to.

namespace shipstexts {

QString Done() { return QStringLiteral("Done"); }
// The ship's name is appended unchanged. An empty name leaves the sentence ending in "for " with
// nothing after it, so callers should pass a name that can be shown.
QString NoNumberToDial(const QString& ship) { return QStringLiteral("No telephone number to dial for ") + ship; }
// The name stands between two fixed parts that bring their own spaces: "Orca" gives "The position
// reply of Orca could not be read". Joining by plus also means a percent sign in a name is never
// taken for a marker.
QString ReplyNotReadable(const QString& ship) {
  return QStringLiteral("The position reply of ") + ship + QStringLiteral(" could not be read");
}

}  // namespace shipstexts

}  // namespace bw
