/*
 * Lets the user pick ships from the database and calls them by modem, one after another. gpscship
 * fills its list from the recordset rs_ and keeps that open; Command5_Click looks up each selected
 * name again, copies name and telephone into target_ and opens a gpscall on it. gpscall::Load
 * returns only when the call has ended, and yieldOnce lets events through during its waits.
 * Cancelling merely sets cancel_, which the call reads through a callback. Unload closes the
 * recordset and enables the menu item that Load disabled.
 */
#include "ships/gpscship.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "geodesy/windowfields.h"
#include "navobjects/tablelist.h"
#include "platform/comm/commcontrol.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/ships_texts.h"

namespace bw::ships {

namespace {

constexpr int kHelpTopic = 1102;

// One pass of a wait: lets port events, timers and the Cancel button run for a moment,
// without spinning the processor.
void yieldOnce() {
  // The nested loop sleeps until an event arrives and ends when the 10 ms timer fires, so each
  // pass of a wait costs about that long.
  QEventLoop loop;
  QTimer::singleShot(10, &loop, &QEventLoop::quit);
  loop.exec();
}

QLabel* label(QWidget* parent, const char* name, const QRect& at, bool boxed) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(at);
  if (boxed) {
    l->setFrameShape(QFrame::Box);
    // Without this the label would not paint the background role set below.
    l->setAutoFillBackground(true);
    // By role, not a copy of the colours, so that it follows the night screen.
    l->setBackgroundRole(QPalette::ToolTipBase);
    l->setForegroundRole(QPalette::ToolTipText);
  }
  return l;
}

}  // namespace

// ---------------------------------------------------------------- gpscall

gpscall::gpscall(const CallTarget& target, QWidget* parent) : QDialog(parent), target_(target) {
  setObjectName(QStringLiteral("gpscall"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
  setFixedSize(300, 130);
  label(this, "Label2", {8, 8, 80, 22}, false);
  sname_ = label(this, "sname", {90, 8, 200, 22}, true);
  label(this, "Label3", {8, 36, 80, 22}, false);
  telephone_ = label(this, "telephone", {90, 36, 200, 22}, true);
  status_ = label(this, "status", {8, 64, 282, 22}, true);
  status_->setAutoFillBackground(false);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command1"));
  cancel->setGeometry(110, 96, 80, 26);
  connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(); });

  navobjects::SetWindowHelp(this, kHelpTopic);
  SetTexts_gpscall(this);
  ui::SetWindowButtons(this, nullptr, cancel);
  // target_ is a reference, so the caller's CallTarget must outlive the dialog and be filled
  // before it is constructed.
  sname_->setText(target_.CallShipName);
  telephone_->setText(target_.CallShipTelephone);
}

// Uses show() instead of exec(), because the call itself runs here and pumps the events. The
// modality is set before show(), as Qt does not apply a change to a window that is already
// visible.
ShipCall::Outcome gpscall::Load(comm::CommControl& port, int waitMs) {
  setWindowModality(Qt::ApplicationModal);
  show();
  // Paints at once, so that the dialog is readable before the call first yields.
  repaint();
  cancel_ = false;
  running_ = true;
  ShipCall call(port, {[] { yieldOnce(); },
                       [this] { return cancel_; },
                       [this](const QString& text) { status_->setText(text); },
                       {},
                       {}});
  call.setWaitMs(waitMs);
  CallTarget shown = target_;
  shown.CallShipName = sname_->text();
  shown.CallShipTelephone = telephone_->text();
  const ShipCall::Outcome outcome = call.calling(shown);
  // Cleared before done(), so that reject() and closeEvent() behave normally again. While it is
  // set they only ask for a cancel, which keeps the dialog open under the running call.
  running_ = false;
  if (port.PortOpen()) port.setPortOpen(false);
  done(QDialog::Accepted);
  return outcome;
}

void gpscall::Command1_Click() { cancel_ = true; }

