#pragma once
// Waypoint types ("Update waypoint types") with their icon files: the list window of the
// table-list pattern over table Waypoint types and its dialog with the icon preview.
#include <QDialog>
#include <functional>

#include "navobjects/tablelist.h"
#include "texts/waypoint_texts.h"

class QLabel;
class QLineEdit;

namespace bw::navobjects {

// The icon file as the file dialog gives it, or an empty text when it was cancelled.
using IconFileChooser = std::function<QString(const QString& startFolder)>;
void SetIconFileChooser(IconFileChooser chooser);

// Loads the picture of a stored icon path (Windows form accepted) into the label; false,
// and the label unchanged, when the file is missing or is no picture.
bool LoadIconPreview(QLabel* picture, const QString& storedPath);

class gpsetype : public QDialog {
  Q_OBJECT
 public:
  gpsetype(DescriptionResult& result, QWidget* parent = nullptr);
  void Command1_Click();
  void browse();
  void filenaam_LostFocus();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  DescriptionResult& result_;
  QLineEdit* description_ = nullptr;
  QLineEdit* filenaam_ = nullptr;
  QLabel* picture_ = nullptr;
};

class gpstype : public TableListWindow {
  Q_OBJECT
 public:
  explicit gpstype(QWidget* parent = nullptr);
  ~gpstype() override;
  void Command1_Click() override;
  void Command2_Click() override;
  void Command4_Click() override;
  QString listQuery() const override;
  DescriptionResult result;
  std::function<void(DescriptionResult&)> showDialog;

 protected:
  void afterDelete() override;
  void setTexts() override;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsetype;
using navobjects::gpstype;
}  // namespace bw
