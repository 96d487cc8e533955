// The file under the lasting record: SQLite's calls as the store makes them, the file's layout
// and its migrations, the checks of an existing file, and the lock taken while a process
// creates or migrates it. Private to core/history.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "history.h"

namespace history_file {

// Why the store gives the file up, and SQLite's or the system's words for it.
struct StoreError {
    HistoryProblem Problem;
    std::string Detail;
};

HistoryProblem ProblemOf(int code);
[[noreturn]] void Fail(sqlite3 *db, int code);
void Exec(sqlite3 *db, const char *sql);

class Statement {
public:
    Statement(sqlite3 *db, const char *sql) : db_(db)
    {
        if (const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); rc != SQLITE_OK)
            Fail(db, rc);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &Bind(int index, std::int64_t value)
    {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    Statement &Bind(int index, std::string_view text)
    {
        // A text of no characters is '' (a null pointer would bind NULL).
        Check(sqlite3_bind_text(
            stmt_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // A line: NULL for 0 (no line), its name NULL with it.
    Statement &BindLine(int index, int line, std::string_view name)
    {
        if (line == 0) {
            Check(sqlite3_bind_null(stmt_, index));
            Check(sqlite3_bind_null(stmt_, index + 1));
            return *this;
        }
        return Bind(index, line).Bind(index + 1, name);
    }
    // True with a row to read, false when done.
    bool Step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail(db_, rc);
        return false;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const
    {
        const auto *text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char *>(text),
                   static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

private:
    void Check(int rc)
    {
        if (rc != SQLITE_OK)
            Fail(db_, rc);
    }

    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

std::int64_t IntOf(sqlite3 *db, const char *sql);
// The database's version, after checking that it is empty or a Zintra history, and not newer.
std::int64_t OurVersion(sqlite3 *db);
// Brings the database to SchemaVersion in one write transaction, after checking (again, under
// the lock) that it is ours and not newer: another process may have just created it.
void Migrate(sqlite3 *db);
sqlite3 *OpenDatabase(const std::string &path, int flags, int busyMilliseconds);
bool FileExists(const std::string &path);
bool IsFile(const std::string &path);
// A file name as an SQLite URI names it: "%", "?" and "#" escaped.
std::string FileUri(const std::string &path);
// Checks an existing file without writing to it: a database, ours, not newer, and sound.
// Without a write-ahead log beside it, the file is read as unchanging: reading then leaves no
// log or shared-memory file behind, even for a database in WAL mode.
void Inspect(const std::string &path, int busyMilliseconds);
// Creates the folders above the file, each private to the user (0700) as the XDG rules ask.
void MakeFolders(const std::string &path);

// Holds an exclusive lock on the folder of the file while a process checks, creates or
// migrates it, so that two copies of the game starting their histories at the same moment do
// not read a file the other is still writing. Locking the folder leaves no file behind.
class FolderLock {
public:
    explicit FolderLock(const std::string &path);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int fd_ = -1;
};

}  // namespace history_file
