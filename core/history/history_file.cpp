#include "history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace history_file {

namespace {

// The layout of the file, one step per version: step v brings a file of version v to v + 1.
// Values are whole coin units, 1 / 7669695 coin (CommonDraws), in coins for the coins bet.
// Holds are position sets, bit p - 1 for position p; a NULL line is no line of the chart.
constexpr const char *Migrations[] = {
    R"(
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    started INTEGER NOT NULL  -- milliseconds since 1970-01-01 UTC
);
CREATE TABLE decisions (
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL,
    judged_at INTEGER NOT NULL,  -- milliseconds since 1970-01-01 UTC
    source TEXT NOT NULL CHECK (source IN ('table', 'practice')),
    mode TEXT NOT NULL CHECK (mode IN ('table', 'lesson', 'practice', 'exam')),
    game TEXT NOT NULL,
    bet INTEGER NOT NULL CHECK (bet BETWEEN 1 AND 5),
    card1 INTEGER NOT NULL CHECK (card1 BETWEEN 1 AND 52),
    card2 INTEGER NOT NULL CHECK (card2 BETWEEN 1 AND 52),
    card3 INTEGER NOT NULL CHECK (card3 BETWEEN 1 AND 52),
    card4 INTEGER NOT NULL CHECK (card4 BETWEEN 1 AND 52),
    card5 INTEGER NOT NULL CHECK (card5 BETWEEN 1 AND 52),
    held INTEGER NOT NULL CHECK (held BETWEEN 0 AND 31),
    best_held INTEGER NOT NULL CHECK (best_held BETWEEN 0 AND 31),
    chart_held INTEGER NOT NULL CHECK (chart_held BETWEEN 0 AND 31),
    chart TEXT NOT NULL,  -- '' when judged by the best play alone
    held_line INTEGER CHECK (held_line >= 1),
    held_line_name TEXT,
    chart_line INTEGER CHECK (chart_line >= 1),
    chart_line_name TEXT,
    value INTEGER NOT NULL,
    best_value INTEGER NOT NULL,
    chart_value INTEGER NOT NULL,
    CHECK (0 <= value AND value <= best_value AND 0 <= chart_value AND chart_value <= best_value)
);
CREATE INDEX decisions_by_session ON decisions (session);
CREATE INDEX decisions_by_chart_line ON decisions (chart, chart_line);
)",
    // The chart's fingerprint beside its name, so that charts of one name are told apart. The
    // decisions stored before have none (''): an older chart, whichever it was.
    R"(
ALTER TABLE decisions ADD COLUMN chart_id TEXT NOT NULL DEFAULT '';  -- '' by no chart, or older
DROP INDEX decisions_by_chart_line;
CREATE INDEX decisions_by_chart_line ON decisions (chart, chart_id, chart_line);
)",
    // Each chart line's place in the review schedule, and the speed drill's best per game and
    // length. The decisions stay as they are. (IF NOT EXISTS: a file whose version was set back by
    // hand may have them already.)
    R"(
CREATE TABLE IF NOT EXISTS line_states (
    chart TEXT NOT NULL,
    chart_id TEXT NOT NULL,
    line INTEGER NOT NULL CHECK (line >= 1),
    step INTEGER NOT NULL CHECK (step >= 0),
    due INTEGER NOT NULL,   -- days since 1970-01-01
    seen INTEGER NOT NULL,  -- days since 1970-01-01
    PRIMARY KEY (chart, chart_id, line)
);
CREATE TABLE IF NOT EXISTS speed_bests (
    game TEXT NOT NULL,
    seconds INTEGER NOT NULL CHECK (seconds > 0),
    decisions INTEGER NOT NULL,
    right_decisions INTEGER NOT NULL,
    given_away_per_coin_sum INTEGER NOT NULL,  -- 1/60 coin units
    achieved_at INTEGER NOT NULL,              -- milliseconds since 1970-01-01 UTC
    PRIMARY KEY (game, seconds)
);
)",
};
static_assert(std::size(Migrations) == HistoryStore::SchemaVersion);

}  // namespace

