/*
 * Shows a modal dialog that imports one chart file into the catalogue, from the choice of the file
 * to the refreshed chart list. The menu handler gets a path, OpenMarvessaImport reads its header,
 * and the form built from that header fills its lists from the main database. OK gathers the
 * fields into a MarvessaImport and hands it to ImportMarvessaChart, whose result decides whether
 * the dialog closes. The file name must be set on the form before OK can run, and the folder
 * number before ImportChart.
 */
#include "chartimport/formimportmarvessa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "catalogue/catalogue.h"
#include "catalogue/mainlink.h"
#include "chartimport/marvessaimport.h"
#include "chartview/screenconvert.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/paths/winpath.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/chartinfo_texts.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// Holds the one replaceable file chooser as a function-local static, returned by reference so that
// setMarvessaFilePicker can assign to it. While it is empty, MenuMarvessa_Click falls back to the
// Qt file dialog.
MarvessaFilePicker& picker() {
  static MarvessaFilePicker p;
  return p;
}

}  // namespace

FormImportMarvessa::FormImportMarvessa(QWidget* parent, const WdfHeader& header)
    : QDialog(parent),
      header_(header),
      ListInfo_(new QTableWidget(6, 2, this)),
      EditDescription_(new QLineEdit(this)),
      ComboDatum_(new QComboBox(this)),
      ComboFolder_(new QComboBox(this)),
      CheckCopy_(new QCheckBox(this)),
      ButtonOk_(new QPushButton(this)),
      ButtonCancel_(new QPushButton(this)) {
  setObjectName(QStringLiteral("FormImportMarvessa"));
  // CustomizeWindowHint switches off the default title bar buttons, so the ones wanted have to be
  // listed.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto name = [](QWidget* w, const char* n) { w->setObjectName(QLatin1String(n)); };
  name(ListInfo_, "ListInfo");
  name(EditDescription_, "EditDescription");
  name(ComboDatum_, "ComboDatum");
  name(ComboFolder_, "ComboFolder");
  name(CheckCopy_, "CheckCopy");
  name(ButtonOk_, "ButtonOk");
  name(ButtonCancel_, "ButtonCancel");
  auto* label2 = new QLabel(this);
  name(label2, "Label2");
  auto* labelDescription = new QLabel(this);
  name(labelDescription, "LabelDescription");
  auto* labelDatum = new QLabel(this);
  name(labelDatum, "LabelDatum");
  auto* label1 = new QLabel(this);
  name(label1, "Label1");

  EditDescription_->setMaxLength(50);
  CheckCopy_->setChecked(true);
  ListInfo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListInfo_->horizontalHeader()->hide();
  ListInfo_->verticalHeader()->hide();
  ListInfo_->setColumnWidth(0, 100);
  ListInfo_->setColumnWidth(1, 400);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label2, 0, 0, 1, 2);
  grid->addWidget(ListInfo_, 1, 0, 1, 2);
  grid->addWidget(labelDescription, 2, 0);
  grid->addWidget(EditDescription_, 2, 1);
  grid->addWidget(labelDatum, 3, 0);
  grid->addWidget(ComboDatum_, 3, 1);
  grid->addWidget(label1, 4, 0);
  grid->addWidget(ComboFolder_, 4, 1);
  grid->addWidget(CheckCopy_, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk_);
  buttons->addWidget(ButtonCancel_);
  grid->addLayout(buttons, 6, 0, 1, 2);
  connect(ButtonOk_, &QPushButton::clicked, this, &FormImportMarvessa::ButtonOk_Click);
  connect(ButtonCancel_, &QPushButton::clicked, this, &FormImportMarvessa::ButtonCancel_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);
  Form_Load();
  resize(540, 420);
}

