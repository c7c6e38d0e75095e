#pragma once
// The start-up window and, in its second face, the about box.
#include <QDialog>

#include "texts/database_texts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace bw {

class gpslogo : public QDialog {
  Q_OBJECT
 public:
  explicit gpslogo(QWidget* parent = nullptr);

  // Texts, the face by shared().db.SplashMode, the pictures and the database path.
  void Load();
  // True after Cancel of the start-up face: the program ends.
  bool canceled() const { return canceled_; }

  void Command1_Click();   // Ok: the path in Label10 becomes DatabasePath
  void Command2_Click();   // Cancel
  void Command3_Click();   // choose another database file (also Label10's double click)
  void reject() override;  // closed other than by Ok: Cancel in the start-up face

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Timer1_Timer();

  bool canceled_ = false;
  QLabel* background_;
  QLineEdit* Label10_;
  QTimer* Timer1_;
};

}  // namespace bw
