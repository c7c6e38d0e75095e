/*
 * Runs a five-page wizard that scans a folder for charts, lets the user pick charts, datums and
 * destination, imports them and lists the results. ButtonNext_Click checks each page before
 * ShowPage opens the following one, and on page 4 it calls StartImport. FoundFiles_, ChartEntries_
 * and the rows of ListView_ share one index, so their order must stay the same. running_ keeps the
 * window from closing while a scan or import processes events, and filling_ keeps changes made by
 * the code from being taken for the user's clicks.
 */
#include "chartimport/formbsb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "catalogue/catalogue.h"
#include "catalogue/formdirectory.h"
#include "catalogue/mainlink.h"
#include "chartimport/bsbchartimport.h"
#include "chartimport/bsbimport.h"
#include "chartimport/datumchoosers.h"
#include "chartview/screenconvert.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/files.h"
#include "store/nightcues.h"
#include "store/state.h"
#include "texts/bsbimport_texts.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

const QString kApp = QStringLiteral("GPS");
const QString kSection = QStringLiteral("BSBImport");

QString setting(const QString& key, const QString& def) { return settings::GetSetting(kApp, kSection, key, def); }
void save(const QString& key, const QString& value) { settings::SaveSetting(kApp, kSection, key, value); }
// Text that is not a number, or a value that is not finite or reaches 1e7 in size, gives the
// default. The range is tested before the cast because converting a double that does not fit an
// int is undefined. A fraction is cut off: 560.7 becomes 560.
int settingInt(const QString& key, int def) {
  bool ok = false;
  const double v = settings::readNumber(setting(key, QString::number(def)), &ok);
  return ok && std::isfinite(v) && std::abs(v) < 1e7 ? int(v) : def;
}

// File names are appended directly to the result: "D:/maps" becomes "D:/maps/". An empty folder
// stays empty, since a lone "/" would mean the root.
QString withSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QLatin1Char('/');
}

// The parent owns the new widget and deletes it, so the members filled from here are plain
// pointers that need no delete.
template <typename W>
W* named(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

const QColor kErrorColour(Qt::red);

}  // namespace

