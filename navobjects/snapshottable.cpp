#include "navobjects/snapshottable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "navobjects/tablelist.h"
#include "platform/ui/windowkeys.h"
#include "store/layout/formlayout.h"
#include "store/state.h"

namespace bw::navobjects {

namespace {

// The rows a window shows when it first opens (the log's empty first row among them).
constexpr int kFirstRows = 12;

}  // namespace

SnapshotTableWindow::SnapshotTableWindow(const QString& name, const QString& menuItem, int helpTopic, int columns,
                                         QWidget* parent)
    : QWidget(parent), menuItem_(menuItem) {
  setObjectName(name);
  resize(7605 / 15, 2940 / 15);
  grid_ = new QTableWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  grid_->setObjectName(QStringLiteral("Grid1"));
  grid_->setColumnCount(columns);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  position_ = new position(this);
  position_->setObjectName(QStringLiteral("Position1"));
  position_->hide();
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Grid1_DblClick(); });
  SetWindowHelp(this, helpTopic);
  shared().mainwin.menu(menuItem_).enabled = false;
  // A table and no buttons: Enter and Esc press nothing.
  ui::SetWindowButtons(this, nullptr, nullptr);
}

SnapshotTableWindow::~SnapshotTableWindow() { Unload(); }

void SnapshotTableWindow::Load() {
  SetupPositionControl(*position_, 0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fill();
  FitUnstoredColumns(this);
  QApplication::restoreOverrideCursor();
}

QString SnapshotTableWindow::positionText(double latitude, double longitude) {
  position_->setLatitude(latitude);
  position_->setLongitude(longitude);
  position_->InitGrid();
  return position_->positionText();
}

QTableWidgetItem* SnapshotTableWindow::cell(const QString& text, Qt::Alignment align) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(align | Qt::AlignVCenter);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

QSize SnapshotTableWindow::minimumSizeHint() const {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int row = grid_->verticalHeader()->defaultSectionSize();
  return {2 * grid_->horizontalHeader()->defaultSectionSize() + bar, 2 * row + grid_->horizontalHeader()->sizeHint().height() + bar};
}

QString SnapshotTableWindow::Grid1_DblClick() { return CopyGridToClipboard(grid_); }

void SnapshotTableWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The stored placement belongs to the window's frame, which it has only once shown.
  if (!placed_) {
    placed_ = true;
    RestoreFormLayout(this);
    // The restore sets every column to its stored width, or a default for one never
    // stored: those are fitted to their texts again.
    FitUnstoredColumns(this);
    FitUnstoredSizeToGrid(this, kFirstRows);
  }
}

void SnapshotTableWindow::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  SaveFormLayout(this);
  shared().mainwin.menu(menuItem_).enabled = true;
}

void SnapshotTableWindow::closeEvent(QCloseEvent* e) {
  Unload();
  QWidget::closeEvent(e);
}

}  // namespace bw::navobjects
