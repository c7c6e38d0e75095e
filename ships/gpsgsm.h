#pragma once
// "Modem": the modem port used to call other ships and to answer their calls: whether
// calls are received, and the port, baud rate, parity, data bits, stop bits and
// handshaking. The window changes only the settings of section "Ships"; they reach the
// store at exit and the port the next time it is opened.
#include <QWidget>

class QComboBox;
class QRadioButton;

namespace bw::ships {

class gpsgsm : public QWidget {
  Q_OBJECT
 public:
  explicit gpsgsm(QWidget* parent = nullptr);
  ~gpsgsm() override;

  void Command1_Click();  // OK: stores the choices and closes
  void Command2_Click();  // Cancel

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Load();
  void Unload();
  QRadioButton* option(const char* name) const;

  QComboBox* baudrate_ = nullptr;
  bool unloaded_ = false;
};

// The baud rates the window offers, in their order.
const QStringList& ModemBaudrates();

}  // namespace bw::ships

namespace bw {
using ships::gpsgsm;
}
