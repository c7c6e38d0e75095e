#pragma once
// The system's request to end the program: SIGTERM (logout, shutdown, `kill`), SIGHUP (the
// terminal or the session went away) and SIGINT (Ctrl+C). The signal handler only writes a
// byte to a socket pair; the request reaches the program on the user-interface thread, where
// it may close windows and write files.
#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace bw {

class SystemEndWatcher : public QObject {
 public:
  // `onEnd` gets the signal's number; it is called once for each signal that arrives.
  explicit SystemEndWatcher(std::function<void(int signal)> onEnd, QObject* parent = nullptr);
  // Puts back the handling the signals had before.
  ~SystemEndWatcher() override;
  SystemEndWatcher(const SystemEndWatcher&) = delete;
  SystemEndWatcher& operator=(const SystemEndWatcher&) = delete;

  // False when the socket pair could not be made: the signals then keep their old handling.
  bool watching() const { return notifier_ != nullptr; }

 private:
  void readSignals();

  std::function<void(int)> onEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace bw
