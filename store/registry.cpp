/*
 * Reads and writes registry values under one key path, and keeps the last section, value name and
 * data to fill in what callers leave out. The operations on keys and values first let the
 * arguments and the remembered properties complete one another, then ask BuildKeyPath for the path
 * and stop when it is empty. RegDataToValue converts what is read, and ValueToRegData packs the
 * numbers to be written. The window methods go through SaveSetting and GetSetting, so they also
 * leave "Windows" and the window's object name behind as the remembered section and value name.
 */
#include "store/registry.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/registry/registrystore.h"
#include "platform/ui/messagebox.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {
// The most data, in bytes, that GetSetting accepts; GetAllSettings does not apply this limit.
constexpr int kBufferSize = 2048;
constexpr int kTwipsPerPixel = 15;

// The placement numbers are single-precision values in their shortest form.
QString singleText(double v) {
  return WithLocaleSeparator(QString::number(float(v), 'g', 7));
}
}  // namespace

// Minimised is tested first, so a window that is both minimised and maximised counts as 1.
int WindowStateNumber(const QWidget* w) {
  if (w->isMinimized()) return 1;
  if (w->isMaximized()) return 2;
  return 0;
}

// The organisation name is read once, here, so it must be set on the application before a Registry
// is made; a later change needs setKeyCompanyName.
Registry::Registry()
    : keyRoot_(int32_t(registry::HKEY_CURRENT_USER)),
      company_(QCoreApplication::organizationName().isEmpty() ? QStringLiteral("Korrel")
                                                              : QCoreApplication::organizationName()),
      product_(QStringLiteral("Brimwave Pro")) {}

// Works in both directions: a filled argument replaces the property, an empty one receives it. A
// null valueName leaves the remembered name alone, as the methods that work on a whole section
// need.
void Registry::remember(QString& section, QString* valueName) {
  if (!section.isEmpty())
    section_ = section;
  else
    section = section_;
  if (valueName) {
    if (!valueName->isEmpty())
      valueName_ = *valueName;
    else
      *valueName = valueName_;
  }
}

QString Registry::BuildKeyPath(const QString& method) {
  // A user key stands for the whole path: company, product and section are then neither checked
  // nor added.
  if (!keyUser_.isEmpty()) return keyUser_;
  QString missing;
  // Later tests overwrite earlier ones, so with several parts empty the message names the company
  // before the product and the product before the section.
  if (section_.isEmpty()) missing = QStringLiteral("KeySection");
  if (product_.isEmpty()) missing = QStringLiteral("KeyProductName");
  if (company_.isEmpty()) missing = QStringLiteral("KeyCompanyName");
  if (!missing.isEmpty()) {
    ui::ShowMessage(missing + QStringLiteral("-property bevat geen waarde."), ui::Icon::None, ui::Buttons::Ok,
                    QStringLiteral("Registry [") + method + QLatin1Char(']'));
    return QString();
  }
  return QStringLiteral("Software\\") + company_ + QLatin1Char('\\') + product_ + QLatin1Char('\\') + section_;
}

QVariant Registry::RegDataToValue(int type, const QByteArray& data) const {
  if (type == registry::REG_SZ) {
    QByteArray d = data;
    // Only one closing zero byte is dropped, so text stored without a terminator comes back whole.
    if (!d.isEmpty() && d.back() == '\0') d.chop(1);
    return QString::fromLatin1(d);
  }
  if (type == registry::REG_DWORD) {
    uint32_t u = 0;
    // Lowest byte first, the reverse of ValueToRegData; data shorter than four bytes leaves the
    // missing high bytes 0.
    for (int i = 0; i < 4 && i < data.size(); ++i) u |= uint32_t(uint8_t(data[i])) << (8 * i);
    return QVariant(int32_t(u));
  }
  return QStringLiteral("[Unsupported datatype]");
}

// Packs the number lowest byte first whatever the machine's byte order: 258 (hexadecimal 102)
// becomes the bytes 2, 1, 0, 0.
QByteArray Registry::ValueToRegData(int32_t value) {
  const uint32_t u = uint32_t(value);
  QByteArray d(4, '\0');
  for (int i = 0; i < 4; ++i) d[i] = char((u >> (8 * i)) & 0xFF);
  return d;
}