FormBSB::FormBSB(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormBSB"));
  // No control box: the wizard is closed with its own button, which saves its settings.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  // All the pages sit in one layout. A hidden widget takes no room there, so ShowPage only has to
  // show one and hide the rest.
  for (int i = 0; i < 5; ++i) {
    Page_[i] = new QFrame(this);
    Page_[i]->setObjectName(QStringLiteral("Page%1").arg(i + 1));
    outer->addWidget(Page_[i], 1);
  }

  // Page 1: the folder to search.
  {
    auto* g = new QGridLayout(Page_[0]);
    LabelPage1_ = named<QLabel>(Page_[0], "LabelPage1");
    LabelPath_ = named<QLabel>(Page_[0], "LabelPath");
    EditPath_ = named<QLineEdit>(Page_[0], "EditPath");
    ButtonBrowse_ = named<QPushButton>(Page_[0], "ButtonBrowse");
    ButtonBrowse_->setText(QStringLiteral("..."));
    LabelWait_ = named<QLabel>(Page_[0], "LabelWait");
    LabelWait_->hide();
    g->addWidget(LabelPage1_, 0, 0, 1, 3);
    g->addWidget(LabelPath_, 1, 0);
    g->addWidget(EditPath_, 1, 1);
    g->addWidget(ButtonBrowse_, 1, 2);
    g->addWidget(LabelWait_, 2, 0, 1, 3);
    g->setRowStretch(3, 1);
  }
  // Page 2: the charts found.
  {
    auto* g = new QGridLayout(Page_[1]);
    auto* label = named<QLabel>(Page_[1], "LabelPage2");
    ListView_ = named<QTreeWidget>(Page_[1], "ListView");
    ListView_->setColumnCount(4);
    ListView_->setRootIsDecorated(false);
    ListView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ButtonDatum_ = named<QPushButton>(Page_[1], "ButtonDatum");
    ButtonToggle_ = named<QPushButton>(Page_[1], "ButtonToggle");
    g->addWidget(label, 0, 0, 1, 3);
    g->addWidget(ListView_, 1, 0, 1, 3);
    g->addWidget(ButtonDatum_, 2, 0);
    g->addWidget(ButtonToggle_, 2, 1);
    g->setColumnStretch(2, 1);
  }
  // Page 3: where the files go.
  {
    auto* g = new QGridLayout(Page_[2]);
    auto* label = named<QLabel>(Page_[2], "LabelPage3");
    OptionSource_ = named<QRadioButton>(Page_[2], "OptionSource");
    OptionGpsDir_ = named<QRadioButton>(Page_[2], "OptionGpsDir");
    LabelGpsDir_ = named<QLabel>(Page_[2], "LabelGpsDir");
    OptionUser_ = named<QRadioButton>(Page_[2], "OptionUser");
    EditDestDir_ = named<QLineEdit>(Page_[2], "EditDestDir");
    ButtonBrowseDestDir_ = named<QPushButton>(Page_[2], "ButtonBrowseDestDir");
    ButtonBrowseDestDir_->setText(QStringLiteral("..."));
    g->addWidget(label, 0, 0, 1, 3);
    g->addWidget(OptionSource_, 1, 0, 1, 3);
    g->addWidget(OptionGpsDir_, 2, 0, 1, 3);
    g->addWidget(LabelGpsDir_, 3, 1, 1, 2);
    g->addWidget(OptionUser_, 4, 0, 1, 3);
    g->addWidget(EditDestDir_, 5, 1);
    g->addWidget(ButtonBrowseDestDir_, 5, 2);
    g->setRowStretch(6, 1);
  }
  // Page 4: the chart folder and the run.
  {
    auto* g = new QGridLayout(Page_[3]);
    LabelPage4_ = named<QLabel>(Page_[3], "LabelPage4");
    LabelFolder_ = named<QLabel>(Page_[3], "LabelFolder");
    ComboFolder_ = named<QComboBox>(Page_[3], "ComboFolder");
    ComboFolder_->setEditable(true);
    // A typed name is not added to the list; StartImport reads the current text, so a new folder
    // can be named here.
    ComboFolder_->setInsertPolicy(QComboBox::NoInsert);
    CheckFolder_ = named<QCheckBox>(Page_[3], "CheckFolder");
    LabelFile_ = named<QLabel>(Page_[3], "LabelFile");
    ProgressBar_ = named<QProgressBar>(Page_[3], "ProgressBar");
    LabelFile_->hide();
    ProgressBar_->hide();
    g->addWidget(LabelPage4_, 0, 0, 1, 2);
    g->addWidget(LabelFolder_, 1, 0);
    g->addWidget(ComboFolder_, 1, 1);
    g->addWidget(CheckFolder_, 2, 1);
    g->addWidget(LabelFile_, 3, 0, 1, 2);
    g->addWidget(ProgressBar_, 4, 0, 1, 2);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
  }
  // Page 5: the results.
  {
    auto* v = new QVBoxLayout(Page_[4]);
    ListViewResults_ = named<QTreeWidget>(Page_[4], "ListViewResults");
    ListViewResults_->setColumnCount(2);
    ListViewResults_->setRootIsDecorated(false);
    v->addWidget(ListViewResults_);
  }
  auto* buttons = new QHBoxLayout;
  ButtonPrev_ = named<QPushButton>(this, "ButtonPrev");
  ButtonNext_ = named<QPushButton>(this, "ButtonNext");
  ButtonCancel_ = named<QPushButton>(this, "ButtonCancel");
  ButtonPrev_->setText(QStringLiteral("< Previous"));
  buttons->addStretch();
  buttons->addWidget(ButtonPrev_);
  buttons->addWidget(ButtonNext_);
  buttons->addWidget(ButtonCancel_);
  outer->addLayout(buttons);

  connect(ButtonBrowse_, &QPushButton::clicked, this, &FormBSB::ButtonBrowse_Click);
  connect(ButtonBrowseDestDir_, &QPushButton::clicked, this, &FormBSB::ButtonBrowseDestDir_Click);
  connect(ButtonNext_, &QPushButton::clicked, this, &FormBSB::ButtonNext_Click);
  connect(ButtonPrev_, &QPushButton::clicked, this, &FormBSB::ButtonPrev_Click);
  connect(ButtonCancel_, &QPushButton::clicked, this, &FormBSB::ButtonCancel_Click);
  connect(ButtonDatum_, &QPushButton::clicked, this, &FormBSB::ButtonDatum_Click);
  connect(ButtonToggle_, &QPushButton::clicked, this, &FormBSB::ButtonToggle_Click);
  // itemChanged is also sent for text and colour changes and for the other columns. The check box
  // sits in column 0, so only that column is passed on.
  connect(ListView_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0) ListView_ItemCheck(item);
  });
  connect(CheckFolder_, &QCheckBox::toggled, this, &FormBSB::CheckFolder_Click);
  // Switching from one option to another sends toggled twice, for the one cleared and the one set.
  // The slot reads the buttons afresh, so the repeat does no harm.
  for (QRadioButton* o : {OptionSource_, OptionGpsDir_, OptionUser_})
    connect(o, &QRadioButton::toggled, this, &FormBSB::OptionDest_Click);

  SetTexts_FormBSB(this);
  loadSettings();
  LabelGpsDir_->setText(shared().settings.ChartDir);
  RescanNeeded_ = true;
  // This must be the same query as FormSelectDatum uses: ButtonDatum_Click stores the chooser's
  // index and uses it as an index into this list.
  DatumList_ = bsbimport::ReadDatumList(shared().db.MainDb.get());
  DefaultDatumIndex_ = bsbimport::DefaultDatumIndex(DatumList_);
  // A failed query is reported and the wizard still opens, with the folder names read so far;
  // another can be typed.
  try {
    if (auto db = shared().db.MainDb; db && db->IsOpen())
      for (const auto& row : db->QueryNative(QStringLiteral("SELECT description FROM Folders ORDER BY description")))
        ComboFolder_->addItem(row.value(0).toString());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  if (ComboFolder_->count() > 0) ComboFolder_->setCurrentIndex(0);
  // The search starts where the last import ran, because ImportFolder_ changes only when
  // StartImport has charts to import. A folder that was merely browsed is not remembered.
  SearchFolder_ = ImportFolder_;
  EditPath_->setText(SearchFolder_);
  // Both slots are called directly because toggled is not sent when a loaded setting equals the
  // control's initial state.
  CheckFolder_Click();
  OptionDest_Click();
  ShowPage(1);
}

