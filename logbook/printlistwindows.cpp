/*
 * Shows the dialogs in which the user picks records to print, and runs the matching listing. The
 * base window builds the lists and buttons; each derived constructor sets its texts, calls
 * LoadPattern and fills its lists from the main database. Ok collects the chosen keys and hands a
 * print function to runListing, which supplies the context and closes the window. Cancel reaches a
 * running listing through cancel_, which the context's keepGoing reports.
 */
#include "logbook/printlistwindows.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "logbook/printspool.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/printing_texts.h"

namespace bw {

PrintListWindow::PrintListWindow(QWidget* parent, const QString& name, int helpTopic, bool twoLists)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(name);
  auto* main = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  auto makeList = [this](const char* listName, const char* labelName, QLabel** label) {
    auto* column = new QVBoxLayout;
    // Without a label name the label pointer is left untouched, so a window with one list must not
    // use Label1, Label2 or List2.
    if (labelName) {
      *label = new QLabel(this);
      (*label)->setObjectName(QLatin1String(labelName));
      column->addWidget(*label);
    }
    auto* list = new QListWidget(this);
    list->setObjectName(QLatin1String(listName));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list orders itself by text, so a row number says nothing about the record; the key
    // travels with the item instead.
    list->setSortingEnabled(true);
    list->setMinimumSize(200, 220);
    column->addWidget(list);
    return std::make_pair(list, column);
  };
  auto [l1, c1] = makeList("List1", twoLists ? "Label1" : nullptr, &Label1);
  List1 = l1;
  lists->addLayout(c1);
  if (twoLists) {
    auto [l2, c2] = makeList("List2", "Label2", &Label2);
    List2 = l2;
    lists->addLayout(c2);
  }
  main->addLayout(lists);
  Command1 = new QPushButton(QStringLiteral("&Ok"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  main->addLayout(buttons);
  // Only turns a latitude and longitude into the position text of the configured grid.
  Position1 = new position(this);
  Position1->setObjectName(QStringLiteral("Position1"));
  Position1->hide();

  // The derived window's Command1_Click runs here: the call is made at the click, when the whole
  // object has been built. A double click on the first list does the same as Ok.
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });
  ui::SetWindowButtons(this, Command1, Command2);
  SetHelpContext(this, helpTopic);
}

// Each derived constructor calls this before the window is used: the hidden control needs its
// setup before it can write positions, and cancel_ must start false or keepGoing would stop the
// listing at once.
void PrintListWindow::LoadPattern() {
  SetupPositionControl(*Position1, 0);
  cancel_ = false;
}

// Adds to the list without clearing it. The source may be a table name or a query; with no open
// main database the list stays empty and no message appears.
void PrintListWindow::fill(QListWidget* list, const QString& source, const QString& textField,
                           const QString& keyField) {
  jet::Database* db = shared().db.MainDb.get();
  if (!db) return;
  try {
    std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(source);
    while (!rs->Eof()) {
      auto* item = new QListWidgetItem(rs->Field(textField).toString().trimmed());
      // The key is kept as an int under Qt::UserRole, where selectedKeys reads it back; both sides
      // must use the same role and type.
      item->setData(Qt::UserRole, QVariant::fromValue<int>(int(rs->Field(keyField).toLong())));
      list->addItem(item);
      rs->MoveNext();
    }
  } catch (const jet::Error&) {
    // A table that cannot be read leaves the list as far as it was filled.
  }
}

// Keys come in the order ChosenRows gives the rows. A null list yields no keys, which suits
// windows without a second list.
QList<int> PrintListWindow::selectedKeys(const QListWidget* list) {
  QList<int> keys;
  if (!list) return keys;
  for (int row : ui::ChosenRows(list)) keys << list->item(row)->data(Qt::UserRole).toInt();
  return keys;
}

// Both functions capture this window, so the context must not be used after the window is gone.
printing::ListContext PrintListWindow::context() {
  printing::ListContext c;
  c.db = shared().db.MainDb;
  c.title = windowTitle();
  // Each call overwrites the one hidden control: both coordinates are set first, then the grid is
  // initialised, and only then is the text read.
  c.positionText = [this](double latitude, double longitude) {
    Position1->setLatitude(latitude);
    Position1->setLongitude(longitude);
    Position1->InitGrid();
    return Position1->positionText();
  };
  c.keepGoing = [this] {
    // The listing runs in the window's own thread, so a click on Cancel is handled only while
    // events are processed here. Without this call cancel_ could not change before the listing
    // ends.
    QCoreApplication::processEvents();
    return !cancel_;
  };
  return c;
}

