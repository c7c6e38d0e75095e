#pragma once
// The start-up tip `FormTip`: shown once at start-up while ShowTip is set; its check box
// decides whether it shows at the next start.
#include <QDialog>

class QCheckBox;

namespace bw {

class FormTip : public QDialog {
  Q_OBJECT
 public:
  explicit FormTip(QWidget* parent = nullptr);

  void ButtonOk_Click();
  // Every way of closing (Ok, Escape, the close box) stores the check box.
  void done(int result) override;

  QCheckBox* CheckShowTip() const { return check_; }

 private:
  QCheckBox* check_;
};

}  // namespace bw
