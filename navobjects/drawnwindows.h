#pragma once
// The two dialogs that store a drawing of the chart (or a computed route) under a name:
// "Save route in database" and "Save zone in database". Both read the chart's click
// arrays; the caller resets them once the dialog has closed.
#include <QDialog>

#include "texts/zone_texts.h"

class QLineEdit;
class QPushButton;

namespace bw::navobjects {

// The shared layout and name handling of both dialogs.
class DrawnSaveDialog : public QDialog {
  Q_OBJECT
 public:
  void Command1_Click();  // Save
  QLineEdit* Text1() const { return text1_; }

 protected:
  DrawnSaveDialog(const QString& name, int maxLength, QWidget* parent);
  enum class Outcome { Saved, NameTaken, Failed };
  // Stores the drawing under the name; jet::Error escapes for the error path.
  virtual Outcome store(const QString& name) = 0;

 private:
  void setButtonsEnabled(bool on);
  QLineEdit* text1_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

class gpscroute : public DrawnSaveDialog {
  Q_OBJECT
 public:
  explicit gpscroute(QWidget* parent = nullptr);

 protected:
  Outcome store(const QString& name) override;
};

class gpszone : public DrawnSaveDialog {
  Q_OBJECT
 public:
  explicit gpszone(QWidget* parent = nullptr);

 protected:
  Outcome store(const QString& name) override;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpscroute;
using navobjects::gpszone;
}  // namespace bw
