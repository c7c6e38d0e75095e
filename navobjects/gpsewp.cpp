/*
 * Edits, deletes or starts moving a single stored waypoint in a modal window. The constructor
 * opens a recordset on that one row by key and fills the fields from it; the row stays open as
 * long as the window, and OK writes through it. Change signals are connected only after the
 * filling, so changed_ reflects later edits and an untouched window closes without writing. After
 * a save or a deletion the shared selections are reopened, because they are separate recordsets
 * from the one used here. A move is not carried out here: the window sets flags, and
 * ShowChartWaypoint passes the choice back to the chart.
 */
#include "navobjects/gpsewp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "navobjects/gpswps.h"
#include "navobjects/tablelist.h"
#include "navobjects/waypointrows.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"
#include "platform/ui/formcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::navobjects {

namespace {

QString byKey(int32_t key) { return QStringLiteral("SELECT * FROM Waypoints WHERE Waypoint = %1").arg(key); }

}  // namespace

// When the row cannot be read the constructor stops early with row_ null; loaded() is then false
// and ShowChartWaypoint never shows the half-filled window.
gpsewp::gpsewp(int32_t waypoint, QWidget* parent) : QDialog(parent), waypoint_(waypoint) {
  setObjectName(QStringLiteral("gpsewp"));
  // Gives 325 by 337 pixels.
  setFixedSize(4875 / 15, 5055 / 15);
  ui::control<QLabel>(this, "Label1", 8, 8, 90, 22);
  auto* desc = ui::control<QLineEdit>(this, "desc", 100, 8, 210, 22);
  desc->setMaxLength(kDescriptionLength);
  InstallFieldBehaviour(desc, FieldKind::Description);
  desc->installEventFilter(this);
  auto* pos = ui::control<position>(this, "Position1", 8, 36, 302, 60);
  ui::control<QLabel>(this, "Label4", 8, 104, 90, 22);
  auto* prox = ui::control<QLineEdit>(this, "proximity", 100, 104, 90, 22);
  InstallFieldBehaviour(prox, FieldKind::Number);
  auto* proxlabel = ui::control<QLabel>(this, "proxlabel", 196, 104, 60, 22);
  ui::control<QLabel>(this, "Label5", 8, 132, 90, 22);
  auto* types = ui::control<QComboBox>(this, "types", 100, 132, 210, 22);
  ui::control<QLabel>(this, "Label6", 8, 160, 90, 22);
  auto* group = ui::control<QComboBox>(this, "group", 100, 160, 210, 22);
  auto* approachable = ui::control<QCheckBox>(this, "approachable", 8, 188, 302, 22);
  approachable->setLayoutDirection(Qt::RightToLeft);
  auto* memo = ui::control<QPlainTextEdit>(this, "memo", 8, 216, 302, 70);
  auto* ok = ui::control<QPushButton>(this, "c_ok", 8, 300, 70, 24);
  auto* del = ui::control<QPushButton>(this, "c_delete", 84, 300, 70, 24);
  auto* move = ui::control<QPushButton>(this, "c_move", 160, 300, 70, 24);
  auto* cancel = ui::control<QPushButton>(this, "c_cancel", 236, 300, 70, 24);
  connect(ok, &QPushButton::clicked, this, [this] { c_ok_Click(); });
  connect(del, &QPushButton::clicked, this, [this] { c_delete_Click(); });
  connect(move, &QPushButton::clicked, this, [this] { c_move_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  SetWindowHelp(this, 1004);
  SetTexts_gpsewp(this);
  ui::SetWindowButtons(this, ok, cancel);
  SetupPositionControl(*pos, 0);
  const auto& db = shared().db.MainDb;
  try {
    if (db) row_ = db->OpenRecordset(byKey(waypoint_));
    // An open recordset without a row is dropped too, so a non-null row_ means that a waypoint was
    // found.
    if (row_ && row_->Eof()) row_.reset();
  } catch (const jet::Error& e) {
    row_.reset();
    ShowErrorMessage(e);
  }
  if (!row_) return;
  const WaypointResult r = ResultFromRow(*row_);
  // A waypoint without a type passes -1 in place of a key; the group below is treated alike.
  FillKeyCombo(types, QStringLiteral("SELECT * FROM [Waypoint types]"), QStringLiteral("description"),
               QStringLiteral("Type"), true, r.typenr.isEmpty() ? -1 : r.typenr.toLongLong());
  FillKeyCombo(group, QStringLiteral("SELECT * FROM [Waypoint groups]"), QStringLiteral("description"),
               QStringLiteral("Group"), true, r.groupnr.isEmpty() ? -1 : r.groupnr.toLongLong());
  desc->setText(r.description);
  pos->setLatitude(row_->Field(QStringLiteral("latitude")).toDouble());
  pos->setLongitude(row_->Field(QStringLiteral("longitude")).toDouble());
  pos->InitGrid();
  // The shown text is kept for comparison on OK. With a factor of 1, a stored 0.12345 shows as
  // 0.123, and the stored value survives unless that text is changed.
  shownProximity_ = FormatFixed(row_->Field(QStringLiteral("proximity")).toDouble() * shared().settings.UnitFactor, 3);
  prox->setText(shownProximity_);
  proxlabel->setText(UnitWord());
  approachable->setChecked(r.approachable);
  memo->setPlainText(r.memo);

  // Connected after the fields are filled, since textChanged also fires when the program sets a
  // text.
  const auto setChanged = [this] { changed_ = true; };
  connect(desc, &QLineEdit::textChanged, this, setChanged);
  connect(prox, &QLineEdit::textChanged, this, setChanged);
  connect(memo, &QPlainTextEdit::textChanged, this, setChanged);
  connect(types, &QComboBox::activated, this, setChanged);
  connect(group, &QComboBox::activated, this, setChanged);
  connect(approachable, &QCheckBox::clicked, this, setChanged);
  connect(pos, &position::Change, this, setChanged);
  changed_ = false;
}

// Defined here because the header only declares Recordset, and destroying the unique_ptr needs the
// full type.
gpsewp::~gpsewp() = default;

// The zero timer lets the focus event finish before desc_GotFocus runs, which may close the
// window. With this window as its context, the call is dropped if the window is destroyed first.
bool gpsewp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched->objectName() == QLatin1String("desc"))
    QTimer::singleShot(0, this, [this] { desc_GotFocus(); });
  return QDialog::eventFilter(watched, event);
}

