#pragma once
// What the two receiver upload windows share: the frame "GPS Info:" with the receiver's
// identity, the current waypoint and the progress, the reply timer `Timer1`, the
// identification of the receiver and the closing steps. The packet handler and the
// Magellan version reader write `LabelGPS` and stop `Timer1` by name while the window is the
// main window's active child window.
#include <QByteArray>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "guidance/waypointidentifiers.h"
#include "texts/upload_texts.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace bw::exchange {

class UploadReceiver;

class ReceiverUploadWindow : public QWidget {
  Q_OBJECT
 public:
  ~ReceiverUploadWindow() override;

  QTimer* Timer1() const { return timer1_; }
  // Reply time-out: while identifying, a receiver that has not identified itself ends the
  // wait. (While sending, the link resends an unanswered packet and gives up by itself.)
  void Timer1_Timer();
  // An upload is running.
  bool busy() const { return busy_; }

 protected:
  ReceiverUploadWindow(const QString& name, int helpTopic, QWidget* parent);
  // Disables the main window's communication commands; call at the end of loading, once
  // Export (Command3) and Close (Command2) stand in the window's layout, in that order.
  void startLoad();
  // Runs the upload of the Export button; when the user asked to close the window during it,
  // the window closes once the upload has ended.
  void runUpload(const std::function<void()>& upload);
  // Builds the frame into the given layout owner.
  QGroupBox* buildInfoFrame();

  bool garmin() const;
  // Sets up the receiver port: false (after the message and the refused state) when it
  // cannot be set up or opened.
  bool openPort();
  // Sends the identification request and waits for the identity: false when no receiver
  // answered (the message is shown and the closing steps have run).
  bool identify();
  // The upload sends this many records (waypoints, or a route's header and points).
  void expectRecords(int records) { records_ = records; }
  // GarminSendPacket. `record` names what the packet carries (the progress label of a
  // waypoint, empty for the count and end packets) so that a failed upload can say what the
  // receiver took. Once the receiver has left a packet unanswered or the port cannot be
  // written, nothing more is sent: the upload has failed.
  bool send(const QByteArray& packet, const QString& record = {});
  // A record that cannot be read or converted ends the upload, which has then failed.
  void recordUnreadable(const QString& record);
  // Records the upload leaves out before sending (`note` says which and why): the upload is
  // not whole, and its message ends with the note.
  void recordsLeftOut(const QString& note) { leftOut_ = note; }
  // A waypoint named `name` that went as `id`: when by its number (its name or the custom
  // base `customBase` gave no identifier of its own, or would have made another waypoint's),
  // the end of the upload says so.
  void recordNumbered(const QString& name, const guidance::PeerIdentifier& id,
                      const std::optional<QString>& customBase) {
    if (id.number.isEmpty()) return;
    const bool byBase = customBase && id.because == guidance::NumberedBecause::NoIdentifier;
    numbered_.append({name, id.number, id.because == guidance::NumberedBecause::SameAsAnother,
                      byBase ? *customBase : QString()});
  }
  void routeNumbered(const QString& name, const QString& identifier) { routeNumbered_ = {name, identifier}; }
  // The end of every upload: port closed, the label's suffix, Close enabled, arrow pointer.
  // The suffix only when every record went and was taken; else the label says the
  // transfer failed and a message says what the receiver took and what it did not.
  void closingSteps(const QString& suffix);
  // Refused state: port closed, Close enabled, arrow pointer.
  void refuse();
  void hourglass();
  void arrow();

  // During an upload Close (and the close box) stops it: nothing more is sent, a send waiting
  // for its answer ends, the user is told what the receiver took, and the window closes.
  void closeEvent(QCloseEvent* e) override;

  QGroupBox* Frame1 = nullptr;
  QLabel* LabelGPS = nullptr;
  QLabel* LabelWP = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  bool busy_ = false;
  QString doneSuffix_;

 private:
  void Form_Unload();
  QTimer* timer1_;
  bool hourglass_ = false;
  bool unloaded_ = false;
  // Why the upload stopped before its end.
  enum class Stop { None, NotFound, Refused, Unanswered, NotWritten, Unreadable, ByUser };
  void stopAt(Stop why, const QString& record);
  Stop stop_ = Stop::None;
  QString stoppedAt_;        // the record that did not go
  int records_ = 0, taken_ = 0;
  QString lastTaken_;        // the last record the receiver took
  QStringList notTaken_;     // records refused that the user let go
  bool packetSkipped_ = false;  // a count or end packet refused and let go
  QString leftOut_;             // what the upload left out before sending
  QList<uploadtexts::SentAsNumber> numbered_;         // waypoints sent numbered, with their identifiers
  std::optional<std::pair<QString, QString>> routeNumbered_;  // the route sent under its number
  bool closeAfterUpload_ = false;
};

// How long the window waits for a receiver that acknowledged the identification request
// but never finished identifying itself.
inline constexpr int kIdentityLimitMs = 10000;

}  // namespace bw::exchange
