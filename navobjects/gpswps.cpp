/*
 * Lists, adds and changes waypoints, optionally limited to one group or type, and provides the
 * combo box helpers that keep a database key behind each text. The list window gpswps copies a row
 * into a WaypointResult and shows gpsewps, which holds a reference to it, reads and writes its
 * fields and clears the cancel flag on success. Only then, and if the type and group still exist,
 * does the list window write the row. The filter is shared state: the opener sets it before the
 * window is constructed, and unloadSteps resets it.
 */
#include "navobjects/gpswps.h"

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
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/formcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/inuse_texts.h"

namespace bw::navobjects {

// Adds one entry for each row, with the key as item data, and then selects the entry whose key is
// current. If the reading fails, the error is shown and the entries read so far stay.
void FillKeyCombo(QComboBox* box, const QString& sql, const QString& textColumn, const QString& keyColumn, bool sorted,
                  long long current) {
  box->clear();
  const auto& db = shared().db.MainDb;
  if (db) {
    try {
      auto rs = db->OpenRecordset(sql);
      for (; !rs->Eof(); rs->MoveNext())
        box->addItem(rs->Field(textColumn).toString(), QVariant(rs->Field(keyColumn).toLong()));
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  // Sorting moves text and key together but changes the indexes, so the selection has to come
  // after it.
  if (sorted) box->model()->sort(0, Qt::AscendingOrder);
  // A key that is not in the list gives index -1, which leaves the box without a selection rather
  // than on a wrong entry.
  box->setCurrentIndex(box->findData(QVariant(current)));
}

// An empty text means that nothing is selected, which c_ok_Click takes as a sign to keep the key
// it already has.
QString CurrentKeyText(const QComboBox* box) {
  if (box->currentIndex() < 0) return QString();
  return QString::number(box->currentData().toLongLong());
}

namespace {

QLabel* label(QWidget* parent, const char* name, int x, int y) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(x, y, 90, 22);
  return l;
}

}  // namespace

// ---------------------------------------------------------------- dialog

gpsewps::gpsewps(WaypointResult& result, QWidget* parent) : QDialog(parent), result_(result) {
  setObjectName(QStringLiteral("gpsewps"));
  // Twips at 15 to a pixel: 4455 by 5520 gives 297 by 368.
  setFixedSize(4455 / 15, 5520 / 15);
  label(this, "Label1", 8, 8);
  auto* desc = ui::control<QLineEdit>(this, "desc", 100, 8, 190, 22);
  desc->setMaxLength(kDescriptionLength);
  InstallFieldBehaviour(desc, FieldKind::Description);
  desc->installEventFilter(this);
  auto* pos = ui::control<position>(this, "Position1", 8, 36, 282, 60);
  label(this, "Label4", 8, 104);
  auto* prox = ui::control<QLineEdit>(this, "proximity", 100, 104, 90, 22);
  InstallFieldBehaviour(prox, FieldKind::Number);
  auto* proxlabel = ui::control<QLabel>(this, "proxlabel", 196, 104, 60, 22);
  label(this, "Label5", 8, 132);
  auto* types = ui::control<QComboBox>(this, "types", 100, 132, 190, 22);
  label(this, "Label6", 8, 160);
  auto* group = ui::control<QComboBox>(this, "group", 100, 160, 190, 22);
  label(this, "Label2", 8, 188);
  auto* datum = ui::control<QComboBox>(this, "datum", 100, 188, 190, 22);
  auto* approachable = ui::control<QCheckBox>(this, "approachable", 8, 216, 282, 22);
  // Puts the check mark to the right of its text, in line with the fields above.
  approachable->setLayoutDirection(Qt::RightToLeft);
  ui::control<QPlainTextEdit>(this, "memo", 8, 244, 282, 80);
  auto* ok = ui::control<QPushButton>(this, "c_ok", 8, 332, 80, 24);
  auto* cancel = ui::control<QPushButton>(this, "c_cancel", 100, 332, 80, 24);
  connect(ok, &QPushButton::clicked, this, [this] { c_ok_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  SetWindowHelp(this, 1004);
  SetTexts_gpsewps(this);
  // Ok is no default button: Enter in a field does not accept the dialog.
  ui::SetWindowButtons(this, nullptr, cancel);
  SetupPositionControl(*pos, 0);
  // Any way out other than a successful Ok leaves this true, and the list window then stores
  // nothing.
  result_.cancel = true;
  FillKeyCombo(types, QStringLiteral("SELECT * FROM [Waypoint types]"), QStringLiteral("description"),
               QStringLiteral("Type"), true, result_.typenr.toLongLong());
  FillKeyCombo(group, QStringLiteral("SELECT * FROM [Waypoint groups]"), QStringLiteral("description"),
               QStringLiteral("Group"), true, result_.groupnr.toLongLong());
  bool datumOk = false;
  // The conversion gives 0 for a text that is no number, and 0 is the key of Default. The flag
  // tells the two apart: such a text is looked up as -1 and selects nothing.
  const long long datumKey = result_.datum.trimmed().toLongLong(&datumOk);
  FillKeyCombo(datum, QStringLiteral("Datums"), QStringLiteral("description"), QStringLiteral("datum"), false,
               datumOk ? datumKey : -1);
  // An empty key text matches no row of types or groups (keys start at 1).
  if (result_.typenr.isEmpty()) types->setCurrentIndex(-1);
  if (result_.groupnr.isEmpty()) group->setCurrentIndex(-1);
  desc->setText(result_.description);
  pos->setLatitude(ParseLocaleNumber(result_.latitude));
  pos->setLongitude(ParseLocaleNumber(result_.longitude));
  pos->InitGrid();
  // The stored value is multiplied by UnitFactor for display and cut to two decimals: 1 at a
  // factor of 1.852 shows as 1.85. The text is remembered so that c_ok_Click can tell an edit from
  // this rounding.
  shownProximity_ = FormatFixed(ParseLocaleNumber(result_.proximity) * shared().settings.UnitFactor, 2);
  prox->setText(shownProximity_);
  proxlabel->setText(UnitWord());
  approachable->setChecked(result_.approachable);
  findChild<QPlainTextEdit*>(QStringLiteral("memo"))->setPlainText(result_.memo);
  // A filter fixes the group or type, unless it names one deleted meanwhile: then the
  // user must choose another.
  const auto& f = shared().waypointlists;
  if (f.WaypointListGroup > 0 && group->currentIndex() >= 0) group->setEnabled(false);
  if (f.WaypointListType > 0 && types->currentIndex() >= 0) types->setEnabled(false);
}

bool gpsewps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched->objectName() == QLatin1String("desc"))
    QTimer::singleShot(0, this, [this] { desc_GotFocus(); });
  return QDialog::eventFilter(watched, event);
}

// A waypoint needs a type and a group. If the check on the two counts fails, there is nothing to
// choose from and the dialog is cancelled at once.
bool gpsewps::desc_GotFocus() {
  if (WaypointTypesAndGroupsEntered(findChild<QComboBox*>(QStringLiteral("types"))->count(),
                                    findChild<QComboBox*>(QStringLiteral("group"))->count()))
    return true;
  reject();
  return false;
}

// The fields are checked first and result_ is written afterwards. The check for a missing type or
// group comes later still and can return with result_ partly written; cancel is still true then,
// so nothing is stored unless a later Ok succeeds.
void gpsewps::c_ok_Click() {
  const auto& t = shared().texts;
  auto* prox = findChild<QLineEdit*>(QStringLiteral("proximity"));
  auto* desc = findChild<QLineEdit*>(QStringLiteral("desc"));
  auto* approachable = findChild<QCheckBox*>(QStringLiteral("approachable"));
  const std::optional<double> typed = AcceptProximity(prox, findChild<QLabel*>(QStringLiteral("Label4"))->text());
  if (!typed) return;
  const double proximity = *typed;
  // A proximity of 0 means none, so only another value conflicts with approachable.
  if (proximity != 0 && approachable->isChecked()) {
    ui::ShowMessage(t.MsgProximityWaypointsCannotBeApproachable, ui::Icon::Information);
    return;
  }
  auto* pos = findChild<position*>(QStringLiteral("Position1"));
  // The coordinates are read only after the control has accepted what was typed into its fields.
  if (!pos->AcceptFields()) return;
  const double lat = pos->latitude(), lon = pos->longitude();
  if (desc->text().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    return;
  }
  result_.latitude = NumberToFieldText(lat);
  result_.longitude = NumberToFieldText(lon);
  result_.description = desc->text();
  // The stored proximity stays as it is unless the user changed what was shown, so
  // opening and confirming never rounds it.
  const double factor = shared().settings.UnitFactor > 0 ? shared().settings.UnitFactor : 1;
  // Dividing undoes the multiplication made for display: 3.7 typed at a factor of 1.852 is stored
  // as about 1.998. Had an untouched 1.85 been converted too, a stored 1 would become about
  // 0.9989. The fallback to 1 above keeps the divisor from being zero.
  if (prox->text() != shownProximity_) result_.proximity = NumberToFieldText(proximity / factor);
  result_.approachable = approachable->isChecked();
  result_.memo = findChild<QPlainTextEdit*>(QStringLiteral("memo"))->toPlainText();
  auto* types = findChild<QComboBox*>(QStringLiteral("types"));
  auto* groups = findChild<QComboBox*>(QStringLiteral("group"));
  // A type or group deleted since the waypoint got it is not stored again.
  WaypointResult chosen = result_;
  // A box without a selection leaves the old key in the copy, so MissingKeyText judges that key.
  // The copy keeps result_ from taking a key before it has passed.
  if (!CurrentKeyText(types).isEmpty()) chosen.typenr = CurrentKeyText(types);
  if (!CurrentKeyText(groups).isEmpty()) chosen.groupnr = CurrentKeyText(groups);
  if (const QString missing = MissingKeyText(chosen); !missing.isEmpty()) {
    ui::ShowMessage(missing, ui::Icon::Information);
    QComboBox* box = missing == WaypointTypeGoneText() ? types : groups;
    // A filter may have disabled this box while its entry still existed; without enabling it the
    // user could not choose another.
    box->setEnabled(true);
    box->setFocus();
    return;
  }
  result_.typenr = chosen.typenr;
  result_.groupnr = chosen.groupnr;
  // Without a matching datum the stored key goes back unchanged ("0", Default, when none).
  const QString datum = CurrentKeyText(findChild<QComboBox*>(QStringLiteral("datum")));
  if (!datum.isEmpty())
    result_.datum = datum;
  else if (result_.datum.trimmed().isEmpty())
    result_.datum = QStringLiteral("0");
  result_.cancel = false;
  accept();
}

// ---------------------------------------------------------------- list window

gpswps::gpswps(QWidget* parent)
    : TableListWindow({QStringLiteral("gpswps"),
                       QStringLiteral("Waypoints"),
                       QStringLiteral("description"),
                       1004,
                       QString(),
                       {QStringLiteral("wp_waypoints"), QStringLiteral("wp_types"), QStringLiteral("wp_groups")},
                       shared().texts.MsgWaypointAlreadyExists,
                       {WaypointRouteReference()}},
                      parent) {
  // Twips again: 3825 by 3075 gives 255 by 205 pixels.
  setFixedSize(3825 / 15, 3075 / 15);
  showDialog = [this](WaypointResult& r) {
    gpsewps d(r, this);
    d.exec();
  };
  // Called here because the overrides, listQuery among them, do not apply until the base
  // constructor has finished.
  Load();
  // The first new waypoint starts with the datum Default; later ones take over the datum last
  // used.
  result.datum = QStringLiteral("0");
}

// Must run before the base destructor, where unloadSteps of this class could no longer be reached.
gpswps::~gpswps() { Unload(); }

// The filter is read at each call, so the query follows its present values and none are kept in
// the window.
QString gpswps::listQuery() const {
  const auto& f = shared().waypointlists;
  return WaypointListQuery(f.WaypointListGroup, f.WaypointListType);
}

void gpswps::setTexts() { SetTexts_gpswps(this); }

void gpswps::Command1_Click() {
  const auto& f = shared().waypointlists;
  const QString datum = result.datum;  // kept from the last dialog or Edit
  result = WaypointResult();
  result.datum = datum;
  // Keys start at 1, so 0 is no filter. With a type filter of 4, typenr becomes "4", and the
  // dialog selects that type and locks the box.
  if (f.WaypointListType >= 1) result.typenr = QString::number(f.WaypointListType);
  if (f.WaypointListGroup >= 1) result.groupnr = QString::number(f.WaypointListGroup);
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  // The dialog has checked this as well, but a type or group may disappear between its check and
  // the writing.
  if (!keysStillExist()) return;
  // addRow stamps the creation time.
  addRow([&](jet::Recordset& rs) { AssignResult(rs, result, false, false); });
  ReopenWaypointSelection();
  Refill();
}

void gpswps::Command2_Click() {
  if (!requireCurrent()) return;
  auto rs = findRow(currentEntry());
  if (!rs) {
    // Deleted meanwhile (on the chart): nothing else may be edited in its place.
    entryGone();
    return;
  }
  try {
    // Fills every later step's input from the table row, not from the list text. If the reading
    // fails, the dialog is not shown, so a half-read waypoint cannot be confirmed.
    result = ResultFromRow(*rs);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  if (!keysStillExist()) return;
  editRow(*rs, [&](jet::Recordset& r) { AssignResult(r, result, false, true); });
  ReopenWaypointSelection();
  Refill();
}

// Returns false after naming the missing type or group. The caller then stores nothing, and the
// list is filled again to show the present state.
bool gpswps::keysStillExist() {
  const QString missing = MissingKeyText(result);
  if (missing.isEmpty()) return true;
  ui::ShowMessage(missing, ui::Icon::Exclamation);
  Refill();
  return false;
}

void gpswps::afterDelete() { ReopenWaypointSelection(); }

// The filter belongs to the whole program and would outlive this window: left at a type, it would
// limit the next opening to that type as well. The route and waypoint selections are opened anew
// after the reset.
void gpswps::unloadSteps() {
  auto& f = shared().waypointlists;
  f.WaypointListGroup = 0;
  f.WaypointListType = 0;
  ReopenRouteSelection();
  ReopenWaypointSelection();
}

}  // namespace bw::navobjects
