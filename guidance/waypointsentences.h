#pragma once
// The waypoint sentences that the waypoint upload sends: a configurable WPL-style layout
// (head, decimals of the minutes, running number, name, fill character) or the Furuno
// $PFEC layout, the settings of section "GPWPL" that choose between them, and the example
// the set-up dialog shows while the user edits them. No widgets here.
#include <QString>
#include <optional>

#include "store/state/waypointsentence.h"

namespace bw {

namespace guidance {
class WaypointNumbers;
struct PeerIdentifier;
}

// Limits of the settings: the dialog does not check what is typed, but the sentences need
// decimals and widths of 0 or more, and a running number needs room for at least one.
inline constexpr int kWplMaxDecimals = 9;
inline constexpr int kWplMaxNameWidth = 80;
inline constexpr int kWplFormatCustom = 0;
inline constexpr int kWplFormatFuruno = 1;
inline constexpr int kWplFormatMlr = 2;

// Brings every value into its range: decimals 0..9, name width 0..80, greatest number at
// least 1, interval finite and not negative, format 0..2, truth values -1 or 0, fill
// character at most one character.
void ClampWaypointSentenceSettings(WaypointSentenceSettings& s);

// Reads section "GPWPL" of the settings store with the defaults for missing keys, clamped.
WaypointSentenceSettings ReadWaypointSentenceSettings();
// Writes the nine keys in their stored forms; false when the store could not be written.
bool SaveWaypointSentenceSettings(const WaypointSentenceSettings& s);

// Whole degrees with `degreeDigits` digits followed by the minutes with `decimals`
// decimals ("5224.12"; with 0 decimals the point stays: "5224."). Minutes that round to
// 60 are carried into the degrees. `degrees` is the absolute value.
QString MinutesPositionText(double degrees, int degreeDigits, int decimals);

// The example of the set-up dialog for the fixed position 52°24' N 5°23' E (no checksum,
// the greatest number unpadded, number and name separated by a blank).
QString WaypointSentenceExample(const QString& nmea, int decimals, bool number, long long maxnumber, bool name,
                                int maxname);

// One waypoint's sentence with its line end, by the layout the settings choose. n is the
// waypoint's 1-based place in the upload's order. Empty when the position is not finite or
// lies beyond a pole or the date line; memo is nullopt when the waypoint has none. The name
// goes as `numbers` names waypoint `key` at a peer of the layout's width and fill: as the
// layout makes it, or as the waypoint's own number, in the name's place and padded as a
// name is, when the name gives no identifier of its own (another alphabet, signs only, a
// width that leaves nothing, the same as another waypoint's name), also behind the running
// number. Without `numbers`, a name that gives no identifier goes as the running number n,
// as the number setting writes it (Furuno: right-aligned in the name's 6 characters),
// unless that stands in front of it already. `sentAs` (when given) receives the number it
// went as and why, else it is cleared.
std::optional<QString> BuildWaypointSentence(const WaypointSentenceSettings& s, int n, double lat, double lon,
                                             const QString& description, const std::optional<QString>& memo,
                                             guidance::PeerIdentifier* sentAs = nullptr,
                                             guidance::WaypointNumbers* numbers = nullptr, long long key = 0);

// Milliseconds the upload waits after each sentence.
int WaypointSentencePauseMs(const WaypointSentenceSettings& s);
// How many waypoints the upload sends at most; nullopt for no limit.
std::optional<int> WaypointSentenceLimit(const WaypointSentenceSettings& s);
// What the upload sends after the last Furuno sentence (then it waits one second more);
// empty for the other layouts.
QString WaypointSentenceTrailer(const WaypointSentenceSettings& s);

}  // namespace bw
