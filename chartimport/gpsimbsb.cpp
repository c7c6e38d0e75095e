/*
 * Lets the user pick BSB chart files from a folder and imports them one after another into the
 * catalogue. Choosing a drive or folder ends in Dir1_Change, which sets folder_ and refills both
 * lists; the import builds its paths from folder_ and the selected rows. Command1_Click drives a
 * run: it locks the controls, sets up run_ and answers, and hands each selected file to
 * ImportChart, which passes both to the importer and notes files that were there already. Events
 * are handled between charts, so running_ keeps the window open during a run while BsbCancelled_
 * carries the wish to stop.
 */
#include "chartimport/gpsimbsb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "catalogue/catalogue.h"
#include "catalogue/mainlink.h"
#include "chartimport/bsbimport.h"
#include "chartimport/cataloguedfile.h"
#include "chartimport/datumchoosers.h"
#include "chartimport/datumlist.h"
#include "chartview/screenconvert.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/ui/listchoice.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/files.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// Holds the one replacement for the datum dialog; setDatumQuestion writes it and askDatum reads it
// through the same reference. While the function is empty, the dialog is used.
std::function<void(bsbimport::DatumAnswers&)>& datumQuestion() {
  static std::function<void(bsbimport::DatumAnswers&)> f;
  return f;
}

bool isChartFile(const QString& name) {
  const QString ext = GetExtensionPart(name).toUpper();
  return ext == QLatin1String(".HDR") || ext == QLatin1String(".KAP") || ext == QLatin1String(".RML");
}

// An empty folder stays empty, since a lone separator would turn it into the root. "/charts"
// becomes "/charts/"; a path already ending in either kind of slash is kept.
QString withSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace

void gpsimbsb::setDatumQuestion(std::function<void(bsbimport::DatumAnswers&)> ask) { datumQuestion() = std::move(ask); }

gpsimbsb::gpsimbsb(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpsimbsb"));
  setWindowTitle(QStringLiteral("Import BSB Charts"));
  SetHelpContext(this, 1038);
  Frame1_ = new QGroupBox(this);
  Frame1_->setObjectName(QStringLiteral("Frame1"));
  Drive1_ = new QComboBox(Frame1_);
  Drive1_->setObjectName(QStringLiteral("Drive1"));
  DirPath_ = new QLabel(Frame1_);
  DirPath_->setObjectName(QStringLiteral("Dir1Path"));
  Dir1_ = new QListWidget(Frame1_);
  Dir1_->setObjectName(QStringLiteral("Dir1"));
  File1_ = new QListWidget(Frame1_);
  File1_->setObjectName(QStringLiteral("File1"));
  File1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* fg = new QGridLayout(Frame1_);
  fg->addWidget(Drive1_, 0, 0);
  fg->addWidget(DirPath_, 1, 0);
  fg->addWidget(Dir1_, 2, 0);
  fg->addWidget(File1_, 0, 1, 3, 1);

  auto* label1 = new QLabel(this);
  label1->setObjectName(QStringLiteral("Label1"));
  Combo1_ = new QComboBox(this);
  Combo1_->setObjectName(QStringLiteral("Combo1"));
  Combo1_->setEditable(true);
  // A name typed here is not added to the list, but Command1_Click reads the current text, so a
  // new folder name still reaches FindOrAddFolder.
  Combo1_->setInsertPolicy(QComboBox::NoInsert);
  auto* label2 = new QLabel(this);
  label2->setObjectName(QStringLiteral("Label2"));
  Combo2_ = new QComboBox(this);
  Combo2_->setObjectName(QStringLiteral("Combo2"));
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  ButtonInfo_ = new QPushButton(this);
  ButtonInfo_->setObjectName(QStringLiteral("ButtonInfo"));
  Command1_ = new QPushButton(this);
  Command1_->setObjectName(QStringLiteral("Command1"));
  Command2_ = new QPushButton(this);
  Command2_->setObjectName(QStringLiteral("Command2"));

  auto* g = new QGridLayout(this);
  g->addWidget(Frame1_, 0, 0, 1, 3);
  g->addWidget(label2, 1, 0);
  g->addWidget(Combo2_, 1, 1, 1, 2);
  g->addWidget(label1, 2, 0);
  g->addWidget(Combo1_, 2, 1, 1, 2);
  g->addWidget(ProgressBar1_, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonInfo_);
  buttons->addStretch();
  buttons->addWidget(Command1_);
  buttons->addWidget(Command2_);
  g->addLayout(buttons, 4, 0, 1, 3);

  // The activated signal comes only from the user's choice, so filling the drive list below does
  // not change the folder.
  connect(Drive1_, &QComboBox::activated, this, [this] { Drive1_Change(); });
  connect(Dir1_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // Dir1_Change clears the list and deletes this item, so the path goes in as a string of its
    // own.
    if (item) Dir1_Change(item->data(Qt::UserRole).toString());
  });
  connect(ButtonInfo_, &QPushButton::clicked, this, &gpsimbsb::ButtonInfo_Click);
  connect(Command1_, &QPushButton::clicked, this, &gpsimbsb::Command1_Click);
  connect(Command2_, &QPushButton::clicked, this, &gpsimbsb::Command2_Click);
  ui::SetWindowButtons(this, Command1_, Command2_);
  // Enter on a folder opens it, and that is all it does: the run starts only from Ok.
  ui::KeepsEnter(Dir1_);

  SetTexts_gpsimbsb(this);
  try {
    if (auto db = shared().db.MainDb; db && db->IsOpen())
      for (const auto& row : db->QueryNative(QStringLiteral("SELECT description FROM Folders ORDER BY description")))
        Combo1_->addItem(row.value(0).toString());
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  if (Combo1_->count() > 0) Combo1_->setCurrentIndex(0);
  const auto datums = bsbimport::ReadDatumList(shared().db.MainDb.get());
  for (const auto& d : datums) Combo2_->addItem(d.Description, d.DatumId);
  // WGS-84 to begin with, or the first datum; nothing with an empty table.
  Combo2_->setCurrentIndex(bsbimport::DefaultDatumIndex(datums));

  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady() && Drive1_->findText(v.rootPath()) < 0) Drive1_->addItem(v.rootPath());
  if (Drive1_->findText(QStringLiteral("/")) < 0) Drive1_->insertItem(0, QStringLiteral("/"));
  const QString last = shared().settings.LastBSBImportDir;
  // The empty test is needed because QDir takes an empty path as the working directory, which
  // would pass as existing.
  const QString start = !last.isEmpty() && QDir(last).exists() ? last : QDir::homePath();
  Dir1_Change(start);
  resize(620, 420);
}

