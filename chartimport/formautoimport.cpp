/*
 * Lists the chart files queued in a settings section and either imports the selected ones, drops
 * them from the queue or leaves everything as it is. The queue is read once, in the constructor;
 * from then on row i of the list stands for entries_[i], whose first part is the settings key and
 * second the file path. Import and Ignore both end in DeleteQueuedEntries, which goes by the
 * selection at that moment.
 */
#include "chartimport/formautoimport.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "chartimport/chartinfofile.h"
#include "chartimport/chartinfoimport.h"
#include "chartimport/chimport.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/chartinfo_texts.h"

namespace bw {

namespace {

const QString kApp = QStringLiteral("GPS");
const QString kSection = QStringLiteral("AutoImport");

}  // namespace

bool AutoImportQueued() { return !settings::GetAllSettings(kApp, kSection).isEmpty(); }

FormAutoImport::FormAutoImport(QWidget* parent) : QDialog(parent), List_(new QListWidget(this)) {
  setObjectName(QStringLiteral("FormAutoImport"));
  // Fixed border, no close box: the buttons decide what becomes of the queue.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  List_->setObjectName(QStringLiteral("List"));
  List_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* column = new QVBoxLayout(this);
  column->addWidget(List_);
  auto* row = new QHBoxLayout;
  // The order of these names fixes the indexes used in the connect calls below: 0 selects all, 1
  // imports, 2 ignores and 3 closes.
  for (const char* name : {"ButtonSelectAll", "ButtonImport", "ButtonIgnore", "ButtonClose"}) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    buttons_ << b;
  }
  column->addLayout(row);
  connect(buttons_[0], &QPushButton::clicked, this, &FormAutoImport::ButtonSelectAll_Click);
  connect(buttons_[1], &QPushButton::clicked, this, &FormAutoImport::ButtonImport_Click);
  connect(buttons_[2], &QPushButton::clicked, this, &FormAutoImport::ButtonIgnore_Click);
  connect(buttons_[3], &QPushButton::clicked, this, &FormAutoImport::ButtonClose_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);
  SetTexts_FormAutoImport(this);

  // Rows are added in the order of entries_ and must stay so; sorting the list would import and
  // delete the wrong entries.
  entries_ = settings::GetAllSettings(kApp, kSection);
  for (const auto& entry : entries_) {
    List_->addItem(entry.first);
    List_->item(List_->count() - 1)->setSelected(true);
  }
  closeAtOnce_ = entries_.isEmpty();
  resize(520, 300);
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void FormAutoImport::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The zero timer puts the close off until control is back in the event loop, since the dialog is
  // still being shown at this point.
  if (closeAtOnce_) QTimer::singleShot(0, this, &QDialog::reject);
}

void FormAutoImport::enableButtons(bool on) {
  for (QPushButton* b : buttons_) b->setEnabled(on);
  List_->setEnabled(on);
}

void FormAutoImport::ButtonSelectAll_Click() { List_->selectAll(); }

void FormAutoImport::ButtonImport_Click() {
  // The list is locked too, so the selection cannot change during the import and the entries
  // deleted afterwards are the ones handled here.
  enableButtons(false);
  for (int i = 0; i < List_->count() && i < entries_.size(); ++i) {
    if (!List_->item(i)->isSelected()) continue;
    const QString& path = entries_[i].second;
    const int16_t v = ChartInfoVersion(path);
    // A file of unknown version is reported and passed over. Its row stays selected, so its entry
    // leaves the queue with the others.
    if (v == 0) {
      ShowNotAChartInfoFile(path);
      continue;
    }
    // Queued pictures are never copied: they stay where the file points.
    ImportChartInfoFile(path, false, v, this);
  }
  enableButtons(true);
  DeleteQueuedEntries();
}

void FormAutoImport::ButtonIgnore_Click() { DeleteQueuedEntries(); }

void FormAutoImport::ButtonClose_Click() { reject(); }

void FormAutoImport::DeleteQueuedEntries() {
  // Only the stored settings change here, not the list or entries_, so the indexes stay matched
  // while entries are deleted.
  for (int i = 0; i < List_->count() && i < entries_.size(); ++i)
    // An empty key would name the whole section.
    if (List_->item(i)->isSelected() && !entries_[i].first.isEmpty())
      settings::DeleteSetting(kApp, kSection, entries_[i].first);
  accept();
}

}  // namespace bw
