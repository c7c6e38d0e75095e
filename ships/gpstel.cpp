/*
 * Keeps the telephone book and lets the user pick a number to call. The list window passes an
 * entry to its dialog in a TelephoneResult and stores it when the dialog was not cancelled. The
 * pick list does not query the table itself: it reads the shared TelephoneRs, so adding, editing
 * and deleting each end with ReopenTelephoneRs. A pick travels on through CallName and
 * CallTelephone in the shared navigation state, and through the row on which the shared recordset
 * is left.
 */
#include "ships/gpstel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/ships_texts.h"

namespace bw::ships {

namespace {

constexpr int kHelpTopic = 1009;
constexpr int kPickHelpTopic = 1102;
// Used by the list window and by the shared recordset, so both see the same rows in the same
// order.
const QString kTelephoneSql = QStringLiteral("SELECT * FROM Telephone OrdER BY Name");

// A text field of the current row; Null (a row not made here) reads empty.
QString textField(jet::Recordset& rs, const char* name) {
  const jet::Value v = rs.Field(QLatin1String(name));
  return v.isNull() ? QString() : v.toString();
}

// A modem string is stored with one blank after it, so an empty one is a single blank;
// its users trim it. One that already ends in a blank (an entry edited again) keeps its
// length, so editing an entry again and again never makes it too long to store.
QString withTrailingBlank(const QString& text) {
  // "ATDT" becomes "ATDT " (five characters); edited again, "ATDT " stays at five. An empty text
  // becomes " ".
  return text.endsWith(QLatin1Char(' ')) ? text : text + QLatin1Char(' ');
}

// Makes one label and its edit field on a row at height top. The object names matter: the
// constructor finds labels by them afterwards.
QLineEdit* field(QWidget* parent, const char* name, const char* label, int top, int maxLength) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(label));
  l->setGeometry(8, top, 90, 22);
  auto* f = new QLineEdit(parent);
  f->setObjectName(QLatin1String(name));
  f->setGeometry(100, top, 230, 22);
  f->setMaxLength(maxLength);
  navobjects::InstallFieldBehaviour(f, navobjects::FieldKind::Description);
  return f;
}

}  // namespace

