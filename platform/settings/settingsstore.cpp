/*
 * Keeps each settings file in memory as ordered sections of ordered entries, read at the first
 * access and written back whole. The public calls get their store through load(), and those that
 * alter it finish with changed(), which writes at once or, while a batch is open, only marks the
 * store dirty. The outermost batch then writes the dirty stores together. Batch depth and the
 * failure flag are globals shared by nested batches.
 */
#include "platform/settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/files/safereplace.h"

namespace bw::settings {

namespace {

struct Entry {
  QString key;
  QString value;
};
struct Section {
  QString name;
  std::vector<Entry> entries;
};

// Vectors rather than maps, so that sections and keys are written back in the order they were read
// or added.
struct Store {
  QString file;
  std::vector<Section> sections;
  // Memory differs from the file; cleared only after a successful write, so a failed one is tried
  // again.
  bool dirty = false;
  // The file exists but could not be read: writing would replace the user's settings
  // with the few keys written since, so every write is refused instead.
  bool unreadable = false;

  Section* find(const QString& name) {
    for (auto& s : sections)
      if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
  }
};

// Keyed by file path, not application name, so a changed $XDG_CONFIG_HOME leads to a separate
// store.
std::map<QString, std::unique_ptr<Store>> g_stores;
int g_batchDepth = 0;
bool g_batchFailed = false;

// Undoes escape() in one pass from left to right. A backslash before any other character, or at
// the end, is kept as it stands, so \t stays two characters.
QString unescape(const QString& v) {
  QString out;
  out.reserve(v.size());
  for (int i = 0; i < v.size(); ++i) {
    if (v.at(i) == QLatin1Char('\\') && i + 1 < v.size()) {
      QChar n = v.at(i + 1);
      if (n == QLatin1Char('n')) {
        out += QLatin1Char('\n');
        ++i;
        continue;
      }
      if (n == QLatin1Char('r')) {
        out += QLatin1Char('\r');
        ++i;
        continue;
      }
      if (n == QLatin1Char('\\')) {
        out += QLatin1Char('\\');
        ++i;
        continue;
      }
    }
    out += v.at(i);
  }
  return out;
}

// Keeps a value on one line of the file. The backslash itself is doubled so that C:\new is written
// as C:\\new and does not read back with a line break in it.
QString escape(const QString& v) {
  QString out;
  for (QChar c : v) {
    if (c == QLatin1Char('\\'))
      out += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else if (c == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else
      out += c;
  }
  return out;
}

// A save that was interrupted (a kill or power cut between writing and renaming) leaves
// its temporary file "<name>.XXXXXX" beside the store; the store itself is whole.
void removeInterruptedSaves(const QString& file) {
  const QFileInfo info(file);
  const QString prefix = info.fileName() + QLatin1Char('.');
  const QDir dir = info.absoluteDir();
  for (const QString& name : dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
    const QString tail = name.mid(prefix.size());
    // The pattern's ? matches any character, so the six-character tail must also be all letters or
    // digits before the file is removed.
    if (std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber(); }))
      QFile::remove(dir.filePath(name));
  }
}

// The returned reference stays valid while other stores are added, because the map owns each store
// through a pointer; reloadAll() ends it. A file that does not exist gives an empty, writable
// store.
Store& load(const QString& app) {
  const QString file = storeFile(app);
  auto& slot = g_stores[file];
  if (slot) return *slot;
  removeInterruptedSaves(file);
  slot = std::make_unique<Store>();
  slot->file = file;
  QFile f(file);
  if (f.exists() && !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    slot->unreadable = true;
  } else if (f.isOpen()) {
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    Section* cur = nullptr;
    while (!in.atEnd()) {
      const QString line = in.readLine();
      const QString t = line.trimmed();
      // Blank lines and ; lines are not stored, so the next write leaves them out.
      if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
      if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        const QString name = t.mid(1, t.size() - 2);
        // A section that appears twice is merged into the first. The pointer is fetched again for
        // each heading because push_back may move the sections.
        cur = slot->find(name);
        if (!cur) {
          slot->sections.push_back(Section{name, {}});
          cur = &slot->sections.back();
        }
        continue;
      }
      const int eq = line.indexOf(QLatin1Char('='));
      if (eq < 0 || !cur) continue;
      const QString key = line.left(eq).trimmed();
      // Taken from the untrimmed line after the first =, so spaces around the value and further =
      // signs belong to it.
      const QString value = unescape(line.mid(eq + 1));
      bool replaced = false;
      for (auto& e : cur->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
          // For a repeated key the last value wins, in the place of the first.
          e.value = value;
          replaced = true;
        }
      if (!replaced) cur->entries.push_back(Entry{key, value});
    }
  }
  return *slot;
}