HistoryProblem ProblemOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return HistoryProblem::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return HistoryProblem::Damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return HistoryProblem::Unwritable;
    default: return HistoryProblem::Failed;
    }
}

[[noreturn]] void Fail(sqlite3 *db, int code)
{
    throw StoreError{ProblemOf(code), db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

void Exec(sqlite3 *db, const char *sql)
{
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        Fail(db, rc);
}

std::int64_t IntOf(sqlite3 *db, const char *sql)
{
    Statement query(db, sql);
    return query.Step() ? query.Int(0) : 0;
}

// The database's version, after checking that it is empty or a Zintra history, and not newer.
std::int64_t OurVersion(sqlite3 *db)
{
    const auto objects = IntOf(db, "SELECT count(*) FROM sqlite_schema");
    const auto application = IntOf(db, "PRAGMA application_id");
    const auto version = IntOf(db, "PRAGMA user_version");
    // Another program's mark, even on a database with nothing in it yet, or a version no Zintra
    // writes: a file of someone else's.
    if ((objects > 0 || application != 0) && application != HistoryStore::ApplicationId)
        throw StoreError{HistoryProblem::Damaged, "not a Zintra history"};
    if (version < 0)
        throw StoreError{HistoryProblem::Damaged, "history version " + std::to_string(version)};
    if (version > HistoryStore::SchemaVersion)
        throw StoreError{HistoryProblem::Newer, std::to_string(version)};
    return version;
}

// Brings the database to SchemaVersion in one write transaction, after checking (again, under
// the lock) that it is ours and not newer: another process may have just created it.
void Migrate(sqlite3 *db)
{
    Exec(db, "BEGIN IMMEDIATE");
    try {
        const auto version = OurVersion(db);
        for (auto v = version; v < HistoryStore::SchemaVersion; ++v)
            Exec(db, Migrations[v]);
        if (version < HistoryStore::SchemaVersion) {
            Exec(db, ("PRAGMA application_id = " + std::to_string(HistoryStore::ApplicationId)).c_str());
            Exec(db, ("PRAGMA user_version = " + std::to_string(HistoryStore::SchemaVersion)).c_str());
        }
        Exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

sqlite3 *OpenDatabase(const std::string &path, int flags, int busyMilliseconds)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw StoreError{ProblemOf(rc), detail};
    }
    sqlite3_busy_timeout(db, busyMilliseconds);
    return db;
}

bool FileExists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool IsFile(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A file name as an SQLite URI names it: "%", "?" and "#" escaped.
std::string FileUri(const std::string &path)
{
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char Hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += Hex[static_cast<unsigned char>(c) >> 4];
            uri += Hex[c & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Checks an existing file without writing to it: a database, ours, not newer, and sound.
// Without a write-ahead log beside it, the file is read as unchanging: reading then leaves no
// log or shared-memory file behind, even for a database in WAL mode.
void Inspect(const std::string &path, int busyMilliseconds)
{
    const bool logged = FileExists(path + "-wal");
    sqlite3 *db = OpenDatabase(FileUri(path) + (logged ? "" : "?immutable=1"),
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyMilliseconds);
    try {
        OurVersion(db);
        Statement check(db, "PRAGMA quick_check");
        const std::string verdict = check.Step() ? check.Text(0) : std::string();
        if (verdict != "ok")
            throw StoreError{HistoryProblem::Damaged, verdict.substr(0, verdict.find('\n'))};
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
}

// Creates the folders above the file, each private to the user (0700) as the XDG rules ask.
void MakeFolders(const std::string &path)
{
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw StoreError{HistoryProblem::Unwritable, std::strerror(errno)};
    }
}

FolderLock::FolderLock(const std::string &path)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0)
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        close(fd_);  // releases the lock
}

}  // namespace history_file
