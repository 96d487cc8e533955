#include "history.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <ostream>
#include <unistd.h>
#include <utility>

#include "card_text.h"
#include "coin_text.h"
#include "games.h"
#include "history_file.h"

using namespace history_file;

namespace {

std::int64_t NowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}


bool Valid(const JudgedDecision &r)
{
    if (r.Bet < 1 || r.Bet > 5 || r.Game.empty() || r.When < 0)
        return false;
    if (r.Mode != DecisionMode::Table && r.Mode != DecisionMode::Lesson && r.Mode != DecisionMode::Practice
        && r.Mode != DecisionMode::Exam)
        return false;
    std::uint64_t seen = 0;
    for (int p = 1; p <= 5; ++p) {
        const int card = r.Hand[p];
        if (card < 1 || card > 52 || (seen >> card & 1u))
            return false;
        seen |= std::uint64_t{1} << card;
    }
    if (r.Held > 31 || r.BestHeld > 31 || r.ChartHeld > 31)
        return false;
    if (r.Value < 0 || r.Value > r.BestValue || r.ChartValue < 0 || r.ChartValue > r.BestValue)
        return false;
    if (r.HeldLine < 0 || r.ChartLine < 0)
        return false;
    if (r.ChartId.size() != 0 && (r.ChartId.size() != 16 || r.Chart.empty()))
        return false;
    return !r.Chart.empty() || (r.HeldLine == 0 && r.ChartLine == 0 && r.ChartValue == r.BestValue);
}


// clang-format off
constexpr const char *InsertDecision =
    "INSERT INTO decisions (session, judged_at, source, mode, game, bet, card1, card2, card3, card4, card5, "
    "held, best_held, chart_held, chart, held_line, held_line_name, chart_line, chart_line_name, "
    "value, best_value, chart_value, chart_id) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)";
// clang-format on

// The most a hand can be worth, in coin units: the highest pay a table may have, at five coins.
constexpr std::int64_t MostHandValue = MaxLineCoins * CommonDraws;

// The rows that keep the table's rules, and values a hand can have. The file's own CHECK rules
// are not enough: a file can be written without them, and checking a file does not evaluate them.
// Rows that break them are left out of every figure, list and export (the file is left as it is):
// one bad row costs itself, not the history. With values below 2^42 a sum stays below 2^63 up to
// two million decisions; SQLite's sum() stops with an error beyond (the file is then given up).
const std::string SoundRow = "(typeof(judged_at) = 'integer' AND judged_at >= 0 AND bet BETWEEN 1 AND 5 "
    "AND card1 BETWEEN 1 AND 52 AND card2 BETWEEN 1 AND 52 AND card3 BETWEEN 1 AND 52 "
    "AND card4 BETWEEN 1 AND 52 AND card5 BETWEEN 1 AND 52 AND card1 NOT IN (card2, card3, card4, card5) "
    "AND card2 NOT IN (card3, card4, card5) AND card3 NOT IN (card4, card5) AND card4 <> card5 "
    "AND held BETWEEN 0 AND 31 AND best_held BETWEEN 0 AND 31 AND chart_held BETWEEN 0 AND 31 "
    "AND (held_line IS NULL OR held_line BETWEEN 1 AND 2147483647) "
    "AND (chart_line IS NULL OR chart_line BETWEEN 1 AND 2147483647) "
    "AND typeof(value) = 'integer' AND typeof(best_value) = 'integer' AND typeof(chart_value) = 'integer' "
    "AND 0 <= value AND value <= best_value AND 0 <= chart_value AND chart_value <= best_value "
    "AND best_value <= " + std::to_string(MostHandValue) + ")";

// The columns of a decision as ReadRow reads them, after the session.
// Names (of games, charts, lines) are a few dozen characters; a file's longer ones are cut on
// reading, as they are on writing, so that a damaged file cannot swamp the windows.
constexpr std::size_t MostNameBytes = 400;

// name cut to MostNameBytes at a character's start.
std::string CappedName(std::string_view name)
{
    if (name.size() <= MostNameBytes)
        return std::string(name);
    std::size_t cut = MostNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
        --cut;
    return std::string(name.substr(0, cut));
}

// The columns of a decision as ReadRow reads them, after the session; names cut (SQLite counts
// characters: at most MostNameBytes of them).
constexpr const char *RowColumns =
    "session, judged_at, mode, substr(game, 1, 400), bet, card1, card2, card3, card4, card5, held, best_held, "
    "chart_held, substr(chart, 1, 400), held_line, substr(held_line_name, 1, 400), chart_line, "
    "substr(chart_line_name, 1, 400), value, best_value, chart_value, substr(chart_id, 1, 16)";

