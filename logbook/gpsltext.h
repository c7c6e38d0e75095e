#pragma once
// "Log entry" (`gpsltext`): a manual log entry of a type the user made, at a position (none
// before the first fix), with a remark. The dialog writes nothing itself: OK raises a log
// row, which the main window's timer writes as one Log row. An entry always has a type, so
// that every log selection lists it.
#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace bw {
class position;
}

namespace bw::logbook {

class gpsltext : public QDialog {
  Q_OBJECT
 public:
  explicit gpsltext(QWidget* parent = nullptr);
  ~gpsltext() override;

  void ok_Click();
  void cancel_Click();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Unload();
  // Whether the entry has a position: the given one, else the vessel's; none before the
  // first fix.
  bool hasPosition() const;
  // The entry's point, taken as the window opens; both 0: none.
  float markLat_ = 0, markLon_ = 0;
  // False, with the message, when no entry type is chosen.
  bool typeChosen();
  QLabel* position_ = nullptr;
  QComboBox* Combo1_ = nullptr;
  QPlainTextEdit* ltext_ = nullptr;
  position* Position1_ = nullptr;
  bool unloaded_ = false;
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpsltext;
}
