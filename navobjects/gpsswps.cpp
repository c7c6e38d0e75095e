/*
 * Selects waypoints by group and type. Load() fills both lists and keeps each row's number in its
 * item; Command1_Click() collects the chosen numbers, has WaypointSelectionSql build a query from
 * them and passes it to ApplyWaypointSelection. The shared flag WaypointSearchArea decides the
 * help page, the initial choice of groups and the query. It is read on loading and again on Ok, so
 * it must be set before the window is created and stay unchanged while it is open.
 */
#include "navobjects/gpsswps.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "navobjects/selections.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kTpp = 15;

// Converts each value on its own and drops remainders: (84, 420, 2196, 1815) becomes (5, 28, 146,
// 121).
QRect Twips(int left, int top, int width, int height) {
  return QRect(left / kTpp, top / kTpp, width / kTpp, height / kTpp);
}

// Returns the numbers stored with the chosen rows, not the row indexes; the result is empty when
// nothing is chosen.
QList<int32_t> SelectedNumbers(const QListWidget* list) {
  // In the list's own (alphabetical) order.
  QList<int32_t> out;
  for (int row : ui::ChosenRows(list)) out << list->item(row)->data(Qt::UserRole).toInt();
  return out;
}

}  // namespace

gpsswps::gpsswps(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsswps"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFixedSize(4710 / kTpp, 2910 / kTpp);
  auto* label1 = new QLabel(this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->move(120 / kTpp, 90 / kTpp);
  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  list1_->setGeometry(Twips(84, 420, 2196, 1815));
  list1_->setSortingEnabled(true);
  list1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* label2 = new QLabel(this);
  label2->setObjectName(QStringLiteral("Label2"));
  label2->move(2430 / kTpp, 90 / kTpp);
  list2_ = new QListWidget(this);
  list2_->setObjectName(QStringLiteral("List2"));
  list2_->setGeometry(Twips(2436, 420, 2196, 1815));
  list2_->setSortingEnabled(true);
  list2_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(Twips(84, 2520, 1020, 348));
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(Twips(1176, 2520, 1020, 348));
  connect(ok, &QPushButton::clicked, this, &gpsswps::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &gpsswps::Command2_Click);
  // Double-clicking a group confirms at once. This works without touching the second list, because
  // all types start selected.
  connect(list1_, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });
  ui::SetWindowButtons(this, ok, cancel);
  Load();
}

void gpsswps::Load() {
  const bool area = shared().mainwin.WaypointSearchArea;
  // Must come before SetTexts_gpsswps(), which receives just the window.
  setProperty("SearchArea", area);  // the caption says which
  SetTexts_gpsswps(this);
  SetHelpContext(this, area ? 1075 : 1073);
  auto db = shared().db.MainDb;
  if (!db) return;
  try {
    auto groups = db->OpenRecordset(QStringLiteral("Waypoint groups"));
    for (; !groups->Eof(); groups->MoveNext()) {
      auto* item = new QListWidgetItem(groups->Field(QStringLiteral("description")).toString());
      item->setData(Qt::UserRole, static_cast<int>(groups->Field(QStringLiteral("Group")).toLong()));
      list1_->addItem(item);
      // An item can be selected only once it belongs to a list, so this follows addItem(). For an
      // area search all groups start selected, otherwise none.
      item->setSelected(area);
    }
    groups->Close();
    // Gives the keyboard a starting row. NoUpdate leaves the selection alone; a plain
    // setCurrentRow(0) would change what the loop has just set up.
    if (list1_->count() > 0) list1_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    auto types = db->OpenRecordset(QStringLiteral("Waypoint types"));
    for (; !types->Eof(); types->MoveNext()) {
      auto* item = new QListWidgetItem(types->Field(QStringLiteral("description")).toString());
      item->setData(Qt::UserRole, static_cast<int>(types->Field(QStringLiteral("Type")).toLong()));
      list2_->addItem(item);
      // Types start selected in both modes, so the user narrows the choice by taking some away.
      item->setSelected(true);
    }
    types->Close();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

void gpsswps::Command1_Click() {
  const auto& t = shared().texts;
  const QList<int32_t> groups = SelectedNumbers(list1_), types = SelectedNumbers(list2_);
  // At least one group and one type are needed. This is checked before a query is built, and the
  // window stays open so that the choice can be completed.
  if (groups.isEmpty() || types.isEmpty()) {
    ui::ShowMessage(t.MsgNoWaypointsSelected, ui::Icon::Information);
    return;
  }
  const QString sql = WaypointSelectionSql(groups, types, shared().mainwin.WaypointSearchArea, shared().chart.ChartCal);
  try {
    // A false result brings the same message with a stronger icon, but here the window closes
    // afterwards.
    if (!ApplyWaypointSelection(sql)) ui::ShowMessage(t.MsgNoWaypointsSelected, ui::Icon::Exclamation);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  accept();
}

void gpsswps::Command2_Click() { reject(); }

}  // namespace bw
