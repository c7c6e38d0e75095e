/*
 * Maintains the routes and the waypoint order of each. The list window gpsrt passes its public
 * result record to showDialog or showEditor; after the dialog it writes the description back
 * unless cancel is still set. The editor gpsrout works on list items that carry waypoint numbers
 * under Qt::UserRole: its buttons rearrange rlist in memory, and the stored route changes in
 * Store(). Both gpsrt's unloadSteps() and gpsrout's destructor call ReopenRouteSelection().
 */
#include "navobjects/gpsrt.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "navobjects/routepoints.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::navobjects {

namespace {
// Divides twips into pixels, and the integer division drops the remainder: the width 3825 gives
// 255, and the button's left edge 2604 gives 173, not 173.6.
constexpr int kTwip = 15;
}

// ---------------------------------------------------------------- dialog

gpsert::gpsert(RouteResult& result, QWidget* parent)
    : DescriptionDialog(QStringLiteral("gpsert"), 4680, 1005, &SetTexts_gpsert, result.description, result.cancel,
                        parent) {}

// ---------------------------------------------------------------- list window

gpsrt::gpsrt(QWidget* parent)
    : TableListWindow({QStringLiteral("gpsrt"),
                       QStringLiteral("Routes"),
                       QStringLiteral("description"),
                       1005,
                       QStringLiteral("&Waypoints"),
                       {QStringLiteral("rt_routes")},
                       shared().texts.MsgRouteAlreadyExist},
                      parent) {
  setFixedSize(3825 / kTwip, 3120 / kTwip);
  Command4_->move(2604 / kTwip, 1764 / kTwip);
  // exec() returns when the dialog has closed, so the click handlers can read cancel and
  // description directly after the call.
  showDialog = [this](RouteResult& r) {
    gpsert d(r, this);
    d.exec();
  };
  // The number travels as decimal text in the record and becomes an integer again here; toInt()
  // would give 0 for text that is not a number.
  showEditor = [this](const RouteResult& r) {
    gpsrout e(r.description, r.Route.toInt(), this);
    e.exec();
  };
  Load();
}

// Unload() has to run in this destructor: once the base destructor runs, virtual calls no longer
// reach this class's unloadSteps().
gpsrt::~gpsrt() { Unload(); }

QString gpsrt::listQuery() const { return QStringLiteral("SELECT * FROM [Routes] OrdER BY description"); }

void gpsrt::setTexts() { SetTexts_gpsrt(this); }

void gpsrt::unloadSteps() { ReopenRouteSelection(); }

// Adds a route. The record is reset first so that nothing from an earlier edit appears in the
// dialog, and cancel starts as true, so a row is added only if the dialog clears it.
void gpsrt::Command1_Click() {
  result = RouteResult();
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  addRow([&](jet::Recordset& rs) { rs.SetField(QStringLiteral("description"), result.description); });
  Refill();
}

// Renames the current route. The row is looked up again first, because the list entry may stand
// for a row that has since been deleted; entryGone() handles that case.
void gpsrt::Command2_Click() {
  if (!requireCurrent()) return;
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  result.description = rs->Field(QStringLiteral("description")).toString();
  result.Route = QString::number(rs->Field(QStringLiteral("route")).toLong());
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  // Writes through the recordset found before the dialog opened, so the new description goes to
  // that row without a second search by name.
  editRow(*rs, [&](jet::Recordset& r) { r.SetField(QStringLiteral("description"), result.description); });
  Refill();
}

void gpsrt::Command4_Click() {
  if (!requireCurrent()) return;
  // The entry shows the description; the number is looked up so that the editor acts on
  // this route only.
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  result.description = rs->Field(QStringLiteral("description")).toString();
  result.Route = QString::number(rs->Field(QStringLiteral("route")).toLong());
  // No Refill() follows: the editor gets the record as const and stores the sequence of points, so
  // the descriptions in this list stay as they are.
  showEditor(result);
}

// ---------------------------------------------------------------- route editor

