/*
 * Loads the two chart libraries on demand and keeps what was found in one state shared by the
 * functions here. resolve tries the bound entries, then the loaded library, and loads one from the
 * candidate paths if there is none yet; its failures go through fail. A library already loaded
 * stays in use after setLibraryFolder, until reset.
 */
#include "chartview/chartlibs.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QSet>
#include <memory>

#include "platform/ui/messagebox.h"

namespace bw::chartlibs {

namespace {

struct Loaded {
  std::unique_ptr<QLibrary> lib;
  QHash<QByteArray, void*> entries;
};

struct State {
  QString folder;
  bool only = false;
  QString lastError;
  Loaded libs[2];
  QSet<QString> told;  // failures the user has been told about
};

State& state() {
  static State s;
  return s;
}

const char* baseName(Library l) { return l == Library::Bridge ? "KrMTsdkTools" : "zbkrmtc"; }

QStringList candidates(Library l) {
  QStringList out;
  const QString name = baseName(l);
  if (!state().folder.isEmpty()) out << QDir(state().folder).filePath(name);
  if (state().only) return out;
  if (QCoreApplication::instance()) {
    const QString app = QCoreApplication::applicationDirPath();
    out << QDir(app).filePath(name) << QDir(app).filePath("../lib/" + name);
  }
  out << name;
  return out;
}

void fail(const QString& text) {
  State& s = state();
  s.lastError = text;
  // The whole text is the key, so each missing function is told separately; it is noted before the
  // message opens.
  if (!s.told.contains(text)) {
    s.told.insert(text);
    ui::ShowMessage(text, ui::Icon::Exclamation);
  }
}

}  // namespace

void setLibraryFolder(const QString& folder, bool only) {
  state().folder = folder;
  state().only = only;
}

// A later success does not clear the text, so it is meaningful only right after a call that gave
// no value.
QString lastError() { return state().lastError; }

// Pointers got from resolve must not be used after this; the folder setting is kept.
void reset() {
  State& s = state();
  for (Loaded& l : s.libs) {
    if (l.lib) l.lib->unload();
    l.lib.reset();
    l.entries.clear();
  }
  s.told.clear();
  s.lastError.clear();
}

void* resolve(Library library, const char* name) {
  Loaded& l = state().libs[library == Library::Bridge ? 0 : 1];
  if (void* f = l.entries.value(QByteArray(name), nullptr)) return f;
  if (!l.lib) {
    QString reason;
    for (const QString& c : candidates(library)) {
      auto lib = std::make_unique<QLibrary>(c);
      if (lib->load()) {
        l.lib = std::move(lib);
        break;
      }
      // Only the first candidate's reason is reported, the one from the preferred place.
      if (reason.isEmpty()) reason = lib->errorString();
    }
    if (!l.lib) {
      fail(QString("The chart library %1 cannot be loaded: %2").arg(baseName(library), reason));
      return nullptr;
    }
  }
  void* f = reinterpret_cast<void*>(l.lib->resolve(name));
  if (!f) {
    fail(QString("The chart library %1 has no function %2").arg(baseName(library), name));
    return nullptr;
  }
  l.entries.insert(QByteArray(name), f);
  return f;
}

}  // namespace bw::chartlibs
