#pragma once
// The waypoint list ("Update waypoints") and its edit dialog: the list window of the
// table-list pattern over table Waypoints, optionally filtered to one group and/or type.
#include <QDialog>
#include <functional>

#include "navobjects/tablelist.h"
#include "navobjects/waypointrows.h"
#include "texts/waypoint_texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace bw {
class position;
}

namespace bw::navobjects {

// Fills a combo box from a table: one item per row, its `textColumn` shown and its
// `keyColumn` the item data; sorted when asked. The item whose key equals `current` is
// made current; none when no item matches.
void FillKeyCombo(QComboBox* box, const QString& sql, const QString& textColumn, const QString& keyColumn, bool sorted,
                  long long current);
// The key of the current item as decimal text; empty when no item is current.
QString CurrentKeyText(const QComboBox* box);

class gpsewps : public QDialog {
  Q_OBJECT
 public:
  gpsewps(WaypointResult& result, QWidget* parent = nullptr);
  void c_ok_Click();
  // The description check that runs when the description gets the focus: false (and the
  // dialog closed as cancelled) when there are no types or no groups.
  bool desc_GotFocus();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  WaypointResult& result_;
  QString shownProximity_;
};

class gpswps : public TableListWindow {
  Q_OBJECT
 public:
  explicit gpswps(QWidget* parent = nullptr);
  ~gpswps() override;
  void Command1_Click() override;
  void Command2_Click() override;
  QString listQuery() const override;
  WaypointResult result;
  // Shows the dialog on the result record; tests replace it to answer without a dialog.
  std::function<void(WaypointResult&)> showDialog;

 protected:
  void afterDelete() override;
  void unloadSteps() override;
  // The result's type and group still name rows; otherwise says so, refills and is false.
  bool keysStillExist();
  void setTexts() override;
};

}  // namespace bw::navobjects

namespace bw {
using navobjects::gpsewps;
using navobjects::gpswps;
}  // namespace bw
