/*
 * Writes the selected charts to a chart information file the user names. Command1_Click runs in
 * fixed stages: collect ids, ask for the file, build the whole text in memory, check it for
 * refusals, and only then write. A failure at any stage shows a message and leaves the window open
 * for another try, and a successful write closes it. The version buttons decide which builder runs
 * and whether the folder option is available.
 */
#include "catalogue/gpsexpch.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/chartinfoexport.h"
#include "catalogue/mainlink.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/files.h"
#include "store/state.h"
#include "texts/chartfolders_texts.h"
#include "texts/commontexts.h"

namespace bw {

namespace catalogue {

namespace {
// Holds the replaceable picker in a function-local static, created on first use and returned by
// reference so the setter can overwrite it. While it is empty, Command1_Click uses the real file
// dialog.
SaveFilePicker& savePicker() {
  static SaveFilePicker p;
  return p;
}
}  // namespace

void setExportFilePicker(SaveFilePicker picker) { savePicker() = std::move(picker); }

}  // namespace catalogue

gpsexpch::gpsexpch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("gpsexpch"));
  List1 = new catalogue::SortedList(this, QStringLiteral("List1"), true);
  List1->setMinimumSize(260, 260);
  v30 = new QRadioButton(catalogtexts::Version30(), this);
  v30->setObjectName(QStringLiteral("v30"));
  v20 = new QRadioButton(catalogtexts::Version20(), this);
  v20->setObjectName(QStringLiteral("v20"));
  Check1 = new QCheckBox(this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Command1 = catalogue::makeButton(this, QStringLiteral("Command1"), QString());
  Command2 = catalogue::makeButton(this, QStringLiteral("Command2"), QString());
  auto* grid = new QGridLayout(this);
  grid->addWidget(List1, 0, 0, 5, 1);
  grid->addWidget(v30, 0, 1);
  grid->addWidget(v20, 1, 1);
  grid->addWidget(Check1, 2, 1);
  grid->addWidget(Command1, 5, 0);
  grid->addWidget(Command2, 5, 1);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  ui::SetWindowButtons(this, Command1, Command2);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });
  // Watching v30 alone is enough: the two radio buttons share a parent and exclude each other, so
  // choosing v20 unchecks v30 and fires this signal too.
  connect(v30, &QRadioButton::toggled, this, [this] { v30_Click(); });

  SetHelpContext(this, 1036);
  SetTexts_gpsexpch(this);
  v30->setChecked(true);
  Check1->setChecked(true);
  try {
    catalogue::ReopenChartRs();
    List1->fill(catalogue::AllCharts());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

gpsexpch::~gpsexpch() { catalogue::ReopenFolderChartRs(); }

// Only ChartInfoV3 receives the folder option, so version 2.0 clears and disables the box.
// Switching back to 3.0 enables it but leaves it unticked; the user has to tick it again.
void gpsexpch::v30_Click() {
  if (!v30->isChecked()) Check1->setChecked(false);
  Check1->setEnabled(v30->isChecked());
}

// Locks both buttons during an export. Each return in Command1_Click after the lock must call this
// with true, or the window would stay open with dead buttons.
void gpsexpch::enableButtons(bool on) {
  Command1->setEnabled(on);
  Command2->setEnabled(on);
}

void gpsexpch::Command1_Click() {
  const QList<int> rows = List1->selectedRows();
  if (rows.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  QList<int> charts;
  for (int r : rows) charts << List1->idAt(r);
  enableButtons(false);
  auto& settings = shared().settings;
  QString file;
  bool chosen = false;
  if (auto& pick = catalogue::savePicker()) {
    chosen = pick(settings.LastCHIExportDir, &file);
  } else {
    file = QFileDialog::getSaveFileName(this, QString(), settings.LastCHIExportDir, catalogtexts::ExportFilter());
    // Adds the extension only when the name has none: "north" becomes "north.chi", while
    // "north.txt" stays as typed. A name from a replaced picker is used unchanged.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".chi");
    chosen = !file.isEmpty();
  }
  if (!chosen) {
    enableButtons(true);
    return;
  }
  // Remembered before the export is built, so the next file dialog starts in this folder even if
  // the export then fails.
  settings.LastCHIExportDir = SelectedFilesDirectory(file);
  auto db = catalogue::MainDb();
  catalogue::ChiExport out;
  try {
    if (db)
      out = v30->isChecked() ? catalogue::ChartInfoV3(*db, charts, Check1->isChecked())
                             : catalogue::ChartInfoV2(*db, charts);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    enableButtons(true);
    return;
  }
  // Refusals are checked before the file is opened for writing, so an existing file of that name
  // stays untouched. This message lists every chart reported as unwritable.
  if (!out.unwritable.isEmpty()) {
    QList<QPair<QString, QString>> named;
    for (const auto& u : out.unwritable) named.push_back({u.description, u.text});
    ui::ShowMessage(catalogtexts::ChartsOutsideCodePage(named), ui::Icon::Exclamation);
    enableButtons(true);
    return;
  }
  // A single refused chart stops the whole export; the file is not written without it.
  if (!out.refusedChart.isEmpty()) {
    ui::ShowMessage(catalogtexts::ChartTooLargeForVersion2(out.refusedChart), ui::Icon::Exclamation);
    enableButtons(true);
    return;
  }
  QString error;
  if (!catalogue::WriteChartInfoFile(file, out.text, &error)) {
    ui::ShowMessage(catalogtexts::ExportWriteFailed(file, error), ui::Icon::Exclamation);
    enableButtons(true);
    return;
  }
  enableButtons(true);
  accept();
}

}  // namespace bw