// Gives up on the window when the entry counts of the type and group lists are not accepted, as a
// waypoint is edited with both lists at hand.
bool gpsewp::desc_GotFocus() {
  if (WaypointTypesAndGroupsEntered(findChild<QComboBox*>(QStringLiteral("types"))->count(),
                                    findChild<QComboBox*>(QStringLiteral("group"))->count()))
    return true;
  reject();
  return false;
}

// Every check comes before Edit, so a refused entry leaves the row untouched and the window open.
// With no change there is nothing to write and the window simply closes.
void gpsewp::c_ok_Click() {
  if (!changed_ || !row_) {
    accept();
    return;
  }
  const auto& t = shared().texts;
  auto* desc = findChild<QLineEdit*>(QStringLiteral("desc"));
  auto* prox = findChild<QLineEdit*>(QStringLiteral("proximity"));
  auto* approachable = findChild<QCheckBox*>(QStringLiteral("approachable"));
  const std::optional<double> typed = AcceptProximity(prox, findChild<QLabel*>(QStringLiteral("Label4"))->text());
  if (!typed) return;
  const double proximity = *typed;
  // A waypoint has either a proximity distance or the approachable mark, not both; a proximity of
  // 0 means none.
  if (proximity != 0 && approachable->isChecked()) {
    ui::ShowMessage(t.MsgProximityWaypointsCannotBeApproachable, ui::Icon::Information);
    return;
  }
  if (desc->text().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    return;
  }
  auto* pos = findChild<position*>(QStringLiteral("Position1"));
  if (!pos->AcceptFields()) return;
  // A factor of zero or less counts as 1, which keeps the division below valid. With a factor of
  // 2, a typed 0.5 is stored as 0.25.
  const double factor = shared().settings.UnitFactor > 0 ? shared().settings.UnitFactor : 1;
  const QString memo = findChild<QPlainTextEdit*>(QStringLiteral("memo"))->toPlainText();
  const QString type = CurrentKeyText(findChild<QComboBox*>(QStringLiteral("types")));
  const QString group = CurrentKeyText(findChild<QComboBox*>(QStringLiteral("group")));
  try {
    row_->Edit();
    // Any failure after Edit has to end the edit before the error travels on, so that row_ is
    // ready for another Edit when the user presses OK again.
    try {
      row_->SetField(QStringLiteral("latitude"), pos->latitude());
      row_->SetField(QStringLiteral("longitude"), pos->longitude());
      row_->SetField(QStringLiteral("description"), FitDescription(desc->text()));
      // Written back only when the user changed the shown figure, so it is not re-rounded.
      if (prox->text() != shownProximity_) row_->SetField(QStringLiteral("proximity"), proximity / factor);
      row_->SetField(QStringLiteral("approachable"), approachable->isChecked());
      // An emptied memo is stored as Null, not as an empty text.
      row_->SetField(QStringLiteral("memo"), memo.isEmpty() ? jet::Value::Null() : jet::Value(memo));
      // An empty key text means that no entry is chosen; the stored type then stays, and the group
      // likewise.
      if (!type.isEmpty()) row_->SetField(QStringLiteral("Type"), jet::Value(type.toLongLong()));
      if (!group.isEmpty()) row_->SetField(QStringLiteral("Group"), jet::Value(group.toLongLong()));
      // Comes after the description has been set and before Update, so an error raised here goes
      // through CancelUpdate and nothing is written.
      RefuseTakenWaypointName(*row_);
      row_->Update();
    } catch (...) {
      row_->CancelUpdate();
      throw;
    }
  } catch (const jet::Error& e) {
    ReportSaveError(e, t.MsgWaypointAlreadyExists);
    // A duplicate sends the user back to the description; after any save error the window stays
    // open with the typed data.
    if (e.number == jet::err::DuplicateKey) desc->setFocus();
    return;
  }
  if (!shared().db.WaypointSql.isEmpty()) {
    shared().chart.MovingWaypoint = false;
    ReopenWaypointSelection();
  }
  accept();
}