DecisionMode ModeFromName(const std::string &name)
{
    for (auto mode : {DecisionMode::Lesson, DecisionMode::Practice, DecisionMode::Exam})
        if (name == ModeName(mode))
            return mode;
    return DecisionMode::Table;
}

JudgedDecision ReadRow(const Statement &row)
{
    JudgedDecision r;
    r.When = row.Int(1);
    r.Mode = ModeFromName(row.Text(2));
    r.Game = row.Text(3);
    r.Bet = static_cast<int>(row.Int(4));
    for (int p = 1; p <= 5; ++p)
        r.Hand[p] = static_cast<std::uint8_t>(row.Int(4 + p));
    r.Held = static_cast<unsigned>(row.Int(10));
    r.BestHeld = static_cast<unsigned>(row.Int(11));
    r.ChartHeld = static_cast<unsigned>(row.Int(12));
    r.Chart = row.Text(13);
    r.ByChart = !r.Chart.empty();
    r.HeldLine = static_cast<int>(row.Int(14));
    r.HeldLineName = row.Text(15);
    r.ChartLine = static_cast<int>(row.Int(16));
    r.ChartLineName = row.Text(17);
    r.Value = row.Int(18);
    r.BestValue = row.Int(19);
    r.ChartValue = row.Int(20);
    r.ChartId = row.Text(21);
    return r;
}

// "2026-12-17T08:30:05.123Z"
std::string IsoTime(std::int64_t milliseconds)
{
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(milliseconds % 1000));
    return std::string(text) + millis;
}

// The condition of a scope, with this run's session as parameter ?1 (unused for the lifetime);
// the session's own condition lets SQLite use its index.
std::string InScope(HistoryScope scope)
{
    return scope == HistoryScope::Session ? "session = ?1" : "?1 = ?1";
}

std::string LineText(int line)
{
    return line == 0 ? std::string() : std::to_string(line);
}

// Coin units at a bet as coin units per coin bet, with the decimals it needs: exact, since over
// a bet of 1, 2, 4 or 5 coins a whole number needs two at most, and a value at three coins is
// three times one at a coin (another row's is rounded to the nearest hundredth of a unit). A
// row's units are never negative: value <= best_value.
std::string PerCoinUnitsText(std::int64_t units, int bet)
{
    const __int128 hundredths = (__int128{units} * 200 + bet) / (2 * bet);
    std::string text = std::to_string(static_cast<std::int64_t>(hundredths / 100));
    const int rest = static_cast<int>(hundredths % 100);
    if (rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0)
            text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

}  // namespace

// Store ----------------------------------------------------------------------------------------

struct HistoryStore::Database {
    sqlite3 *Handle = nullptr;
    bool Memory = false;

    // The write-ahead log goes into the file first, so that the file alone holds every decision
    // (a copy of it is whole); closing does the same when no other copy has the file open.
    ~Database()
    {
        if (!Memory)
            sqlite3_wal_checkpoint_v2(Handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(Handle);
    }
};

std::unique_ptr<HistoryStore::Database> HistoryStore::MemoryDatabase()
{
    auto memory = std::make_unique<Database>();
    memory->Memory = true;
    memory->Handle = OpenDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0);
    Migrate(memory->Handle);
    return memory;
}

HistoryStore::HistoryStore(std::string path, int busyMilliseconds)
    : path_(std::move(path)), busyMilliseconds_(busyMilliseconds)
{
}

HistoryStore::~HistoryStore() = default;

// The open database: the file (opened, and with `Create` made, on first use), or memory once
// the file is given up. Null when there is no file yet and how is `Existing`. Throws StoreError.
HistoryStore::Database *HistoryStore::Connect(Open how)
{
    if (db_)
        return db_.get();
    const bool exists = !path_.empty() && FileExists(path_);
    if (!exists && how == Open::Existing)
        return nullptr;
    if (path_.empty())
        throw StoreError{HistoryProblem::Unwritable, "no home folder"};
    if (exists && !IsFile(path_))
        throw StoreError{HistoryProblem::Unwritable, "not a file"};
    if (!exists)
        MakeFolders(path_);
    const FolderLock lock(path_);
    if (FileExists(path_))  // perhaps made by another copy meanwhile
        Inspect(path_, busyMilliseconds_);
    auto db = std::make_unique<Database>();
    db->Handle =
        OpenDatabase(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMilliseconds_);
    if (sqlite3_db_readonly(db->Handle, "main") == 1)
        throw StoreError{HistoryProblem::Unwritable, "read-only"};
    // The write-ahead log only once the file is ours and made: switching to it writes to the
    // file's header, which a file given up must keep as it was.
    Migrate(db->Handle);
    {
        Statement journal(db->Handle, "PRAGMA journal_mode = WAL");  // answers with the mode
        journal.Step();
    }
    Exec(db->Handle, "PRAGMA synchronous = NORMAL");
    db_ = std::move(db);
    return db_.get();
}

