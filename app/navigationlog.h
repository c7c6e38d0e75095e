#pragma once
// The navigation log: table Log of the main database. The log timer writes a periodic row
// every "Log interval" seconds while logging is on and input arrives; the housekeeping
// timer writes the one pending row that other windows raise for an event.
#include <QDateTime>
#include <QString>

namespace bw {

// One tick of the log timer (every second while logging is on). The row's entry type is
// the trimmed input-source label of this moment; without input no row is written and the
// count starts again. A pending row is left alone.
void LogTimerTick(const QDateTime& now = QDateTime::currentDateTime());

// Writes the pending row (called whenever LogEntryPending is set, whether logging is on or
// not) and clears it. A row raised with an empty type is dropped, except the row that
// starts the log: it takes the input label as its type and waits while there is no input.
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
// pending row, its position and memo. The row is written whole or not at all; the entry
// type is created on first use. Returns false when nothing could be written; `error` then
// says why.
bool WriteLogRow(const QString& entryType, bool pendingRow, const QDateTime& now, QString* error = nullptr);

}  // namespace bw
