/*
 * Lets the user pick charts from a list and deletes them one by one after a confirmation. The
 * constructor reopens the chart recordset and fills the list; Command1_Click, reached by button or
 * double-click, turns the selected rows into chart ids and deletes those. Afterwards it reopens
 * the recordset and refills the main window's list, and the destructor reopens the folder
 * recordset.
 */
#include "catalogue/gpsdelch.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/mainlink.h"
#include "platform/help/help.h"
#include "platform/jet/error.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/chartfolders_texts.h"
#include "texts/commontexts.h"

namespace bw {

gpsdelch::gpsdelch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("gpsdelch"));
  List1 = new catalogue::SortedList(this, QStringLiteral("List1"), true);
  List1->setMinimumSize(260, 260);
  auto* ok = catalogue::makeButton(this, QStringLiteral("Command1"), QString());
  auto* cancel = catalogue::makeButton(this, QStringLiteral("Command2"), QString());
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List1);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ui::SetWindowButtons(this, ok, cancel);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });

  SetHelpContext(this, 1012);
  SetTexts_gpsdelch(this);
  try {
    catalogue::ReopenChartRs();
    List1->fill(catalogue::AllCharts());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

// Runs however the window ended, by deletion, Cancel or closing.
gpsdelch::~gpsdelch() { catalogue::ReopenFolderChartRs(); }

void gpsdelch::Command1_Click() {
  const QList<int> rows = List1->selectedRows();
  if (rows.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  // The names serve only the question; deletion goes by id. Answering no leaves the window open
  // with nothing deleted.
  QStringList names;
  for (int r : rows) names << List1->item(r)->text();
  if (!catalogue::confirmDeletion(names)) return;
  // Not switched back on, because the code below carries on to accept() even when a deletion
  // reports a database error.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(false);
  for (int r : rows) {
    // The try sits inside the loop so that one failure does not stop the rest: with three charts
    // chosen and the second failing, the first and third are still deleted.
    try {
      catalogue::DeleteChart(List1->idAt(r));
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  try {
    catalogue::ReopenChartRs();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  catalogue::RefillMainChartList();
  accept();
}

}  // namespace bw
