#pragma once
// The telephone link: NMEA input from a remote station over a telephone line. The user
// picks an entry of the telephone book, the modem on serial channel 0 dials it, and once
// the modem reports a connection whatever the remote side sends passes through the
// dispatcher like input from a local receiver. Stopping is the ordinary Stop
// communication.
#include <QObject>
#include <functional>

namespace bw::nmea {

class NmeaInput;

class TelephoneLink : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    NotChosen,   // the picker was cancelled; nothing changed
    Connected,   // the modem said CONNECT; the dispatcher runs
    Busy,        // "Line busy, try again"
    TimedOut,    // "Timed out while calling, try again"
    PortFailed,  // "Comm settings not correct, please run setup"
    Stopped,     // Stop communication ended the dialling
  };

  static constexpr int kCallTimeoutMs = 60000;

  // input: the pipeline whose channel 0 and dispatcher are used; null takes the main
  // window's.
  explicit TelephoneLink(NmeaInput* input = nullptr, QObject* parent = nullptr);

  // "Start telephone": the whole call, from the choice of the entry to the connection.
  Outcome c_telephone_Click();
  bool dialling() const { return dialling_; }

  // Shows the telephone picker modally. On Ok it sets CallName and CallTelephone and
  // leaves the telephone recordset on the chosen row; on Cancel it leaves them empty.
  void setPicker(std::function<void()> picker) { picker_ = std::move(picker); }
  // How long the modem may take to answer; shortened only by tests.
  void setCallTimeout(int ms) { timeoutMs_ = ms; }

 private:
  Outcome failCall(Outcome why);
  void resetCall();
  // Moves what the modem said into the receive buffer of channel 0, also when it is less
  // than the receive threshold (a bare "BUSY" never reaches it).
  void collectModemReply();

  NmeaInput* input_;
  std::function<void()> picker_;
  int timeoutMs_ = kCallTimeoutMs;
  bool dialling_ = false;
};

}  // namespace bw::nmea
