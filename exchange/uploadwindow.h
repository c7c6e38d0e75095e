#pragma once
// What the two receiver upload windows share: the frame "GPS Info:" with the receiver's
// identity, the current waypoint and the progress, the reply timer `Timer1`, the
// identification of the receiver and the closing steps. The packet handler and the
// Magellan version reader write `LabelGPS` and stop `Timer1` by name while the window is the
// main window's active child window.
#include <QByteArray>
#include <QWidget>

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
  // An upload is running: the window refuses to close.
  bool busy() const { return busy_; }

 protected:
  ReceiverUploadWindow(const QString& name, int helpTopic, QWidget* parent);
  // Disables the main window's communication commands; call at the end of loading.
  void startLoad();
  // Builds the frame into the given layout owner.
  QGroupBox* buildInfoFrame();

  bool garmin() const;
  // Sets up the receiver port: false (after the message and the refused state) when it
  // cannot be set up or opened.
  bool openPort();
  // Sends the identification request and waits for the identity: false when no receiver
  // answered (the message is shown and the closing steps have run).
  bool identify();
  // GarminSendPacket. `record` names what the packet carries (the progress label of a
  // waypoint) so that a failed upload can say what the receiver took last. Once a Garmin
  // receiver has left a packet unanswered nothing more is sent: the upload has failed.
  bool send(const QByteArray& packet, const QString& record = {});
  // The end of every upload: port closed, the label's suffix, Close enabled, arrow pointer.
  // After an unanswered packet the label says the transfer failed and a message names the
  // last record the receiver took.
  void closingSteps(const QString& suffix);
  // Refused state: port closed, Close enabled, arrow pointer.
  void refuse();
  void hourglass();
  void arrow();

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
  bool unanswered_ = false;  // the receiver left a packet unanswered
  QString lastTaken_;        // the last record the receiver acknowledged
};

// How long the window waits for a receiver that acknowledged the identification request
// but never finished identifying itself.
inline constexpr int kIdentityLimitMs = 10000;

}  // namespace bw::exchange