int32_t Registry::CountKeys(QString& KeySection) {
  remember(KeySection, nullptr);
  const QString path = BuildKeyPath(QStringLiteral("CountKeys"));
  if (path.isEmpty() || !registry::keyExists(uint32_t(keyRoot_), path)) return 0;
  return int32_t(registry::subKeys(uint32_t(keyRoot_), path).size());
}

int32_t Registry::CountValues(QString& KeySection) {
  remember(KeySection, nullptr);
  const QString path = BuildKeyPath(QStringLiteral("CountValues"));
  if (path.isEmpty() || !registry::keyExists(uint32_t(keyRoot_), path)) return 0;
  return int32_t(registry::values(uint32_t(keyRoot_), path).size());
}

QStringList Registry::GetAllKeys(QString& KeySection) {
  remember(KeySection, nullptr);
  const QString path = BuildKeyPath(QStringLiteral("GetAllKeys"));
  if (path.isEmpty()) return {};
  QStringList keys = registry::subKeys(uint32_t(keyRoot_), path);
  if (keys.isEmpty()) return {};
  // The blank entry takes index 0, so three subkeys give a list of four. It is added after the
  // empty test, so that "no keys" stays an empty list.
  keys.prepend(QString());
  return keys;
}

QVector<QPair<QString, QVariant>> Registry::GetAllSettings(QString& KeySection) {
  remember(KeySection, nullptr);
  const QString path = BuildKeyPath(QStringLiteral("GetAllSettings"));
  if (path.isEmpty()) return {};
  const auto vals = registry::values(uint32_t(keyRoot_), path);
  if (vals.isEmpty()) return {};
  QVector<QPair<QString, QVariant>> out;
  out.append({QString(), QVariant()});
  for (const auto& v : vals) out.append({v.name, RegDataToValue(v.type, v.data)});
  return out;
}

// Three outcomes besides a normal value: a blank stored text gives the default or else an empty
// text, a missing value gives the default or else an invalid QVariant, and data over the size
// limit gives an invalid QVariant even when there is a default.
QVariant Registry::GetSetting(QString& KeySection, QString& ValueName, const QVariant& Default) {
  remember(KeySection, &ValueName);
  const QString path = BuildKeyPath(QStringLiteral("GetSetting"));
  if (path.isEmpty()) return QString(QLatin1String(""));
  const auto raw = registry::queryValue(uint32_t(keyRoot_), path, valueName_);
  if (raw && raw->data.size() <= kBufferSize) {
    QVariant v = RegDataToValue(raw->type, raw->data);
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
      v = Default.isValid() ? Default : QVariant(QString(QLatin1String("")));
    // Remembered as the ValueData property, which a later SaveSetting without data would write.
    valueData_ = v;
    return v;
  }
  if (!raw && Default.isValid()) {
    valueData_ = Default;
    return Default;
  }
  return QVariant();
}

void Registry::SaveSetting(QString& KeySection, QString& ValueName, const QVariant& ValueData) {
  remember(KeySection, &ValueName);
  // Happens before the path check, so the property changes even when nothing can be written.
  if (ValueData.isValid()) valueData_ = ValueData;
  const QString path = BuildKeyPath(QStringLiteral("SaveSetting"));
  if (path.isEmpty()) return;
  registry::RawValue raw;
  raw.name = valueName_;
  // The type of the QVariant decides the registry type. A bool or a 64-bit number matches no case
  // and ends in the message, so callers convert such values to int or text first.
  switch (valueData_.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
      raw.type = registry::REG_DWORD;
      raw.data = ValueToRegData(valueData_.toInt());
      break;
    case QMetaType::QString: {
      raw.type = registry::REG_SZ;
      const QString s = valueData_.toString();
      // An empty text is stored as a single zero byte, which RegDataToValue turns back into an
      // empty text.
      raw.data = s.isEmpty() ? QByteArray(1, '\0') : s.toLatin1();
      break;
    }
    default:
      ui::ShowMessage(QStringLiteral("Unsupported datatype"), ui::Icon::None, ui::Buttons::Ok,
                      QStringLiteral("Registry [SaveSetting]"));
      return;
  }
  registry::setValue(uint32_t(keyRoot_), path, raw);
}

