/*
 * Runs a serial port over QSerialPort and keeps two states apart: whether its user has it open
 * (logicallyOpen_) and whether the device is really open at the moment. setPortOpen() and the
 * reopen timer share openDevice(), which reads the port's device and settings afresh, refuses a
 * device another control holds and records why an opening failed. Arriving bytes pass through
 * onReadyRead() to OnComm, and the listener then fetches them with Input(). A lost device goes
 * through onError() to the timer, whose ticks call tryReopen() until the device opens again or the
 * user closes the port.
 */
#include "platform/comm/commcontrol.h"

#include <unistd.h>

#include <QFileInfo>
#include <QList>
#include <QTimer>
#include <cerrno>

#include "platform/settings/settingsstore.h"

namespace bw::comm {

namespace {
const QString kApp = QStringLiteral("GPS");
const QString kPortsSection = QStringLiteral("Ports");

// Every control of the program, so that an opening can see which of them holds a device.
QList<CommControl*>& liveControls() {
  // Plain pointers without a lock: controls have to be made, opened and destroyed on one thread.
  static QList<CommControl*> all;
  return all;
}

// One name for one device, whatever link (/dev/serial/by-id/...) the settings give.
QString sameDevice(const QString& path) {
  // Empty when the path does not exist, so a vanished device is compared by the path as given.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? path : canonical;
}
}  // namespace

// The fields are trimmed and must number exactly four: " 4800, n ,8,1.5" passes, "4800,N,8" does
// not. The result is built in a local, so out keeps its old value when the answer is false.
bool ParseLineSettings(const QString& text, LineSettings& out) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4) return false;
  bool ok = false;
  const int baud = parts[0].trimmed().toInt(&ok);
  if (!ok || baud <= 0) return false;
  LineSettings s;
  s.baud = baud;
  const QString parity = parts[1].trimmed().toUpper();
  if (parity == QLatin1String("N"))
    s.parity = QSerialPort::NoParity;
  else if (parity == QLatin1String("E"))
    s.parity = QSerialPort::EvenParity;
  else if (parity == QLatin1String("O"))
    s.parity = QSerialPort::OddParity;
  else if (parity == QLatin1String("M"))
    s.parity = QSerialPort::MarkParity;
  else if (parity == QLatin1String("S"))
    s.parity = QSerialPort::SpaceParity;
  else
    return false;
  const int bits = parts[2].trimmed().toInt(&ok);
  if (!ok || bits < 5 || bits > 8) return false;
  // The cast holds because the DataBits enumerators have the values 5 to 8, the range just
  // checked.
  s.dataBits = static_cast<QSerialPort::DataBits>(bits);
  const QString stop = parts[3].trimmed();
  if (stop == QLatin1String("1"))
    s.stopBits = QSerialPort::OneStop;
  else if (stop == QLatin1String("1.5"))
    s.stopBits = QSerialPort::OneAndHalfStop;
  else if (stop == QLatin1String("2"))
    s.stopBits = QSerialPort::TwoStop;
  else
    return false;
  out = s;
  return true;
}

// Without an entry, port 1 gives /dev/ttyS0 and port 0 or below an empty path, which openDevice()
// reports as NoDevice.
QString DevicePathForPort(int n) {
  const QString fallback = n >= 1 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
  return settings::GetSetting(kApp, kPortsSection, QString::number(n), fallback).trimmed();
}

void SetDevicePathForPort(int n, const QString& device) {
  settings::SaveSetting(kApp, kPortsSection, QString::number(n), device);
}

CommControl::CommControl(QObject* parent) : QObject(parent), port_(new QSerialPort(this)), reopen_(new QTimer(this)) {
  reopen_->setInterval(1000);
  connect(port_, &QSerialPort::readyRead, this, &CommControl::onReadyRead);
  connect(port_, &QSerialPort::errorOccurred, this, &CommControl::onError);
  connect(reopen_, &QTimer::timeout, this, &CommControl::tryReopen);
  liveControls().append(this);
}

// The port is a child object and outlives this body, so it can still be drained and closed here;
// that may block for up to a second.
CommControl::~CommControl() {
  liveControls().removeAll(this);
  setPortOpen(false);
}

void CommControl::setReopenInterval(int ms) { reopen_->setInterval(ms); }

void CommControl::setFailure(OpenFailure f, const QString& text) {
  failure_ = f;
  failureText_ = text;
}

bool CommControl::setPortOpen(bool open) {
  if (!open) {
    reopen_->stop();
    // What the last writes left in the buffer still goes out (a transfer's last sentence
    // is written just before its port is given back), within a second.
    if (port_->isOpen() && port_->bytesToWrite() > 0) port_->waitForBytesWritten(1000);
    if (port_->isOpen()) port_->close();
    logicallyOpen_ = false;
    return true;
  }
  // An open port is left alone, even while its device is awaited; a changed port number or
  // settings text takes effect at the next openDevice().
  if (logicallyOpen_) return true;
  setFailure(OpenFailure::None, QString());
  if (!openDevice()) return false;
  // Set only after success, so an error signalled during a first opening does not start the reopen
  // timer.
  logicallyOpen_ = true;
  return true;
}