void gpsewp::c_delete_Click() {
  // A waypoint that routes hold stays: their points would name nothing.
  const RowReference inRoutes = WaypointRouteReference();
  // Counts by key rather than through row_, so the test does not depend on the open row.
  if (const long long routes = CountReferencingRows(inRoutes.countSql, jet::Value(static_cast<long long>(waypoint_)));
      routes > 0) {
    // The name only serves the message: if it cannot be read it stays empty and the refusal is
    // shown all the same.
    QString name;
    try {
      if (row_) name = row_->Field(QStringLiteral("description")).toString();
    } catch (const jet::Error&) {
    }
    ui::ShowMessage(inRoutes.text(name, routes), ui::Icon::Exclamation);
    return;
  }
  if (row_) {
    try {
      row_->Delete();
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);  // a refused deletion is said, not passed over
    }
  }
  // The shared selections are read again so that a deleted waypoint drops out of them.
  ReopenWaypointSelection();
  ReopenRouteSelection();
  shared().chart.RequestRedraw = true;
  accept();
}

void gpsewp::c_move_Click() {
  // The chart's next click moves this waypoint. Its key goes to the chart now (see
  // ShowChartWaypoint): the selection's current row may change before that click, as a list
  // window reopens the selection when it closes.
  auto& rs = shared().db.WaypointRs;
  if (rs && rs->IsOpen()) {
    try {
      // Puts the shared selection on this waypoint if it can. A failure is passed over because the
      // chart has the key from its own call to ShowChartWaypoint.
      rs->FindFirst(QStringLiteral("Waypoint = %1").arg(waypoint_));
    } catch (const jet::Error&) {
    }
  }
  // Edits typed into the fields are not saved on this path; only the wish to move leaves the
  // window.
  moveChosen_ = true;
  shared().chart.MovingWaypoint = true;
  accept();
}

// The window lives on the stack and exec blocks until it closes, so the flag is read while the
// object still exists. Cancel, OK and Delete give false, as does a key with no row.
bool ShowChartWaypoint(QWidget* parent, int32_t waypoint) {
  gpsewp w(waypoint, parent);
  if (!w.loaded()) return false;
  w.exec();
  return w.moveChosen();
}

}  // namespace bw::navobjects
