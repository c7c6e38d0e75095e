#pragma once
// The per-user settings store: text values by application, section and key, kept in an
// INI-style file per application under $XDG_CONFIG_HOME/brimwave/ (~/.config/brimwave).
// Sections and keys are matched without regard to case; the case first written is kept.
// A missing key gives the default; an existing empty key gives an empty text.
#include <QList>
#include <QPair>
#include <QString>

namespace bw::settings {

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Returns false when the file could not be written.
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Every key of a section in file order, with its value; empty when the section is missing.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);
// Deletes one key, or the whole section when key is empty.
bool DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
bool HasKey(const QString& app, const QString& section, const QString& key);

// Numbers are always written with "." so that a file survives a change of locale; reading
// takes "." or "," as the decimal separator. A text that holds no number gives ok=false.
QString formatNumber(double value);
double readNumber(const QString& text, bool* ok = nullptr);

// While a batch is open, writes are kept in memory and written once when the outermost
// batch commits or closes (SaveSettings at exit writes hundreds of keys). A store whose
// file could not be written stays pending, so a later write tries again.
class Batch {
 public:
  Batch();
  ~Batch();  // commits when commit() was not called
  // Writes what the batch changed (only the outermost batch writes). Returns false when a
  // file could not be written; ok() then stays false.
  bool commit();
  bool ok() const;  // false when a write during this batch failed
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  bool committed_ = false;
};

// The file of an application's store.
QString storeFile(const QString& app);
// Forgets cached contents (tests change $XDG_CONFIG_HOME between cases).
void reloadAll();

}  // namespace bw::settings
