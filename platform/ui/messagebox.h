#pragma once
// Every message box of the program goes through ShowMessage. Tests install a sink that
// records the messages and answers from a queue, so no test ever blocks on a dialog.
#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace bw::ui {

enum class Icon { None, Information, Exclamation, Question, Stop };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// Values as the original message box returned them, so stored comparisons keep working.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
  QString text;
  QString title;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual Answer show(const Message& m) = 0;
  virtual void beep() {}
};

// Shows a message and returns the answer. An empty title gives the program's title.
Answer ShowMessage(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                   const QString& title = QString());

// The system beep that answers refused key strokes.
void Beep();

// Installs a sink (nullptr restores the real dialogs). The caller keeps ownership.
void setMessageSink(MessageSink* sink);
MessageSink* messageSink();

// Nobody is there to answer: the system is ending the program (logout, shutdown). From then
// on no message box is shown: each message goes to the standard error (and to a sink, when
// one is installed) and takes its declining answer (No, Cancel, Abort; Ok when that is the
// only button); a modal window open at that moment or shown later is cancelled at once.
void setUnattended(bool on);
bool unattended();
// The answer a message takes when nobody can answer it.
Answer decliningAnswer(Buttons buttons);

// The program's title for message boxes ("Brimwave" unless changed at start-up).
void setApplicationTitle(const QString& title);
QString applicationTitle();

// A sink for tests: records every message and beep, answers from a queue (then the
// first button's positive answer).
class RecordingSink : public MessageSink {
 public:
  std::vector<Message> messages;
  std::deque<Answer> answers;
  int beeps = 0;
  Answer show(const Message& m) override;
  void beep() override { ++beeps; }
  void clear() {
    messages.clear();
    answers.clear();
    beeps = 0;
  }
  QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

// Installs a RecordingSink for the lifetime of the object.
class ScopedRecordingSink : public RecordingSink {
 public:
  ScopedRecordingSink() : previous_(messageSink()) { setMessageSink(this); }
  ~ScopedRecordingSink() override { setMessageSink(previous_); }

 private:
  MessageSink* previous_;
};

}  // namespace bw::ui
