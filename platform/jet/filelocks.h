#pragma once
// SQLite's locks on a database file and its -shm file, held for as long as a connection is
// open whatever else the program does with those files.
//
// SQLite locks with POSIX record locks, which belong to the process and end at any close()
// of the same file in the process: a file dialog that opens gps.mdb-shm to learn its type,
// or any reader of a user-chosen path that happens to be the database, would drop them, and
// a second program could then take the write-ahead log and the shared memory away from
// under this one. Here SQLite's lock calls are carried out as open-file-description locks
// on one description per file that only this module holds: other opens and closes in the
// process leave them alone, and for other processes they conflict exactly as SQLite's own.
#include <QString>
#include <cstdint>
#include <utility>

namespace bw::jet::filelocks {

// The identity of a file (device, inode); {0, 0} for none.
using FileId = std::pair<std::uint64_t, std::uint64_t>;

// Routes SQLite's lock calls through this module; once, before the first database opens.
void Install();

// A connection to the file at `path` is open / was closed. When the last connection of the
// process to a file closes, the descriptions kept for it and its -shm file are let go.
FileId Retain(const QString& path);
void Release(const FileId& id, const QString& path);

}  // namespace bw::jet::filelocks
