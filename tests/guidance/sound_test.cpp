// The sounds: the shipped files, the rule by which every player plays, and the sound
// set-up window driven as a user drives it.
#include "platform/sound/sound.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "guidance/alarmsound.h"
#include "guidance/gpssound.h"
#include "guidancetestsupport.h"
#include "platform/ui/windowcaption.h"

namespace bw {
namespace {

// Each file must open and yield 44 bytes, the length of a plain PCM wave header, before its tags
// are compared; a missing or shorter file ends the test there, while a wrong tag still lets the
// remaining files be checked.
TEST(ShippedSounds, AreWaveFilesTheProgramFolderReceives) {
  for (const char* name : {"WELCOME.WAV", "GOODBYE.WAV", "ANCHOR.WAV", "APPROACH.WAV", "PROXIM.WAV"}) {
    QFile f(QStringLiteral(BW_SHARE_DIR "/") + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    const QByteArray head = f.read(44);
    ASSERT_EQ(head.size(), 44) << name;
    EXPECT_EQ(head.left(4), "RIFF") << name;
    // Bytes 4 to 7 between the two tags hold the RIFF chunk's length, which differs from file to
    // file, so they are not compared.
    EXPECT_EQ(head.mid(8, 4), "WAVE") << name;
    // PCM data follows the header: some sound, not an empty file.
    EXPECT_GT(f.size(), 1000) << name;
  }
}

TEST(ProgramSounds, PlayTheConfiguredFileOnlyWhenSoundsAreOnAndNamed) {
  test::FreshGuidanceState();
  sound::ScopedRecordingSound sounds;
  EXPECT_TRUE(PlayProgramSound(ProgramSound::Approach));
  EXPECT_TRUE(PlayProgramSound(ProgramSound::Goodbye));
  // The name is emptied while sounds are still on, so this refusal comes from the missing name
  // alone; the next one comes from the switch.
  shared().settings.SoundProximity.clear();
  EXPECT_FALSE(PlayProgramSound(ProgramSound::Proximity));
  shared().settings.SoundEnabled = 0;
  EXPECT_FALSE(PlayProgramSound(ProgramSound::Welcome));
  // The sink sees names in call order, and neither refused call reached it.
  EXPECT_EQ(sounds.played, (std::vector<QString>{"APPROACH.WAV", "GOODBYE.WAV"}));
  // A file that is not there plays nothing and reports nothing, also without a sink.
  sound::setSoundSink(nullptr);
  // -1 is on and 0 is off. Without switching back on, the anchor call would return false for the
  // switch and never get as far as the missing file.
  shared().settings.SoundEnabled = -1;
  shared().settings.SoundAnchor = QStringLiteral("/nonexistent/NOPE.WAV");
  // True means that sounds are on and a file is named, not that anything was heard.
  EXPECT_TRUE(PlayProgramSound(ProgramSound::Anchor));
  sound::setSoundSink(&sounds);
}

TEST(ProgramSounds, AnAlarmReadsTheFileNameWhenItPlays) {
  test::FreshGuidanceState();
  sound::ScopedRecordingSound sounds;
  AlarmSignal alarm(ProgramSound::Approach);
  alarm.raise();
  EXPECT_TRUE(alarm.active());
  // Ticks are called by hand instead of waiting for the timer. One raise and two ticks leave
  // exactly two entries, so raising records no sound by itself.
  alarm.soundTick();
  shared().settings.SoundApproach = QStringLiteral("/sounds/other.wav");
  alarm.soundTick();
  EXPECT_EQ(sounds.played, (std::vector<QString>{"APPROACH.WAV", "/sounds/other.wav"}));
  // Sounds switched off while the alarm lasts: the next raise stops the sound timer.
  shared().settings.SoundEnabled = 0;
  // Raising an alarm that is already active looks at the settings again: the sound timer stops,
  // but the flashing goes on.
  alarm.raise();
  EXPECT_TRUE(alarm.flasher()->isActive());
  EXPECT_FALSE(alarm.soundTimer()->isActive());
  alarm.clear();
  EXPECT_FALSE(alarm.active());
}

// Every alarm flashes the main window's caption itself (the desktop's alert shows nothing
// on many desktops); two alarms at once share the one flashing caption, which comes back
// whole after the last.
TEST(ProgramSounds, AlarmsFlashTheMainWindowsCaptionTogether) {
  test::FreshGuidanceState();
  sound::ScopedRecordingSound sounds;
  QMainWindow main;
  main.setWindowTitle(QStringLiteral("Brimwave - Harbour"));
  main.show();
  const QString marked = ui::WindowCaption::Marked(QStringLiteral("Brimwave - Harbour"));
  AlarmSignal approach(ProgramSound::Approach), anchor(ProgramSound::Anchor);
  approach.raise();
  approach.flasherTick();
  EXPECT_EQ(main.windowTitle(), marked);
  // The address serves as the key of this request, so the same variable must be passed again to
  // withdraw it.
  const int zone = 0;  // a third alarm, as the chart window's zone alarm asks
  ui::WindowCaption::of(&main)->setFlashing(&zone, true);
  anchor.raise();
  anchor.flasherTick();
  QStringList seen;
  // Sampling over four intervals meets both phases of the flashing without relying on strict
  // alternation, since a wait may last longer than asked.
  for (int i = 0; i < 4; ++i) {
    QTest::qWait(ui::WindowCaption::kIntervalMs);
    seen << main.windowTitle();
  }
  EXPECT_TRUE(seen.contains(marked));
  EXPECT_TRUE(seen.contains(QStringLiteral("Brimwave - Harbour")));
  for (const QString& t : seen) EXPECT_TRUE(t == marked || t == QStringLiteral("Brimwave - Harbour")) << t.toStdString();
  approach.clear();
  ui::WindowCaption::of(&main)->setFlashing(&zone, false);
  EXPECT_TRUE(ui::WindowCaption::of(&main)->flashing()) << "the anchor alarm still lasts";
  // No event loop runs between this call and the checks below, so the last alarm to clear must
  // restore the caption before it returns.
  anchor.clear();
  EXPECT_FALSE(ui::WindowCaption::of(&main)->flashing());
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Brimwave - Harbour"));
}

// Settings are made fresh before the window is built, because it fills its fields from them. On
// the way out the chooser goes first, as a test's chooser may refer to locals that have already
// ended, and the window goes before the shared state, because closing it enables a menu item
// there.
class SoundWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshGuidanceState();
    w = std::make_unique<gpssound>();
    w->show();
  }
  void TearDown() override {
    gpssound::setFileChooser(nullptr);
    w.reset();
    resetShared();
  }
  // Looks the field up by object name; an unknown name gives null, which the callers would
  // dereference.
  QLineEdit* field(const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); }
  void click(const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); }
  std::unique_ptr<gpssound> w;
};

