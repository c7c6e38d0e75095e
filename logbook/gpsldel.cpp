/*
 * Lets the user choose entry types and a period, then deletes the matching log rows. The
 * constructor fills the type list before setting the start values; Command1_Click closes the
 * window only after the deletion succeeds.
 */
#include "logbook/gpsldel.h"

#include <QApplication>
#include <QPushButton>

#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/logbook_texts.h"

namespace bw::logbook {

gpsldel::gpsldel(QWidget* parent) : LogPeriodWindow(QStringLiteral("gpsldel"), 1013, false, parent) {
  connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2_, &QPushButton::clicked, this, &QDialog::reject);
  SetTexts_gpsldel(this);
  fillTypes();
  startValues();
}

void gpsldel::Command1_Click() {
  QString types;
  Period period;
  if (!readPeriod(&types, &period)) return;
  // The local shared_ptr keeps the database object alive until the deletion ends.
  const std::shared_ptr<jet::Database> db = shared().db.MainDb;
  if (!db || !db->IsOpen()) return;
  // Override cursors stack, so the error path and the normal path each restore this one once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Command1_->setEnabled(false);
  Command2_->setEnabled(false);
  try {
    DeleteLogPeriod(*db, types, period);
  } catch (const jet::Error& e) {
    // Nothing was deleted (the transaction is rolled back): say why and let the user try
    // again or leave.
    QApplication::restoreOverrideCursor();
    Command1_->setEnabled(true);
    Command2_->setEnabled(true);
    ShowErrorMessage(e);
    return;
  }
  QApplication::restoreOverrideCursor();
  accept();
}

}  // namespace bw::logbook
