#pragma once
// "Call ships": the user picks ships and each is called in turn by modem on the main
// window's modem port; "Calling" is the small modal dialog that runs one call while it is
// open and shows its progress.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "ships/shipcall.h"

class QLabel;
class QListWidget;

namespace bw::comm {
class CommControl;
}
namespace bw::jet {
class Recordset;
}

namespace bw::ships {

class gpscall : public QDialog {
  Q_OBJECT
 public:
  gpscall(const CallTarget& target, QWidget* parent = nullptr);

  // Shows the dialog, runs the whole call on `port`, closes the port and the dialog.
  ShipCall::Outcome Load(comm::CommControl& port, int waitMs = ShipCall::kWaitMs);
  void Command1_Click();  // Cancel: the running wait notices it after its next yield
  bool running() const { return running_; }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  const CallTarget& target_;
  QLabel* sname_ = nullptr;
  QLabel* telephone_ = nullptr;
  QLabel* status_ = nullptr;
  bool cancel_ = false;
  bool running_ = false;
};

class gpscship : public QWidget {
  Q_OBJECT
 public:
  explicit gpscship(QWidget* parent = nullptr);
  ~gpscship() override;

  void Command5_Click();  // Call every selected ship
  void Command1_Click();  // Cancel
  QListWidget* List1() const { return list_; }

  // The modem port (the main window's); a call without one ends with "No modem found".
  std::function<comm::CommControl*()> modemPort;
  // How long each wait of a call may last; shortened only by tests.
  int callWaitMs = ShipCall::kWaitMs;
  // The outcome of every call made, in order (what the tests read).
  std::vector<ShipCall::Outcome> outcomes;
  // Called while a call runs, with its dialog (tests press Cancel through it).
  std::function<void(gpscall&)> onCallStarted;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Load();
  void Unload();

  QListWidget* list_ = nullptr;
  std::unique_ptr<jet::Recordset> rs_;
  CallTarget target_;
  bool unloaded_ = false;
};

}  // namespace bw::ships

namespace bw {
using ships::gpscall;
using ships::gpscship;
}  // namespace bw