// This covers a window destroyed without being closed. The child widgets still exist while this
// body runs, so their values can be read.
FormBSB::~FormBSB() { saveSettings(); }

void FormBSB::loadSettings() {
  UntitledCount_ = settingInt(QStringLiteral("UntitledCount"), 0);
  const int left = settingInt(QStringLiteral("WindowLeft"), 0), top = settingInt(QStringLiteral("WindowTop"), 0);
  const int width = settingInt(QStringLiteral("WindowWidth"), 0),
            height = settingInt(QStringLiteral("WindowHeight"), 0);
  // A missing or zero size means there is no stored geometry, and the window is centred at its
  // default size. Otherwise the size is raised to the minimum: 350 x 500 becomes 400 x 500.
  if (width > 0 && height > 0) {
    setGeometry(left, top, std::max(width, 400), std::max(height, 300));
  } else {
    resize(560, 420);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  }
  ImportFolder_ = setting(QStringLiteral("ImportDir"), QString());
  CheckFolder_->setChecked(setting(QStringLiteral("NoFolder"), QStringLiteral("False"))
                               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
  // The numbers must match those written by saveSettings: 0 for the source folder, 1 for the chart
  // folder, 2 for the user's own.
  switch (settingInt(QStringLiteral("DestDirOption"), 0)) {
    case 0:
      OptionSource_->setChecked(true);
      break;
    case 1:
      OptionGpsDir_->setChecked(true);
      break;
    case 2:
      OptionUser_->setChecked(true);
      break;
    default:
      break;
  }
  EditDestDir_->setText(setting(QStringLiteral("DestinationDir"), shared().settings.ChartDir));
  const int defaults[4] = {135, 135, 270, 270};
  // The limits keep a column from vanishing or growing out of reach: a stored width of 0 comes
  // back as 10.
  for (int i = 0; i < 4; ++i)
    ListView_->setColumnWidth(i,
                              std::clamp(settingInt(QStringLiteral("ColWidth%1").arg(i + 1), defaults[i]), 10, 2000));
}

void FormBSB::saveSettings() {
  // Closing passes here more than once, from the button, from done and from the destructor. The
  // first call writes; later ones return, so a value changed after that is not stored.
  if (settingsSaved_) return;
  settingsSaved_ = true;
  save(QStringLiteral("UntitledCount"), QString::number(UntitledCount_));
  save(QStringLiteral("WindowLeft"), QString::number(x()));
  save(QStringLiteral("WindowTop"), QString::number(y()));
  save(QStringLiteral("WindowWidth"), QString::number(width()));
  save(QStringLiteral("WindowHeight"), QString::number(height()));
  save(QStringLiteral("ImportDir"), ImportFolder_);
  save(QStringLiteral("NoFolder"), CheckFolder_->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
  save(QStringLiteral("DestDirOption"), QString::number(OptionGpsDir_->isChecked() ? 1
                                                        : OptionUser_->isChecked() ? 2
                                                                                   : 0));
  save(QStringLiteral("DestinationDir"), EditDestDir_->text());
  for (int i = 0; i < 4; ++i) save(QStringLiteral("ColWidth%1").arg(i + 1), QString::number(ListView_->columnWidth(i)));
}

// accept and reject both end in done, so this one test holds the window open for every way of
// closing a dialog.
void FormBSB::done(int r) {
  // A run cannot be left half-way by closing the window.
  if (running_) return;
  saveSettings();
  QDialog::done(r);
}

void FormBSB::resizeEvent(QResizeEvent* e) {
  // A size below the minimum is corrected by another resize, which brings a new event: 380 x 500
  // becomes 400 x 500. That size passes the test, so the correction does not repeat.
  if (e->size().width() < 400 || e->size().height() < 300) {
    resize(std::max(e->size().width(), 400), std::max(e->size().height(), 300));
    return;
  }
  QDialog::resizeEvent(e);
}

// Pages count from 1 while Page_ counts from 0. The results page keeps a single button, the cancel
// button relabelled as OK, since there is nothing to go back to after a run.
void FormBSB::ShowPage(int page) {
  CurrentPage_ = page;
  for (int i = 0; i < 5; ++i) Page_[i]->setVisible(i + 1 == page);
  const auto& t = shared().texts;
  const bool last = page == 5;
  ButtonPrev_->setVisible(!last);
  ButtonNext_->setVisible(!last);
  ButtonPrev_->setEnabled(page >= 2 && page <= 4);
  ButtonNext_->setEnabled(true);
  ButtonNext_->setText(page == 4 ? t.WordStart : t.WordNext);
  ButtonCancel_->setText(last ? t.WordOk : t.WordCancel);
  // Enter goes on (Next, Start, and Ok on the results) from wherever the keyboard is,
  // unless a focused button takes it for itself. No button is the wizard's cancel button: a
  // stray Esc does not throw away the choices of its pages.
  ui::SetWindowButtons(this, last ? ButtonCancel_ : ButtonNext_, nullptr);
  // The keyboard goes to the new page's first control: a page hidden with it (or a scan that
  // disabled the focused control) would hand it to the next button, < Previous, where Enter
  // would go back.
  const QWidget* focused = QApplication::focusWidget();
  // In the constructor the window is not yet visible, so this is skipped and Qt chooses the first
  // focus.
  if (isVisible() && (!focused || !Page_[page - 1]->isAncestorOf(focused))) {
    for (QWidget* c : Page_[page - 1]->findChildren<QWidget*>())
      if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
        c->setFocus(Qt::TabFocusReason);
        break;
      }
  }
}

void FormBSB::FindChartFiles() {
  FoundFiles_.clear();
  QDir dir(SearchFolder_);
  // Only the folder itself is searched, not its subfolders. Hidden files are included, and the
  // names come sorted, which fixes the order of the rows.
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    // The extension is compared with its dot and in capitals, so "harbour.kap" matches ".KAP".
    const QString ext = GetExtensionPart(name).toUpper();
    if (ext == QLatin1String(".KAP") || ext == QLatin1String(".CAP") || ext == QLatin1String(".HDR") ||
        ext == QLatin1String(".RML"))
      FoundFiles_ << name;
  }
}

