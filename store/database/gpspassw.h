#pragma once
// The log-on dialog. The user name is kept as setting "User"; the password only reaches
// shared().mainwin.LogonPassword, which start-up clears once the database is open, and is
// never stored, shown or logged.
#include <QDialog>

#include "texts/database_texts.h"

class QLineEdit;

namespace bw {

class gpspassw : public QDialog {
  Q_OBJECT
 public:
  explicit gpspassw(QWidget* parent = nullptr);

  void Command1_Click();  // Ok
  void Command2_Click();  // Cancel: the program ends

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* username_;
  QLineEdit* passw_;
};

}  // namespace bw
