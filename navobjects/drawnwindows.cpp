/*
 * Two small dialogs ask for a name and store the chart's drawing under it, as a route or as a
 * zone. The base class owns the layout and the Save sequence: it checks the name, locks the
 * buttons, calls the virtual store and turns the outcome into an open or closed window. The
 * derived classes supply the texts, the name length and the actual save. Both read points and
 * datum from the shared chart state when Save is pressed, not when the window opens.
 */
#include "navobjects/drawnwindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "navobjects/drawnsave.h"
#include "navobjects/selections.h"
#include "navobjects/tablelist.h"
#include "navobjects/zonepoints.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw::navobjects {

// Label and buttons get no captions here; each derived constructor sets its own texts once these
// controls exist.
DrawnSaveDialog::DrawnSaveDialog(const QString& name, int maxLength, QWidget* parent) : QDialog(parent) {
  setObjectName(name);
  setFixedSize(330, 100);
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setGeometry(8, 8, 314, 20);
  text1_ = new QLineEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setMaxLength(maxLength);
  text1_->setGeometry(8, 32, 314, 22);
  // Refuses the apostrophe and the double quote; a double-click opens the keyboard.
  InstallFieldBehaviour(text1_, FieldKind::Description);
  save_ = new QPushButton(this);
  save_->setObjectName(QStringLiteral("Command1"));
  save_->setGeometry(8, 66, 80, 24);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("Command2"));
  cancel_->setGeometry(96, 66, 80, 24);
  connect(save_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  ui::SetWindowButtons(this, save_, cancel_);
}

void DrawnSaveDialog::setButtonsEnabled(bool on) {
  save_->setEnabled(on);
  cancel_->setEnabled(on);
}

void DrawnSaveDialog::Command1_Click() {
  const auto& t = shared().texts;
  if (text1_->text().isEmpty()) {
    ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
    text1_->setFocus();
    return;
  }
  // Disabled while the rows are written, so Save cannot run twice.
  setButtonsEnabled(false);
  // Failed is the starting value because a jet::Error skips the assignment below, and the switch
  // then still finds the right case.
  Outcome outcome = Outcome::Failed;
  try {
    outcome = store(text1_->text());
  } catch (const jet::Error& e) {
    // Rolled back already: nothing of the drawing is stored.
    ShowErrorMessage(e);
  }
  switch (outcome) {
    // Nothing was stored, so the window stays open with the typed name for another try.
    case Outcome::NameTaken:
      ui::ShowMessage(t.MsgNameAlreadyExistsPleaseEnter, ui::Icon::Information);
      setButtonsEnabled(true);
      text1_->setFocus();
      return;
    case Outcome::Saved:
      accept();
      return;
    // Closes as Cancel does, so a caller that looks at the dialog result sees a rejection.
    case Outcome::Failed:
      setButtonsEnabled(true);
      reject();
      return;
  }
}

// ---------------------------------------------------------------- route

gpscroute::gpscroute(QWidget* parent) : DrawnSaveDialog(QStringLiteral("gpscroute"), kRouteNameLength, parent) {
  SetTexts_gpscroute(this);
  ui::Beep();
}

DrawnSaveDialog::Outcome gpscroute::store(const QString& name) {
  const auto& db = shared().db.MainDb;
  // Raised rather than returned, so that Command1_Click shows it like any other database error.
  if (!db) jet::Raise(jet::err::Reserved, QStringLiteral("no database"));
  const DrawnRouteSaved saved = SaveDrawnRoute(*db, name, DrawnPointsFromChart(), shared().chart.ChartDatum);
  if (saved.status == DrawnSaveStatus::NameTaken) return Outcome::NameTaken;
  // Committed: a failure to make it the active route is told, and the route stays stored.
  try {
    ActivateRoute(saved.route, RouteDirection::None);
  } catch (const jet::Error& e) {
    // Caught here because an error leaving store would count as Failed and reject the dialog
    // although the route is already in the database.
    ShowErrorMessage(e);
  }
  shared().chart.RequestRedraw = true;
  return Outcome::Saved;
}

// ---------------------------------------------------------------- zone

gpszone::gpszone(QWidget* parent) : DrawnSaveDialog(QStringLiteral("gpszone"), kZoneNameLength, parent) {
  SetTexts_gpszone(this);
  ui::Beep();
}

DrawnSaveDialog::Outcome gpszone::store(const QString& name) {
  const auto& db = shared().db.MainDb;
  if (!db) jet::Raise(jet::err::Reserved, QStringLiteral("no database"));
  const DrawnZoneSaved saved = SaveDrawnZone(*db, name, DrawnPointsFromChart(), shared().chart.ChartDatum);
  if (saved.status == DrawnSaveStatus::NameTaken) return Outcome::NameTaken;
  // Reached only after the commit; a taken name has returned above and asks for no redraw.
  shared().chart.RequestRedraw = true;
  return Outcome::Saved;
}

}  // namespace bw::navobjects