gpsimbsb::~gpsimbsb() = default;

QString gpsimbsb::ReplaceQuotes(const QString& text) { return bsbimport::ReplaceQuotes(text); }

void gpsimbsb::Drive1_Change() {
  const QString root = Drive1_->currentText();
  Dir1_Change(QDir(root).exists() ? root : QStringLiteral("/"));
}

// Sets folder_ before the file list is refilled, because File1_PathChange reads it. A folder that
// is gone falls back to the root.
void gpsimbsb::Dir1_Change(const QString& folder) {
  QDir dir(folder);
  if (!dir.exists()) dir = QDir(QStringLiteral("/"));
  folder_ = withSeparator(dir.absolutePath());
  DirPath_->setText(folder_);
  Dir1_->clear();
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."), Dir1_);
    up->setData(Qt::UserRole, QFileInfo(dir.absolutePath()).absolutePath());
  }
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(sub.fileName(), Dir1_);
    item->setData(Qt::UserRole, sub.absoluteFilePath());
  }
  File1_PathChange();
}

void gpsimbsb::File1_PathChange() {
  File1_->clear();
  QDir dir(folder_);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (isChartFile(name)) File1_->addItem(name);
  // A new folder's charts are all chosen at first.
  File1_->selectAll();
}

void gpsimbsb::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_A && e->modifiers() == Qt::ControlModifier) {
    File1_->selectAll();
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void gpsimbsb::ButtonInfo_Click() {
  QListWidgetItem* item = File1_->item(ui::ChosenRow(File1_));
  // item() gives null for a row outside the list, and that is taken as no chart chosen.
  if (!item) {
    ui::ShowMessage(shared().texts.MsgNoChartSelected, ui::Icon::Information);
    return;
  }
  bsbimport::ShowBsbInfo(folder_ + item->text());
}

// The reply goes into answers, the same object that ImportChart passes to the importer and that
// Command1_Click tests for AbortImport.
void gpsimbsb::askDatum() {
  if (auto& ask = datumQuestion()) {
    ask(answers);
    return;
  }
  FormBSBDatumQuery query(answers, this);
  query.exec();
}

// Raises when the database is closed, before the folder is remembered; Command1_Click catches jet
// errors for the whole run. A chart the importer reports through "there" is noted for the message
// at the end of the run.
void gpsimbsb::ImportChart(const QString& BSBFile) {
  auto db = shared().db.MainDb;
  if (!db || !db->IsOpen()) jet::Raise(jet::err::ObjectClosed);
  shared().settings.LastBSBImportDir = folder_;
  CataloguedChart there;
  const auto ask = [this] { askDatum(); };
  bsbimport::ImportFolderChart(*db, BSBFile, run_, answers, ask, &there);
  if (there) alreadyThere_.append({QFileInfo(BSBFile).fileName(), there.description});
}

// The tests that can refuse a run come before running_ is set and the controls are locked, so each
// early return leaves the window ready for another try.
void gpsimbsb::Command1_Click() {
  if (running_) return;
  BsbCancelled_ = false;
  const QList<int> chosen = ui::ChosenRows(File1_);
  if (chosen.isEmpty()) {
    ui::ShowMessage(shared().texts.MsgNoChartSelected, ui::Icon::Exclamation);
    return;
  }
  auto db = shared().db.MainDb;
  if (!db || !db->IsOpen()) {
    ShowErrorMessage(jet::err::ObjectClosed);
    return;
  }
  running_ = true;
  ProgressBar1_->setRange(0, int(chosen.size()));
  ProgressBar1_->setValue(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // OK too: a second run must not start inside this one.
  const QList<QWidget*> locked = {Command1_, Command2_, Combo1_, Combo2_, Drive1_, Dir1_, File1_};
  for (QWidget* w : locked) w->setEnabled(false);

  run_ = {};
  alreadyThere_.clear();
  run_.chartDir = withSeparator(shared().settings.ChartDir);
  run_.twipsX = run_.twipsY = kTwipsPerPixel;
  // A reply such as ApplyAll must not carry over from an earlier run.
  answers = {};
  QString current;  // the chart being imported
  try {
    run_.folder = bsbimport::FindOrAddFolder(*db, Combo1_->currentText().trimmed());
    // An empty datum table leaves no current entry (index -1); the datum is then 0.
    run_.chosenDatum = Combo2_->currentIndex() >= 0 ? Combo2_->currentData().toInt() : 0;
    answers.NewDatum = run_.chosenDatum;
    // Declared inside the try block: when an error leaves the loop, finish() is skipped and batch
    // is destroyed before the handler runs.
    bsbimport::RunTransaction batch(*db);
    for (int i = 0; i < File1_->count(); ++i) {
      QCoreApplication::processEvents();
      // A stop takes effect here, between two charts: BsbCancelled_ may have been set by the
      // events just handled, AbortImport by an earlier chart's datum question.
      if (BsbCancelled_ || answers.AbortImport) break;
      QListWidgetItem* item = File1_->item(i);
      if (!item->isSelected()) continue;
      current = folder_ + item->text();
      ImportChart(current);
      // Cleared once the chart is through, so that an error in chartDone() or finish() is reported
      // as such and not blamed on this chart.
      current.clear();
      batch.chartDone();
      ProgressBar1_->setValue(ProgressBar1_->value() + 1);
    }
    batch.finish();
  } catch (const jet::Error& e) {
    if (current.isEmpty())
      ShowErrorMessage(e);
    else
      ui::ShowMessage(NothingImported(current, FailureReason(e)), ui::Icon::Exclamation);
  }
  QApplication::restoreOverrideCursor();
  for (QWidget* w : locked) w->setEnabled(true);
  // Must be false before closeWindow() below, because closeEvent refuses to close during a run.
  running_ = false;
  // The long-lived Charts recordset and the main chart list see the new charts.
  try {
    catalogue::ReopenChartRs();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  catalogue::RefillMainChartList();
  // The charts the run left alone are named, so the user knows they were there.
  if (!alreadyThere_.isEmpty()) ui::ShowMessage(BsbAlreadyThereReport(alreadyThere_), ui::Icon::Information);
  closeWindow();
}

void gpsimbsb::Command2_Click() {
  BsbCancelled_ = true;
  if (!running_) closeWindow();
}

void gpsimbsb::closeWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void gpsimbsb::closeEvent(QCloseEvent* e) {
  // A run ends at its own pace; the window goes with it.
  if (running_) {
    // The loop in Command1_Click sees the flag before its next chart, and that method closes the
    // window itself once the run is over.
    BsbCancelled_ = true;
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

}  // namespace bw
