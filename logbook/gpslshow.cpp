#include "logbook/gpslshow.h"

#include <QStringList>
#include <QTableWidget>
#include <memory>

#include "geodesy/position.h"
#include "logbook/logrows.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/logbook_texts.h"

namespace bw::logbook {

gpslshow::gpslshow(QWidget* parent)
    : SnapshotTableWindow(QStringLiteral("gpslshow"), QStringLiteral("l_show"), 1084, kLogGridColumns, parent) {
  SetTexts_gpslshow(this);
  Load();
}

void gpslshow::fill() {
  const auto headings = LogGridHeadings();
  grid_->setHorizontalHeaderLabels(QStringList(headings.begin(), headings.end()));
  for (int c : {4, 5, 6})
    if (QTableWidgetItem* h = grid_->horizontalHeaderItem(c)) h->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The row under the headings stays empty.
  grid_->setRowCount(1);
  const QString sql = shared().mainwin.LogSql;
  const std::shared_ptr<jet::Database> db = shared().db.MainDb;
  if (sql.isEmpty() || !db || !db->IsOpen()) return;
  const PositionText text = [this](double latitude, double longitude) { return positionText(latitude, longitude); };
  try {
    std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(sql);
    while (!rs->Eof() && grid_->rowCount() <= kLogShowMaxRows) {
      const auto cells = LogGridCells(ReadLogRow(*rs), text);
      const int r = grid_->rowCount();
      grid_->setRowCount(r + 1);
      for (int c = 0; c < kLogGridColumns; ++c) {
        const bool right = c >= 4 && c <= 6;
        grid_->setItem(r, c, cell(cells[size_t(c)], right ? Qt::AlignRight : Qt::AlignLeft));
      }
      rs->MoveNext();
    }
  } catch (const jet::Error& e) {
    // The window shows what could be read and says why the rest is missing.
    ShowErrorMessage(e);
  }
}

}  // namespace bw::logbook
