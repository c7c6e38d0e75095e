#pragma once
// Asynchronous playing of WAV files. A missing file, an unreadable file or a machine
// without a sound device plays nothing and reports nothing: an alarm must never stop the
// program. Tests install a sink that records what would have played.
#include <QString>
#include <vector>

namespace bw::sound {

// Starts playing the file and returns at once; a second call while one plays replaces
// it. A relative name is taken from the program folder; its case does not matter.
void Play(const QString& file);
// Stops what plays.
void Stop();

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void play(const QString& file) = 0;
  virtual void stop() {}
};

// Installs a sink (nullptr restores the real device). The caller keeps ownership.
void setSoundSink(SoundSink* sink);
SoundSink* soundSink();

// A sink for tests: records every file asked for, in order, installed for its lifetime.
class ScopedRecordingSound : public SoundSink {
 public:
  ScopedRecordingSound() : previous_(soundSink()) { setSoundSink(this); }
  ~ScopedRecordingSound() override { setSoundSink(previous_); }
  void play(const QString& file) override { played.push_back(file); }
  void stop() override { ++stops; }
  std::vector<QString> played;
  int stops = 0;

 private:
  SoundSink* previous_;
};

}  // namespace bw::sound