void FormBSB::ReadChartHeaders() {
  const auto& t = shared().texts;
  // One fresh entry is made per file, so marks and datum choices from an earlier scan are dropped.
  ChartEntries_.assign(size_t(FoundFiles_.size()), BSBChartEntry{});
  bool scanFailed = false;
  for (int i = 0; i < FoundFiles_.size(); ++i) {
    BSBChartEntry& e = ChartEntries_[size_t(i)];
    bsbimport::BridgeChart chart;
    const auto r = chart.open(SearchFolder_ + FoundFiles_[i]);
    if (!r) scanFailed = true;
    // A missing result counts as -1, so it takes the same path as a negative one: the entry stays
    // in the list with an error text and cannot be imported.
    const int32_t result = r.value_or(-1);
    if (result < 0) {
      e.Status = result;
      e.DatumIndex = -1;
      e.Checked = false;
      if (scanFailed) {
        e.Description = t.MsgErrorFileCannotBeOpened;
      } else {
        int32_t code = 0;
        const QString text = bsbimport::LastErrorText(code);
        e.Description = t.MsgError + QStringLiteral(" (") + QString::number(code) + QStringLiteral("): ") + text;
      }
      continue;
    }
    const auto& h = chart.header();
    if (!h.title.isEmpty()) {
      e.Description = h.title;
      // The inset is added only when it says something new: "Harbour" with "North Quay" gives
      // "Harbour - North Quay", while "Harbour" with "HARBOUR" stays "Harbour".
      if (!h.inset.isEmpty() && h.inset.compare(h.title, Qt::CaseInsensitive) != 0)
        e.Description += QStringLiteral(" - ") + h.inset;
    } else {
      e.Description = h.inset;
    }
    // This is the datum the chart itself names and is for display only. The datum passed to the
    // import comes from DatumIndex, which starts at the default and can be changed on page 2.
    e.BSBDatum = !h.datumText.isEmpty() ? h.datumText : bsbimport::DatumCodeText(h.datumCode);
    e.DatumIndex = DefaultDatumIndex_;
    double lat = 0, lon = 0;
    // The opposite corners (0, 0) and (width, height) must both convert to a position. The
    // coordinates are thrown away; the calls only test the calibration, and a failure bars the
    // chart from the import.
    if (!chart.position(0, 0, lat, lon) || !chart.position(h.width, h.height, lat, lon)) {
      e.Status = -1;
      e.Description = t.MsgErrorBadCalibrationInfo;
      e.Checked = false;
    }
  }
}

