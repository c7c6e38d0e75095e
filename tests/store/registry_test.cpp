/*
 * Exercises the Registry class against the registry store beneath it. The fixture points one
 * Registry object at a key made of company, product and section, and the tests either plant raw
 * bytes under that key and read them through the class, or save through the class and look at the
 * raw bytes. Registry remembers the section and value name last used, and much of what is checked
 * follows from that memory. Errors are shown as messages, which a recording sink catches.
 */
#include "store/registry.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/registry/registrystore.h"
#include "platform/ui/messagebox.h"
#include "testsupport.h"

namespace bw {
namespace {

// The home is declared before the Registry object, so it is in place when that object is built and
// outlives it.
class RegistryTest : public ::testing::Test {
 protected:
  test::ScopedHome home;
  Registry reg;
  void SetUp() override {
    reg.setKeyRoot(int32_t(registry::HKEY_LOCAL_MACHINE));
    reg.setKeyCompanyName(QStringLiteral("Korrel"));
    reg.setKeyProductName(QStringLiteral("Brimwave Pro"));
    reg.setKeySection(QStringLiteral("3.0"));
    reg.setValueName(QStringLiteral("First"));
  }
  // Writes past the Registry class, so a test can plant types and bytes that SaveSetting refuses
  // to produce.
  void putRaw(int type, QByteArray data) {
    registry::setValue(registry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Korrel\\Brimwave Pro\\3.0"),
                       {QStringLiteral("First"), type, data});
  }
  // Passes empty section and name, which makes GetSetting use the remembered ones from SetUp.
  QVariant get(const QVariant& def = QVariant()) {
    QString s, v;
    return reg.GetSetting(s, v, def);
  }
};

TEST_F(RegistryTest, FirstRunMark) {
  EXPECT_FALSE(get().isValid());  // missing value, no default: nothing
  EXPECT_FALSE(reg.ValueData().isValid());
  putRaw(registry::REG_SZ, "YES");
  EXPECT_EQ(get().toString().compare(QStringLiteral("yes"), Qt::CaseInsensitive), 0);
  QString s, v;
  reg.SaveSetting(s, v, QStringLiteral("No"));
  EXPECT_EQ(get().toString(), QStringLiteral("No"));
}

// A value of blanks counts as not filled in. With a default the default is returned; without one
// the result is a valid empty text, unlike a missing value, which gives an invalid variant.
TEST_F(RegistryTest, BlankTextGivesDefaultOrEmpty) {
  putRaw(registry::REG_SZ, "   ");
  EXPECT_EQ(get(5).toInt(), 5);
  const QVariant none = get();
  EXPECT_TRUE(none.isValid());
  EXPECT_EQ(none.toString(), QString());
}

// The four bytes are stored lowest first: 00 00 00 40 is 0x40000000 = 1073741824, and 00 00 00 80
// has only the sign bit set, hence INT32_MIN.
TEST_F(RegistryTest, NumberValuesAreSigned32Bit) {
  const struct {
    QByteArray bytes;
    int32_t value;
  } cases[] = {{QByteArray("\xff\xff\xff\xff", 4), -1},
               {QByteArray("\x00\x00\x00\x80", 4), INT32_MIN},
               {QByteArray("\x00\x00\x00\x40", 4), 1073741824}};
  for (const auto& c : cases) {
    putRaw(registry::REG_DWORD, c.bytes);
    EXPECT_EQ(get().toInt(), c.value);
  }
  // An unknown type does not fail; the caller gets this text as the value.
  putRaw(3, "xx");
  EXPECT_EQ(get().toString(), QStringLiteral("[Unsupported datatype]"));
}

TEST_F(RegistryTest, SaveSettingForms) {
  const QString path = QStringLiteral("Software\\Korrel\\Brimwave Pro\\3.0");
  QString s, v;
  reg.SaveSetting(s, v, int32_t(-1));
  auto raw = registry::queryValue(registry::HKEY_LOCAL_MACHINE, path, QStringLiteral("First"));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->type, registry::REG_DWORD);
  EXPECT_EQ(raw->data, QByteArray("\xff\xff\xff\xff", 4));
  // An empty text is stored as its terminating zero byte, not as a value without data.
  reg.SaveSetting(s, v, QString(QLatin1String("")));
  raw = registry::queryValue(registry::HKEY_LOCAL_MACHINE, path, QStringLiteral("First"));
  EXPECT_EQ(raw->type, registry::REG_SZ);
  EXPECT_EQ(raw->data, QByteArray(1, '\0'));

  // A double and a bool have no stored form here. Both calls report once and leave the empty text
  // saved above untouched.
  ui::ScopedRecordingSink sink;
  reg.SaveSetting(s, v, 1.5);
  reg.SaveSetting(s, v, true);
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0].text, QStringLiteral("Unsupported datatype"));
  EXPECT_EQ(sink.messages[0].title, QStringLiteral("Registry [SaveSetting]"));
  raw = registry::queryValue(registry::HKEY_LOCAL_MACHINE, path, QStringLiteral("First"));
  EXPECT_EQ(raw->data, QByteArray(1, '\0'));  // nothing written
}

