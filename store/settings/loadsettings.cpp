/*
 * Moves settings between the settings store and the mirrors in shared().settings, driven by a
 * table of KeyDef entries that say how each key is read, limited and written. LoadSettings runs
 * the system settings first, then loadKey for the entries in loadOrder, then sets a few fixed
 * values. The order matters because a default may be computed from mirrors filled earlier.
 * SaveSettings walks saveOrder, gets each text from savedText and writes all of them in one batch.
 * The main window link may be null; menu marks and window state then fall back on the mirror or
 * keep their stored text.
 */
#include "store/settings/loadsettings.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/settings/settingsstore.h"
#include "store/settings/mainwindowlink.h"
#include "store/settings/settingsformat.h"
#include "store/settings/settingskeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::settings {

namespace {

// The width of a whole-number mirror.
void widthOf(const MirrorRef& m, long long& lo, long long& hi) {
  // A reference that is not a 32-bit number, even an empty one, gets the 16-bit limits.
  if (std::holds_alternative<int32_t*>(m)) {
    lo = std::numeric_limits<int32_t>::min();
    hi = std::numeric_limits<int32_t>::max();
  } else {
    lo = std::numeric_limits<int16_t>::min();
    hi = std::numeric_limits<int16_t>::max();
  }
}

// Either limit may be absent, which leaves that side open.
double clampToRange(const KeyDef& k, double v) {
  if (k.lo && v < *k.lo) v = *k.lo;
  if (k.hi && v > *k.hi) v = *k.hi;
  return v;
}

// The casts do not check the value, so it must already fit the mirror; loadKey reads with the
// limits from widthOf for this reason. Other kinds of mirror are left untouched.
void assignWhole(const MirrorRef& m, long long v) {
  if (auto p = std::get_if<int16_t*>(&m))
    **p = int16_t(v);
  else if (auto p32 = std::get_if<int32_t*>(&m))
    **p32 = int32_t(v);
}

// Reads the text, else the default; nothing when neither converts.
template <typename Reader>
auto readOrDefault(const QString& text, const QString& def, Reader read) {
  // The default goes through the same reader, so it too can fail to convert; the result is then
  // empty and the caller decides what happens.
  auto v = read(text);
  return v ? v : read(def);
}

// One id per position; an id outside the command table becomes "nothing", and a command
// or the chart list standing twice keeps only its first place, since the toolbar needs
// unique button keys.
void loadToolbar(SettingsMirrors& s, const QString& text, const QString& def) {
  const auto whole16 = [](const QString& t) { return readWhole(t, -32768, 32767); };
  long long count = readOrDefault(text, def, whole16).value_or(-1);
  // Counts below -1 become -1, which asks for the default toolbar, while 0 is a real, empty
  // toolbar. The upper limit also bounds the loop and the list below.
  count = std::clamp<long long>(count, -1, kMaxToolbarPositions);
  if (count == -1) {
    s.ToolbarButtonIds = defaultToolbarIds();
    s.ToolbarButtons = kDefaultToolbarPositions;
    return;
  }
  // One element more than there are positions; the last one stays 0.
  QVector<int16_t> ids(int(count) + 1, 0);
  QSet<int> seen;
  for (int i = 0; i < count; ++i) {
    const QString t = GetSetting(kSettingsApp, QStringLiteral("Toolbar"), QStringLiteral("Button") + QString::number(i),
                                 QStringLiteral("-3"));
    int id = int(whole16(t).value_or(-3));
    if (id < -3 || id > 29) id = -3;
    // Only ids from -1 up must be unique; -2 and -3 may repeat. Four stored ids 5, -2, 5, -2 load
    // as 5, -2, -3, -2.
    if (id >= -1 && seen.contains(id)) id = -3;
    if (id >= -1) seen.insert(id);
    ids[i] = int16_t(id);
  }
  s.ToolbarButtonIds = ids;
  s.ToolbarButtons = int16_t(count);
}

// Fills one mirror from the store. When neither the stored text nor the default converts, numbers
// and truth values keep what the mirror held before.
void loadKey(const KeyDef& k, SettingsMirrors& s, MainWindowLink* win) {
  const QString def = k.defaultFrom ? k.defaultFrom(s) : k.defaultText;
  // Reading goes through readSection() and readKey(), whereas SaveSettings writes to the entry's
  // section and key, so both pairs need a look when an entry is moved.
  const QString text = GetSetting(kSettingsApp, k.readSection(), k.readKey(), def);
  const MirrorRef m = k.mirror ? k.mirror(s) : MirrorRef{};

  // std::get throws when the mirror holds another type, so an entry's way of reading must match
  // the type of its mirror.
  switch (k.read) {
    case ReadAs::Whole: {
      long long lo, hi;
      widthOf(m, lo, hi);
      // The type's width is applied while reading and the entry's own limits afterwards: with an
      // upper limit of 10, a stored 25 loads as 10, not as the default.
      if (auto v = readOrDefault(text, def, [&](const QString& t) { return readWhole(t, lo, hi); }))
        assignWhole(m, std::llround(clampToRange(k, double(*v))));
      break;
    }
    case ReadAs::Truth:
      if (auto v = readOrDefault(text, def, readTruth)) *std::get<bool*>(m) = *v;
      break;
    case ReadAs::Real:
      if (auto v = readOrDefault(text, def, readReal)) *std::get<float*>(m) = float(clampToRange(k, *v));
      break;
    case ReadAs::LeadingNumber:
      if (auto v = readOrDefault(text, def, readLeadingNumber)) *std::get<float*>(m) = float(clampToRange(k, *v));
      break;
    case ReadAs::Text:
      *std::get<QString*>(m) = text;
      break;
    case ReadAs::TextOf:
      *std::get<QString*>(m) = textOf(text, k.width);
      break;
    case ReadAs::Folder:
      *std::get<QString*>(m) = withFinalSeparator(text);
      break;
    case ReadAs::Flags: {
      // One digit per slot; a short text leaves the slots past its end off, and a
      // character that is no digit reads as 0.
      const FlagColumn col = std::get<FlagColumn>(m);
      // The text "102" sets slots 0, 1 and 2 to 1, 0 and 2, and the rest to 0. Only this talker's
      // column is touched.
      for (int slot = 0; slot < kSentenceSlots; ++slot) {
        const QChar c = slot < text.size() ? text.at(slot) : QChar();
        (*col.matrix)[size_t(slot)][size_t(col.talker)] =
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? int16_t(c.digitValue()) : int16_t(0);
      }
      break;
    }
    case ReadAs::MenuMark: {
      const bool mark = readOrDefault(text, def, readTruth).value_or(false);
      bool carried = mark;
      if (win) {
        win->setMenuChecked(k.menuItem, mark);
        // Read back from the window, so that the mirror follows the mark the menu really carries;
        // without a window the stored mark counts.
        carried = win->menuChecked(k.menuItem);
      }
      // Only ever switched on here: the chart window may have set it already.
      if (auto p = std::get_if<bool*>(&m); p && carried) **p = true;
      break;
    }
    case ReadAs::ToolbarList:
      loadToolbar(s, text, def);
      break;
  }
  // Runs after the mirror is set, and also when no text converted.
  if (k.afterLoad) k.afterLoad(s, win);
}

// The text SaveSettings writes for a key, or nothing when the key keeps its stored text.
std::optional<QString> savedText(const KeyDef& k, SettingsMirrors& s, MainWindowLink* win) {
  const MirrorRef m = k.mirror ? k.mirror(s) : MirrorRef{};
  // Widens either size of whole-number mirror to one type; a mirror of another kind counts as 0.
  const auto whole = [&]() -> long long {
    if (auto p = std::get_if<int16_t*>(&m)) return **p;
    if (auto p32 = std::get_if<int32_t*>(&m)) return **p32;
    return 0;
  };
  switch (k.write) {
    case WriteAs::NotWritten:
    case WriteAs::ToolbarList:
      // SaveSettings writes the toolbar itself, since it takes several keys.
      return std::nullopt;
    case WriteAs::TruthWord:
      return truthWord(*std::get<bool*>(m));
    case WriteAs::Signed:
      return signedText(whole());
    case WriteAs::Plain:
      return plainText(whole());
    case WriteAs::OneDecimal:
      return oneDecimal(*std::get<float*>(m));
    case WriteAs::Single:
      return singleText(*std::get<float*>(m));
    case WriteAs::ThreeDecimals:
      return threeDecimals(*std::get<float*>(m));
    case WriteAs::Text:
      return *std::get<QString*>(m);
    case WriteAs::TextOf:
      // A saveFrom function takes precedence over the mirror, which is then not read here.
      return textOf(k.saveFrom ? k.saveFrom(s) : *std::get<QString*>(m), k.width);
    case WriteAs::Flags: {
      const FlagColumn col = std::get<FlagColumn>(m);
      QString out;
      for (int slot = 0; slot < kSentenceSlots; ++slot)
        out += QString::number((*col.matrix)[size_t(slot)][size_t(col.talker)]);
      return out;
    }
    case WriteAs::MenuMark:
      if (!win) return std::nullopt;
      return truthWord(win->menuChecked(k.menuItem));
    case WriteAs::WindowState:
      if (!win) return plainText(whole());
      // A minimised window writes nothing, so the state stored earlier survives and the program
      // does not start minimised because of this save.
      if (win->windowState() == MainWindowLink::WindowState::Minimised) return std::nullopt;
      return plainText(int(win->windowState()));
  }
  return std::nullopt;
}

}  // namespace

