/*
 * Keeps registry-like keys and their values in one text file. Nothing is cached: each operation on
 * keys or values loads the whole file, and one that changes something writes it all back through
 * ReplaceFile. The keys form a flat list, and parent and child are told only from the backslashes
 * in their paths. Lookups compare the text made by id, so case and slash direction do not matter,
 * while the stored spelling is kept.
 */
#include "platform/registry/registrystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <map>
#include <vector>

#include "platform/files/safereplace.h"
#include "platform/paths/programfolder.h"

namespace bw::registry {

namespace {

struct Key {
  QString path;  // as first written, without root
  uint32_t root = 0;
  std::vector<RawValue> values;
};

QString g_file;

// 0x80000001 becomes "80000001", which load reads back as base 16.
QString rootName(uint32_t root) { return QString::number(root, 16).toUpper(); }

QString norm(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('/'), QLatin1Char('\\'));
  while (p.endsWith(QLatin1Char('\\'))) p.chop(1);
  while (p.startsWith(QLatin1Char('\\'))) p.remove(0, 1);
  return p;
}

// Two keys are the same when these texts are equal: "/Software/Brim/" and "software\brim" under
// one root both end in "software\brim".
QString id(uint32_t root, const QString& path) { return rootName(root) + QLatin1Char('\\') + norm(path).toLower(); }

// A file that cannot be opened gives an empty list, which is how a new store starts. Lines that do
// not parse are skipped.
std::vector<Key> load() {
  std::vector<Key> keys;
  QFile f(storeFile());
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  QTextStream in(&f);
  in.setEncoding(QStringConverter::Utf8);
  Key* cur = nullptr;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString full = line.mid(1, line.size() - 2);
      // Only the first backslash separates the root: "[80000001\Software\Brim]" gives that root
      // and the path "Software\Brim".
      const int cut = full.indexOf(QLatin1Char('\\'));
      Key k;
      k.root = (cut < 0 ? full : full.left(cut)).toUInt(nullptr, 16);
      k.path = cut < 0 ? QString() : full.mid(cut + 1);
      keys.push_back(k);
      // Taken anew after each push_back, since a growing vector may move its elements.
      cur = &keys.back();
      continue;
    }
    // name=type:hexbytes ; the name is percent-encoded so it may hold "=".
    const int eq = line.lastIndexOf(QLatin1Char('='));
    // Values before the first key line have no owner and are dropped. A "=" at position 0 is
    // accepted: it is a value with an empty name.
    if (!cur || eq < 0) continue;
    const QString rest = line.mid(eq + 1);
    const int colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0) continue;
    RawValue v;
    v.name = QString::fromUtf8(QByteArray::fromPercentEncoding(line.left(eq).toUtf8()));
    v.type = rest.left(colon).toInt();
    // "Size=4:0a000000" gives the name "Size", type 4 and the bytes 0a 00 00 00, whose meaning is
    // left to the caller.
    v.data = QByteArray::fromHex(rest.mid(colon + 1).toLatin1());
    cur->values.push_back(v);
  }
  return keys;
}

bool save(const std::vector<Key>& keys) {
  // The first write may come before the folder exists.
  QDir().mkpath(QFileInfo(storeFile()).absolutePath());
  return files::ReplaceFile(storeFile(), [&keys](QIODevice& f) {
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const Key& k : keys) {
      out << '[' << rootName(k.root) << '\\' << k.path << "]\n";
      // Names are percent-encoded except for blanks, so "a=b" is written as "a%3Db" and a line
      // break cannot split the entry.
      for (const RawValue& v : k.values)
        out << QString::fromLatin1(v.name.toUtf8().toPercentEncoding(" ")) << '=' << v.type << ':'
            << QString::fromLatin1(v.data.toHex()) << '\n';
    }
    // The stream buffers its text, so a failed write may show in the status only after the flush.
    out.flush();
    return out.status() == QTextStream::Ok;
  });
}

