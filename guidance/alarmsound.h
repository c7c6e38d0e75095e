#pragma once
// The program's sounds: the five files of the sound settings, played through the sound
// layer. Every player reads the settings at the moment it plays, so a change in the sound
// set-up holds at once. Sounds are asynchronous and never fall back on a default sound: a
// missing file plays nothing.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>

class QTimer;

namespace bw {

enum class ProgramSound { Welcome, Goodbye, Anchor, Approach, Proximity };

// The file configured for the sound (may be empty).
QString SoundFile(ProgramSound sound);
// True when sounds are switched on (SoundEnabled not 0).
bool SoundsEnabled();
// Plays the sound's file when sounds are on and the name is not empty; true when it was
// handed to the sound layer.
bool PlayProgramSound(ProgramSound sound);

// One alarm as every alarm of the program behaves: while it lasts, the main window's
// caption flashes and a 200 ms flasher beeps at each tick when sounds are off; with
// sounds on a 5 s timer plays the alarm's sound, the first one 5 s after the alarm starts.
// The owner calls raise() at each check while the condition holds and clear() at the first
// check without it or when the user acknowledges; a sound already playing plays to its end.
class AlarmSignal : public QObject {
  Q_OBJECT
 public:
  AlarmSignal(ProgramSound sound, QObject* parent = nullptr);
  ~AlarmSignal() override;

  void raise();
  void clear();
  bool active() const;

  QTimer* flasher() const { return flasher_; }
  QTimer* soundTimer() const { return soundTimer_; }

  // How a tick of the flasher flashes (default: the main window's caption); tests count.
  static void setFlashHandler(std::function<void()> flash);

  void flasherTick();
  void soundTick();

 private:
  ProgramSound sound_;
  QTimer* flasher_;
  QTimer* soundTimer_;
  QPointer<QWidget> caption_;  // the window whose caption this alarm flashes
};

}  // namespace bw
