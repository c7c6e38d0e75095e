/*
 * Runs the log listing inside the OK click, while the window is still open. PrintLog gets the
 * database, the title and two callbacks: one turns coordinates into text through a hidden control,
 * the other keeps events moving and reports a cancel. The outcome is kept in result_ before the
 * dialog closes.
 */
#include "logbook/gpsplog.h"

#include <QApplication>
#include <QPushButton>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "logbook/logprinting.h"
#include "logbook/printspool.h"
#include "platform/jet/error.h"
#include "store/state.h"
#include "texts/logbook_texts.h"

namespace bw::logbook {

gpsplog::gpsplog(QWidget* parent) : LogPeriodWindow(QStringLiteral("gpsplog"), 1020, true, parent) {
  setWindowTitle(QStringLiteral("GPS-Print log"));
  // Only turns a latitude and longitude into the position text of the configured grid.
  Position1_ = new position(this);
  Position1_->setObjectName(QStringLiteral("Position1"));
  Position1_->hide();
  connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
  SetTexts_gpsplog(this);
  SetupPositionControl(*Position1_, 0);
  fillTypes();
  startValues();
  cancel_ = false;
}

void gpsplog::Command1_Click() {
  QString types;
  Period period;
  if (!readPeriod(&types, &period)) return;
  printing::ListContext c;
  c.db = shared().db.MainDb;
  c.title = windowTitle();
  c.positionText = [this](double latitude, double longitude) {
    Position1_->setLatitude(latitude);
    Position1_->setLongitude(longitude);
    Position1_->InitGrid();
    return Position1_->positionText();
  };
  // Handling events here lets reject() run while PrintLog is still working; it sets cancel_, and
  // the next return value passes that on.
  c.keepGoing = [this] {
    QCoreApplication::processEvents();
    return !cancel_;
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The listing handles events, so a second click on an enabled button would start another listing
  // inside this one.
  Command1_->setEnabled(false);
  try {
    result_ = PrintLog(c, LogSelectionSql(types, period), from_->text(), tod_->text());
  } catch (const jet::Error&) {
    // A database error ends here, so the button and cursor below are restored on this path too.
    printing::SpoolAbandonJob();
    result_ = printing::ListResult::NotFound;
  }
  Command1_->setEnabled(true);
  QApplication::restoreOverrideCursor();
  accept();
}

void gpsplog::Command2_Click() { reject(); }

void gpsplog::reject() {
  cancel_ = true;
  QDialog::reject();
}

}  // namespace bw::logbook