void HistoryStore::GiveUp(HistoryProblem problem, const std::string &detail)
{
    problem_ = problem;
    const std::string file = Quoted(path_);
    std::string what;
    switch (problem) {
    case HistoryProblem::None:
    case HistoryProblem::Unwritable: what = "cannot write " + file + " (" + detail + ")"; break;
    case HistoryProblem::Locked: what = file + " stayed locked by another program"; break;
    case HistoryProblem::Damaged: what = file + " is damaged or not a Zintra history (" + detail + ")"; break;
    case HistoryProblem::Newer:
        what = file + " was written by a newer version of Zintra (history version " + detail + ")";
        break;
    case HistoryProblem::Failed: what = "working with " + file + " failed (" + detail + ")"; break;
    }
    problemText_ = path_.empty()
        ? "History not saved: there is no home folder to keep it in; this run is kept in memory."
        : "History not saved: " + what + "; the file is left as it is and this run is kept in memory.";

    db_.reset();
    session_ = 0;
    try {
        db_ = MemoryDatabase();
        for (const auto &record : thisRun_)
            Insert(*db_, record);
    } catch (const StoreError &) {
        // Not expected in memory; the store answers with what it has.
    }
    try {
        if (db_) {
            for (const auto &state : thisRunStates_)
                WriteState(*db_, state);
            for (const auto &best : thisRunBests_)
                WriteBest(*db_, best);
        }
    } catch (const StoreError &) {
    }
    thisRun_.clear();
    thisRun_.shrink_to_fit();
    thisRunStates_.clear();
    thisRunBests_.clear();
}