gpsrout::gpsrout(const QString& description, int32_t route, QWidget* parent) : QDialog(parent), route_(route) {
  setObjectName(QStringLiteral("gpsrout"));
  setFixedSize(480, 330);
  auto* label1 = new QLabel(this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(8, 8, 180, 18);
  wplist_ = new QListWidget(this);
  wplist_->setObjectName(QStringLiteral("wplist"));
  wplist_->setSortingEnabled(true);
  ui::MakeSingleChoice(wplist_);
  wplist_->setGeometry(8, 28, 180, 250);
  auto* add = new QPushButton(this);
  add->setObjectName(QStringLiteral("w_add"));
  add->setGeometry(196, 80, 80, 24);
  auto* remove = new QPushButton(this);
  remove->setObjectName(QStringLiteral("w_remove"));
  remove->setGeometry(196, 112, 80, 24);
  auto* label2 = new QLabel(this);
  label2->setObjectName(QStringLiteral("Label2"));
  label2->setGeometry(284, 8, 160, 18);
  // Left unsorted, unlike wplist: the row order is the route's order, which sequence() reads from
  // top to bottom. Turning sorting on would reorder the route.
  rlist_ = new QListWidget(this);
  rlist_->setObjectName(QStringLiteral("rlist"));
  rlist_->setGeometry(284, 28, 160, 250);
  ui::MakeSingleChoice(rlist_);
  rlist_->installEventFilter(this);
  auto* up = new QPushButton(QStringLiteral("\u25B2"), this);  // the up and down arrows
  up->setObjectName(QStringLiteral("Command4"));
  up->setGeometry(450, 100, 24, 24);
  auto* down = new QPushButton(QStringLiteral("\u25BC"), this);
  down->setObjectName(QStringLiteral("Command5"));
  down->setGeometry(450, 130, 24, 24);
  auto* label4 = new QLabel(this);
  label4->setObjectName(QStringLiteral("Label4"));
  label4->setGeometry(8, 290, 70, 22);
  rlength_ = new QLabel(this);
  rlength_->setObjectName(QStringLiteral("rlength"));
  rlength_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rlength_->setFrameShape(QFrame::Box);
  rlength_->setGeometry(80, 290, 100, 22);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command2"));
  ok->setGeometry(284, 290, 80, 24);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command3"));
  cancel->setGeometry(372, 290, 80, 24);
  // Neither Enter nor Escape presses Ok or Cancel (Escape in the route's list is its own).
  ui::SetWindowButtons(this, nullptr, nullptr);
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(wplist_, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
  connect(remove, &QPushButton::clicked, this, [this] { Remove(); });
  connect(rlist_, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
  connect(up, &QPushButton::clicked, this, [this] { MoveUp(); });
  connect(down, &QPushButton::clicked, this, [this] { MoveDown(); });
  connect(ok, &QPushButton::clicked, this, [this] { Store(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  SetWindowHelp(this, 1005);
  SetTexts_gpsrout(this);
  const auto& t = shared().texts;
  ok->setText(t.WordOk);
  cancel->setText(t.WordCancel);
  setWindowTitle(description);

  const auto& db = shared().db.MainDb;
  if (db) {
    try {
      for (const auto& row : db->QueryNative(QStringLiteral("SELECT description, Waypoint FROM Waypoints"))) {
        auto* item = new QListWidgetItem(row[0].toString());
        // The text serves display and sorting; Add() identifies the waypoint by this number.
        item->setData(Qt::UserRole, static_cast<int>(row[1].toLong()));
        wplist_->addItem(item);
      }
      const LoadedRoutePoints loaded = LoadRoutePoints(*db, route_);
      for (const RoutePointEntry& p : loaded.points) {
        auto* item = new QListWidgetItem(p.description);
        item->setData(Qt::UserRole, static_cast<int>(p.waypoint));
        rlist_->addItem(item);
      }
      // The user is told before editing, because Ok stores the list as shown, without the skipped
      // points.
      if (loaded.skipped > 0) ui::ShowMessage(MissingRouteWaypointsText(loaded.skipped), ui::Icon::Exclamation);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  // Outside the try block, so the length field is also filled when there is no database or loading
  // failed.
  showLength();
}

// Runs after Cancel as well as after Ok.
gpsrout::~gpsrout() { ReopenRouteSelection(); }

// Gives the waypoint numbers in list order and keeps repeats: rows holding 7, 3 and 7 give {7, 3,
// 7}. The length display and Store() both use it, so the length shown is that of the sequence that
// would be stored.
std::vector<int32_t> gpsrout::sequence() const {
  std::vector<int32_t> out;
  for (int i = 0; i < rlist_->count(); ++i) out.push_back(rlist_->item(i)->data(Qt::UserRole).toInt());
  return out;
}

// Measures the list as it stands, including changes not stored yet, so each method that alters
// rlist calls this last. Without a database, or after an error, the length shown is 0.
void gpsrout::showLength() {
  float nm = 0;
  if (const auto& db = shared().db.MainDb) {
    try {
      nm = RouteLengthNm(*db, sequence());
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  rlength_->setText(FormatRouteLength(nm));
}

// item() gives null for a row outside the list, which covers the case of no choice. The message is
// shown here, so callers just return on null.
QListWidgetItem* gpsrout::chosenPoint() const {
  QListWidgetItem* item = rlist_->item(ui::ChosenRow(rlist_));
  if (!item) ui::ShowMessage(NoRoutePointSelectedText(), ui::Icon::Information);
  return item;
}

// Puts the chosen waypoint into the route. It is read again from the database by number, so a
// deletion, a new description or a changed approachable flag since the window opened is taken into
// account. A waypoint already in the route may be added again.
void gpsrout::Add() {
  QListWidgetItem* chosen = wplist_->item(ui::ChosenRow(wplist_));
  if (!chosen) {
    ui::ShowMessage(NoWaypointSelectedText(), ui::Icon::Information);
    return;
  }
  const int32_t waypoint = chosen->data(Qt::UserRole).toInt();
  const auto& db = shared().db.MainDb;
  if (!db) return;
  QList<QList<jet::Value>> rows;
  try {
    rows = db->QueryNative(QStringLiteral("SELECT approachable, description FROM Waypoints WHERE Waypoint = ?1"),
                           {jet::Value(static_cast<long long>(waypoint))});
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (rows.isEmpty()) return;  // deleted meanwhile: nothing to add
  const jet::Value approachable = rows.first()[0];
  // A null flag counts as approachable; only a stored false refuses the waypoint.
  if (!approachable.isNull() && !approachable.toBool()) {
    ui::ShowMessage(shared().texts.MsgWaypointNotApproachable, ui::Icon::Information);
    return;
  }
  auto* item = new QListWidgetItem(rows.first()[1].toString());
  item->setData(Qt::UserRole, static_cast<int>(waypoint));
  // Before the chosen route point, or at the end when none is chosen.
  const int before = ui::ChosenRow(rlist_);
  // With points A, B, C and B chosen, before is 1 and the list becomes A, new, B, C.
  if (before < 0)
    rlist_->addItem(item);
  else
    rlist_->insertItem(before, item);
  // The next addition goes to the end unless the user chooses a place again.
  ui::ClearChoice(rlist_);
  showLength();
}

void gpsrout::Remove() {
  QListWidgetItem* chosen = chosenPoint();
  if (!chosen) return;
  // takeItem() hands ownership to the caller, so the item must be deleted here.
  delete rlist_->takeItem(rlist_->row(chosen));
  // The list would go on to the point after it: one more Remove would take that unasked.
  ui::ChosenItemGone(rlist_);
  showLength();
}

// Swaps the chosen point with the one above it; the top point stays where it is.
void gpsrout::MoveUp() {
  QListWidgetItem* chosen = chosenPoint();
  if (!chosen) return;
  const int row = rlist_->row(chosen);
  if (row <= 0) return;
  QListWidgetItem* item = rlist_->takeItem(row);
  rlist_->insertItem(row - 1, item);
  // Makes the moved point current again, so that repeated clicks carry the same point further.
  rlist_->setCurrentItem(item);
  showLength();
}

// Swaps the chosen point with the one below it; the last point stays where it is.
void gpsrout::MoveDown() {
  QListWidgetItem* chosen = chosenPoint();
  if (!chosen) return;
  const int row = rlist_->row(chosen);
  if (row >= rlist_->count() - 1) return;
  QListWidgetItem* item = rlist_->takeItem(row);
  // The index counts after the removal: moving A in A, B, C leaves B, C, and inserting at 0 + 1
  // gives B, A, C.
  rlist_->insertItem(row + 1, item);
  rlist_->setCurrentItem(item);
  showLength();
}

// Replaces the points of route_ with the list's sequence. accept() is reached only when storing
// did not throw; without a database the click does nothing and the window stays open.
void gpsrout::Store() {
  const auto& db = shared().db.MainDb;
  if (!db) return;
  try {
    StoreRoutePoints(*db, route_, sequence());
  } catch (const jet::Error& e) {
    // Rolled back: the stored route is as it was and the window stays open to try again.
    ShowErrorMessage(e);
    return;
  }
  accept();
}

// Escape in the route's list drops the choice, so the next Add() appends at the end. Returning
// true consumes the key, so neither the list nor the dialog handles it; other events take the
// normal path.
bool gpsrout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rlist_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    ui::ClearChoice(rlist_);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw::navobjects