// Runs once, at the end of the constructor, because it fills widgets that must already exist.
// Without a database the folder list holds just the no-folder entry and the datum list stays
// empty.
void FormImportMarvessa::Form_Load() {
  SetTexts_FormImportMarvessa(this);
  auto db = catalogue::MainDb();
  try {
    if (db) {
      for (const auto& row :
           db->QueryNative(QStringLiteral("SELECT description, folder FROM Folders ORDER BY description")))
        ComboFolder_->addItem(row.value(0).toString(), row.value(1).toLong());
      int wgs84 = -1;
      for (const auto& row :
           db->QueryNative(QStringLiteral("SELECT description, datum FROM Datums ORDER BY description"))) {
        // The count is taken before the row is added, so it equals the index the row is about to
        // get: with two datums already listed, a match lands at index 2. The test for a negative
        // value keeps the first match.
        if (wgs84 < 0 && row.value(0).toString().trimmed().compare(QLatin1String("WGS-84"), Qt::CaseInsensitive) == 0)
          wgs84 = ComboDatum_->count();
        ComboDatum_->addItem(row.value(0).toString(), row.value(1).toLong());
      }
      // The chart's datum defaults to WGS-84, else to the first datum; none without datums.
      ComboDatum_->setCurrentIndex(wgs84 >= 0 ? wgs84 : (ComboDatum_->count() ? 0 : -1));
    }
  } catch (const jet::Error& e) {
    // A failed query does not stop the form: rows added before the error stay, and the steps below
    // still run.
    ShowErrorMessage(e);
  }
  // The first folder is preselected; the last entry stores the chart in no folder.
  ComboFolder_->addItem(chartinfotexts::MarvessaNoFolder(), 0LL);
  // When there are no folders, index 0 is the no-folder entry.
  ComboFolder_->setCurrentIndex(0);

  // The order must match the captions that MarvessaInfoCaption returns for rows 0 to 5. A
  // ScaleNumber of 50000 is shown as 1:50000.
  const QString values[] = {header_.ChartTitle.trimmed(), header_.DatumName.trimmed(),
                            header_.Agency.trimmed(),     header_.ScanDate.trimmed(),
                            header_.Edition.trimmed(),    QStringLiteral("1:") + QString::number(header_.ScaleNumber)};
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 2; ++c) {
      auto* item = new QTableWidgetItem(c == 0 ? chartinfotexts::MarvessaInfoCaption(r) : values[r]);
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
      ListInfo_->setItem(r, c, item);
    }
  }
  // The cut comes before the trim, so leading blanks use up part of the 50 characters: three
  // blanks before a long title leave at most 47.
  EditDescription_->setText(header_.ChartTitle.left(50).trimmed());
}

void FormImportMarvessa::enableControls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonOk_, ButtonCancel_, ComboDatum_, ComboFolder_,
                                                    EditDescription_, CheckCopy_})
    w->setEnabled(on);
}

// Returns 0 when no chart was imported, which ButtonOk_Click takes as a refusal. It reads
// MarvessaFolderNr, so the caller has to set that first.
long long FormImportMarvessa::ImportChart() {
  auto db = catalogue::MainDb();
  if (!db) {
    ShowErrorMessage(jet::err::ObjectClosed);
    return 0;
  }
  MarvessaImport in;
  in.filename = filename;
  in.header = header_;
  in.description = EditDescription_->text();
  // With no datum selected, 0 is passed on.
  in.datum = ComboDatum_->currentIndex() >= 0 ? ComboDatum_->currentData().toLongLong() : 0;
  in.folder = MarvessaFolderNr;
  in.copy = CheckCopy_->isChecked();
  in.chartDir = shared().settings.ChartDir;
  return ImportMarvessaChart(*db, in);
}

void FormImportMarvessa::ButtonOk_Click() {
  setCursor(Qt::WaitCursor);
  enableControls(false);
  MarvessaFolderNr = ComboFolder_->currentIndex() >= 0 ? ComboFolder_->currentData().toLongLong() : 0;
  const long long chart = ImportChart();
  unsetCursor();
  enableControls(true);
  if (!chart) return;  // refused: the user may correct the description or cancel
  // The form is a local of OpenMarvessaImport and exec has not yet returned, so it still exists
  // while the list is refilled.
  accept();
  catalogue::RefillMainChartList();
}

void FormImportMarvessa::ButtonCancel_Click() { reject(); }

void OpenMarvessaImport(const QString& path, QWidget* parent) {
  WdfHeader header;
  // Any result but 1 ends the import here without a dialog.
  if (ReadWdfHeader(path, 1, header) != 1) return;
  FormImportMarvessa w(parent, header);
  w.filename = path;
  w.exec();
}

void setMarvessaFilePicker(MarvessaFilePicker p) { picker() = std::move(p); }

void MenuMarvessa_Click(QWidget* parent) {
  const QString initial = shared().settings.LastWDFImportDir;
  // The picker receives the stored folder unchanged, whereas the Qt dialog needs it converted to a
  // local path.
  const QString file = picker() ? picker()(initial)
                                : QFileDialog::getOpenFileName(parent, QString(), paths::toLocalPath(initial),
                                                               chartinfotexts::MarvessaFilter());
  // An empty name means the choice was cancelled.
  if (file.isEmpty()) return;
  OpenMarvessaImport(file, parent);
}

}  // namespace bw
