#pragma once
// `FormAutoImport`: at start-up, the chart information files that other software queued
// in the settings section "AutoImport" (key = the name shown, value = the file's path).
// Every entry starts selected; Import imports the selected ones and takes them off the
// queue, Ignore only takes them off, Close leaves the queue as it is.
#include <QDialog>
#include <QList>
#include <QPair>

class QListWidget;
class QPushButton;

namespace bw {

class FormAutoImport : public QDialog {
  Q_OBJECT
 public:
  explicit FormAutoImport(QWidget* parent = nullptr);

  void ButtonSelectAll_Click();
  void ButtonImport_Click();
  void ButtonIgnore_Click();
  void ButtonClose_Click();
  // Deletes the entries of the selected lines from the queue and closes the window.
  void DeleteQueuedEntries();

  // True when the section held nothing to list: the window closes as it is shown.
  bool closesAtOnce() const { return closeAtOnce_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void enableButtons(bool on);

  QListWidget* List_;
  QList<QPushButton*> buttons_;
  QList<QPair<QString, QString>> entries_;
  bool closeAtOnce_ = false;
};

// Whether the queue holds entries, so start-up shows the window.
bool AutoImportQueued();

}  // namespace bw
