/*
 * Lets the user change the description and picture path of one chart, or the directory of several
 * charts at once. Choosing a folder fills the list, a selection in the list fills the boxes, and
 * Apply writes the boxes back through the catalogue functions and, for a single chart, reads the
 * list again. List rows carry chart keys, and these identify the charts for reading and writing,
 * since descriptions can change. Directory and file name are held in separate boxes and joined by
 * plain concatenation, so the directory has to end in a separator. Closing refreshes the main
 * window's list and requests the current chart again.
 */
#include "catalogue/formchartmanager.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue/catalogue.h"
#include "catalogue/cataloguewidgets.h"
#include "catalogue/chartlist.h"
#include "catalogue/formdirectory.h"
#include "catalogue/mainlink.h"
#include "chartview/chartdescription.h"
#include "chartview/chartlibs.h"
#include "platform/help/help.h"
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

// Returned by reference, so the setter below and the button handler share one holder. While it is
// empty, the built-in dialog is used.
DirectoryPicker& directoryPicker() {
  static DirectoryPicker p;
  return p;
}
FilePicker& filePicker() {
  static FilePicker p;
  return p;
}

}  // namespace

void setDirectoryPicker(DirectoryPicker picker) { directoryPicker() = std::move(picker); }
void setChartFilePicker(FilePicker picker) { filePicker() = std::move(picker); }

}  // namespace catalogue