void ReopenTelephoneRs() {
  auto& d = shared().db;
  // The old recordset is closed and dropped before anything can fail, so without a database or
  // after an error TelephoneRs is null and never a stale set. Users must test it for null.
  if (d.TelephoneRs) d.TelephoneRs->Close();
  d.TelephoneRs.reset();
  if (!d.MainDb) return;
  try {
    d.TelephoneRs = d.MainDb->OpenRecordset(kTelephoneSql);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

// ---------------------------------------------------------------- gpsetel

gpsetel::gpsetel(TelephoneResult& result, QWidget* parent) : QDialog(parent), result_(result) {
  setObjectName(QStringLiteral("gpsetel"));
  setFixedSize(340, 170);
  sname_ = field(this, "sname", "Label1", 8, 50);
  telephone_ = field(this, "telephone", "Label2", 38, 50);
  // The blank stored after a modem string must still fit the column of 50.
  init_ = field(this, "init_string", "Label3", 68, 49);
  dial_ = field(this, "dial_string", "Label4", 98, 49);
  findChild<QLabel*>(QStringLiteral("Label3"))->setText(QStringLiteral("Init string"));
  findChild<QLabel*>(QStringLiteral("Label4"))->setText(QStringLiteral("Dial string"));
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(100, 134, 80, 26);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(190, 134, 80, 26);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ui::SetWindowButtons(this, ok, cancel);

  navobjects::SetWindowHelp(this, kHelpTopic);
  SetTexts_gpsetel(this);
  sname_->setText(result_.sname);
  telephone_->setText(result_.telephone);
  // A stored string of 49 characters and its blank is 50 long; the field cuts it to 49, which
  // drops just the blank, and storing puts it back.
  init_->setText(result_.init_string);
  dial_->setText(result_.dial_string);
  // Set after the fields are filled and cleared only by OK, so any other way out counts as
  // cancelled.
  result_.cancel = true;
}

void gpsetel::Command1_Click() {
  if (sname_->text().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    sname_->setFocus();
    return;
  }
  result_.sname = sname_->text();
  result_.telephone = telephone_->text();
  result_.init_string = init_->text();
  result_.dial_string = dial_->text();
  result_.cancel = false;
  accept();
}

// ---------------------------------------------------------------- gpstel

gpstel::gpstel(QWidget* parent)
    : TableListWindow({QStringLiteral("gpstel"),
                       QStringLiteral("Telephone"),
                       QStringLiteral("Name"),
                       kHelpTopic,
                       QString(),
                       {},
                       shared().texts.MsgTelephoneAlreadyExists},
                      parent) {
  showDialog = [this](TelephoneResult& r) {
    gpsetel d(r, this);
    d.exec();
  };
  // Called from this constructor and not from the base's, so virtual calls made while loading
  // reach the overrides of gpstel.
  Load();
}

gpstel::~gpstel() { Unload(); }

QString gpstel::listQuery() const { return kTelephoneSql; }

void gpstel::setTexts() { SetTexts_gpstel(this); }

// New and Edit reopen the shared recordset in their own handlers; a deletion goes through the base
// window, so it is done here.
void gpstel::afterDelete() { ReopenTelephoneRs(); }

// Shared by New and Edit. It only sets fields; addRow and editRow, which are handed it as a
// callback, look after the row around it.
void gpstel::store(jet::Recordset& rs) {
  rs.SetField(QStringLiteral("Name"), result.sname);
  rs.SetField(QStringLiteral("Telephone"), result.telephone);
  rs.SetField(QStringLiteral("Init string"), withTrailingBlank(result.init_string));
  rs.SetField(QStringLiteral("Dial string"), withTrailingBlank(result.dial_string));
}

void gpstel::Command1_Click() {
  // An entry left at these defaults but for its name is stored with number "0", init string " "
  // and dial string "ATDT ".
  result = {QString(), QStringLiteral("0"), QString(), QStringLiteral("ATDT"), true};
  showDialog(result);
  if (result.cancel) return;
  // Telephones are found by name: a second of one name could never be reached. addRow
  // refuses a name taken in any case.
  addRow([&](jet::Recordset& rs) { store(rs); });
  ReopenTelephoneRs();
  Refill();
}

void gpstel::Command2_Click() {
  if (!requireCurrent()) return;
  auto rs = findRow(currentEntry());
  if (!rs) {
    entryGone();
    return;
  }
  const QString name = textField(*rs, "Name");
  // Cancel starts as true here too, so a showDialog that does nothing changes no row.
  result = {name, textField(*rs, "Telephone"), textField(*rs, "Init string"), textField(*rs, "Dial string"), true};
  showDialog(result);
  if (result.cancel) return;
  editRow(*rs, [&](jet::Recordset& r) { store(r); });
  ReopenTelephoneRs();
  Refill();
}

// ---------------------------------------------------------------- gpsseltel

gpsseltel::gpsseltel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsseltel"));
  setFixedSize(260, 240);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List1"));
  list_->setGeometry(8, 8, 244, 186);
  // The list sorts the names itself, so a list row says nothing about the position in the
  // recordset; OK therefore searches by name.
  list_->setSortingEnabled(true);
  ui::MakeSingleChoice(list_);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command5"));
  ok->setGeometry(40, 204, 80, 26);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command1"));
  cancel->setGeometry(140, 204, 80, 26);
  connect(ok, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Command5_Click(); });
  ui::SetWindowButtons(this, ok, cancel);

  navobjects::SetWindowHelp(this, kPickHelpTopic);
  SetTexts_gpsseltel(this);
  jet::Recordset* rs = shared().db.TelephoneRs.get();
  try {
    // Bof and Eof together mean there are no rows, and then MoveFirst is not tried. With no open
    // recordset the list simply stays empty.
    if (rs && rs->IsOpen() && !(rs->Bof() && rs->Eof()))
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) list_->addItem(textField(*rs, "Name"));
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  // Preselects the first name so that OK works at once; on an empty list OK shows the "no record
  // selected" message instead.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

void gpsseltel::Command5_Click() {
  auto& nav = shared().nav;
  // item() gives null for a row outside the list, which covers the case of nothing chosen.
  QListWidgetItem* item = list_->item(ui::ChosenRow(list_));
  if (!item) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  jet::Recordset* rs = shared().db.TelephoneRs.get();
  try {
    if (!rs) return;
    // Moves the shared recordset itself, not a copy, and so leaves it on the chosen entry for
    // whoever reads it next.
    jet::FindFirstByName(*rs, QStringLiteral("Name"), item->text());
    // The name may have gone since the list was filled. The dialog then stays open and the call
    // values are not touched.
    if (rs->NoMatch()) return;
    nav.CallName = textField(*rs, "Name");
    nav.CallTelephone = textField(*rs, "Telephone");
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  accept();
}

void gpsseltel::Command1_Click() {
  // Clears an earlier pick as well, so a caller that looks at the number cannot take the old one
  // for a new choice.
  shared().nav.CallTelephone.clear();
  shared().nav.CallName.clear();
  reject();
}

}  // namespace bw::ships
