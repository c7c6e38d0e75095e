/*
 * Two dialogs that turn a name into the chart or folder to show. In both, the text box decides:
 * choosing a list entry merely copies its text there, and OK looks that text up in the catalogue.
 * An unknown or empty name leaves the dialog open and the shared state untouched. A name that is
 * found goes into the shared state, with RequestLoadChart set last, after the chart's name and key
 * are in place.
 */
#include "catalogue/gpsselch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/chartlist.h"
#include "catalogue/mainlink.h"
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
#include "texts/chartfolders_texts.h"
#include "texts/commontexts.h"

namespace bw {

using catalogue::SortedList;

namespace {

// The number of characters of a description that are kept in ChartName.
constexpr int kChartNameWidth = 50;

// The text box over its list, with OK and Cancel: the layout both dialogs share.
void lay(QDialog* d, QLineEdit* field, SortedList* list, QPushButton** ok) {
  *ok = catalogue::makeButton(d, QStringLiteral("Command1"), QString());
  // Cancel behaves the same in both dialogs and is wired here; OK is handed back through the
  // pointer, as each dialog connects its own handler.
  auto* cancel = catalogue::makeButton(d, QStringLiteral("Command2"), QString());
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
  ui::SetWindowButtons(d, *ok, cancel);
  auto* layout = new QGridLayout(d);
  layout->addWidget(field, 0, 0, 1, 2);
  layout->addWidget(list, 1, 0, 1, 2);
  layout->addWidget(*ok, 2, 0);
  layout->addWidget(cancel, 2, 1);
  QObject::connect(list, &QListWidget::itemClicked, field, [field](QListWidgetItem* i) { field->setText(i->text()); });
  // An entry chosen by the keyboard as by a click.
  ui::OnChoiceChanged(list, field, [field, list](int row) {
    // A row outside the list gives null, and the text box then keeps what it holds.
    if (QListWidgetItem* i = list->item(row)) field->setText(i->text());
  });
}

// The folder whose description equals the text (without regard to case); its key, or 0
// when none.
int findByDescription(const QString& table, const QString& keyField, const QString& text) {
  auto db = catalogue::MainDb();
  // 0 also stands for a catalogue that is not open and for an empty text, so the caller reports
  // those as a folder that does not exist.
  if (!db || text.isEmpty()) return 0;
  auto rs = db->OpenRecordset(table);
  jet::FindFirstByName(*rs, QStringLiteral("description"), text);
  return rs->NoMatch() ? 0 : int(rs->Field(keyField).toLong());
}

}  // namespace

// ---- gpsselch ----

gpsselch::gpsselch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("gpsselch"));
  chart = new QLineEdit(this);
  chart->setObjectName(QStringLiteral("chart"));
  List1 = new SortedList(this, QStringLiteral("List1"), false);
  QPushButton* ok = nullptr;
  lay(this, chart, List1, &ok);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // The first click of the pair has already copied the entry into the text box, which is what the
  // handler reads.
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });

  SetHelpContext(this, 1052);
  SetTexts_gpsselch(this);
  const auto& w = shared().mainwin;
  try {
    // A folder query in force narrows the list to that folder's charts; an empty query means the
    // whole catalogue is listed.
    if (!w.FolderChartSql.isEmpty()) {
      catalogue::ReopenFolderChartRs();
      if (auto rs = w.FolderChartRs) {
        std::vector<catalogue::Entry> entries;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
          entries.push_back(
              {rs->Field(QStringLiteral("description")).toString(), int(rs->Field(QStringLiteral("chart")).toLong())});
        List1->fill(entries);
      }
    } else {
      catalogue::ReopenChartRs();
      List1->fill(catalogue::AllCharts());
    }
  } catch (const jet::Error&) {
    // An empty folder has no first row; the list shows what was read.
  }
}

void gpsselch::Command1_Click() {
  const auto& t = shared().texts;
  const QString text = chart->text();
  if (text.isEmpty()) {
    ui::ShowMessage(t.MsgNoChartSelected, ui::Icon::Information);
    return;
  }
  // Any chart of the catalogue, also one outside the current folder.
  int id = 0;
  try {
    id = catalogue::ChartWithDescription(text);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (id == 0) {
    ui::ShowMessage(t.MsgChartDoesNotExist, ui::Icon::Information);
    return;
  }
  auto& c = shared().chart;
  // Cut first, then trimmed: a description of 60 characters is reduced to its first 50, and blanks
  // at either end of those are dropped. The key was looked up with the full text, so the cut does
  // not affect which chart is found.
  c.ChartName = text.left(kChartNameWidth).trimmed();
  // The key of the chart named, so the automatic choice knows which chart is shown.
  c.ChartId = id;
  c.RequestLoadChart = true;
  accept();
}

// ---- gpsselfl ----

gpsselfl::gpsselfl(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("gpsselfl"));
  folder = new QLineEdit(this);
  folder->setObjectName(QStringLiteral("folder"));
  List1 = new SortedList(this, QStringLiteral("List1"), false);
  QPushButton* ok = nullptr;
  lay(this, folder, List1, &ok);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });

  SetHelpContext(this, 1071);
  SetTexts_gpsselfl(this);
  try {
    List1->fill(catalogue::Folders());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

// All checks on the name come before the first change to the shared state, so a refused name
// leaves the current folder as it was.
void gpsselfl::Command1_Click() {
  const auto& t = shared().texts;
  const QString text = folder->text();
  if (text.isEmpty()) {
    ui::ShowMessage(t.MsgNoFolderSelected, ui::Icon::Information);
    return;
  }
  int id = 0;
  try {
    id = findByDescription(QStringLiteral("Folders"), QStringLiteral("folder"), text);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (id == 0) {
    ui::ShowMessage(t.MsgFolderDoesNotExist, ui::Icon::Information);
    return;
  }
  auto& c = shared().chart;
  auto& w = shared().mainwin;
  auto& s = shared().settings;
  // The zoom goes back to 1 along with the change of folder.
  c.ZoomFactor = 1.0f;
  // Set ahead of the list calls below, neither of which is handed the folder's key.
  s.FolderId = id;
  if (!w.FolderChartSql.isEmpty() && w.FolderChartRs) w.FolderChartRs->Close();
  try {
    catalogue::ReopenChartRs();
  } catch (const jet::Error&) {
    // The chart window reopens it when it needs it.
  }
  s.FolderName = text;
  std::vector<ChartListEntry> entries;
  // With a main list, the entries are read back from it after the refill, so the first chart
  // requested is the one the user sees at the top. Without one, they come straight from
  // ChartListEntries.
  if (QComboBox* list = catalogue::MainChartList()) {
    bw::UpdateChartCombo(list, true);
    for (int i = 0; i < list->count(); ++i) entries.push_back({list->itemText(i), list->itemData(i).toInt()});
  } else {
    entries = ChartListEntries(true);
  }
  w.PanelFolder = text;
  // A folder without charts still becomes the current folder and the dialog still closes, but no
  // chart is requested and ChartName and ChartId keep their values.
  if (!entries.empty()) {
    c.ChartName = entries.front().description.left(kChartNameWidth).trimmed();
    c.ChartId = entries.front().chart;
    c.RequestLoadChart = true;
  }
  accept();
}

}  // namespace bw
