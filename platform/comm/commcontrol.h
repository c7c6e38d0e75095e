#pragma once
// The serial communication control: a port number, a settings text such as "4800,N,8,1",
// handshaking, buffer sizes, Input, Output and a receive event, over QSerialPort.
//
// Port number n is the device named by key n of settings section "Ports" (application
// "GPS"), by default /dev/ttyS<n-1>. A device that disappears while the port is open
// (a USB receiver pulled out) is reopened by itself once it is back, from the same key.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <utility>

class QTimer;

namespace bw::comm {

// HeldHere: another control of this program holds the device open.
enum class OpenFailure { None, NoDevice, Permission, Busy, HeldHere, BadSettings, Other };

// What the program holds a port open for, and how the user frees it ("Communication ▸ Stop
// communication"); both in the user's words. Set by whoever opens the port, so that another
// part of the program that finds the device taken can say who has it.
struct PortUse {
  QString what;
  QString freedBy;
};

// Line settings parsed from "baud,parity,bits,stop". Parity letters N, E, O, M, S in any
// case; stop bits 1, 1.5 or 2. Returns false for anything the port cannot take.
struct LineSettings {
  qint32 baud = 9600;
  QSerialPort::Parity parity = QSerialPort::NoParity;
  QSerialPort::DataBits dataBits = QSerialPort::Data8;
  QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
bool ParseLineSettings(const QString& text, LineSettings& out);

// The device of port number n: settings section "Ports", else /dev/ttyS<n-1>.
QString DevicePathForPort(int n);
// Keeps the device of port number n in the settings (the set-up windows and tests use it).
void SetDevicePathForPort(int n, const QString& device);

class CommControl : public QObject {
  Q_OBJECT
 public:
  static constexpr int EventSend = 1;
  static constexpr int EventReceive = 2;

  explicit CommControl(QObject* parent = nullptr);
  ~CommControl() override;

  int CommPort() const { return commPort_; }
  void setCommPort(int n) { commPort_ = n; }
  QString Settings() const { return settings_; }
  void setSettings(const QString& text) { settings_ = text; }
  int Handshaking() const { return handshaking_; }
  void setHandshaking(int h) { handshaking_ = h; }
  int InBufferSize() const { return inBufferSize_; }
  void setInBufferSize(int n) { inBufferSize_ = n; }
  int InputLen() const { return inputLen_; }  // 0: a read takes everything
  void setInputLen(int n) { inputLen_ = n; }
  int RThreshold() const { return rThreshold_; }  // receive event once this many wait; 0 none
  void setRThreshold(int n) { rThreshold_ = n; }

  // What the port is opened for; kept until changed.
  void setUse(PortUse use) { use_ = std::move(use); }
  const PortUse& use() const { return use_; }

  // Opening answers false when the port could not be opened; failure() and
  // failureText() say why. A device that another control of this program holds open is
  // not opened a second time (the two would take each other's bytes): the failure is
  // HeldHere and heldFor() is that control's use. Closing a closed port is harmless.
  bool setPortOpen(bool open);
  bool PortOpen() const { return logicallyOpen_; }
  // The device is open right now (false while a pulled-out device is awaited).
  bool DeviceConnected() const;

  QString Input();                       // takes what waits, at most InputLen characters
  bool Output(const QByteArray& bytes);  // false when the port is not open or the write fails
  bool Output(const QString& text) { return Output(text.toLatin1()); }
  int InBufferCount() const;
  int CommEvent() const { return commEvent_; }

  OpenFailure failure() const { return failure_; }
  QString failureText() const { return failureText_; }
  QString devicePath() const { return device_; }
  const PortUse& heldFor() const { return heldFor_; }

  // How often a vanished device is looked for again.
  void setReopenInterval(int ms);

 signals:
  void OnComm();
  // The device vanished (true) or came back (false) while the port stayed open.
  void deviceLost(bool lost);

 private:
  bool openDevice();
  void onReadyRead();
  void onError(QSerialPort::SerialPortError error);
  void tryReopen();
  void setFailure(OpenFailure f, const QString& text);

  QSerialPort* port_;
  QTimer* reopen_;
  int commPort_ = 1;
  QString settings_ = QStringLiteral("9600,N,8,1");
  int handshaking_ = 0;
  int inBufferSize_ = 1024;
  int inputLen_ = 0;
  int rThreshold_ = 0;
  int commEvent_ = 0;
  bool logicallyOpen_ = false;
  QString device_;
  OpenFailure failure_ = OpenFailure::None;
  QString failureText_;
  PortUse use_;
  PortUse heldFor_;
};

}  // namespace bw::comm
