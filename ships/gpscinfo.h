#pragma once
// The window that creates a new, empty information database in the program folder from a
// name, a version, a copyright, an area and an icon. It closes after every attempt.
#include <QLabel>
#include <QWidget>
#include <functional>

#include "texts/infodb_texts.h"

class QLineEdit;
class QPushButton;

namespace bw {

// A picture that answers a click with the left button.
class ClickableImage : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// Lets the user choose an icon file from IconDir; shows it in `image` when it loads.
// Returns the chosen path, empty when cancelled (the path is kept also when the picture
// cannot be loaded).
QString ChooseIconFile(QLabel* image);

class gpscinfo : public QWidget {
  Q_OBJECT
 public:
  explicit gpscinfo(QWidget* parent = nullptr);

  void Image1_Click();
  void Command1_Click();  // Create
  void Command2_Click();  // Cancel
  QString iconPath() const { return icon_; }

 private:
  void Form_Load();
  void closeWindow();

  QLineEdit* naam_ = nullptr;
  QLineEdit* version_ = nullptr;
  QLineEdit* copyright_ = nullptr;
  QLineEdit* area_ = nullptr;
  ClickableImage* image_ = nullptr;
  QString icon_ = QStringLiteral(" ");
};

}  // namespace bw
