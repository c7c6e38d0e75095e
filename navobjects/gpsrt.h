#pragma once
// Routes ("Update routes"): the list window of the table-list pattern over table Routes,
// its dialog "Enter route", and the route editor that edits one route's waypoint sequence.
#include <QDialog>
#include <cstdint>
#include <functional>

#include "navobjects/tablelist.h"
#include "texts/route_texts.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace bw::navobjects {

// The list window's result record: the route's description, its number as decimal text
// and the cancelled flag.
struct RouteResult {
  QString description;
  QString Route;
  bool cancel = false;
};

class gpsert : public DescriptionDialog {
  Q_OBJECT
 public:
  gpsert(RouteResult& result, QWidget* parent = nullptr);
};

class gpsrt : public TableListWindow {
  Q_OBJECT
 public:
  explicit gpsrt(QWidget* parent = nullptr);
  ~gpsrt() override;
  void Command1_Click() override;
  void Command2_Click() override;
  void Command4_Click() override;
  QString listQuery() const override;
  RouteResult result;
  // Shows the dialog on the result record; tests replace it to answer without a dialog.
  std::function<void(RouteResult&)> showDialog;
  // Shows the route editor modally on the result record; tests replace it.
  std::function<void(const RouteResult&)> showEditor;

 protected:
  void unloadSteps() override;
  void setTexts() override;
};

class gpsrout : public QDialog {
  Q_OBJECT
 public:
  gpsrout(const QString& description, int32_t route, QWidget* parent = nullptr);
  ~gpsrout() override;

  void Add();
  void Remove();
  void MoveUp();
  void MoveDown();
  void Store();  // Ok: stores the sequence and closes; on failure reports and stays open

  QListWidget* wplist() const { return wplist_; }
  QListWidget* rlist() const { return rlist_; }
  QLabel* rlength() const { return rlength_; }
  std::vector<int32_t> sequence() const;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showLength();
  // The route point chosen in rlist; says so and gives null when none is.
  QListWidgetItem* chosenPoint() const;
  int32_t route_;
  QListWidget* wplist_ = nullptr;
  QListWidget* rlist_ = nullptr;
  QLabel* rlength_ = nullptr;
  bool unloaded_ = false;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsert;
using navobjects::gpsrout;
using navobjects::gpsrt;
}  // namespace bw
