#pragma once
// The directory picker `FormDirectory`: a list of the mounted volumes (`Drive`), the
// folder list (`Dir`: the current folder's parents and subfolders) and "Select". Callers
// load it, call InitDir with the folder to start in, show it modally, and take GetPath
// when canceled is false. Closing the window cancels.
#include <QDialog>

#include "texts/catalogue_texts.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace bw {

class FormDirectory : public QDialog {
  Q_OBJECT
 public:
  explicit FormDirectory(QWidget* parent = nullptr);

  // Starts in the folder of aInitDir (the part up to its last separator). A folder that
  // does not exist gives its nearest existing parent, and without one the home folder.
  void InitDir(const QString& aInitDir);
  QString GetPath() const { return chosen_; }
  bool canceled() const { return cancelled_; }

  // The folder the list shows.
  QString currentFolder() const { return current_; }

  void ButtonSelect_Click();
  void Drive_Change();
  void Dir_Click(QListWidgetItem* item);
  void Dir_DblClick(QListWidgetItem* item);

 private:
  void showFolder(const QString& folder);
  void selectDriveOf(const QString& folder);

  QComboBox* Drive_;
  QListWidget* Dir_;
  QPushButton* ButtonSelect_;
  QString current_;
  QString chosen_;
  bool cancelled_ = true;
};

}  // namespace bw
