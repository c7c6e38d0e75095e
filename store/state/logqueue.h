#pragma once
// The rows other windows hand to the navigation log for an event (a man overboard, a manual
// entry, a go-to leg, an autopilot lock, a fix, the start of the log). Raised rows wait here,
// oldest first, until the main window's one-second writer stores them: two events in the
// same second are two rows, neither in the other's place. Owned by app/ (the writer).
#include <QString>
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace bw {

struct PendingLogRow {
  QString type;      // the entry type's description; a row without one is dropped
  QString position;  // the "position" text; empty leaves the field empty
  QString memo;      // empty leaves the field empty
  // The row's own place ("position lat", "position lon"); 0, 0 says it has none.
  float lat = 0, lon = 0;
  // The start of the log: its type is the input-source label at the time it is written, so
  // it waits for input; the rows raised after it are written meanwhile.
  bool takesInputLabel = false;
};

class LogRowQueue {
 public:
  // Far more than one second's events, even an autopilot that locks and unlocks on every
  // sentence; reached only when nothing writes the rows.
  static constexpr std::size_t kLimit = 256;

  // Queues the row behind those raised before it. The log started again while its start
  // row still waits for input has that one row. A full queue keeps the rows it holds, the
  // earliest events, and refuses this one (false); the writer tells how many it refused.
  bool raise(PendingLogRow row) {
    if (row.takesInputLabel)
      for (const PendingLogRow& waiting : rows_)
        if (waiting.takesInputLabel) return true;
    if (rows_.size() >= kLimit) {
      ++refused_;
      return false;
    }
    rows_.push_back(std::move(row));
    return true;
  }

  // The rows refused since the last call, for the writer to tell.
  std::size_t takeRefused() { return std::exchange(refused_, 0); }

  bool pending() const { return !rows_.empty(); }
  std::size_t size() const { return rows_.size(); }
  // Oldest first.
  const std::deque<PendingLogRow>& rows() const { return rows_; }

  // For the writer: offers each row, oldest first; a row it takes (true) leaves the queue,
  // one it cannot take yet stays where it was. A row raised while it writes waits for the
  // next time.
  void drain(const std::function<bool(const PendingLogRow&)>& take) {
    std::size_t offered = rows_.size();
    for (std::size_t i = 0; i < offered && i < rows_.size();) {
      const PendingLogRow row = rows_[i];  // a copy: the writer may raise rows meanwhile
      if (take(row) && i < rows_.size()) {
        rows_.erase(rows_.begin() + std::ptrdiff_t(i));
        --offered;
      } else {
        ++i;
      }
    }
  }

  void clear() {
    rows_.clear();
    refused_ = 0;
  }

 private:
  std::deque<PendingLogRow> rows_;
  std::size_t refused_ = 0;
};

}  // namespace bw
