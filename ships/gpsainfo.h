#pragma once
// The dialog that adds an information point to the open information database at the
// position marked on the chart (or the vessel's), or shows an existing point for changing
// or deleting it. Modeless; the chart redraws its overlays after OK and Delete.
#include <QDialog>

#include "texts/infodb_texts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bw {

class ClickableImage;
class position;

class gpsainfo : public QDialog {
  Q_OBJECT
 public:
  explicit gpsainfo(QWidget* parent = nullptr);

  void Image1_Click();
  void Command1_Click();  // chooses the document file
  void c_ok_Click();
  void c_cancel_Click();
  void Command2_Click();  // Delete
  void done(int r) override;

  QString iconPath() const { return icon_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void showPosition();
  void finish();

  ClickableImage* image_ = nullptr;
  QLabel* position_ = nullptr;
  position* position1_ = nullptr;
  QLineEdit* desc_ = nullptr;
  QLineEdit* filename_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QLineEdit* chart_ = nullptr;
  QPushButton* delete_ = nullptr;
  QString icon_;
  long id_ = 0;  // the point shown; 0 for a new one
  float pointLat_ = 0, pointLon_ = 0;  // where it is stored, taken as the window opens
};

}  // namespace bw