bool HistoryStore::WriteState(Database &db, const LineState &s)
{
    Statement write(db.Handle,
        "INSERT OR REPLACE INTO line_states (chart, chart_id, line, step, due, seen) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    write.Bind(1, s.Chart).Bind(2, s.ChartId).Bind(3, s.Line).Bind(4, s.Step).Bind(5, s.Due).Bind(6, s.Seen);
    write.Step();
    return true;
}

// Compared with the best kept in the same statement, so that two copies of the game finishing
// drills at once keep the better one.
bool HistoryStore::WriteBest(Database &db, const SpeedBest &b)
{
    Statement write(db.Handle,
        "INSERT INTO speed_bests (game, seconds, decisions, right_decisions, given_away_per_coin_sum, achieved_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (game, seconds) DO UPDATE SET decisions = excluded.decisions, "
        "right_decisions = excluded.right_decisions, given_away_per_coin_sum = excluded.given_away_per_coin_sum, "
        "achieved_at = excluded.achieved_at WHERE typeof(right_decisions) <> 'integer' "
        "OR typeof(given_away_per_coin_sum) <> 'integer' OR excluded.right_decisions > right_decisions "
        "OR (excluded.right_decisions = right_decisions "
        "AND excluded.given_away_per_coin_sum < given_away_per_coin_sum)");
    write.Bind(1, b.Game).Bind(2, b.Seconds).Bind(3, b.Decisions).Bind(4, b.Right).Bind(5, b.GivenAwayPerCoinSum);
    write.Bind(6, b.When).Step();
    return sqlite3_changes(db.Handle) > 0;
}

// Writes to the file (made if need be) or to memory once it is given up; kept for the run, so
// that it moves to memory with the rest if the file fails. What write answered, false when it
// failed.
template <class Item>
bool HistoryStore::Keep(bool (HistoryStore::*write)(Database &, const Item &), const Item &item, std::vector<Item> &kept)
{
    if (InMemory()) {
        try {
            return db_ && (this->*write)(*db_, item);
        } catch (const StoreError &) {
            return false;
        }
    }
    kept.push_back(item);
    try {
        return (this->*write)(*Connect(Open::Create), item);
    } catch (const StoreError &error) {
        GiveUp(error.Problem, error.Detail);  // writes it to memory with the rest
        return false;
    }
}


void HistoryStore::Insert(Database &db, const JudgedDecision &r)
{
    if (session_ == 0) {
        Statement session(db.Handle, "INSERT INTO sessions (started) VALUES (?1)");
        session.Bind(1, r.When).Step();
        session_ = sqlite3_last_insert_rowid(db.Handle);
    }
    Statement insert(db.Handle, InsertDecision);
    insert.Bind(1, session_).Bind(2, r.When).Bind(3, SourceName(r.Mode)).Bind(4, ModeName(r.Mode));
    insert.Bind(5, r.Game).Bind(6, r.Bet);
    for (int p = 1; p <= 5; ++p)
        insert.Bind(6 + p, r.Hand[p]);
    insert.Bind(12, r.Held).Bind(13, r.BestHeld).Bind(14, r.ChartHeld).Bind(15, r.Chart);
    insert.BindLine(16, r.HeldLine, r.HeldLineName).BindLine(18, r.ChartLine, r.ChartLineName);
    insert.Bind(20, r.Value).Bind(21, r.BestValue).Bind(22, r.ChartValue).Bind(23, r.ChartId);
    insert.Step();
}

// Runs query on the file (or memory); a failing file is given up and the query runs again in
// memory. Without a file yet, the query runs on an empty database; if even memory fails it
// answers nothing.
template <class Query> auto HistoryStore::Run(Query query, Access access)
{
    using Result = decltype(query(std::declval<Database &>()));
    Database *db = nullptr;
    try {
        db = Connect(Open::Existing);
        if (db && !db->Memory)
            return query(*db);
    } catch (const StoreError &error) {
        if (error.Problem == HistoryProblem::Locked && access == Access::Read)
            return Result{};
        GiveUp(error.Problem, error.Detail);
        db = db_.get();
    }
    try {
        if (!db) {
            if (!empty_)
                empty_ = MemoryDatabase();
            db = empty_.get();
        }
        return query(*db);
    } catch (const StoreError &) {
        return Result{};
    }
}

bool HistoryStore::Add(const JudgedDecision &record)
{
    if (!Valid(record))
        return false;
    JudgedDecision r = record;
    // A line's name is kept with its line; a hold on no line keeps none.
    if (r.HeldLine == 0)
        r.HeldLineName.clear();
    if (r.ChartLine == 0)
        r.ChartLineName.clear();
    for (std::string *name : {&r.Game, &r.Chart, &r.HeldLineName, &r.ChartLineName})
        *name = CappedName(*name);
    if (r.When == 0)
        r.When = NowMilliseconds();
    if (InMemory()) {
        try {
            if (db_)
                Insert(*db_, r);
        } catch (const StoreError &) {
            // Not expected in memory.
        }
        return true;
    }
    thisRun_.push_back(r);
    try {
        Insert(*Connect(Open::Create), r);
    } catch (const StoreError &error) {
        GiveUp(error.Problem, error.Detail);  // takes this decision to memory with the others
    }
    return true;
}

HistoryFigures HistoryStore::Figures(HistoryScope scope)
{
    auto all = Grouped(scope, "''");
    return all.empty() ? HistoryFigures{} : all.front().Figures;
}

std::vector<GroupFigures> HistoryStore::FiguresBy(HistoryScope scope, HistoryGroup group)
{
    return Grouped(scope, group == HistoryGroup::Source ? "source" : "game");
}

std::vector<GroupFigures> HistoryStore::Grouped(HistoryScope scope, const char *key)
{
    const std::string sql = std::string("SELECT substr(") + key
        + ", 1, 400), count(*), sum(value = best_value), sum(bet), sum(best_value - value), "
          "sum((best_value - value) * (" + std::to_string(PerCoinParts) + " / bet)) FROM decisions WHERE "
        + InScope(scope) + " AND " + SoundRow + " GROUP BY 1 ORDER BY 1";
    return Run(
        [&](Database &db) {
            Statement query(db.Handle, sql.c_str());
            query.Bind(1, session_);
            std::vector<GroupFigures> groups;
            while (query.Step())
                groups.push_back(
                    {query.Text(0), {query.Int(1), query.Int(2), query.Int(3), query.Int(4), query.Int(5)}});
            return groups;
        });
}

std::vector<LineFigures> HistoryStore::Lines(
    HistoryScope scope, std::string_view chart, std::optional<std::string_view> chartId)
{
    return Run(
        [&](Database &db) {
            // The name comes from the row of max(id), the last stored (SQLite's rule for a
            // query with one max()).
            const std::string sql =
                "SELECT substr(chart, 1, 400), chart_line, substr(chart_line_name, 1, 400), count(*), "
                "sum(value < chart_value), "
                "sum(CASE WHEN value < chart_value THEN chart_value - value ELSE 0 END), max(id), "
                "substr(chart_id, 1, 16) FROM decisions WHERE "
                + InScope(scope) + " AND " + SoundRow
                + " AND chart_line IS NOT NULL AND (?2 = '' OR chart = ?2) AND (?3 = 0 OR chart_id = ?4) "
                  "GROUP BY chart, chart_id, chart_line ORDER BY chart, chart_id, chart_line";
            Statement query(db.Handle, sql.c_str());
            query.Bind(1, session_).Bind(2, CappedName(chart)).Bind(3, std::int64_t{chartId.has_value()});
            query.Bind(4, chartId.value_or(""));
            std::vector<LineFigures> lines;
            while (query.Step())
                lines.push_back({query.Text(0), static_cast<int>(query.Int(1)), query.Text(2), query.Int(3),
                    query.Int(4), query.Int(5), query.Text(7)});
            return lines;
        });
}

std::vector<Confusion> HistoryStore::Confusions(HistoryScope scope, int limit)
{
    return Run(
        [&](Database &db) {
            const std::string sql =
                "SELECT substr(chart, 1, 400), chart_line, substr(chart_line_name, 1, 400), held_line, "
                "substr(held_line_name, 1, 400), count(*), "
                "sum(chart_value - value), max(id), substr(chart_id, 1, 16) FROM decisions WHERE "
                + InScope(scope) + " AND " + SoundRow
                + " AND chart_line IS NOT NULL AND value < chart_value AND held_line IS NOT chart_line "
                  "GROUP BY chart, chart_id, chart_line, held_line "
                  "ORDER BY 7 DESC, 6 DESC, chart, chart_id, chart_line, held_line LIMIT ?2";
            Statement query(db.Handle, sql.c_str());
            query.Bind(1, session_).Bind(2, std::max(limit, 0));
            std::vector<Confusion> confusions;
            while (query.Step())
                confusions.push_back({query.Text(0), static_cast<int>(query.Int(1)), query.Text(2),
                    static_cast<int>(query.Int(3)), query.Text(4), query.Int(5), query.Int(6), query.Text(8)});
            return confusions;
        });
}

std::vector<SessionPoint> HistoryStore::Progress()
{
    return Run(
        [&](Database &db) {
            const std::string sql = "SELECT session, min(judged_at), count(*), sum(best_value - value), "
                "sum((best_value - value) * (" + std::to_string(PerCoinParts) + " / bet)) FROM decisions WHERE "
                + SoundRow + " GROUP BY session ORDER BY session";
            Statement query(db.Handle, sql.c_str());
            std::vector<SessionPoint> points;
            while (query.Step())
                points.push_back({query.Int(0), query.Int(1), query.Int(2), query.Int(3), query.Int(4)});
            return points;
        });
}

std::vector<JudgedDecision> HistoryStore::Decisions(HistoryScope scope)
{
    return Run(
        [&](Database &db) {
            const std::string sql = std::string("SELECT ") + RowColumns + " FROM decisions WHERE "
                + InScope(scope) + " AND " + SoundRow + " ORDER BY id";
            Statement query(db.Handle, sql.c_str());
            query.Bind(1, session_);
            std::vector<JudgedDecision> records;
            while (query.Step())
                records.push_back(ReadRow(query));
            return records;
        });
}

void HistoryStore::Reset()
{
    thisRun_.clear();
    thisRunStates_.clear();
    thisRunBests_.clear();
    Run(
        [](Database &db) {
            Exec(db.Handle, "BEGIN IMMEDIATE");
            try {
                Exec(db.Handle,
                    "DELETE FROM decisions; DELETE FROM sessions; DELETE FROM line_states; DELETE FROM speed_bests; "
                    "COMMIT");
            } catch (...) {
                sqlite3_exec(db.Handle, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            return true;
        },
        Access::Write);
    // The next decision starts a session of its own: this run's was deleted with the rest.
    session_ = 0;
}

bool HistoryStore::ExportCsv(std::ostream &out)
{
    static constexpr const char *Header[] = {"time", "session", "source", "mode", "game", "bet", "hand",
        "held", "best_hold", "chart_hold", "chart", "chart_id", "held_line", "held_line_name", "chart_line",
        "chart_line_name", "value", "best_value", "chart_value", "units_per_coin", "given_away_per_coin"};
    const auto write = [&out](std::initializer_list<std::string_view> fields) {
        bool first = true;
        for (auto field : fields) {
            if (!first)
                out << ',';
            first = false;
            WriteCsvField(out, field);
        }
        out << "\r\n";
    };
    std::string header;
    for (const char *name : Header)
        header += std::string(header.empty() ? "" : ",") + name;
    out << header << "\r\n";
    const std::string units = std::to_string(CommonDraws);
    Run(
        [&](Database &db) {
            Statement query(
                db.Handle, (std::string("SELECT ") + RowColumns + " FROM decisions WHERE " + SoundRow + " ORDER BY id").c_str());
            while (query.Step() && out) {
                const JudgedDecision r = ReadRow(query);
                write({IsoTime(r.When), std::to_string(query.Int(0)), SourceName(r.Mode), ModeName(r.Mode),
                    r.Game, std::to_string(r.Bet), HeldCardsText(r.Hand, 31), HeldCardsText(r.Hand, r.Held),
                    HeldCardsText(r.Hand, r.BestHeld), HeldCardsText(r.Hand, r.ChartHeld), r.Chart,
                    r.ChartId, LineText(r.HeldLine), r.HeldLineName, LineText(r.ChartLine), r.ChartLineName,
                    std::to_string(r.Value), std::to_string(r.BestValue), std::to_string(r.ChartValue),
                    units, PerCoinUnitsText(r.BestValue - r.Value, r.Bet)});
            }
            return true;
        });
    out.flush();
    return static_cast<bool>(out);
}

bool HistoryStore::SaveLineState(const LineState &state)
{
    if (state.Chart.empty() || state.Line < 1 || state.Step < 0 || state.Due < 0 || state.Seen < 0
        || (!state.ChartId.empty() && state.ChartId.size() != 16))
        return false;
    LineState s = state;
    s.Chart = CappedName(s.Chart);
    Keep(&HistoryStore::WriteState, s, thisRunStates_);
    return true;
}

std::vector<LineState> HistoryStore::LineStates()
{
    return Run(
        [&](Database &db) {
            Statement query(db.Handle,
                "SELECT substr(chart, 1, 400), substr(chart_id, 1, 16), line, step, due, seen FROM line_states "
                "WHERE typeof(line) = 'integer' AND line BETWEEN 1 AND 2147483647 AND typeof(step) = 'integer' "
                "AND step BETWEEN 0 AND 1000 AND typeof(due) = 'integer' AND typeof(seen) = 'integer' "
                "ORDER BY chart, chart_id, line");
            std::vector<LineState> states;
            while (query.Step())
                states.push_back({query.Text(0), query.Text(1), static_cast<int>(query.Int(2)),
                    static_cast<int>(query.Int(3)), query.Int(4), query.Int(5)});
            return states;
        });
}

std::optional<SpeedBest> HistoryStore::BestSpeed(std::string_view game, int seconds)
{
    return Run(
        [&](Database &db) -> std::optional<SpeedBest> {
            Statement query(db.Handle,
                "SELECT decisions, right_decisions, given_away_per_coin_sum, achieved_at FROM speed_bests "
                "WHERE game = ?1 AND seconds = ?2 AND typeof(decisions) = 'integer' "
                "AND typeof(right_decisions) = 'integer' AND right_decisions BETWEEN 0 AND decisions");
            query.Bind(1, CappedName(game)).Bind(2, seconds);
            if (!query.Step())
                return std::nullopt;
            return SpeedBest{std::string(CappedName(game)), seconds, query.Int(0), query.Int(1), query.Int(2), query.Int(3)};
        });
}

bool HistoryStore::KeepSpeed(const SpeedBest &result)
{
    if (result.Game.empty() || result.Seconds <= 0 || result.Decisions <= 0 || result.Right < 0
        || result.Right > result.Decisions || result.GivenAwayPerCoinSum < 0)
        return false;
    SpeedBest r = result;
    r.Game = CappedName(r.Game);
    if (r.When == 0)
        r.When = NowMilliseconds();
    const bool best = Keep(&HistoryStore::WriteBest, r, thisRunBests_);
    if (!best && !InMemory())
        thisRunBests_.pop_back();  // not the best: nothing to carry over
    return best;
}