bool write(Store& s) {
  if (s.unreadable) return false;
  QDir().mkpath(QFileInfo(s.file).absolutePath());
  return files::ReplaceFile(s.file, [&s](QIODevice& f) {
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const auto& sec : s.sections) {
      out << '[' << sec.name << "]\n";
      for (const auto& e : sec.entries) out << e.key << '=' << escape(e.value) << '\n';
      out << '\n';
    }
    // The stream buffers its text, so a failed write may show in the status only after the flush.
    out.flush();
    return out.status() == QTextStream::Ok;
  });
}

// Inside a batch true means accepted in memory, not written. An unreadable store is refused at
// once and also marks the batch as failed.
bool changed(Store& s) {
  s.dirty = true;
  if (g_batchDepth > 0) {
    if (s.unreadable) g_batchFailed = true;
    return !s.unreadable;
  }
  if (!write(s)) return false;
  s.dirty = false;
  return true;
}

// Writes every store changed since the last write; false when one could not be written.
bool flushAll() {
  // One failing store does not stop the others from being written.
  bool ok = true;
  for (auto& [file, s] : g_stores)
    if (s->dirty) {
      if (write(*s))
        s->dirty = false;
      else
        ok = false;
    }
  return ok;
}

}  // namespace

QString storeFile(const QString& app) {
  QByteArray cfg = qgetenv("XDG_CONFIG_HOME");
  QString base = cfg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : QString::fromLocal8Bit(cfg);
  return QDir::cleanPath(base + QStringLiteral("/brimwave/") + app + QStringLiteral(".ini"));
}

// Drops changes that have not been written yet as well.
void reloadAll() { g_stores.clear(); }

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
  Store& s = load(app);
  if (Section* sec = s.find(section))
    for (const auto& e : sec->entries)
      if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
  return defaultValue;
}

bool HasKey(const QString& app, const QString& section, const QString& key) {
  Store& s = load(app);
  if (Section* sec = s.find(section))
    for (const auto& e : sec->entries)
      if (e.key.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Memory is changed before the write, so GetSetting returns the new value even when this returns
// false.
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
  Store& s = load(app);
  Section* sec = s.find(section);
  if (!sec) {
    s.sections.push_back(Section{section, {}});
    sec = &s.sections.back();
  }
  bool found = false;
  for (auto& e : sec->entries)
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
      e.value = value;
      found = true;
      break;
    }
  if (!found) sec->entries.push_back(Entry{key, value});
  return changed(s);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section) {
  QList<QPair<QString, QString>> out;
  Store& s = load(app);
  if (Section* sec = s.find(section))
    for (const auto& e : sec->entries) out.append({e.key, e.value});
  return out;
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
  Store& s = load(app);
  for (auto it = s.sections.begin(); it != s.sections.end(); ++it) {
    if (it->name.compare(section, Qt::CaseInsensitive) != 0) continue;
    if (key.isEmpty()) {
      s.sections.erase(it);
      // Erasing invalidates the iterators, so the loop must be left here.
      return changed(s);
    }
    for (auto e = it->entries.begin(); e != it->entries.end(); ++e)
      if (e->key.compare(key, Qt::CaseInsensitive) == 0) {
        it->entries.erase(e);
        return changed(s);
      }
    return true;
  }
  // A section or key that is not there counts as deleted, and no file is written.
  return true;
}

// 0.1 has the 17-digit form 0.10000000000000001, but 0.1 reads back equal and is used. One third
// needs all 17 digits, as 15 do not read back to the same value.
QString formatNumber(double value) {
  // Shortest form that reads back exactly, always with ".".
  return QString::number(value, 'g', 17).length() > QString::number(value, 'g', 15).length() &&
                 QString::number(value, 'g', 15).toDouble() == value
             ? QString::number(value, 'g', 15)
             : QString::number(value, 'g', 17);
}

// "1,5" gives 1.5, while "1,234.5" has both signs, is left alone and fails.
double readNumber(const QString& text, bool* ok) {
  QString t = text.trimmed();
  // A single "," with no "." is a decimal comma written under another locale.
  if (!t.contains(QLatin1Char('.')) && t.count(QLatin1Char(',')) == 1) t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool good = false;
  double v = t.toDouble(&good);
  if (ok) *ok = good;
  return good ? v : 0.0;
}

Batch::Batch() {
  // Only the outermost batch resets the flag, so an inner one cannot hide an earlier failure.
  if (g_batchDepth++ == 0) g_batchFailed = false;
}

bool Batch::commit() {
  if (committed_) return !g_batchFailed;
  committed_ = true;
  // True from an inner batch says only that the writing is left to the outermost one.
  if (--g_batchDepth > 0) return true;
  if (!flushAll()) g_batchFailed = true;
  return !g_batchFailed;
}

Batch::~Batch() {
  if (!committed_) commit();
}

bool Batch::ok() const { return !g_batchFailed; }

}  // namespace bw::settings
