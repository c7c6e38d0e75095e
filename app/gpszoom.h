#pragma once
// The zoom window `gpszoom`: the user types or steps a zoom percentage for the chart;
// "&Ok" leaves it in ZoomRequest for the chart window, "&Cancel" withdraws any request.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace bw {

class gpszoom : public QDialog {
  Q_OBJECT
 public:
  explicit gpszoom(QWidget* parent = nullptr);

  void scalemin_Click();
  void scaleplus_Click();
  void ok_Click();
  void cancel_Click();
  void reject() override;  // the close box withdraws, as "&Cancel"

  QComboBox* factor() const { return factor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* factor_;
};

}  // namespace bw