// With `checkAll`, as after a scan, every usable chart is ticked. Without it the marks in
// ChartEntries_ are kept, so the list can be rebuilt after a datum change.
void FormBSB::FillChartList(bool checkAll) {
  // Setting texts and check states sends itemChanged, which would otherwise reach
  // ListView_ItemCheck and write back into the entries being shown.
  filling_ = true;
  ListView_->clear();
  for (int i = 0; i < FoundFiles_.size(); ++i) {
    BSBChartEntry& e = ChartEntries_[size_t(i)];
    auto* item = new QTreeWidgetItem(ListView_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const QString datum = e.DatumIndex >= 0 && e.DatumIndex < int(DatumList_.size())
                              ? DatumList_[size_t(e.DatumIndex)].Description
                              : QString();
    const QString cols[4] = {FoundFiles_[i], e.BSBDatum, datum, e.Description};
    for (int c = 0; c < 4; ++c) {
      item->setText(c, cols[c]);
      item->setToolTip(c, cols[c]);
    }
    if (e.Status < 0) {
      for (int c : {0, 2, 3})
        item->setForeground(c, CueColour(kErrorColour, ListView_->palette().color(QPalette::Base)));
      // An entry with an error is never ticked, which is what lets page 2 test Checked alone.
      if (checkAll) e.Checked = false;
      item->setCheckState(0, Qt::Unchecked);
    } else {
      if (checkAll) e.Checked = true;
      item->setCheckState(0, e.Checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  filling_ = false;
}

// The previous button is not in the list because ShowPage has already disabled it on page 1.
void FormBSB::setPageControlsEnabled(bool enabled) {
  for (QWidget* w :
       {static_cast<QWidget*>(ButtonNext_), static_cast<QWidget*>(ButtonCancel_), static_cast<QWidget*>(LabelPath_),
        static_cast<QWidget*>(LabelPage1_), static_cast<QWidget*>(EditPath_), static_cast<QWidget*>(ButtonBrowse_)})
    w->setEnabled(enabled);
}

// The folder typed was refused: what is typed next replaces it.
void FormBSB::refusePath() {
  if (EditPath_->isVisible()) EditPath_->setFocus(Qt::OtherFocusReason);
  EditPath_->selectAll();
}

void FormBSB::ButtonNext_Click() {
  const auto& t = shared().texts;
  switch (CurrentPage_) {
    case 1: {
      const QString typed = EditPath_->text().trimmed();
      if (!bsbimport::DirectoryExists(typed)) {
        ui::ShowMessage(EditPath_->text() + QLatin1Char(' ') + t.MsgDoesNotExistPleaseEnter);
        refusePath();
        return;
      }
      // The folder the user typed is the one searched; a new one is scanned afresh.
      const QString folder = withSeparator(typed);
      // Both paths end in a separator by now, so "D:/maps" and "D:/maps/" compare equal. Coming
      // back to an unchanged folder skips the scan and keeps the marks and datums chosen on page
      // 2.
      if (folder != ScannedFolder_) RescanNeeded_ = true;
      SearchFolder_ = folder;
      if (RescanNeeded_) {
        running_ = true;
        setPageControlsEnabled(false);
        LabelWait_->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The scan blocks the event loop, so the wait label and the disabled controls need this
        // chance to be painted. running_ is already set, because a request to close could be
        // handled here as well.
        QCoreApplication::processEvents();
        FindChartFiles();
        ReadChartHeaders();
        FillChartList(true);
        ScannedFolder_ = SearchFolder_;
        RescanNeeded_ = false;
        QApplication::restoreOverrideCursor();
        LabelWait_->hide();
        // The controls are enabled again before refusePath may run, as a disabled edit field
        // cannot take the focus.
        setPageControlsEnabled(true);
        running_ = false;
      }
      if (ListView_->topLevelItemCount() == 0) {
        ui::ShowMessage(t.MsgNoBSBChartsFound);
        refusePath();
        return;
      }
      ShowPage(2);
      return;
    }
    case 2: {
      bool anyChecked = false, anyHdr = false;
      for (size_t i = 0; i < ChartEntries_.size(); ++i) {
        if (!ChartEntries_[i].Checked) continue;
        anyChecked = true;
        if (GetExtensionPart(FoundFiles_[int(i)]).toUpper() == QLatin1String(".HDR")) anyHdr = true;
      }
      // A ticked .HDR file rules out leaving the files at their source. The option is then
      // disabled and, if it was chosen, replaced by the chart folder before page 3 appears.
      // Without such a file it is enabled again.
      OptionSource_->setEnabled(!anyHdr);
      if (OptionSource_->isChecked() && anyHdr) OptionGpsDir_->setChecked(true);
      if (!anyChecked) {
        ui::ShowMessage(t.MsgNoChartsSelected);
        return;
      }
      ShowPage(3);
      return;
    }
    case 3: {
      if (OptionUser_->isChecked()) {
        const QString dest = withSeparator(EditDestDir_->text().trimmed());
        EditDestDir_->setText(dest);
        if (!bsbimport::DirectoryExists(dest)) {
          if (ui::ShowMessage(dest + QLatin1Char(' ') + t.MsgDoesNotExistWouldYou2, ui::Icon::None,
                              ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
          // cleanPath drops the closing separator, without which fileName would be empty:
          // "D:/maps/new/" gives the parent "D:/maps" and the name "new". mkdir makes one level
          // only, so a missing parent ends in the error message.
          QDir parent(QFileInfo(QDir::cleanPath(dest)).absolutePath());
          if (dest.trimmed().isEmpty() || !parent.mkdir(QFileInfo(QDir::cleanPath(dest)).fileName())) {
            ui::ShowMessage(t.MsgUnableToCreateDirectory + QLatin1Char(' ') + dest);
            return;
          }
        }
      }
      ShowPage(4);
      return;
    }
    case 4:
      StartImport();
      return;
    default:
      return;
  }
}

// The steps are: find the target folder, import the ticked charts as one batch, refresh the
// catalogue views and show the results. A closed database or a failure to get the folder returns
// early and leaves the user on page 4.
void FormBSB::StartImport() {
  auto db = shared().db.MainDb;
  if (!db || !db->IsOpen()) {
    ShowErrorMessage(jet::err::ObjectClosed);
    return;
  }
  TargetFolderNr_ = 0;
  ImportResults_.clear();
  const QString folderName = ComboFolder_->currentText().trimmed();
  // "Do not store in a folder" creates no folder.
  if (!CheckFolder_->isChecked() && !folderName.isEmpty()) {
    try {
      // This runs before the batch below is opened, so the folder is not part of it. A target of 0
      // stands for no folder.
      TargetFolderNr_ = bsbimport::FindOrAddFolder(*db, folderName);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
      return;
    }
  }
  int checkedCount = 0;
  // The condition is the same as in the import loop, so the bar ends exactly full: with 3 of 5
  // charts ticked it runs from 0 to 3.
  for (const auto& e : ChartEntries_) checkedCount += e.Checked && e.Status == 0 ? 1 : 0;

  if (checkedCount > 0) {
    ImportFolder_ = SearchFolder_;
    ProgressBar_->setRange(0, checkedCount);
    ProgressBar_->setValue(0);
    ProgressBar_->show();
    LabelFile_->clear();
    LabelFile_->show();
    // The loop processes events to repaint the label and bar. The controls are disabled against
    // clicks, and running_ stops a close that arrives another way.
    running_ = true;
    const QList<QWidget*> locked = {LabelPage4_, LabelFolder_, ComboFolder_, CheckFolder_,
                                    ButtonPrev_, ButtonNext_,  ButtonCancel_};
    for (QWidget* w : locked) w->setEnabled(false);

    bsbimport::WizardRun run;
    run.searchFolder = SearchFolder_;
    run.destination = OptionUser_->isChecked()     ? bsbimport::Destination::User
                      : OptionGpsDir_->isChecked() ? bsbimport::Destination::GpsDir
                                                   : bsbimport::Destination::Source;
    run.chartDir = withSeparator(shared().settings.ChartDir);
    run.destDir = withSeparator(EditDestDir_->text().trimmed());
    run.noFolder = CheckFolder_->isChecked();
    run.targetFolder = TargetFolderNr_;
    // The counter travels through the run and is copied back after it, so numbering continues with
    // the next import and, through the settings, in the next session.
    run.untitledCount = UntitledCount_;
    run.twipsX = run.twipsY = kTwipsPerPixel;
    // It stays empty when the error comes from opening or finishing the batch rather than from a
    // chart, and the handler below picks its message by that.
    QString failing;  // the chart the database refused
    try {
      bsbimport::RunTransaction batch(*db);
      for (size_t i = 0; i < ChartEntries_.size(); ++i) {
        const BSBChartEntry& e = ChartEntries_[i];
        // Skipped entries still use up their index, which keeps FoundFiles_[i] and
        // ChartEntries_[i] on the same chart.
        if (!e.Checked || e.Status != 0) continue;
        LabelFile_->setText(e.Description);
        ProgressBar_->setValue(ProgressBar_->value() + 1);
        QCoreApplication::processEvents();
        // An index outside the datum list, as with an empty table, is passed on as datum 0.
        const int datum =
            e.DatumIndex >= 0 && e.DatumIndex < int(DatumList_.size()) ? DatumList_[size_t(e.DatumIndex)].DatumId : 0;
        try {
          const auto r = bsbimport::ImportBSBChart(*db, FoundFiles_[int(i)], datum, run);
          ImportResults_.push_back({r.fileName, r.statusText});
        } catch (const jet::Error&) {
          // The database refused this chart: it is named, and the run ends here.
          ImportResults_.push_back({FoundFiles_[int(i)], BsbDatabaseErrorText()});
          failing = SearchFolder_ + FoundFiles_[int(i)];
          // Throwing again leaves the scope of `batch` without finish(), and the batch object is
          // destroyed before the outer handler shows its message.
          throw;
        }
        batch.chartDone();
      }
      batch.finish();
    } catch (const jet::Error& err) {
      if (failing.isEmpty())
        ShowErrorMessage(err);
      else
        ui::ShowMessage(NothingImported(failing, FailureReason(err)), ui::Icon::Exclamation);
    }
    UntitledCount_ = run.untitledCount;
    for (QWidget* w : locked) w->setEnabled(true);
    running_ = false;
    // The long-lived Charts recordset and the main chart list see the new charts.
    try {
      // This comes after the batch has gone out of scope and is done after a failed run too. It
      // has its own handler, so an error here still leads on to the results page.
      catalogue::ReopenChartRs();
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
    catalogue::RefillMainChartList();
  }
  ListViewResults_->clear();
  for (const auto& r : ImportResults_) {
    auto* item = new QTreeWidgetItem(ListViewResults_);
    item->setText(0, r.FileName);
    item->setToolTip(0, r.FileName);
    item->setText(1, r.StatusText);
    item->setToolTip(1, r.StatusText);
  }
  ShowPage(5);
}

void FormBSB::ButtonPrev_Click() {
  if (CurrentPage_ >= 2 && CurrentPage_ <= 4) ShowPage(CurrentPage_ - 1);
}

void FormBSB::ButtonCancel_Click() {
  // The settings are stored once only, so a click during a run must not reach saveSettings and fix
  // the counter at its old value.
  if (running_) return;
  saveSettings();
  accept();
}

void FormBSB::ButtonBrowse_Click() {
  FormDirectory picker(this);
  picker.InitDir(EditPath_->text());
  picker.exec();
  if (picker.canceled()) return;
  SearchFolder_ = withSeparator(picker.GetPath());
  EditPath_->setText(SearchFolder_);
  // Picking a folder forces a new scan even when it is the one already scanned, which gives the
  // user a way to reread it.
  RescanNeeded_ = true;
}

void FormBSB::ButtonBrowseDestDir_Click() {
  FormDirectory picker(this);
  picker.InitDir(EditDestDir_->text());
  picker.exec();
  if (picker.canceled()) return;
  EditDestDir_->setText(withSeparator(picker.GetPath()));
}

void FormBSB::ButtonDatum_Click() {
  // The first selected chart that can be imported supplies the datum shown at the start. With no
  // such chart, or no datum in the table, the chooser is not opened.
  int preselect = -1;
  for (int i = 0; i < ListView_->topLevelItemCount() && i < int(ChartEntries_.size()); ++i)
    if (ListView_->topLevelItem(i)->isSelected() && ChartEntries_[size_t(i)].Status == 0) {
      preselect = ChartEntries_[size_t(i)].DatumIndex;
      break;
    }
  if (preselect < 0 || preselect >= int(DatumList_.size())) return;
  FormSelectDatum chooser(this);
  chooser.SetDatum(DatumList_[size_t(preselect)].DatumId);
  if (!chooser.Execute()) return;
  // The index is stored rather than the key, since the entries refer to DatumList_ by position.
  const int chosen = chooser.GetDatumIndex();
  for (int i = 0; i < ListView_->topLevelItemCount() && i < int(ChartEntries_.size()); ++i)
    if (ListView_->topLevelItem(i)->isSelected()) ChartEntries_[size_t(i)].DatumIndex = chosen;
  // The rows are built anew to show the datum, which keeps the ticks but clears the selection.
  FillChartList(false);
}

void FormBSB::ButtonToggle_Click() {
  // Marks and flags change together, so what is shown is what will be imported.
  filling_ = true;
  // Every row is inverted, selected or not. A chart with an error stays unticked.
  for (int i = 0; i < ListView_->topLevelItemCount() && i < int(ChartEntries_.size()); ++i) {
    BSBChartEntry& e = ChartEntries_[size_t(i)];
    e.Checked = e.Status == 0 && !e.Checked;
    ListView_->topLevelItem(i)->setCheckState(0, e.Checked ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

void FormBSB::ListView_ItemCheck(QTreeWidgetItem* item) {
  if (filling_ || !item) return;
  const int i = ListView_->indexOfTopLevelItem(item);
  if (i < 0 || i >= int(ChartEntries_.size())) return;
  BSBChartEntry& e = ChartEntries_[size_t(i)];
  // A tick on a chart with an error is taken back at once. filling_ is set around it because the
  // correction sends itemChanged again and would call this slot from within itself.
  if (e.Status != 0 && item->checkState(0) != Qt::Unchecked) {
    filling_ = true;
    item->setCheckState(0, Qt::Unchecked);
    filling_ = false;
  }
  e.Checked = item->checkState(0) == Qt::Checked;
}

void FormBSB::CheckFolder_Click() {
  LabelFolder_->setEnabled(!CheckFolder_->isChecked());
  ComboFolder_->setEnabled(!CheckFolder_->isChecked());
}

// The field and its browse button are for the user's own folder, so they are disabled while the
// source or the chart folder is chosen. The text stays and is still saved.
void FormBSB::OptionDest_Click() {
  const bool user = OptionUser_->isChecked() ||
                    (!OptionSource_->isChecked() && !OptionGpsDir_->isChecked() && !OptionUser_->isChecked());
  EditDestDir_->setEnabled(user);
  ButtonBrowseDestDir_->setEnabled(user);
}

}  // namespace bw