void gpscall::reject() {
  // Esc and the close box cancel the running call like the button; the call closes the
  // dialog when it has ended.
  if (running_) {
    cancel_ = true;
    return;
  }
  QDialog::reject();
}

void gpscall::closeEvent(QCloseEvent* e) {
  if (running_) {
    cancel_ = true;
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// ---------------------------------------------------------------- gpscship

gpscship::gpscship(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpscship"));
  setFixedSize(300, 240);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List1"));
  list_->setGeometry(8, 8, 190, 224);
  list_->setSortingEnabled(true);
  // Each click switches one row on or off, so several ships can be picked without a modifier key.
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  auto* call = new QPushButton(this);
  call->setObjectName(QStringLiteral("Command5"));
  call->setGeometry(206, 8, 86, 26);
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command1"));
  cancel->setGeometry(206, 42, 86, 26);
  connect(call, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Command5_Click(); });
  ui::SetWindowButtons(this, call, cancel);
  Load();
}

gpscship::~gpscship() { Unload(); }

void gpscship::Load() {
  navobjects::SetWindowHelp(this, kHelpTopic);
  SetMainMenuEnabled(QStringLiteral("t_cships"), false);
  SetTexts_gpscship(this);
  const auto& db = shared().db.MainDb;
  // Without an open database the list stays empty and rs_ null.
  if (!db) return;
  try {
    rs_ = db->OpenRecordset(QStringLiteral("SELECT * FROM Ships OrdER BY Name"));
    for (; !rs_->Eof(); rs_->MoveNext()) list_->addItem(rs_->Field(QStringLiteral("name")).toString());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  // NoUpdate makes the first row current without selecting it: no ship is called until the user
  // picks one.
  if (list_->count() > 0) list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void gpscship::Command5_Click() {
  if (list_->selectedItems().isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  // Events run during a call, so the list is measured again on each pass as well as before the
  // loop.
  const int count = list_->count();
  for (int i = 0; i < count && i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    if (!item->isSelected()) continue;
    // A failed or cancelled call does not stop the others.
    try {
      // rs_ is null when Load could not open it or once Unload has run; no further ship can be
      // looked up then.
      if (!rs_) break;
      // Runs the query again, so that a telephone number changed since the list was filled is the
      // one called. A ship no longer found is skipped and adds no outcome.
      rs_->Requery();
      jet::FindFirstByName(*rs_, QStringLiteral("Name"), item->text());
      if (!rs_->NoMatch()) {
        const jet::Value phone = rs_->Field(QStringLiteral("telephone"));
        target_.CallShipName = rs_->Field(QStringLiteral("name")).toString();
        target_.CallShipTelephone = phone.isNull() ? QString() : phone.toString();
        gpscall dialog(target_, this);
        // The zero timer fires when events are next processed, which is inside the call, as Load
        // blocks this method. With the dialog as context, the timer is dropped if the dialog goes
        // first.
        if (onCallStarted) QTimer::singleShot(0, &dialog, [this, &dialog] { onCallStarted(dialog); });
        comm::CommControl* port = modemPort ? modemPort() : nullptr;
        if (port) {
          outcomes.push_back(dialog.Load(*port, callWaitMs));
        } else {
          ui::ShowMessage(shared().texts.MsgNoModemFound, ui::Icon::Information);
          outcomes.push_back(ShipCall::Outcome::NoModemFound);
        }
      }
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
    // Deselecting ships as they are dealt with leaves the selection showing those still to be
    // called.
    item->setSelected(false);
  }
}

void gpscship::Command1_Click() { CloseChildWindow(this); }

void gpscship::Unload() {
  // Both closeEvent and the destructor come here; the flag makes the second one do nothing.
  if (unloaded_) return;
  unloaded_ = true;
  if (rs_) rs_->Close();
  rs_.reset();
  SetMainMenuEnabled(QStringLiteral("t_cships"), true);
}

void gpscship::closeEvent(QCloseEvent* e) {
  Unload();
  QWidget::closeEvent(e);
}

}  // namespace bw::ships
