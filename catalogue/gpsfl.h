#pragma once
// Chart folders: the folder list `gpsfl` (a child window of the main frame), its name
// dialog `gpsefl` and the window of one folder's charts `gpsfold`. Changes are written at
// once and by key; a folder goes together with its memberships.
#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bw {

namespace catalogue {
class SortedList;
}

class gpsfl : public QWidget {
  Q_OBJECT
 public:
  explicit gpsfl(QWidget* parent = nullptr);
  ~gpsfl() override;

  void Command1_Click();  // New
  void Command2_Click();  // Edit
  void Command3_Click();  // Delete
  void Command4_Click();  // Charts

  // The channel to the name dialog and the folder's chart window.
  QLineEdit* descriptionField() const { return description_; }
  QLineEdit* folderField() const { return folder_; }
  bool cancel = true;

  catalogue::SortedList* List1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Refills the list: the first folder current, or none when the one acted on is gone.
  enum class Choice { First, None };
  void rebuild(Choice choice = Choice::First);
  QLineEdit* description_;
  QLineEdit* folder_;
};

class gpsefl : public QDialog {
  Q_OBJECT
 public:
  explicit gpsefl(gpsfl* owner, QWidget* parent = nullptr);
  void Command1_Click();
  QLineEdit* description() const { return description_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  gpsfl* owner_;
  QLineEdit* description_;
};

class gpsfold : public QDialog {
  Q_OBJECT
 public:
  explicit gpsfold(gpsfl* owner, QWidget* parent = nullptr);
  ~gpsfold() override;

  void AddChartsToFolder();
  void RemoveChartsFromFolder();

  catalogue::SortedList* chlist = nullptr;
  catalogue::SortedList* fllist = nullptr;

 private:
  int folderId() const;
  gpsfl* owner_;
};

}  // namespace bw
