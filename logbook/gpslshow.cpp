#include "logbook/gpslshow.h"

#include <QStringList>
#include <QTimer>
#include <utility>
#include <algorithm>
#include <QTableWidget>
#include <memory>

#include "geodesy/position.h"
#include "logbook/logrows.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/state.h"
#include "texts/commontexts.h"
#include "texts/logbook_texts.h"

namespace bw::logbook {

gpslshow::gpslshow(QWidget* parent)
    : SnapshotTableWindow(QStringLiteral("gpslshow"), QStringLiteral("l_show"), 1084, kLogGridColumns, parent) {
  SetTexts_gpslshow(this);
  Load();
}

void gpslshow::showEvent(QShowEvent* e) {
  SnapshotTableWindow::showEvent(e);
  // Told once the window stands, so the user sees what the note is about.
  if (leftOut_.isEmpty()) return;
  const QString text = std::exchange(leftOut_, QString());
  QTimer::singleShot(0, this, [text] { ui::ShowMessage(text, ui::Icon::Information); });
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
    // Rows come oldest first, and the newest matter most at sea: beyond the limit the
    // oldest are the ones left out, and the user is told.
    const long long total = rs->RecordCount();
    const long long skipped = std::max<long long>(0, total - kLogShowMaxRows);
    for (long long i = 0; i < skipped && !rs->Eof(); ++i) rs->MoveNext();
    if (skipped > 0) {
      setWindowTitle(windowTitle() + LogRowsShownCaptionNote(total, kLogShowMaxRows));
      leftOut_ = LogRowsLeftOutText(total, kLogShowMaxRows);
    }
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
