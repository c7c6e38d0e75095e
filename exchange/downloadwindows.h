#pragma once
// The download windows: waypoints (also proximity waypoints) `gpsdwps`, routes `gpsdrts`
// and tracks `gpsdtrk`. One family: the user chooses where the received objects go and
// presses OK; the window opens the receiver port, identifies the receiver, sends the
// transfer request and stays busy until the protocol code calls TransferComplete (or the
// 5-second reply time-out, or a receiver that sends nothing readable for the link's silence
// limit, returns it to idle with a message).
//
// The window that OK started is bound to the transfer until it closes: the protocol code
// reaches it through ActiveDownloadWindow() rather than through whichever child window is
// active, so activating another window during a transfer cannot misdirect the records.
#include <QElapsedTimer>
#include <QWidget>

#include "exchange/receivedstore.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace bw::exchange {

// The reply time-out ends the wait for a receiver that does not answer; a Garmin receiver
// that sent its product data but never settles its capabilities is given this long in all.
constexpr int kIdentifyLimitMs = 15000;

class DownloadWindow : public QWidget, public TransferProgress {
  Q_OBJECT
  // The receiver protocol code reaches these by name through the window it writes to.
  Q_PROPERTY(bool ReceivedWPTS MEMBER ReceivedWPTS)
  Q_PROPERTY(bool ReceivedRTE MEMBER ReceivedRTE)

 public:
  enum class Kind { Waypoints, Routes, Tracks };
  ~DownloadWindow() override;

  Kind kind() const { return kind_; }

  // Handlers.
  void c_ok_Click();
  void c_cancel_Click();
  void Timer1_Timer();
  // The silence watch of a running Garmin transfer: a receiver that has sent no packet for
  // the link's silence limit (nothing, or only noise) has gone, and the transfer ends with
  // a message.
  void SilenceWatch_Timer();
  // Ends the transfer and returns the window to idle (a Magellan route download ends
  // only at its second call).
  Q_INVOKABLE void TransferComplete();

  // Members the protocol code uses.
  QTimer* Timer1() const { return timer1_; }
  QLabel* LabelGPS() const { return labelGPS_; }
  QLabel* LabelWP() const { return labelWP_; }
  QProgressBar* ProgressBar1() const { return progress_; }
  // The window's mouse pointer is the hourglass: a transfer is running. The Magellan
  // waypoint and track requests wait while this holds.
  bool busy() const { return hourglass_; }
  bool CheckCombine() const;  // tracks window: "Import as one track"

  // gpsdwps: proximity waypoints instead of ordinary ones.
  bool proximity = false;
  // gpsdrts: progress of a Magellan route download (waypoints first, then routes).
  bool ReceivedWPTS = false;
  bool ReceivedRTE = false;
  // How long OK waits in all for a usable reply once the identification went out.
  int identifyLimitMs = kIdentifyLimitMs;

  // TransferProgress, for the storing routines.
  int progressValue() const override;
  int progressMaximum() const override;
  void setProgressValue(int value) override;
  bool combineTracks() const override { return CheckCombine(); }
  void addReceivedTrack(const QString& description, int32_t key) override;

  // Tracks window.
  void ListTracks_Click();
  void EditTrack_Validate();
  void ButtonEdit_Click();

 protected:
  DownloadWindow(Kind kind, const QString& name, QWidget* parent);
  void closeEvent(QCloseEvent* e) override;

 private:
  void Form_Load();
  void Unload(bool closing);
  void setBusy();
  void returnToIdle(bool enableChoices);
  // The transfer has ended: its receiver port is given back (after the answer to the last
  // packet has gone out), so that other transfers and the NMEA output can use the device.
  void releasePortLater();
  void setChoicesEnabled(bool on);
  bool garmin() const;
  void startSilenceWatch();
  int silenceSeconds() const;

  Kind kind_;
  QComboBox* types_ = nullptr;
  QComboBox* group_ = nullptr;
  QComboBox* datum_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QGroupBox* frame_ = nullptr;
  QLabel* labelGPS_ = nullptr;
  QLabel* labelWP_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* silenceWatch_ = nullptr;
  quint64 readableSeen_ = 0, bytesSeen_ = 0;
  QElapsedTimer quiet_;  // since the last packet the watch saw arrive
  long damagedAtStart_ = 0;  // the Magellan reader's count of damaged lines at OK
  QCheckBox* combine_ = nullptr;
  QListWidget* listTracks_ = nullptr;
  QLineEdit* editTrack_ = nullptr;
  QPushButton* buttonEdit_ = nullptr;
  bool hourglass_ = false;
  bool waiting_ = false;   // OK waits for the receiver's identification
  bool timedOut_ = false;  // the time-out returned the window to idle during that wait
  bool closing_ = false;
  bool unloaded_ = false;
};

class gpsdwps : public DownloadWindow {
  Q_OBJECT
 public:
  explicit gpsdwps(QWidget* parent = nullptr);
};

class gpsdrts : public DownloadWindow {
  Q_OBJECT
 public:
  explicit gpsdrts(QWidget* parent = nullptr);
};

class gpsdtrk : public DownloadWindow {
  Q_OBJECT
 public:
  explicit gpsdtrk(QWidget* parent = nullptr);
};

// The download window of the running transfer (bound by its OK), null when none.
DownloadWindow* ActiveDownloadWindow();

}  // namespace bw::exchange

namespace bw {
using exchange::gpsdrts;
using exchange::gpsdtrk;
using exchange::gpsdwps;
}  // namespace bw
