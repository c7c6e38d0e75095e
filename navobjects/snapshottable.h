#pragma once
// A window that shows a table taken once when it opens (the route's legs, the waypoints
// seen from the vessel): the grid, the hidden position control that formats its cells,
// the copy on double-click, the stored layout and the menu item disabled while it is open.
#include <QString>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;

namespace bw {
class position;
}

namespace bw::navobjects {

class SnapshotTableWindow : public QWidget {
  Q_OBJECT
 public:
  ~SnapshotTableWindow() override;
  QTableWidget* Grid1() const { return grid_; }
  // Double-click: the whole table to the clipboard; returns the text.
  QString Grid1_DblClick();
  // Less than the heading, two rows and two columns (with the scroll bars) shows nothing
  // of the table.
  QSize minimumSizeHint() const override;
  // A read-only cell.
  static QTableWidgetItem* cell(const QString& text, Qt::Alignment align);

 protected:
  SnapshotTableWindow(const QString& name, const QString& menuItem, int helpTopic, int columns, QWidget* parent);
  // Call at the end of the subclass's constructor, after its texts: fills the table.
  void Load();
  virtual void fill() = 0;
  // A position as the position control shows it in the user's grid.
  QString positionText(double latitude, double longitude);
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

  QTableWidget* grid_ = nullptr;
  position* position_ = nullptr;

 private:
  void Unload();
  QString menuItem_;
  bool unloaded_ = false;
  bool placed_ = false;
};

}  // namespace bw::navobjects