// The pointer leads into the caller's vector and holds only until that vector changes size.
Key* find(std::vector<Key>& keys, uint32_t root, const QString& path) {
  const QString want = id(root, path);
  for (Key& k : keys)
    if (id(k.root, k.path) == want) return &k;
  return nullptr;
}

}  // namespace

QString storeFile() { return g_file.isEmpty() ? paths::inProgramFolder(QStringLiteral("registry.ini")) : g_file; }
void setStoreFile(const QString& file) { g_file = file; }

bool keyExists(uint32_t root, const QString& path) {
  auto keys = load();
  return find(keys, root, path) != nullptr;
}

// For "A\B\C" it adds whichever of "A", "A\B" and "A\B\C" are missing, then saves once. When all
// exist, nothing is written and the result is true.
bool createKey(uint32_t root, const QString& path) {
  auto keys = load();
  const QStringList parts = norm(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  QString sofar;
  bool changed = false;
  for (const QString& part : parts) {
    sofar = sofar.isEmpty() ? part : sofar + QLatin1Char('\\') + part;
    if (!find(keys, root, sofar)) {
      keys.push_back(Key{sofar, root, {}});
      changed = true;
    }
  }
  return !changed || save(keys);
}

std::optional<RawValue> queryValue(uint32_t root, const QString& path, const QString& name) {
  auto keys = load();
  Key* k = find(keys, root, path);
  if (!k) return std::nullopt;
  for (const RawValue& v : k->values)
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v;
  return std::nullopt;
}

bool setValue(uint32_t root, const QString& path, const RawValue& value) {
  if (!createKey(root, path)) return false;
  // Loaded after createKey, which may just have rewritten the file; an earlier copy would lack the
  // new key and saving it would remove it again.
  auto keys = load();
  Key* k = find(keys, root, path);
  // Reached with an empty path, for which createKey succeeds without adding a key.
  if (!k) return false;
  for (RawValue& v : k->values)
    if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
      // The name keeps the spelling it was first stored with.
      v.type = value.type;
      v.data = value.data;
      return save(keys);
    }
  k->values.push_back(value);
  return save(keys);
}

bool deleteValue(uint32_t root, const QString& path, const QString& name) {
  auto keys = load();
  Key* k = find(keys, root, path);
  if (!k) return false;
  for (auto it = k->values.begin(); it != k->values.end(); ++it)
    if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
      // The erase invalidates the iterator, so the loop is left at once.
      k->values.erase(it);
      return save(keys);
    }
  return false;
}

// Lists direct children only. For "Software", the key "Software\Brim" gives "Brim",
// "Software\Brim\Chart" is passed over because its rest still holds a backslash, and "Software2"
// fails on the backslash required after the base.
QStringList subKeys(uint32_t root, const QString& path) {
  auto keys = load();
  const QString base = norm(path).toLower();
  QStringList out;
  for (const Key& k : keys) {
    if (k.root != root) continue;
    const QString p = norm(k.path);
    const QString lower = p.toLower();
    if (base.isEmpty()
            ? !lower.contains(QLatin1Char('\\')) && !lower.isEmpty()
            : lower.startsWith(base + QLatin1Char('\\')) && !lower.mid(base.size() + 1).contains(QLatin1Char('\\')))
      out << p.mid(base.isEmpty() ? 0 : base.size() + 1);
  }
  return out;
}

bool deleteKey(uint32_t root, const QString& path) {
  // Without this check the children would stay in the list with no parent. The key's own values go
  // with it.
  if (!subKeys(root, path).isEmpty()) return false;
  auto keys = load();
  const QString want = id(root, path);
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (id(it->root, it->path) == want) {
      keys.erase(it);
      return save(keys);
    }
  return false;
}

// The list is empty both for a missing key and for one without values; keyExists tells them apart.
QList<RawValue> values(uint32_t root, const QString& path) {
  auto keys = load();
  Key* k = find(keys, root, path);
  QList<RawValue> out;
  if (k)
    for (const RawValue& v : k->values) out << v;
  return out;
}

}  // namespace bw::registry
