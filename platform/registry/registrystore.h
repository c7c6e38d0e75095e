#pragma once
// A machine-wide key/value store standing in for the system registry: root keys, key
// paths (matched without regard to case), named values of type text (1) or 32-bit
// number (4) kept as raw bytes. It lives in one small INI file in the program folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace bw::registry {

constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr int REG_SZ = 1;
constexpr int REG_DWORD = 4;

struct RawValue {
  QString name;
  int type = REG_SZ;
  QByteArray data;
};

// The file used; defaults to <program folder>/registry.ini.
QString storeFile();
void setStoreFile(const QString& file);  // tests

bool keyExists(uint32_t root, const QString& path);
// Creates the key and its parents. False when the store cannot be written.
bool createKey(uint32_t root, const QString& path);
std::optional<RawValue> queryValue(uint32_t root, const QString& path, const QString& name);
bool setValue(uint32_t root, const QString& path, const RawValue& value);
bool deleteValue(uint32_t root, const QString& path, const QString& name);
// Deletes a key that has no subkeys.
bool deleteKey(uint32_t root, const QString& path);
QStringList subKeys(uint32_t root, const QString& path);
QList<RawValue> values(uint32_t root, const QString& path);

}  // namespace bw::registry
