#include "guidance/alarmsound.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "platform/sound/sound.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowcaption.h"
#include "store/state.h"

namespace bw {

namespace {

std::function<void()>& FlashHandler() {
  static std::function<void()> handler;
  return handler;
}

// The main window, whose caption every alarm flashes.
QWidget* MainWindow() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

QString SoundFile(ProgramSound sound) {
  const auto& s = shared().settings;
  switch (sound) {
    case ProgramSound::Welcome:
      return s.SoundWelcome;
    case ProgramSound::Goodbye:
      return s.SoundGoodbye;
    case ProgramSound::Anchor:
      return s.SoundAnchor;
    case ProgramSound::Approach:
      return s.SoundApproach;
    case ProgramSound::Proximity:
      return s.SoundProximity;
  }
  return {};
}

bool SoundsEnabled() { return shared().settings.SoundEnabled != 0; }

bool PlayProgramSound(ProgramSound sound) {
  if (!SoundsEnabled()) return false;
  const QString file = SoundFile(sound);
  if (file.isEmpty()) return false;
  sound::Play(file);
  return true;
}

AlarmSignal::AlarmSignal(ProgramSound sound, QObject* parent)
    : QObject(parent), sound_(sound), flasher_(new QTimer(this)), soundTimer_(new QTimer(this)) {
  flasher_->setInterval(200);
  soundTimer_->setInterval(5000);
  connect(flasher_, &QTimer::timeout, this, &AlarmSignal::flasherTick);
  connect(soundTimer_, &QTimer::timeout, this, &AlarmSignal::soundTick);
}

void AlarmSignal::setFlashHandler(std::function<void()> flash) { FlashHandler() = std::move(flash); }

void AlarmSignal::raise() {
  if (!flasher_->isActive()) flasher_->start();
  if (SoundsEnabled()) {
    if (!soundTimer_->isActive()) soundTimer_->start();
  } else if (soundTimer_->isActive()) {
    soundTimer_->stop();
  }
}

void AlarmSignal::clear() {
  flasher_->stop();
  soundTimer_->stop();
  if (caption_) ui::WindowCaption::of(caption_)->setFlashing(this, false);
}

AlarmSignal::~AlarmSignal() {
  if (caption_) ui::WindowCaption::of(caption_)->setFlashing(this, false);
}

bool AlarmSignal::active() const { return flasher_->isActive(); }

void AlarmSignal::flasherTick() {
  // With sounds on the sound timer speaks for the alarm; beeping too would drown it.
  if (!SoundsEnabled()) ui::Beep();
  if (FlashHandler()) {
    FlashHandler()();
    return;
  }
  // The caption flashes on a timer of its own; each tick makes sure it does, on the main
  // window of the moment.
  QWidget* main = MainWindow();
  if (caption_ && caption_ != main) ui::WindowCaption::of(caption_)->setFlashing(this, false);
  caption_ = main;
  if (main) ui::WindowCaption::of(main)->setFlashing(this, true);
}

void AlarmSignal::soundTick() {
  // The file name is read now, so a change in the sound set-up holds at the next sound.
  const QString file = SoundFile(sound_);
  if (!file.isEmpty()) sound::Play(file);
}

}  // namespace bw
