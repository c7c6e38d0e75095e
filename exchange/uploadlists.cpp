/*
 * Builds, fills and reads the lists of the upload windows. FillKeyList stores each row's key in
 * its entry under Qt::UserRole and SelectedKeys reads it from there, so a key stays with its
 * description however the list is sorted.
 */
#include "exchange/uploadlists.h"

#include <QListWidget>
#include <memory>

#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/listchoice.h"
#include "store/state.h"

namespace bw::exchange {

// Entries are added to those already present, so a list that is filled twice shows each row twice
// unless it is cleared in between.
void FillKeyList(QListWidget* list, const QString& table, const QString& keyField) {
  jet::Database* db = shared().db.MainDb.get();
  if (!db || !list) return;
  try {
    std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(table);
    for (; !rs->Eof(); rs->MoveNext()) {
      auto* item = new QListWidgetItem(rs->Field(QStringLiteral("description")).toString());
      item->setData(Qt::UserRole, QVariant::fromValue<int>(int(rs->Field(keyField).toLong())));
      list->addItem(item);
    }
    rs->Close();
  } catch (const jet::Error&) {
    // A table that cannot be read leaves the list as far as it was filled.
  }
}

QList<int> SelectedKeys(const QListWidget* list) {
  QList<int> keys;
  if (!list) return keys;
  for (int row : ui::ChosenRows(list)) keys << list->item(row)->data(Qt::UserRole).toInt();
  return keys;
}

QListWidget* MakeUploadList(QWidget* parent, const char* name, bool multiple) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  if (multiple)
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else
    ui::MakeSingleChoice(list);
  // Sorting is on before filling, so entries appear by description and not in table order.
  list->setSortingEnabled(true);
  list->setMinimumSize(180, 200);
  return list;
}

}  // namespace bw::exchange
