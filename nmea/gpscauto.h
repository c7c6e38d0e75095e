#pragma once
// The go-to and autopilot output set-up `gpscauto`: the arrival alarm and its distance,
// the automatic turn and its distance, whether autopilot sentences are sent, their talker
// id and which sentences. Ok changes the settings in memory; the go-to guidance reads
// them on its next tick.
#include <QWidget>

#include "texts/comm_texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace bw {

class gpscauto : public QWidget {
  Q_OBJECT
 public:
  explicit gpscauto(QWidget* parent = nullptr);

  void Command3_Click();  // Ok: stores and closes; a negative distance is refused
  void Command2_Click();  // Cancel

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void closeWindow();

  QCheckBox *alarm_, *automatic_, *autopilot_, *apa_, *apb_, *bod_, *bwc_, *vtg_, *xte_, *aam_, *rmb_;
  QLineEdit *alarmDist_, *turnDist_;
  QLabel *label5_, *label6_;
  QComboBox* combo1_;
};

}  // namespace bw