TEST_F(SoundWindow, ShowsTheSettingsAndDisablesItsMenuItem) {
  EXPECT_EQ(w->windowTitle(), "Sound setup");
  EXPECT_TRUE(w->findChild<QCheckBox*>("sound")->isChecked());
  EXPECT_EQ(field("welcome")->text(), "WELCOME.WAV");
  EXPECT_EQ(field("proximity")->text(), "PROXIM.WAV");
  EXPECT_EQ(w->findChild<QPushButton*>("Command5")->text(), "....");
  EXPECT_FALSE(shared().mainwin.menuEnabled("f_sound"));
  w.reset();
  EXPECT_TRUE(shared().mainwin.menuEnabled("f_sound"));
}

TEST_F(SoundWindow, OkStoresWhatIsShownAndCancelNothing) {
  w->findChild<QCheckBox*>("sound")->setChecked(false);
  field("anchor")->setText("/home/me/bell.wav");
  click("Command2");
  EXPECT_EQ(shared().settings.SoundEnabled, -1);
  EXPECT_EQ(shared().settings.SoundAnchor, "ANCHOR.WAV");

  // The cancelled edits are gone, so they are made again in a new window. It is constructed before
  // the assignment destroys the old one.
  w = std::make_unique<gpssound>();
  w->show();
  w->findChild<QCheckBox*>("sound")->setChecked(false);
  field("anchor")->setText("/home/me/bell.wav");
  // An emptied field is stored as an empty name, which leaves that sound silent even with sounds
  // on.
  field("goodbye")->clear();
  click("Command1");
  EXPECT_EQ(shared().settings.SoundEnabled, 0);
  EXPECT_EQ(shared().settings.SoundAnchor, "/home/me/bell.wav");
  EXPECT_EQ(shared().settings.SoundGoodbye, "");
  EXPECT_EQ(shared().settings.SoundWelcome, "WELCOME.WAV");
}

TEST_F(SoundWindow, ACancelledBrowseEmptiesTheFieldADoubleClickKeepsIt) {
  QString answer;
  // The chooser captures the answer by reference, so each later assignment changes what the next
  // browse returns; an empty answer stands for a cancelled dialog.
  gpssound::setFileChooser([&](QWidget*) { return answer; });
  answer = "/snd/approach.wav";
  click("Command6");  // the approach field's browse button
  EXPECT_EQ(field("approach")->text(), "/snd/approach.wav");
  answer.clear();
  QTest::mouseDClick(field("welcome"), Qt::LeftButton);
  EXPECT_EQ(field("welcome")->text(), "WELCOME.WAV");
  // The same empty answer that the double click ignored clears the field when it comes through the
  // browse button.
  click("Command3");
  EXPECT_EQ(field("welcome")->text(), "");
  answer = "/snd/w.wav";
  QTest::mouseDClick(field("welcome"), Qt::LeftButton);
  EXPECT_EQ(field("welcome")->text(), "/snd/w.wav");
}

}  // namespace
}  // namespace bw