void PrintListWindow::runListing(const std::function<printing::ListResult(const printing::ListContext&)>& listing) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Since keepGoing processes events during the listing, a second click on Ok could otherwise
  // start another listing inside the first.
  Command1->setEnabled(false);
  try {
    result_ = listing(context());
  } catch (const jet::Error&) {
    // The listing passes over what fails; a failure outside it ends the print.
    printing::SpoolAbandonJob();
    result_ = printing::ListResult::NotFound;
  }
  Command1->setEnabled(true);
  // Override cursors are stacked, so each one set needs exactly one restore. Both the normal end
  // and a jet::Error come through here.
  QApplication::restoreOverrideCursor();
  // The window closes whatever the outcome, which is kept in result_.
  accept();
}

void PrintListWindow::Command2_Click() {
  // Set before the window closes, so that a listing still running stops at its next keepGoing
  // call.
  cancel_ = true;
  reject();
}

// ---- waypoints ----

gpspwps::gpspwps(QWidget* parent) : PrintListWindow(parent, QStringLiteral("gpspwps"), 1017, true) {
  Label1->setText(QStringLiteral("Groups"));
  Label2->setText(QStringLiteral("Types"));
  SetTexts_gpspwps(this);
  LoadPattern();
  fill(List1, QStringLiteral("[Waypoint groups]"), QStringLiteral("description"), QStringLiteral("Group"));
  fill(List2, QStringLiteral("[Waypoint types]"), QStringLiteral("description"), QStringLiteral("Type"));
  // NoUpdate makes the first group current without selecting it. The types, in contrast, all start
  // selected, so Ok works at once.
  if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  List2->selectAll();
}

void gpspwps::Command1_Click() {
  const QList<int> groups = selectedKeys(List1), types = selectedKeys(List2);
  // Only the types are required; an empty choice of groups is passed on to PrintWaypointList as it
  // is.
  if (types.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoWaypointsSelected, ui::Icon::Information);
    return;
  }
  // Capturing by reference works because runListing calls the function before it returns, while
  // the key lists still exist.
  runListing([&](const printing::ListContext& c) { return printing::PrintWaypointList(c, groups, types); });
}

// ---- routes ----

gpsprt::gpsprt(QWidget* parent) : PrintListWindow(parent, QStringLiteral("gpsprt"), 1018, false) {
  // The window title is also the title of the printed list, as context() passes it on.
  setWindowTitle(QStringLiteral("Print route"));
  SetTexts_gpsprt(this);
  LoadPattern();
  fill(List1, QStringLiteral("Routes"), QStringLiteral("description"), QStringLiteral("route"));
}

void gpsprt::Command1_Click() {
  const QList<int> routes = selectedKeys(List1);
  // With nothing chosen the window stays open after the message, so the user can still pick a
  // route.
  if (routes.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoRouteSelected, ui::Icon::Information);
    return;
  }
  runListing([&](const printing::ListContext& c) { return printing::PrintRouteList(c, routes); });
}

// ---- zones ----

gpspzn::gpspzn(QWidget* parent) : PrintListWindow(parent, QStringLiteral("gpspzn"), 1021, false) {
  SetTexts_gpspzn(this);
  LoadPattern();
  // Zones are shown by their name field, where the other windows use description.
  fill(List1, QStringLiteral("Zones"), QStringLiteral("name"), QStringLiteral("zone"));
}

void gpspzn::Command1_Click() {
  const QList<int> zones = selectedKeys(List1);
  if (zones.isEmpty()) {
    ui::ShowMessage(printtexts::NoZoneSelected(), ui::Icon::Information);
    return;
  }
  runListing([&](const printing::ListContext& c) { return printing::PrintZoneList(c, zones); });
}

// ---- charts ----

gpsprtch::gpsprtch(QWidget* parent) : PrintListWindow(parent, QStringLiteral("gpsprtch"), 1015, false) {
  SetTexts_gpsprtch(this);
  LoadPattern();
  // Its own query: the chart window's recordset and current row are left alone.
  fill(List1, QStringLiteral("SELECT chart, description FROM Charts"), QStringLiteral("description"),
       QStringLiteral("chart"));
}

void gpsprtch::Command1_Click() {
  // The keys are the chart numbers read by the query above, not positions in the list.
  const QList<int> charts = selectedKeys(List1);
  if (charts.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoChartSelected, ui::Icon::Information);
    return;
  }
  runListing([&](const printing::ListContext& c) { return printing::PrintChartList(c, charts); });
}

}  // namespace bw
