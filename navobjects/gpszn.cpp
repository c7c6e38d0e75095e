/*
 * Lets the user add, rename and delete zones and edit the points of one zone. Both list windows
 * store a change the same way: they set the cancelled flag in a result record, show a dialog on
 * it, and go on only when the flag comes back cleared. The list is then read again from the shared
 * database. A list can be out of date, so a zone or point that has gone meanwhile is reported and
 * no other takes its place.
 */
#include "navobjects/gpszn.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "navobjects/gpswps.h"
#include "navobjects/waypointrows.h"
#include "navobjects/zonepoints.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::navobjects {

namespace {
// Layout lengths are divided by this to give pixels; whole-number division drops the rest, so 348
// / 15 gives 23.
constexpr int kTwip = 15;
constexpr int kHelpZones = 1008;
}  // namespace

// ---------------------------------------------------------------- dialog

gpsezn::gpsezn(ZoneResult& result, QWidget* parent)
    : DescriptionDialog(QStringLiteral("gpsezn"), 4680, kHelpZones, &SetTexts_gpsezn, result.zname, result.cancel,
                        parent) {
  description()->setObjectName(QStringLiteral("zname"));
}

// ---------------------------------------------------------------- list window

gpszn::gpszn(QWidget* parent)
    : TableListWindow({QStringLiteral("gpszn"),
                       QStringLiteral("Zones"),
                       QStringLiteral("name"),
                       kHelpZones,
                       QStringLiteral("&Points"),
                       {QStringLiteral("e_zones")},
                       shared().texts.MsgZoneAlreadyExists},
                      parent) {
  // exec returns only when the dialog is closed, so the caller can read the record straight after,
  // and the dialog never outlives the record it refers to.
  showDialog = [this](ZoneResult& r) {
    gpsezn d(r, this);
    d.exec();
  };
  // The key travels as decimal text in the record and becomes a number again here.
  showPoints = [this](const ZoneResult& r) {
    gpsznw w(r.zone.toInt(), this);
    w.exec();
  };
  Load();
}

// Unload runs while the object is still a gpszn; once the base destructor runs, virtual calls no
// longer reach the overrides of this class.
gpszn::~gpszn() { Unload(); }

QString gpszn::listQuery() const { return QStringLiteral("SELECT * FROM [Zones] OrdER BY Name"); }

void gpszn::setTexts() { SetTexts_gpszn(this); }

void gpszn::setButtonsEnabled(bool on) {
  for (QPushButton* b : {Command1_, Command2_, Command3_, Command4_})
    if (b) b->setEnabled(on);
}

// The key is looked up by name at the time of the click. No value comes back in three cases: no
// database, which is silent, a read error, which is shown, and a zone that has gone, which is
// reported. Callers therefore just return without a message of their own.
std::optional<int32_t> gpszn::currentZone() {
  const QString entry = currentEntry();
  const auto& db = shared().db.MainDb;
  if (!db) return std::nullopt;
  try {
    if (auto zone = FindZoneByName(*db, entry)) return zone;
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return std::nullopt;
  }
  // Deleted elsewhere (the chart's pop-up) while the list was open: nothing else is
  // touched in its place.
  ui::ShowMessage(ZoneGoneText(entry), ui::Icon::Exclamation);
  entryGone();
  return std::nullopt;
}

void gpszn::Command1_Click() {
  // A fresh record, so neither name nor key of the zone last worked on carries over.
  result = ZoneResult();
  // Set before the dialog opens: unless the dialog clears it, closing counts as cancelling,
  // whichever way it was done.
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  const auto& db = shared().db.MainDb;
  if (!db) return;
  setButtonsEnabled(false);
  try {
    AddZone(*db, result.zname);
  } catch (const jet::Error& e) {
    ReportSaveError(e, setup_.duplicateMessage);
  }
  // Comes after the catch, so a failed save does not leave the buttons disabled.
  setButtonsEnabled(true);
  Refill();
}

// The key is fixed before the dialog opens, so the new name goes to that zone even if the table
// changes while the user types. If the zone is deleted in that time, RenameZone returns false and
// the list is refilled with nothing chosen.
void gpszn::Command2_Click() {
  if (!requireCurrent()) return;
  const auto zone = currentZone();
  if (!zone) return;
  result.zname = currentEntry();
  result.zone = QString::number(*zone);
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  const auto& db = shared().db.MainDb;
  if (!db) return;
  setButtonsEnabled(false);
  bool gone = false;
  try {
    gone = !RenameZone(*db, *zone, result.zname);
    // result.zname holds the new name by now; the old one still stands in the list, which has not
    // been refilled yet.
    if (gone) ui::ShowMessage(ZoneGoneText(currentEntry()), ui::Icon::Exclamation);
  } catch (const jet::Error& e) {
    ReportSaveError(e, setup_.duplicateMessage);
  }
  setButtonsEnabled(true);
  // After a save error gone is still false, so the first entry becomes current just as after a
  // success.
  Refill(gone ? RefillChoice::None : RefillChoice::First);
}

