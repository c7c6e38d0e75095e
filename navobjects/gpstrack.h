#pragma once
// "Tracks": moves tracks between the scratch track file and the database. The opener
// chooses the mode (savetrack, loadtrack or deletetrack) before showing it modally.
#include <QDialog>

#include "texts/track_texts.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bw::navobjects {

class gpstrack : public QDialog {
  Q_OBJECT
 public:
  explicit gpstrack(QWidget* parent = nullptr);

  // "savetrack", "loadtrack" or "deletetrack"; anything else saves.
  void setMode(const QString& option);

  void Command1_Click();
  void List1_Click();

  QLineEdit* Track() const { return track_; }
  QListWidget* List1() const { return list1_; }
  QListWidget* List2() const { return list2_; }

 private:
  void applyMode();
  void saveTrack();
  void loadTracks();
  void deleteTracks();
  QStringList selectedTracks() const;  // the selected entries of List2, in list order
  void showTrack(const QString& text);
  void setBusy(bool busy);

  QLineEdit* track_ = nullptr;
  QListWidget* list1_ = nullptr;
  QListWidget* list2_ = nullptr;
  QRadioButton* savetrack_ = nullptr;
  QRadioButton* loadtrack_ = nullptr;
  QRadioButton* deletetrack_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  bool busy_ = false;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpstrack;
}
