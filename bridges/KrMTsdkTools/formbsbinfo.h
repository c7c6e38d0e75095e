#pragma once
// FormBSBInfo: the modal window with a chart's descriptive header fields.
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace bw::bridge {

class FormBSBInfo : public QDialog {
  Q_OBJECT
 public:
  explicit FormBSBInfo(QWidget* parent = nullptr);
  // Value label n (1 to 14).
  QLabel* value(int n) const { return values_[n - 1]; }
  // Places the values beside the widest caption, each as wide as its text, and widens the
  // window to hold them: the design's columns are too narrow for some fonts and values.
  void arrangeColumns();

 private:
  QLabel* captions_[14] = {};
  QLabel* values_[14] = {};
  QFrame* bevel_ = nullptr;
  QPushButton* close_ = nullptr;
};

// Fills the window from the SDK header block of an open chart, and its caption from the
// chart's path.
void fillBsbInfo(FormBSBInfo& form, const uint8_t* sdkHeader, const QString& path);

}  // namespace bw::bridge