void gpszn::Command3_Click() {
  // Delete works on the whole selection, where rename and the point editor take the current entry.
  // The names are copied, so the loop does not depend on the list.
  const QStringList entries = selectedEntries();
  const auto& t = shared().texts;
  if (entries.isEmpty()) {
    ui::ShowMessage(t.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  // A single zone is named in the question; for several the general wording is used.
  const QString question = entries.size() == 1 ? t.MsgAreYouSureYouWant + entries.first() : t.MsgAreYouSureYouWant2;
  if (ui::ShowMessage(question, ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
  const auto& db = shared().db.MainDb;
  if (!db) return;
  setButtonsEnabled(false);
  for (const QString& entry : entries) {
    // Each zone goes with its points in one transaction; a failure or a zone gone
    // meanwhile is reported for that entry and the next one follows.
    try {
      const auto zone = FindZoneByName(*db, entry);
      if (!zone || !DeleteZoneWithPoints(*db, *zone)) ui::ShowMessage(ZoneGoneText(entry), ui::Icon::Exclamation);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  setButtonsEnabled(true);
  // Nothing takes the place of what went: the next Delete acts only on a zone chosen anew.
  Refill(RefillChoice::None);
}

// No refill follows, since the list shows zone names and the point editor changes only points.
void gpszn::Command4_Click() {
  if (!requireCurrent()) return;
  const auto zone = currentZone();
  if (!zone) return;
  result.zname = currentEntry();
  result.zone = QString::number(*zone);
  showPoints(result);
}

// ---------------------------------------------------------------- point dialog

gpseznw::gpseznw(ZonePointResult& result, QWidget* parent) : QDialog(parent), result_(result) {
  setObjectName(QStringLiteral("gpseznw"));
  setFixedSize(300, 150);
  position_ = new position(this);
  position_->setObjectName(QStringLiteral("Position1"));
  position_->setGeometry(8, 8, 284, 60);
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setText(QStringLiteral("Datum"));
  label->setGeometry(8, 76, 80, 22);
  datum_ = new QComboBox(this);
  datum_->setObjectName(QStringLiteral("datum"));
  datum_->setGeometry(96, 76, 196, 22);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("c_ok"));
  ok->setGeometry(8, 112, 80, 24);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("c_cancel"));
  cancel->setGeometry(96, 112, 80, 24);
  // OK goes through c_ok_Click rather than straight to accept, so that refused fields can keep the
  // dialog open.
  connect(ok, &QPushButton::clicked, this, [this] { c_ok_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  SetWindowHelp(this, kHelpZones);
  SetTexts_gpseznw(this);
  // No default button: Enter in a field does not accept the dialog.
  ui::SetWindowButtons(this, nullptr, cancel);
  SetupPositionControl(*position_, 0);
  result_.cancel = true;
  FillKeyCombo(datum_, QStringLiteral("Datums"), QStringLiteral("description"), QStringLiteral("datum"), false,
               result_.datum);
  position_->setLatitude(result_.latitude);
  position_->setLongitude(result_.longitude);
  position_->InitGrid();
}

// Nothing is written to the record until the fields are accepted, so a refused entry leaves both
// the record and its cancelled flag as they were.
void gpseznw::c_ok_Click() {
  if (!position_->AcceptFields()) return;
  result_.latitude = position_->latitude();
  result_.longitude = position_->longitude();
  // A stored datum that matches no row leaves nothing chosen: the point goes back in the
  // default datum (key 0) rather than in a key no row has.
  const QString datum = CurrentKeyText(datum_);
  result_.datum = datum.isEmpty() ? 0 : datum.toInt();
  result_.cancel = false;
  accept();
}

// ---------------------------------------------------------------- point editor

gpsznw::gpsznw(int32_t zone, QWidget* parent) : QDialog(parent), zone_(zone) {
  setObjectName(QStringLiteral("gpsznw"));
  setFixedSize(3840 / kTwip, 3120 / kTwip);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List1"));
  list_->setSortingEnabled(true);
  ui::MakeSingleChoice(list_);
  list_->setGeometry(84 / kTwip, 84 / kTwip, 2448 / kTwip, 2790 / kTwip);
  // Tops of the three buttons before division: they come out at pixels 5, 33 and 61.
  const int tops[] = {84, 504, 924};
  const char* names[] = {"Command1", "Command2", "Command3"};
  QPushButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new QPushButton(this);
    buttons[i]->setObjectName(QLatin1String(names[i]));
    buttons[i]->setGeometry(2604 / kTwip, tops[i] / kTwip, 1188 / kTwip, 348 / kTwip);
  }
  position_ = new position(this);
  position_->setObjectName(QStringLiteral("Position1"));
  position_->setDisplay(true);
  // The control is there only to turn coordinates into list text, in Refill.
  position_->hide();
  connect(buttons[0], &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(buttons[1], &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(buttons[2], &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Command2_Click(); });
  showDialog = [this](ZonePointResult& r) {
    gpseznw d(r, this);
    d.exec();
  };

  SetWindowHelp(this, kHelpZones);
  SetTexts_gpsznw(this);
  // New, Edit and Delete: none of them is pressed by Enter or Esc.
  ui::SetWindowButtons(this, nullptr, nullptr);
  // Must come before Refill, which formats each point through this control.
  SetupPositionControl(*position_, 0);
  Refill();
  result.datum = 0;
}

gpsznw::~gpsznw() = default;

// The list is cleared first and points stays empty when loading throws, so without a database or
// after a read error the list is empty rather than outdated.
void gpsznw::Refill(RefillChoice choice) {
  list_->clear();
  const auto& db = shared().db.MainDb;
  if (!db) return;
  std::vector<ZonePoint> points;
  try {
    points = LoadZonePoints(*db, zone_);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  for (const ZonePoint& p : points) {
    // Each point is loaded into the hidden control and its text read back, so the list shows
    // positions in the form the control is set up for.
    position_->setLatitude(p.latitude);
    position_->setLongitude(p.longitude);
    position_->InitGrid();
    auto* item = new QListWidgetItem(position_->positionText());
    // The list sorts itself by text, so a row number says nothing about the point; its number is
    // kept with the item instead.
    item->setData(Qt::UserRole, static_cast<int>(p.point));
    list_->addItem(item);
  }
  if (choice == RefillChoice::None)
    ui::ChosenItemGone(list_);
  else if (list_->count() > 0)
    list_->setCurrentRow(0);
}

std::optional<int32_t> gpsznw::selectedPoint() {
  // QListWidget::item gives null for a row outside the list, so an empty list and a missing choice
  // end in the same message.
  QListWidgetItem* item = list_->item(ui::ChosenRow(list_));
  if (!item) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return std::nullopt;
  }
  return item->data(Qt::UserRole).toInt();
}

void gpsznw::Command1_Click() {
  // The datum is not reset: a new point starts with the one left in the record by the last Edit or
  // New, and with 0 at first.
  result.latitude = 0;
  result.longitude = 0;
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  const auto& db = shared().db.MainDb;
  if (!db) return;
  try {
    // A return of 0 is reported as the zone having gone; the editor holds the key of its zone and
    // not the name, so the message gets none.
    if (AddZonePoint(*db, zone_, result.latitude, result.longitude, result.datum) == 0)
      ui::ShowMessage(ZoneGoneText(QString()), ui::Icon::Exclamation);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  Refill();
}

void gpsznw::Command2_Click() {
  const auto point = selectedPoint();
  if (!point) return;
  const auto& db = shared().db.MainDb;
  if (!db) return;
  // The item carries only text and a number, so position and datum are read from the table. The
  // point may be gone at this moment or when the change is stored; both are checked.
  std::optional<ZonePoint> found;
  try {
    found = FindZonePoint(*db, zone_, *point);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (!found) {
    ui::ShowMessage(ZonePointGoneText(), ui::Icon::Exclamation);
    Refill(RefillChoice::None);
    return;
  }
  result.latitude = found->latitude;
  result.longitude = found->longitude;
  result.datum = found->datum;
  result.cancel = true;
  showDialog(result);
  if (result.cancel) return;
  bool gone = false;
  try {
    gone = !UpdateZonePoint(*db, zone_, *point, result.latitude, result.longitude, result.datum);
    if (gone) ui::ShowMessage(ZonePointGoneText(), ui::Icon::Exclamation);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  Refill(gone ? RefillChoice::None : RefillChoice::First);
}

void gpsznw::Command3_Click() {
  const auto point = selectedPoint();
  if (!point) return;
  const auto& t = shared().texts;
  if (ui::ShowMessage(t.MsgAreYouSureYouWant + list_->item(ui::ChosenRow(list_))->text(), ui::Icon::Question,
                      ui::Buttons::YesNo) != ui::Answer::Yes)
    return;
  const auto& db = shared().db.MainDb;
  if (!db) return;
  try {
    // False means the point was already gone. The refill is the same either way.
    if (!DeleteZonePoint(*db, zone_, *point)) ui::ShowMessage(ZonePointGoneText(), ui::Icon::Exclamation);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  // Nothing takes the place of what went: the next Delete acts only on a point chosen anew.
  Refill(RefillChoice::None);
}

}  // namespace bw::navobjects