namespace {

// Combo data of the "all charts" entry; it shares the value range of folder keys, so no folder may
// have this key.
constexpr int kAllCharts = -9999;
constexpr int kMaxChosenPath = 100;  // longest path and file name the chart window opens

bool endsInSeparator(const QString& s) { return s.endsWith(QLatin1Char('\\')) || s.endsWith(QLatin1Char('/')); }

// A directory as the box holds it: ending in its own kind of separator.
QString withSeparator(const QString& dir) {
  // An empty directory stays empty, as a separator alone would turn a bare file name into a path
  // from the root.
  if (dir.isEmpty() || endsInSeparator(dir)) return dir;
  // A single backslash anywhere decides: "C:\maps" gets "\", "/srv/maps" gets "/".
  return dir + (dir.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/'));
}

QLabel* label(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

}  // namespace

// Builds the widgets, connects them, sets the texts and only then fills the folder box and the
// list, so the handlers find every widget in place.
FormChartManager::FormChartManager(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormChartManager"));
  ComboFolders = new QComboBox(this);
  ComboFolders->setObjectName(QStringLiteral("ComboFolders"));
  ListCharts = new catalogue::SortedList(this, QStringLiteral("ListCharts"), true);
  ListCharts->setMinimumSize(240, 260);
  EditDescription = new QLineEdit(this);
  EditDescription->setObjectName(QStringLiteral("EditDescription"));
  // SelectChart cuts chart names to the same 50 characters, so a change of one limit affects the
  // other.
  EditDescription->setMaxLength(50);
  catalogue::refuseQuotes(EditDescription);
  EditPath = new QLineEdit(this);
  EditPath->setObjectName(QStringLiteral("EditPath"));
  EditBitmap = new QLineEdit(this);
  EditBitmap->setObjectName(QStringLiteral("EditBitmap"));
  ButtonBrowse = catalogue::makeButton(this, QStringLiteral("ButtonBrowse"), QStringLiteral("..."));
  ButtonBitmap = catalogue::makeButton(this, QStringLiteral("ButtonBitmap"), QStringLiteral("..."));
  ButtonInfo = catalogue::makeButton(this, QStringLiteral("ButtonInfo"), catalogtexts::ButtonInfo());
  ButtonInfo->setEnabled(false);
  ButtonApply = catalogue::makeButton(this, QStringLiteral("ButtonApply"), QString());
  ButtonClose = catalogue::makeButton(this, QStringLiteral("ButtonClose"), QString());

  auto* grid = new QGridLayout(this);
  grid->addWidget(label(this, "LabelFolders"), 0, 0);
  grid->addWidget(ComboFolders, 0, 1);
  grid->addWidget(label(this, "LabelCharts"), 1, 0, 1, 2);
  grid->addWidget(ListCharts, 2, 0, 6, 2);
  grid->addWidget(label(this, "LabelProperties"), 1, 2, 1, 3);
  grid->addWidget(label(this, "LabelDescription"), 2, 2);
  grid->addWidget(EditDescription, 2, 3, 1, 2);
  grid->addWidget(label(this, "LabelPath"), 3, 2);
  grid->addWidget(EditPath, 3, 3);
  grid->addWidget(ButtonBrowse, 3, 4);
  grid->addWidget(label(this, "LabelBitmap"), 4, 2);
  grid->addWidget(EditBitmap, 4, 3);
  grid->addWidget(ButtonBitmap, 4, 4);
  grid->addWidget(ButtonInfo, 5, 3);
  grid->addWidget(ButtonApply, 8, 3);
  grid->addWidget(ButtonClose, 8, 4);
  grid->setColumnMinimumWidth(3, 260);

  // activated comes from the user's choice only, not from setCurrentIndex; that is why the
  // constructor calls ComboFolders_Click itself.
  connect(ComboFolders, qOverload<int>(&QComboBox::activated), this, [this] { ComboFolders_Click(); });
  connect(ListCharts, &QListWidget::itemSelectionChanged, this, [this] { ListCharts_Click(); });
  connect(EditPath, &QLineEdit::editingFinished, this, [this] { EditPath_Validate(); });
  connect(EditBitmap, &QLineEdit::editingFinished, this, [this] { EditBitmap_Validate(); });
  connect(ButtonBrowse, &QPushButton::clicked, this, [this] { ButtonBrowse_Click(); });
  connect(ButtonBitmap, &QPushButton::clicked, this, [this] { ButtonBitmap_Click(); });
  connect(ButtonInfo, &QPushButton::clicked, this, [this] { ButtonInfo_Click(); });
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApply_Click(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonClose_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);

  SetHelpContext(this, 1012);
  SetTexts_FormChartManager(this);
  ComboFolders->addItem(shared().texts.WordAllCharts, kAllCharts);
  int preselect = 0;
  try {
    for (const catalogue::Entry& f : catalogue::Folders()) {
      ComboFolders->addItem(f.description, f.id);
      // The entry was just added, so its index is count() - 1. A FolderId of 0 matches no folder
      // and leaves "all charts" at index 0 chosen.
      if (f.id == shared().settings.FolderId && f.id != 0) preselect = ComboFolders->count() - 1;
    }
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  ComboFolders->setCurrentIndex(preselect);
  ComboFolders_Click();
  // With an empty list ListCharts_Click has not run. The buttons switched off here come back when
  // it shows a single chart.
  if (ListCharts->count() == 0) {
    ButtonApply->setEnabled(false);
    ButtonBrowse->setEnabled(false);
    ButtonBitmap->setEnabled(false);
  }
}

void FormChartManager::ComboFolders_Click() {
  const int folder = ComboFolders->currentData().toInt();
  // The window's own query: the current folder of the main window stays as it is.
  std::vector<catalogue::Entry> charts;
  try {
    charts = folder == kAllCharts ? catalogue::AllCharts() : catalogue::FolderCharts(folder);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  // Filling and selecting would each signal a changed selection. The list is kept silent, and
  // ListCharts_Click is called once below when there is a row to show.
  const QSignalBlocker quiet(ListCharts);
  ListCharts->fill(charts);
  if (ListCharts->count() > 0) ListCharts->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  if (ListCharts->count() > 0) ListCharts_Click();
}

// Exactly one selected row shows that chart, read afresh by its key; any other number leaves just
// the directory to edit.
void FormChartManager::ListCharts_Click() {
  const QList<int> rows = ListCharts->selectedRows();
  if (rows.size() == 1) {
    QString description, bitmap;
    bool bsb = false;
    bool found = false;
    try {
      found = catalogue::ChartFile(ListCharts->idAt(rows.first()), &description, &bitmap, &bsb);
    } catch (const jet::Error&) {
      found = false;
    }
    if (!found) return;  // a row deleted meanwhile changes nothing
    EditDescription->setText(description);
    EditDescription->setEnabled(true);
    // The stored path is split over two boxes here, and ButtonApply_Click joins them again.
    EditPath->setText(GetDirectoryPart(bitmap));
    EditBitmap->setText(GetFileNamePart(bitmap));
    EditBitmap->setEnabled(true);
    ButtonApply->setEnabled(true);
    ButtonBrowse->setEnabled(true);
    ButtonBitmap->setEnabled(true);
    // The information window is offered for BSB charts only.
    ButtonInfo->setEnabled(bsb);
    return;
  }
  // None or several: only the directory can be given to all of them.
  EditDescription->clear();
  // EditPath keeps its text, since Apply gives that directory to all selected charts.
  EditDescription->setEnabled(false);
  EditBitmap->clear();
  EditBitmap->setEnabled(false);
  ButtonBitmap->setEnabled(false);
}

// Repeating this changes nothing, as a directory that already ends in a separator is returned
// unchanged. Apply calls it again to cover text that has not yet passed through editingFinished.
void FormChartManager::EditPath_Validate() { EditPath->setText(withSeparator(EditPath->text())); }

void FormChartManager::EditBitmap_Validate() { EditBitmap->setText(GetFileNamePart(EditBitmap->text())); }

// The box changes only after a confirmed choice that passes the length test; a cancelled or
// refused one leaves the old directory.
void FormChartManager::ButtonBrowse_Click() {
  QString picked;
  bool chosen = false;
  if (auto& pick = catalogue::directoryPicker()) {
    chosen = pick(EditPath->text(), &picked);
  } else {
    FormDirectory picker(this);
    picker.InitDir(EditPath->text());
    picker.exec();
    chosen = !picker.canceled();
    picked = picker.GetPath();
  }
  if (!chosen) return;
  // Done before the length test so that the added separator counts: 88 characters with it and a
  // 12-character file name make 100 and pass, one more is refused.
  picked = withSeparator(picked);
  if (picked.size() + EditBitmap->text().size() > kMaxChosenPath) {
    ui::ShowMessage(shared().texts.MsgPathTooLongMoveThe, ui::Icon::Information);
    return;
  }
  EditPath->setText(picked);
}

void FormChartManager::ButtonBitmap_Click() {
  QString picked;
  bool chosen = false;
  if (auto& pick = catalogue::filePicker())
    chosen = pick(EditPath->text(), EditBitmap->text(), &picked);
  else {
    picked = QFileDialog::getOpenFileName(this, QString(), EditPath->text() + EditBitmap->text(),
                                          catalogtexts::ChartFileFilter());
    // The file dialog returns an empty name when it is cancelled.
    chosen = !picked.isEmpty();
  }
  if (!chosen) return;
  // The chosen name already includes its directory, so it is measured alone, unlike in
  // ButtonBrowse_Click.
  if (picked.size() > kMaxChosenPath) {
    ui::ShowMessage(shared().texts.MsgPathTooLongMoveThe, ui::Icon::Information);
    return;
  }
  EditPath->setText(GetDirectoryPart(picked));
  EditBitmap->setText(GetFileNamePart(picked));
}

void FormChartManager::ButtonInfo_Click() {
  // Held in a variable because the call receives a pointer into these bytes. The path comes from
  // the boxes, so a change not yet applied counts.
  const QByteArray path = (EditPath->text() + EditBitmap->text()).toLocal8Bit();
  // The bridge shows nothing for a chart it cannot open; a missing bridge is told once.
  chartlibs::callVoid(chartlibs::Library::Bridge, "KrShowBSBInfo", path.constData());
}

// For a single chart all checks and questions come before the one write, so leaving at any of them
// stores nothing. Several charts only get a new directory, without the description, missing-file
// and information point questions.
void FormChartManager::ButtonApply_Click() {
  const auto& t = shared().texts;
  EditPath_Validate();
  const QList<int> rows = ListCharts->selectedRows();
  // Happens, for example, after switching to an empty folder while the buttons are still enabled.
  if (rows.isEmpty()) {
    ui::ShowMessage(t.MsgNoRecordSelected, ui::Icon::Information);
    return;
  }
  if (rows.size() == 1) {
    EditBitmap_Validate();
    const int chart = ListCharts->idAt(rows.first());
    const QString description = ChartDescriptionKey(EditDescription->text());
    if (description.isEmpty()) {
      ui::ShowMessage(t.MsgDescriptionMustHaveAValue, ui::Icon::Information);
      EditDescription->setFocus();
      return;
    }
    // Told before the file question: the description decides whether anything is stored.
    QString old;
    try {
      if (catalogue::ChartWithDescription(description, chart) != 0) {
        ui::ShowMessage(catalogtexts::ChartAlreadyExists(), ui::Icon::Exclamation);
        EditDescription->setFocus();
        return;
      }
      // The old description must be read before the update replaces it; the information points are
      // looked up under it. Null stands for the values not wanted.
      catalogue::ChartFile(chart, &old, nullptr, nullptr);
    } catch (const jet::Error& e) {
      ui::ShowMessage(catalogtexts::ChartUpdateRefused(e.description), ui::Icon::Exclamation);
      return;
    }
    const QString path = EditPath->text() + EditBitmap->text();
    // A missing file is a warning only: Yes stores the path anyway, any other answer ends without
    // storing.
    if (!FileExists(path) && ui::ShowMessage(EditPath->text() + QLatin1Char(' ') + t.MsgDoesNotExistWouldYou,
                                             ui::Icon::None, ui::Buttons::YesNo, t.MsgWarning) != ui::Answer::Yes)
      return;
    // Information points shown only on this chart name it by its description: a new name
    // would hide them unless they follow it.
    bool carry = false;
    try {
      // When the points shown for the old description also match the new one, the count is taken
      // as 0 and no question appears.
      const int points = InfoPointOnChart(old, description) ? 0 : catalogue::InfoPointsOnChart(old);
      carry = points > 0 && ui::ShowMessage(catalogtexts::CarryInfoPointsQuestion(points, old.trimmed(), description),
                                            ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
    } catch (const jet::Error& e) {
      ui::ShowMessage(catalogtexts::ChartUpdateRefused(e.description), ui::Icon::Exclamation);
      return;
    }
    try {
      if (carry)
        catalogue::RenameChartWithInfoPoints(chart, description, path);
      else
        catalogue::UpdateChart(chart, description, path);
    } catch (const jet::Error& e) {
      // The earlier check does not rule this out, as another writer may store the same description
      // in between; the user gets the same message and can correct it.
      if (e.number == jet::err::DuplicateKey) {
        ui::ShowMessage(catalogtexts::ChartAlreadyExists(), ui::Icon::Exclamation);
        EditDescription->setFocus();
      } else {
        ui::ShowMessage(catalogtexts::ChartUpdateRefused(e.description), ui::Icon::Exclamation);
      }
      return;
    }
    // Needed only when points were carried over, as their chart name has changed and the drawn
    // chart has to follow.
    if (carry) shared().chart.RequestRedraw = true;
    // A new description can move the chart to another row, so the list is read again. That selects
    // the first row, hence the second step, which finds the edited chart by its key.
    ComboFolders_Click();
    SelectChartInList(chart);
  } else {
    QList<int> charts;
    // Rows are turned into keys first, as the catalogue knows charts by key and not by list
    // position.
    for (int r : rows) charts << ListCharts->idAt(r);
    try {
      catalogue::MoveCharts(charts, EditPath->text());
    } catch (const jet::Error& e) {
      ui::ShowMessage(catalogtexts::ChartUpdateRefused(e.description), ui::Icon::Exclamation);
      return;
    }
  }
  // Each failure above returns, so this is reported only after a completed update.
  ui::ShowMessage(t.MsgChartsUpdatedSucessfully, ui::Icon::Information);
}

// Signals are not blocked here, so the selection change runs ListCharts_Click and the boxes show
// the stored values. A chart no longer in the list leaves nothing selected.
void FormChartManager::SelectChartInList(int chart) {
  ListCharts->clearSelection();
  for (int r = ListCharts->count() - 1; r >= 0; --r) {
    if (ListCharts->idAt(r) != chart) continue;
    ListCharts->setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    break;
  }
}

void FormChartManager::ButtonClose_Click() { accept(); }

void FormChartManager::done(int result) {
  // Keeps the refresh to a single run should done be entered again.
  if (!closing_) {
    closing_ = true;
    // Every way of closing: the main list shows the changes, and the current chart, found
    // by its key, is chosen again so a changed file or name takes effect.
    if (QComboBox* list = catalogue::MainChartList()) {
      bw::UpdateChartCombo(list, false);
      const int current = shared().chart.ChartId;
      // The list may be limited to the current folder; a current chart outside it gives -1 and is
      // not requested again.
      const int at = current >= 0 ? list->findData(current) : -1;
      if (at >= 0) {
        list->setCurrentIndex(at);
        // Choosing the row does not by itself request loading; this call does, and it copies the
        // possibly changed description into ChartName.
        SelectChart(list->itemText(at), current);
      }
    }
  }
  QDialog::done(result);
}

}  // namespace bw
