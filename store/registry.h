#pragma once
// Registry: reads, writes, counts, lists and deletes values under a key path made of a
// company, a product and a section, and stores and restores a window's placement.
// Section and value-name arguments are remembered: a non-empty argument becomes the
// property, an empty one is replaced by the property's value (and the caller's variable
// receives it).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>

class QWidget;

namespace bw {

class Registry {
 public:
  Registry();

  int32_t KeyRoot() const { return keyRoot_; }
  void setKeyRoot(int32_t lngKeyRoot) { keyRoot_ = lngKeyRoot; }
  QString KeyUser() const { return keyUser_; }
  void setKeyUser(const QString& s) { keyUser_ = s; }
  QString KeyCompanyName() const { return company_; }
  void setKeyCompanyName(const QString& s) { company_ = s; }
  QString KeyProductName() const { return product_; }
  void setKeyProductName(const QString& s) { product_ = s; }
  QString KeySection() const { return section_; }
  void setKeySection(const QString& s) { section_ = s; }
  QString ValueName() const { return valueName_; }
  void setValueName(const QString& s) { valueName_ = s; }
  QVariant ValueData() const { return valueData_; }
  void setValueData(const QVariant& v) { valueData_ = v; }

  int32_t CountKeys(QString& KeySection);
  int32_t CountValues(QString& KeySection);
  // Entries 1..n (index 0 unused); empty when there is nothing.
  QStringList GetAllKeys(QString& KeySection);
  // Rows 1..n of {value name, data} (row 0 unused); empty when there is nothing.
  QVector<QPair<QString, QVariant>> GetAllSettings(QString& KeySection);
  // The value, an empty text, or an invalid QVariant ("nothing"). An invalid Default
  // means no default was given.
  QVariant GetSetting(QString& KeySection, QString& ValueName, const QVariant& Default = QVariant());
  // An invalid ValueData means the argument was left out: the property is used.
  void SaveSetting(QString& KeySection, QString& ValueName, const QVariant& ValueData = QVariant());
  void DeleteSetting(QString& KeySection, QString& ValueName);
  // Window placement in twips: "Left,Top,Width,Height,WindowState" in section "Windows".
  void SaveWindowSetting(QWidget* frm);
  QVariant GetWindowSetting(QWidget* frm, bool blnNoMove);

 private:
  QString BuildKeyPath(const QString& method);
  QVariant RegDataToValue(int type, const QByteArray& data) const;
  static QByteArray ValueToRegData(int32_t value);
  void remember(QString& section, QString* valueName);

  int32_t keyRoot_;
  QString keyUser_, company_, product_, section_, valueName_;
  QVariant valueData_;
};

// Window state as the stored placement counts it: 0 normal, 1 minimised, 2 maximised.
int WindowStateNumber(const QWidget* w);

}  // namespace bw
