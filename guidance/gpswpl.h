#pragma once
// The set-up of the waypoint sentences `gpswpl` ("Setup $GPWPL"): the layout the waypoint
// upload writes (custom WPL, Furuno, MLR), with a live example of the custom sentence.
// Modal, opened by the upload window's "&Setup" button; OK writes section "GPWPL".
#include <QDialog>

#include "texts/guidancetools_texts.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace bw {

class gpswpl : public QDialog {
  Q_OBJECT
 public:
  explicit gpswpl(QWidget* parent = nullptr);

  // Rebuilds the example in `label1` from the fields.
  void fillnmeastring();

  void Combo1_Click();
  void number_Click();
  void naam_Click();
  void Command1_Click();  // "&Ok"
  void Command2_Click();  // "&Cancel"

  void reject() override;

 private:
  QComboBox* combo1_;
  QLineEdit* label1_;
  QLineEdit* nmea_;
  QLineEdit* decimals_;
  QCheckBox* number_;
  QLineEdit* maxnumber_;
  QCheckBox* naam_;
  QLineEdit* maxnaam_;
  QLineEdit* fillchar_;
  QLineEdit* interval_;
};

}  // namespace bw
