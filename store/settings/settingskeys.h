#pragma once
// Every key of the per-user settings that LoadSettings and SaveSettings move, as data:
// section, key, default, how the text is read, how it is written, the mirror it fills and
// the range a loaded value is held to. loadOrder() and saveOrder() list the keys in the
// order the two routines take them.
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "store/state/settings.h"

namespace bw::settings {

class MainWindowLink;

enum class ReadAs {
  Whole,          // whole number held in the mirror's width
  Truth,          // truth word or number
  Real,           // single-precision number
  Text,           // taken unchanged
  TextOf,         // first `width` characters, blanks to `width`
  Folder,         // text ending in a separator
  LeadingNumber,  // the number at the start of the text
  Flags,          // one flag per character: the 23 sentence slots of a talker
  MenuMark,       // truth that sets a menu check mark of the main window
  ToolbarList,    // "Buttons" and the "Button" keys it counts
};

enum class WriteAs {
  NotWritten,
  TruthWord,
  Signed,
  Plain,
  OneDecimal,
  Single,
  Text,
  TextOf,
  ThreeDecimals,
  Flags,
  MenuMark,     // the check mark as a truth word; kept as stored without a main window
  WindowState,  // the main window's state, kept as stored while it is minimised
  ToolbarList,
};

// A column of one of the sentence matrices: the 23 slots of one talker.
struct FlagColumn {
  NmeaMatrix* matrix;
  int talker;
};

using MirrorRef = std::variant<std::monostate, bool*, int16_t*, int32_t*, float*, QString*, FlagColumn>;

struct KeyDef {
  QString section, key;          // as written
  QString loadSection, loadKey;  // as asked for when loading (same key, other letter case)
  QString defaultText;
  // A default that depends on the program folder, the current directory or a mirror
  // loaded before; used instead of defaultText when set.
  std::function<QString(const SettingsMirrors&)> defaultFrom;
  ReadAs read = ReadAs::Text;
  WriteAs write = WriteAs::Text;
  int width = 0;  // TextOf
  // Sane range of a loaded number; a value outside it is held to its nearer end.
  std::optional<double> lo, hi;
  std::function<MirrorRef(SettingsMirrors&)> mirror;
  // MenuMark: the menu item that carries the mark.
  QString menuItem;
  // The text written, where it is not the mirror's ("Last" writes the chart on screen).
  std::function<QString(const SettingsMirrors&)> saveFrom;
  // Runs after the key has been loaded (the search-chart caption follows "SearchScale").
  std::function<void(SettingsMirrors&, MainWindowLink*)> afterLoad;

  QString readSection() const { return loadSection.isEmpty() ? section : loadSection; }
  QString readKey() const { return loadKey.isEmpty() ? key : loadKey; }
};

// The per-user keys in the order LoadSettings reads them.
const std::vector<KeyDef>& loadOrder();
// The same keys (less those SaveSettings leaves alone) in the order SaveSettings writes them.
const std::vector<const KeyDef*>& saveOrder();

// The section of serial channel c (0..3): "COMM", "COMM2", "COMM3", "COMM4".
QString commSection(int channel);

// The built-in toolbar used when "Buttons" is missing or -1: 21 positions, and the spare
// element 21 holding 29 (find alternate chart), which is not shown.
QVector<int16_t> defaultToolbarIds();
inline constexpr int kDefaultToolbarPositions = 21;
// Most toolbar positions a stored count may ask for.
inline constexpr int kMaxToolbarPositions = 100;

}  // namespace bw::settings