void Registry::DeleteSetting(QString& KeySection, QString& ValueName) {
  // The properties keep their values; only the caller's variables are cleared on success.
  QString section = KeySection.isEmpty() ? section_ : KeySection;
  // The remembered name counts here too: the whole key is deleted only when both the argument and
  // the ValueName property are empty.
  QString name = ValueName.isEmpty() ? valueName_ : ValueName;
  if (!KeySection.isEmpty()) section_ = KeySection;
  if (!ValueName.isEmpty()) valueName_ = ValueName;
  KeySection = section;
  ValueName = name;
  const QString path = BuildKeyPath(QStringLiteral("DeleteSetting"));
  if (path.isEmpty()) return;
  if (!name.isEmpty()) {
    if (registry::deleteValue(uint32_t(keyRoot_), path, name)) ValueName.clear();
  } else if (registry::deleteKey(uint32_t(keyRoot_), path)) {
    KeySection.clear();
    ValueName.clear();
  }
}

void Registry::SaveWindowSetting(QWidget* frm) {
  QString text;
  const int state = WindowStateNumber(frm);
  if (state != 0) {
    // A minimised or maximised window does not show its normal size, so the stored placement is
    // kept and only its last digit changes: "1500,1500,9000,6000,0" ends in 2 for a maximised
    // window. The true argument makes this a plain read that leaves the window where it is.
    const QVariant stored = GetWindowSetting(frm, true);
    text = stored.toString();
    if (!text.isEmpty()) text[text.size() - 1] = QChar(QLatin1Char('0' + state));
  }
  // Reached for a normal window, and for the other states when no placement was stored yet.
  if (text.isEmpty()) {
    const QRect g = frm->geometry();
    text = singleText(g.x() * kTwipsPerPixel) + QLatin1Char(',') + singleText(g.y() * kTwipsPerPixel) +
           QLatin1Char(',') + singleText(g.width() * kTwipsPerPixel) + QLatin1Char(',') +
           singleText(g.height() * kTwipsPerPixel) + QLatin1Char(',') + QString::number(state);
  }
  QString section = QStringLiteral("Windows"), name = frm->objectName();
  SaveSetting(section, name, text);
}

QVariant Registry::GetWindowSetting(QWidget* frm, bool blnNoMove) {
  QString section = QStringLiteral("Windows"), name = frm->objectName();
  const QString text = GetSetting(section, name).toString();
  if (text.isEmpty()) return QVariant();
  // With blnNoMove the caller gets the stored text; otherwise the placement is applied to the
  // window and the result is invalid, just as when nothing was stored.
  if (blnNoMove) return text;
  int numbers[4] = {0, 0, 0, 0};
  int from = 0;
  // Each number ends at a comma, the fourth at the one before the state. A text with fewer commas
  // leaves the remaining numbers 0.
  for (int i = 0; i < 4; ++i) {
    const int comma = text.indexOf(QLatin1Char(','), from);
    if (comma < 0) break;
    const long long v = RoundToWhole(Val(text.mid(from, comma - from)));
    numbers[i] = int(std::clamp<long long>(v, -32768, 32767));
    from = comma + 1;
  }
  // Whole division brings twips back to pixels: 1500 gives 100.
  frm->setGeometry(numbers[0] / kTwipsPerPixel, numbers[1] / kTwipsPerPixel, numbers[2] / kTwipsPerPixel,
                   numbers[3] / kTwipsPerPixel);
  const int state = int(Val(text.right(1)));
  if (state == 1)
    frm->showMinimized();
  else if (state == 2)
    frm->setWindowState(frm->windowState() | Qt::WindowMaximized);
  else
    frm->setWindowState(frm->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  return QVariant();
}

}  // namespace bw