// Reloads the table's keys only, without the system settings or the fixed values that LoadSettings
// adds.
void LoadStoreSettings(MainWindowLink* win) {
  SettingsMirrors& s = shared().settings;
  for (const KeyDef& k : loadOrder()) loadKey(k, s, win);
}

void LoadSettings(MainWindowLink* win) {
  LoadSystemSettings();
  LoadStoreSettings(win);
  SettingsMirrors& s = shared().settings;
  // Set after the table has run, so no stored key can override these three.
  s.Pi = 4.0 * std::atan(1.0);
  s.TwoByteCommands = true;
  s.IgnoreWaypointData = false;
}

bool SaveSettings(MainWindowLink* win) {
  SettingsMirrors& s = shared().settings;
  int failures = 0;
  {
    Batch batch;
    const auto put = [&](const QString& section, const QString& key, const QString& text) {
      // A failed key is counted and the loop goes on, so the remaining settings still get their
      // turn.
      if (!SaveSetting(kSettingsApp, section, key, text)) ++failures;
    };
    for (const KeyDef* k : saveOrder()) {
      if (k->write == WriteAs::ToolbarList) {
        put(k->section, k->key, signedText(s.ToolbarButtons));
        // Entries left from a longer toolbar are not removed; loadToolbar stops at the stored
        // count and does not read them. A list shorter than the count is filled up with -3.
        for (int i = 0; i < s.ToolbarButtons; ++i)
          put(k->section, QStringLiteral("Button") + QString::number(i), signedText(s.ToolbarButtonIds.value(i, -3)));
        continue;
      }
      if (auto text = savedText(*k, s, win)) put(k->section, k->key, *text);
    }
    // A failed commit counts as a failure even when each single write succeeded.
    if (!batch.commit()) ++failures;
  }
  if (failures > 0) {
    // Once for the whole save, not once per key.
    ShowErrorMessage(75, storeFile(kSettingsApp));
    return false;
  }
  return true;
}

}  // namespace bw::settings
