#pragma once
// The navigation log: table Log of the main database. The log timer writes a periodic row
// every "Log interval" seconds while logging is on and input arrives; the housekeeping
// timer writes the rows that other windows raise for an event (LogRowQueue), in their order.
#include <QDateTime>
#include <QString>

#include "store/state/logqueue.h"

namespace bw {

// One tick of the log timer (every second while logging is on). The row's entry type is
// the trimmed input-source label of this moment; without input no row is written and the
// count starts again. The raised rows are left alone.
void LogTimerTick(const QDateTime& now = QDateTime::currentDateTime());

// Writes the raised rows, oldest first, and takes them from the queue (called whenever one
// is pending, whether logging is on or not). A row raised with an empty type is dropped,
// except the row that starts the log: it takes the input label as its type and waits while
// there is no input, without holding back the rows raised after it.
void WritePendingLogEntry(const QDateTime& now = QDateTime::currentDateTime());

// Raises the "Start logging" row and shows "Log is running" (what starting the log does
// besides enabling the log timer).
void RaiseStartLoggingRow();
// The log is stopped: the panel says so (what stopping does besides the log timer).
void MarkLogStopped();
// What the log panel shows: "Log not written" while rows cannot be stored, else whether
// the log runs.
QString LogPanelText();

// Writes one Log row of the entry type: the navigation state of the moment and, for a
// raised row (null for a periodic one), its position and memo. The row is written whole or
// not at all; the entry type is created on first use. Returns false when nothing could be
// written; `error` then says why.
bool WriteLogRow(const QString& entryType, const PendingLogRow* raised, const QDateTime& now, QString* error = nullptr);

}  // namespace bw