bool CommControl::openDevice() {
  device_ = DevicePathForPort(commPort_);
  LineSettings line;
  if (!ParseLineSettings(settings_, line)) {
    setFailure(OpenFailure::BadSettings, QStringLiteral("The line settings \"%1\" are not valid.").arg(settings_));
    return false;
  }
  if (device_.isEmpty() || !QFileInfo::exists(device_)) {
    setFailure(OpenFailure::NoDevice, QStringLiteral("%1 does not exist.").arg(device_));
    return false;
  }
  // QSerialPort reports a missing permission and a port held by another program alike;
  // asking the file system first tells the two apart.
  const QByteArray path = device_.toLocal8Bit();
  // Only EACCES is decided here; any other refusal is left to the open below, which gives its own
  // reason.
  if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
    setFailure(OpenFailure::Permission, QStringLiteral("No permission to open %1: add your user to the dialout group "
                                                       "(sudo usermod -aG dialout $USER) and log in again.")
                                            .arg(device_));
    return false;
  }
  const QString device = sameDevice(device_);
  // The test is logicallyOpen_, not the state of the device: a control waiting for its pulled-out
  // receiver keeps its claim on it.
  for (const CommControl* other : liveControls())
    if (other != this && other->logicallyOpen_ && sameDevice(other->device_) == device) {
      heldFor_ = other->use_;
      setFailure(OpenFailure::HeldHere, QStringLiteral("%1 is in use by this program.").arg(device_));
      return false;
    }
  port_->setPortName(device_);
  // To QSerialPort a size of 0 means a buffer without limit.
  port_->setReadBufferSize(inBufferSize_ > 0 ? inBufferSize_ : 0);
  if (!port_->open(QIODevice::ReadWrite)) {
    const auto err = port_->error();
    if (err == QSerialPort::PermissionError)
      setFailure(OpenFailure::Busy, QStringLiteral("%1 is in use by another program.").arg(device_));
    else if (err == QSerialPort::DeviceNotFoundError)
      setFailure(OpenFailure::NoDevice, QStringLiteral("%1 does not exist.").arg(device_));
    else
      setFailure(OpenFailure::Other, QStringLiteral("%1: %2").arg(device_, port_->errorString()));
    port_->clearError();
    return false;
  }
  const QSerialPort::FlowControl flow = handshaking_ == 1   ? QSerialPort::SoftwareControl
                                        : handshaking_ >= 2 ? QSerialPort::HardwareControl
                                                            : QSerialPort::NoFlowControl;
  // These are applied to the open device, so a refusal has to close it again before reporting
  // failure.
  if (!port_->setBaudRate(line.baud) || !port_->setParity(line.parity) || !port_->setDataBits(line.dataBits) ||
      !port_->setStopBits(line.stopBits) || !port_->setFlowControl(flow)) {
    setFailure(OpenFailure::BadSettings,
               QStringLiteral("%1 does not take the line settings \"%2\".").arg(device_, settings_));
    port_->close();
    port_->clearError();
    return false;
  }
  return true;
}

bool CommControl::DeviceConnected() const { return port_->isOpen(); }

// Latin-1 turns each byte into one character, so byte values above 127 survive and lengths agree.
QString CommControl::Input() {
  if (!port_->isOpen()) return QString();
  const QByteArray bytes = inputLen_ > 0 ? port_->read(inputLen_) : port_->readAll();
  return QString::fromLatin1(bytes);
}

bool CommControl::Output(const QByteArray& bytes) {
  if (!logicallyOpen_ || !port_->isOpen()) return false;
  // True means that QSerialPort took all the bytes, not that they have left the line; closing
  // waits for the rest.
  if (port_->write(bytes) != bytes.size()) return false;
  port_->flush();
  return true;
}

int CommControl::InBufferCount() const { return port_->isOpen() ? int(port_->bytesAvailable()) : 0; }

void CommControl::onReadyRead() {
  if (rThreshold_ <= 0) return;
  // With a threshold of 10, 4 waiting bytes raise nothing and 12 raise one event. Bytes left
  // unread are counted again only when more arrive.
  if (port_->bytesAvailable() < rThreshold_) return;
  commEvent_ = EventReceive;
  emit OnComm();
}

void CommControl::onError(QSerialPort::SerialPortError error) {
  // A pulled-out USB device reports a resource error; a hung-up line (a closed
  // pseudo-terminal, a dropped link) a read error on every read.
  if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
  // The device went away under us (a USB receiver pulled out, a pseudo-terminal closed):
  // keep the port open as far as its users know and look for the device again.
  port_->clearError();
  if (port_->isOpen()) port_->close();
  // Repeated errors while the timer runs do not announce the same loss again.
  if (logicallyOpen_ && !reopen_->isActive()) {
    reopen_->start();
    emit deviceLost(true);
  }
}

void CommControl::tryReopen() {
  // A device lost while closing waits for its last writes can restart the timer, as logicallyOpen_
  // is still set then; the next tick stops it here.
  if (!logicallyOpen_) {
    reopen_->stop();
    return;
  }
  if (openDevice()) {
    reopen_->stop();
    emit deviceLost(false);
  }
}

}  // namespace bw::comm
