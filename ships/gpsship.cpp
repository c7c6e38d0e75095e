/*
 * Adds and edits the rows of table Ships through a list window and a small modal dialog. The list
 * window fills a ShipResult and lends it to the dialog by reference; on OK the dialog writes its
 * fields back and clears the cancel flag. The row is written only after that flag has been
 * checked, and Refill then brings the list up to date. Finding, adding and editing rows is left to
 * the TableListWindow base.
 */
#include "ships/gpsship.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/ships_texts.h"

namespace bw::ships {

namespace {

constexpr int kHelpTopic = 1007;
const QString kName = QStringLiteral("name");

}  // namespace

// Keeps a reference to the caller's result, so that object must outlive the dialog.
gpseship::gpseship(ShipResult& result, QWidget* parent) : QDialog(parent), result_(result) {
  setObjectName(QStringLiteral("gpseship"));
  setFixedSize(340, 110);
  auto* l1 = new QLabel(this);
  l1->setObjectName(QStringLiteral("Label1"));
  l1->setGeometry(8, 8, 90, 22);
  sname_ = new QLineEdit(this);
  sname_->setObjectName(QStringLiteral("sname"));
  sname_->setMaxLength(50);
  sname_->setGeometry(100, 8, 230, 22);
  auto* l2 = new QLabel(this);
  l2->setObjectName(QStringLiteral("Label2"));
  l2->setGeometry(8, 38, 90, 22);
  telephone_ = new QLineEdit(this);
  telephone_->setObjectName(QStringLiteral("telephone"));
  telephone_->setGeometry(100, 38, 230, 22);
  for (QLineEdit* f : {sname_, telephone_}) navobjects::InstallFieldBehaviour(f, navobjects::FieldKind::Description);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(100, 72, 80, 26);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(190, 72, 80, 26);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ui::SetWindowButtons(this, ok, cancel);

  navobjects::SetWindowHelp(this, kHelpTopic);
  SetTexts_gpseship(this);
  sname_->setText(result_.sname);
  telephone_->setText(result_.telephone);
  // Cancelled until OK says otherwise: leaving by Cancel or Escape needs no code of its own.
  result_.cancel = true;
}

void gpseship::Command1_Click() {
  // A name of blanks only is still a name.
  if (sname_->text().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    sname_->setFocus();
    return;
  }
  // Copied only once the name has passed the check, so a refused OK leaves the caller's result as
  // it was.
  result_.sname = sname_->text();
  result_.telephone = telephone_->text();
  result_.cancel = false;
  accept();
}

gpsship::gpsship(QWidget* parent)
    : TableListWindow({QStringLiteral("gpsship"),
                       QStringLiteral("Ships"),
                       kName,
                       kHelpTopic,
                       QString(),
                       {QStringLiteral("ships")},
                       shared().texts.MsgShipAlreadyExists},
                      parent) {
  showDialog = [this](ShipResult& r) {
    gpseship d(r, this);
    d.exec();
  };
  // Runs in this constructor's body, where virtual calls already reach this class's overrides;
  // during the base constructor they would not.
  Load();
}

gpsship::~gpsship() { Unload(); }

QString gpsship::listQuery() const { return QStringLiteral("SELECT * FROM Ships OrdER BY Name"); }

void gpsship::setTexts() { SetTexts_gpsship(this); }

void gpsship::Command1_Click() {
  result = {QString(), QStringLiteral("0"), true};
  showDialog(result);
  if (result.cancel) return;
  addRow([&](jet::Recordset& rs) {
    rs.SetField(kName, result.sname);
    rs.SetField(QStringLiteral("telephone"), result.telephone);
    // Only a new ship gets these zeros; an edit leaves the fields alone.
    for (const char* f : {"latitude", "longitude", "course", "speed", "wind direction", "wind speed"})
      rs.SetField(QLatin1String(f), 0.0);
    rs.SetField(QStringLiteral("Last updated"), jet::Value::Now());
  });
  Refill();
}

void gpsship::Command2_Click() {
  if (!requireCurrent()) return;
  // The row is looked up afresh, as it may have gone since the list was filled.
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  // Ships that the "$SHIPS" input added have no number: the field shows empty.
  const jet::Value phone = rs->Field(QStringLiteral("telephone"));
  result = {rs->Field(kName).toString(), phone.isNull() ? QString() : phone.toString(), true};
  showDialog(result);
  if (result.cancel) return;
  // Sets just the two fields the dialog shows, so an edit keeps the ship's position, wind and time
  // of last update.
  editRow(*rs, [&](jet::Recordset& r) {
    r.SetField(kName, result.sname);
    r.SetField(QStringLiteral("telephone"), result.telephone);
  });
  Refill();
}

}  // namespace bw::ships
