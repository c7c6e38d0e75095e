// The on-screen pads and the slider windows, clicked as a user clicks them.
#include "store/keypads/keypads.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "platform/ui/messagebox.h"
#include "store/keypads/keypadlogic.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {
namespace {

using keypads::InsertKey;
using keypads::PadKind;

// Pads find the field they edit through the shared KeyboardTarget. The field belongs to the
// fixture and so outlives the pads, which are locals of the test bodies.
class Keypads : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    field.setObjectName("proximity");
    shared().keypads.KeyboardTarget = &field;
  }
  template <typename Pad>
  void click(Pad& pad, const QString& key) {
    // Keys are found by object name, such as "Command1(31)". The `template` keyword is required
    // because the type of the pad is a template parameter.
    pad.template findChild<QPushButton*>(key)->click();
  }
  // The pad's own edit line, separate from the field it was opened for.
  QLineEdit* text(QWidget& pad) { return pad.findChild<QLineEdit*>("Text1"); }

  QLineEdit field;
  ui::ScopedRecordingSink sink;
};

// A point may not stand alone on the number pad: with "0" selected it would replace the zero and
// is refused, with the caret behind the zero it gives "0.".
TEST_F(Keypads, AKeyReplacesTheSelectionOrGoesInAtTheCaret) {
  struct Case {
    const char* text;
    int start, length;
    char key;
    PadKind kind;
    const char* result;  // nullptr: refused
  } cases[] = {
      {"123", 0, 3, '7', PadKind::Number, "7"},    {"123", 1, 0, '9', PadKind::Number, "1923"},
      {"0", 0, 1, '.', PadKind::Number, nullptr},  {"0", 1, 0, '.', PadKind::Number, "0."},
      {"12", 2, 0, 'A', PadKind::Number, nullptr}, {"AB", 1, 1, ' ', PadKind::Keyboard, "A "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = InsertKey(c.text, c.start, c.length, QChar(c.key), c.kind);
    if (c.result)
      EXPECT_EQ(r, QString(c.result));
    else
      EXPECT_FALSE(r);
  }
  const QString fifty(50, 'X');
  // The limit applies to the resulting length: 50 + 1 is refused, while replacing five characters
  // gives 50 - 5 + 1 = 46.
  EXPECT_FALSE(InsertKey(fifty, 50, 0, 'A', PadKind::Keyboard));
  EXPECT_TRUE(InsertKey(fifty, 10, 5, 'A', PadKind::Keyboard));
  // The field's own limit holds on both pads; the keyboard never goes past its 50.
  const QString full(25, 'X');
  EXPECT_FALSE(InsertKey(full, 25, 0, 'A', PadKind::Keyboard, 25));
  EXPECT_EQ(InsertKey(full, 0, 1, 'A', PadKind::Keyboard, 25), "A" + QString(24, 'X'));
  EXPECT_FALSE(InsertKey("1234", 4, 0, '5', PadKind::Number, 4));
  EXPECT_EQ(keypads::PadMaxLength(PadKind::Keyboard, 25), 25);
  // 32767 is the default limit of a QLineEdit, so a field without a limit of its own gets the
  // keyboard's 50.
  EXPECT_EQ(keypads::PadMaxLength(PadKind::Keyboard, 32767), 50);
  EXPECT_EQ(keypads::PadMaxLength(PadKind::Number, 6), 6);
}

TEST_F(Keypads, TheSignKeyNegatesNumbersAndLeavesOtherTextAlone) {
  EXPECT_EQ(keypads::ChangeSign("7"), "-7");
  EXPECT_EQ(keypads::ChangeSign("-7"), "7");
  EXPECT_EQ(keypads::ChangeSign("12.5"), "-12.5");
  // Zero stays as it is, so "-0" never appears.
  EXPECT_EQ(keypads::ChangeSign("0"), "0");
  EXPECT_EQ(keypads::ChangeSign("abc"), "abc");
}

// The zero starts out selected, so the first digit replaces it.
TEST_F(Keypads, NumberPadOpensOnZeroForNoNumberAndWritesBackWhenClosed) {
  field.setText("abc");
  gpsnum pad;
  pad.show();
  EXPECT_EQ(text(pad)->text(), "0");
  EXPECT_EQ(text(pad)->selectedText(), "0");
  click(pad, "Command1(31)");  // 5
  EXPECT_EQ(text(pad)->text(), "5");
  EXPECT_EQ(field.text(), "abc");  // the field changes only when the pad closes
  // The point, then 2, then the sign key: "5" becomes "5.", "5.2" and "-5.2".
  click(pad, "Command1(36)");
  click(pad, "Command1(28)");
  pad.findChild<QPushButton*>("Command2")->click();
  EXPECT_EQ(text(pad)->text(), "-5.2");
  pad.close();
  EXPECT_EQ(field.text(), "-5.2");
  EXPECT_EQ(sink.beeps, 0);
}

TEST_F(Keypads, NumberPadBeepsAtAPointAlone) {
  field.setText("0");
  gpsnum pad;
  pad.show();
  click(pad, "Command1(36)");
  EXPECT_EQ(sink.beeps, 1);
  EXPECT_EQ(text(pad)->text(), "0");
}

TEST_F(Keypads, KeyboardTypesItsCaptionsUpToFiftyCharacters) {
  field.setText("Buoy");
  gpskey pad;
  pad.show();
  click(pad, "Command1(0)");   // replaces the selected text
  click(pad, "Command1(38)");  // the blank key
  click(pad, "Command1(37)");
  click(pad, "Command1(35)");
  EXPECT_EQ(text(pad)->text(), "A _9");
  text(pad)->setText(QString(50, 'X'));
  // With the caret at the end and nothing selected, the next key would be the 51st character.
  text(pad)->setCursorPosition(50);
  click(pad, "Command1(1)");
  EXPECT_EQ(sink.beeps, 1);
  // Rejecting the pad writes its text back just as closing does; it does not discard the input.
  pad.reject();
  EXPECT_EQ(field.text(), QString(50, 'X'));
}

// A name field of 25 characters: the keyboard stops there with a beep instead of handing
// back a longer text that the field would cut without a word.
TEST_F(Keypads, PadsKeepToTheFieldsOwnLimit) {
  field.setMaxLength(25);
  field.setText(QString(24, 'B'));
  gpskey key;
  key.show();
  // Placing the caret drops the selection made on opening, so the key appends as character 25
  // instead of replacing the text.
  text(key)->setCursorPosition(24);
  click(key, "Command1(0)");
  EXPECT_EQ(sink.beeps, 0);
  click(key, "Command1(1)");
  EXPECT_EQ(sink.beeps, 1);
  QTest::keyClicks(text(key), "CD");  // typed on a real keyboard: the same limit
  EXPECT_EQ(text(key)->text(), QString(24, 'B') + "A");
  key.close();
  EXPECT_EQ(field.text(), QString(24, 'B') + "A");

  field.setMaxLength(4);
  field.setText("12");
  gpsnum num;
  num.show();
  text(num)->setCursorPosition(2);
  // These keys type 1, 2 and 3. The first two fill "12" up to "1212" and the third is refused,
  // which brings the beeps, counted since the start of the test, to two.
  for (const char* k : {"Command1(27)", "Command1(28)", "Command1(29)"}) click(num, k);
  EXPECT_EQ(sink.beeps, 2);
  num.close();
  EXPECT_EQ(field.text(), "1212");
}

TEST_F(Keypads, APasswordIsNeverShownInTheClear) {
  field.setEchoMode(QLineEdit::Password);
  field.setText("secret");
  gpskey key;
  key.show();
  EXPECT_EQ(text(key)->echoMode(), QLineEdit::Password);
  // Closing writes "secret" back to the field, so the next text is set only after it.
  key.close();
  field.setText("1234");
  gpsnum num;
  num.show();
  EXPECT_EQ(text(num)->echoMode(), QLineEdit::Password);
}

TEST_F(Keypads, MinutesSliderShowsItsReadOutAndEscapeRestores) {
  // The slider counts hundredths of a minute: 1234 is 12.34 minutes, and 0.34 x 60 gives the 20.40
  // seconds.
  EXPECT_EQ(keypads::MinutesReadout("Minutes", 1234), "Minutes 12.34' / 12' 20.40''");
  QLineEdit box("12.5");
  gpsslidm s;
  // The box is assigned before show, because the window takes its starting value and title from
  // it.
  s.slcontrol = &box;
  s.show();
  EXPECT_EQ(s.windowTitle(), "Minutes 12.50' / 12' 30.00''");
  auto* slider = s.findChild<QSlider*>("Slider1");
  EXPECT_EQ(slider->maximum(), 5999);
  slider->setValue(1234);
  // Unlike the pads, the slider writes to its box at once. Escape must therefore bring back the
  // exact text found on opening, "12.5" and not "12.50".
  EXPECT_EQ(box.text(), "12.34");
  QTest::keyClick(slider, Qt::Key_Escape);
  EXPECT_EQ(box.text(), "12.5");
}

TEST_F(Keypads, DegreesSliderRangeFollowsALatitudeFieldsName) {
  struct Case {
    // The name is compared with its case: "latd" limits the slider to 89, while "Latd" gets the
    // 179 of a longitude.
    const char* name;
    int maximum;
  } cases[] = {{"latd", 89}, {"Latd", 179}, {"lond", 179}};
  for (const Case& c : cases) {
    QLineEdit box("45");
    box.setObjectName(c.name);
    gpsslidd s;
    s.slcontrol = &box;
    s.show();
    EXPECT_EQ(s.findChild<QSlider*>("Slider1")->maximum(), c.maximum) << c.name;
    EXPECT_EQ(s.windowTitle(), QString::fromUtf8("Degrees 45°"));
  }
  QLineEdit box("abc");
  box.setObjectName("lond");
  gpsslidd s;
  s.slcontrol = &box;
  s.show();
  // Text that is no number becomes "0" in the box as soon as the window opens, before the slider
  // moves.
  EXPECT_EQ(box.text(), "0");
  s.findChild<QSlider*>("Slider1")->setValue(120);
  EXPECT_EQ(box.text(), "120");
  // Return keeps the value already written and closes the window.
  QTest::keyClick(s.findChild<QSlider*>("Slider1"), Qt::Key_Return);
  EXPECT_EQ(box.text(), "120");
  EXPECT_FALSE(s.isVisible());
}

}  // namespace
}  // namespace bw
