/*
 * Makes a route active by its name. Picks in the list are copied into the text field, and
 * Command1_Click() reads that field alone, so typed and picked names take the same path. Load()
 * fills the list from the recordset routes_ and leaves it open, because the Ok handler searches
 * the same recordset; a null routes_ means that there was no database or that reading failed.
 */
#include "navobjects/gpsselrt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "navobjects/selections.h"
#include "platform/help/help.h"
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

namespace bw {

gpsselrt::gpsselrt(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsselrt"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  route_ = new QLineEdit(this);
  route_->setObjectName(QStringLiteral("route"));
  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  list1_->setSortingEnabled(true);
  ui::MakeSingleChoice(list1_);
  check1_ = new QCheckBox(this);
  check1_->setObjectName(QStringLiteral("Check1"));
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(route_);
  layout->addWidget(list1_);
  layout->addWidget(check1_);
  layout->addLayout(buttons);
  setFixedSize(300, 320);
  connect(ok, &QPushButton::clicked, this, &gpsselrt::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &gpsselrt::Command2_Click);
  // itemClicked also fires for a row that is already chosen, so a click brings its name back after
  // the field was typed over.
  connect(list1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { route_->setText(item->text()); });
  // A route chosen by the keyboard as by a click.
  ui::OnChoiceChanged(list1_, this, [this](int row) {
    // When the row has no item, the field keeps its text.
    if (QListWidgetItem* item = list1_->item(row)) route_->setText(item->text());
  });
  // Sets the text itself before confirming, so the result does not depend on the order in which
  // the list's other signals arrive.
  connect(list1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    route_->setText(item->text());
    Command1_Click();
  });
  ui::SetWindowButtons(this, ok, cancel);
  Load();
}

gpsselrt::~gpsselrt() {
  // routes_ is null when Load() could not open or read the table.
  if (routes_) routes_->Close();
}

void gpsselrt::Load() {
  SetHelpContext(this, 1079);
  SetTexts_gpsselrt(this);
  check1_->setChecked(false);
  auto db = shared().db.MainDb;
  if (!db) return;
  try {
    routes_ = db->OpenRecordset(QStringLiteral("Routes"));
    for (; !routes_->Eof(); routes_->MoveNext())
      list1_->addItem(routes_->Field(QStringLiteral("description")).toString());
  } catch (const jet::Error& e) {
    // Dropping the recordset makes Command1_Click() report that the route does not exist instead
    // of searching a table that failed to read. Names added before the error stay in the list.
    routes_.reset();
    ShowErrorMessage(e);
  }
}

// Looks the name up and activates the route by its number. An empty field or an unknown name
// brings a message and leaves the window open for another try.
void gpsselrt::Command1_Click() {
  const auto& t = shared().texts;
  const QString text = route_->text();
  if (text.isEmpty()) {
    ui::ShowMessage(t.MsgNoRouteSelected, ui::Icon::Information);
    return;
  }
  try {
    if (!routes_) {
      ui::ShowMessage(t.MsgRouteDoesNotExist, ui::Icon::Information);
      return;
    }
    jet::FindFirstByName(*routes_, QStringLiteral("description"), text);
    if (routes_->NoMatch()) {
      ui::ShowMessage(t.MsgRouteDoesNotExist, ui::Icon::Information);
      return;
    }
    const auto route = static_cast<int32_t>(routes_->Field(QStringLiteral("route")).toLong());
    ActivateRoute(route, check1_->isChecked() ? RouteDirection::Backwards : RouteDirection::Forwards);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  accept();
}

void gpsselrt::Command2_Click() { reject(); }

}  // namespace bw
