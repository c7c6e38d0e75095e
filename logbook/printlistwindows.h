#pragma once
// The list printing windows: waypoints (`gpspwps`), routes (`gpsprt`), zones (`gpspzn`)
// and charts (`gpsprtch`). One pattern: lists of rows to choose, OK writes the print job
// and shows its preview, Cancel closes (or stops a listing in progress).
#include <QDialog>
#include <QList>
#include <memory>

#include "logbook/listprinting.h"
#include "texts/printing_texts.h"

class QListWidget;
class QPushButton;
class QLabel;

namespace bw {

class position;

namespace jet {
class Recordset;
}

class PrintListWindow : public QDialog {
  Q_OBJECT
 public:
  // OK: collects the choice and writes the job.
  virtual void Command1_Click() = 0;
  // Cancel: closes the window; during a listing it stops after the item being written.
  void Command2_Click();

  bool cancelled() const { return cancel_; }
  // How the last OK ended (NothingToPrint before any OK).
  printing::ListResult lastResult() const { return result_; }

 protected:
  PrintListWindow(QWidget* parent, const QString& name, int helpTopic, bool twoLists);
  void LoadPattern();
  // Fills a list from the rows of an SQL text: text and key by field name, in row order.
  void fill(QListWidget* list, const QString& source, const QString& textField, const QString& keyField);
  static QList<int> selectedKeys(const QListWidget* list);
  printing::ListContext context();
  // Hourglass and OK disabled while the job is written and previewed; the window closes.
  void runListing(const std::function<printing::ListResult(const printing::ListContext&)>& listing);

  QListWidget* List1 = nullptr;
  QListWidget* List2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  position* Position1 = nullptr;
  bool cancel_ = false;
  printing::ListResult result_ = printing::ListResult::NothingToPrint;
};

class gpspwps : public PrintListWindow {
  Q_OBJECT
 public:
  explicit gpspwps(QWidget* parent = nullptr);
  void Command1_Click() override;
};

class gpsprt : public PrintListWindow {
  Q_OBJECT
 public:
  explicit gpsprt(QWidget* parent = nullptr);
  void Command1_Click() override;
};

class gpspzn : public PrintListWindow {
  Q_OBJECT
 public:
  explicit gpspzn(QWidget* parent = nullptr);
  void Command1_Click() override;
};

class gpsprtch : public PrintListWindow {
  Q_OBJECT
 public:
  explicit gpsprtch(QWidget* parent = nullptr);
  void Command1_Click() override;
};

}  // namespace bw