TEST_F(RegistryTest, MissingPathPartsAreNamed) {
  ui::ScopedRecordingSink sink;
  // Both names are empty, yet one message appears: the company name is checked first and the call
  // stops there.
  reg.setKeyProductName(QString());
  reg.setKeyCompanyName(QString());
  EXPECT_EQ(get().toString(), QString());
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, QStringLiteral("KeyCompanyName-property bevat geen waarde."));
  EXPECT_EQ(sink.messages[0].title, QStringLiteral("Registry [GetSetting]"));
  reg.setKeyProductName(QStringLiteral("P"));
  reg.setKeyCompanyName(QStringLiteral("C"));
  reg.setKeySection(QString());
  QString emptySection, emptyName;
  EXPECT_EQ(reg.CountValues(emptySection), 0);
  EXPECT_EQ(sink.messages.back().text, QStringLiteral("KeySection-property bevat geen waarde."));
  // A path set with setKeyUser replaces the one built from the parts, so the empty section no
  // longer matters.
  reg.setKeyUser(QStringLiteral("Software\\Own"));
  sink.clear();
  get();
  EXPECT_TRUE(sink.messages.empty());
}

// Empty arguments are filled in with the remembered section and name; filled ones replace what was
// remembered.
TEST_F(RegistryTest, RememberedArguments) {
  QString s, v;
  reg.GetSetting(s, v);
  EXPECT_EQ(s, QStringLiteral("3.0"));
  EXPECT_EQ(v, QStringLiteral("First"));
  QString s2 = QStringLiteral("4.0"), v2 = QStringLiteral("Other");
  reg.GetSetting(s2, v2);
  EXPECT_EQ(reg.KeySection(), QStringLiteral("4.0"));
  EXPECT_EQ(reg.ValueName(), QStringLiteral("Other"));
}

TEST_F(RegistryTest, CountListAndDelete) {
  QString s = QStringLiteral("3.0"), v = QStringLiteral("A");
  reg.SaveSetting(s, v, QStringLiteral("1"));
  v = QStringLiteral("B");
  reg.SaveSetting(s, v, int32_t(2));
  EXPECT_EQ(reg.CountValues(s), 2);
  const auto all = reg.GetAllSettings(s);
  // Element 0 is a spare, so two values give a list of three and the first value is at 1.
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(all[1].first, QStringLiteral("A"));
  EXPECT_EQ(all[2].second.toInt(), 2);
  v = QStringLiteral("A");
  reg.DeleteSetting(s, v);
  // The caller's name is emptied after the delete, while the object still remembers "A".
  EXPECT_TRUE(v.isEmpty());
  EXPECT_EQ(reg.ValueName(), QStringLiteral("A"));
  QString parent = QStringLiteral("Sub");
  reg.setKeyUser(QStringLiteral("Software\\Korrel\\Brimwave Pro"));
  EXPECT_EQ(reg.CountKeys(parent), 1);  // 3.0
  EXPECT_EQ(reg.GetAllKeys(parent).value(1), QStringLiteral("3.0"));
}

// The stored numbers are left, top, width, height and state, at 15 units to a pixel: 1200 / 15 =
// 80 and 6000 / 15 = 400. State 2 is maximised.
TEST_F(RegistryTest, WindowPlacement) {
  QWidget w;
  w.setObjectName(QStringLiteral("gpsgoto"));
  QString s = QStringLiteral("Windows"), v = QStringLiteral("gpsgoto");
  reg.SaveSetting(s, v, QStringLiteral("1200,900,6000,4500,2"));
  EXPECT_FALSE(reg.GetWindowSetting(&w, false).isValid());
  EXPECT_EQ(w.geometry(), QRect(80, 60, 400, 300));
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);

  QWidget w2;
  w2.setObjectName(QStringLiteral("gpsgoto"));
  // From a text this short only the left position is used, and the window is not maximised.
  reg.SaveSetting(s, v, QStringLiteral("1200,900"));
  reg.GetWindowSetting(&w2, false);
  EXPECT_EQ(w2.pos(), QPoint(80, 0));
  EXPECT_FALSE(w2.windowState() & Qt::WindowMaximized);

  // Saving a maximised window keeps the stored normal position and size and changes only the
  // state, from 0 to 2.
  reg.SaveSetting(s, v, QStringLiteral("1200,900,6000,4500,0"));
  QWidget w3;
  w3.setObjectName(QStringLiteral("gpsgoto"));
  w3.setWindowState(Qt::WindowMaximized);
  reg.SaveWindowSetting(&w3);
  EXPECT_EQ(reg.GetWindowSetting(&w3, true).toString(), QStringLiteral("1200,900,6000,4500,2"));
}

}  // namespace
}  // namespace bw
