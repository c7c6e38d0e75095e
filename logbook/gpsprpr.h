#pragma once
// The printing window `gpsprpr`: prints the page range of the current print job on the
// job printer, shows the page it is at and lets the user stop the run.
#include <QDialog>

#include "texts/printing_texts.h"

class QLabel;
class QPushButton;

namespace bw {

class gpsprpr : public QDialog {
  Q_OBJECT
 public:
  explicit gpsprpr(QWidget* parent = nullptr);

  // False when the job's file is missing: the window must not be shown and prints nothing.
  bool jobLoaded() const { return loaded_; }
  int firstPage() const { return first_; }
  int lastPage() const { return last_; }
  // The pages started so far in this run (the label shows the last).
  int pageCounter() const { return counter_; }
  // Whether the last run ended by a printer error (reported to the user).
  bool printerFailed() const { return printerFailed_; }

  // Runs the print; the window starts it itself as soon as it is shown.
  void Run();
  void CommandCancel_Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Load();
  void NextPage();
  void fail();

  QLabel *panel_, *label1_, *picVP_;
  QPushButton* cancel_;
  int first_ = 1, last_ = 1, counter_ = 0;
  bool loaded_ = false, startPending_ = false, printerFailed_ = false;
};

}  // namespace bw
