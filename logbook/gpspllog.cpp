/*
 * Turns the chosen entry types and period into selection SQL held in shared state. The type list
 * depends on LogSelectMode as it stands when the window is built, so the mode must be set
 * beforehand.
 */
#include "logbook/gpspllog.h"

#include <QPushButton>

#include "store/state.h"
#include "texts/logbook_texts.h"

namespace bw::logbook {

gpspllog::gpspllog(QWidget* parent) : LogPeriodWindow(QStringLiteral("gpspllog"), 0, true, parent) {
  connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
  SetTexts_gpspllog(this);
  // The plot draws only what the user entered: the program's own types are not offered.
  if (shared().mainwin.LogSelectMode == QLatin1String("Plot"))
    fillTypes([](const QString& d) { return !IsAutomaticPlotType(d); });
  else
    fillTypes();
  startValues();
}

void gpspllog::Command1_Click() {
  QString types;
  Period period;
  // Without a usable period the window stays open and LogSql keeps its old text.
  if (!readPeriod(&types, &period)) return;
  shared().mainwin.LogSql = LogSelectionSql(types, period);
  accept();
}

void gpspllog::Command2_Click() {
  shared().mainwin.LogSql.clear();
  QDialog::reject();
}

}  // namespace bw::logbook
