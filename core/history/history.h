// The trainer's lasting record: every judged decision in an SQLite database, and the figures a
// learner reads from it (this run and all runs; per source, game, chart line; the costliest
// confusions; progress by session), reset and CSV export.
//
// Nothing is created on disk until the first decision is stored (a query, Reset or ExportCsv
// before that works on an existing file but never creates one). A file that cannot be written,
// stays locked, is damaged, is not a history or comes from a newer version is left exactly as it
// is: the store says what happened in ProblemText() and goes on in memory for the rest of the
// run, with this run's decisions.
//
// Values are exact: whole numbers of coin units (1 / CommonDraws coin) in coins for the coins
// bet, as the trainer counts them. What a learner reads is per coin bet, averaged over the
// decisions (each decision's given away over its bet, so that every bet weighs alike), and
// totals, called so. One store is used from one thread; several processes may
// share one file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.h"
#include "cards.h"
#include "judged_decision.h"

// "table", "lesson", "practice", "exam": as stored.
std::string_view ModeName(DecisionMode mode);
// "table" for the table, "practice" for the three practice modes: as stored.
std::string_view SourceName(DecisionMode mode);

// Why the store went on in memory.
enum class HistoryProblem {
    None,
    Unwritable,  // the file or its folder cannot be created or written
    Locked,      // another program kept the file locked past the waiting time
    Damaged,     // not an SQLite database, not a Zintra history, or failing its check
    Newer,       // written by a newer version of the history
    Failed,      // reading or writing failed after the file was opened
};

enum class HistoryScope {
    Session,   // this run's decisions
    Lifetime,  // all decisions in the file (this run's included)
};

// Sums over a set of decisions; given away is against the best hold.
struct HistoryFigures {
    std::int64_t Decisions = 0;
    std::int64_t Right = 0;  // worth the best value
    std::int64_t CoinsBet = 0;
    std::int64_t GivenAway = 0;  // coin units, in all
    // Each decision's given away over its bet, added up: 1/PerCoinParts coin units.
    std::int64_t GivenAwayPerCoinSum = 0;

    Fraction ShareRight() const;            // Right / Decisions; 0/1 without decisions
    Fraction GivenAwayPerDecision() const;  // coins at the bet; 0/1 without decisions
    Fraction GivenAwayPerHundred() const;   // coins at the bet per 100 decisions (hands)
    // Coins per coin bet, averaged over the decisions; 0/1 without decisions.
    Fraction GivenAwayPerCoinBet() const;
    bool operator==(const HistoryFigures &) const = default;
};

enum class HistoryGroup { Source, Game };

struct GroupFigures {
    std::string Key;  // the source's or the game's name as stored
    HistoryFigures Figures;
    bool operator==(const GroupFigures &) const = default;
};

// One line of a chart as the chart's play. A miss is a hold worth less than the chart's play;
// what a miss gives away is counted against the chart's play.
struct LineFigures {
    std::string Chart;
    int Line = 0;
    std::string Name;  // as last stored
    std::int64_t Opportunities = 0, Misses = 0;
    std::int64_t GivenAway = 0;  // coin units
    std::string ChartId;         // as JudgedDecision's: lines of charts of one name stay apart

    Fraction MissRate() const;  // Misses / Opportunities
    bool operator==(const LineFigures &) const = default;
};

// Held a hold of line HeldLine (0: of no line) where the chart played line RightLine.
struct Confusion {
    std::string Chart;
    int RightLine = 0;
    std::string RightName;
    int HeldLine = 0;
    std::string HeldName;
    std::int64_t Times = 0;
    std::int64_t GivenAway = 0;  // coin units, against the chart's play
    std::string ChartId;         // as JudgedDecision's
    bool operator==(const Confusion &) const = default;
};

// One run (session) of the program, for the progress plot.
struct SessionPoint {
    std::int64_t Session = 0;  // increasing with the start
    std::int64_t Started = 0;  // the first decision's time, ms since 1970 UTC
    std::int64_t Decisions = 0;
    std::int64_t GivenAway = 0;  // coin units, against the best, in all
    std::int64_t GivenAwayPerCoinSum = 0;  // as HistoryFigures'

    Fraction GivenAwayPerHundred() const;  // coins at the bet per 100 decisions
    Fraction GivenAwayPerCoinBet() const;  // as HistoryFigures'

    bool operator==(const SessionPoint &) const = default;
};

// Where a chart line stands in the review schedule (line_schedule.h): a line is its chart's name
// as stored, the chart's fingerprint and its line number, as LineFigures group them.
struct LineState {
    std::string Chart, ChartId;
    int Line = 0;       // from 1
    int Step = 0;       // right answers in a row that moved the line on; 0 after a miss
    std::int64_t Due = 0;   // the day it comes back: days since 1970-01-01
    std::int64_t Seen = 0;  // the day of its last decision
    bool operator==(const LineState &) const = default;
};

// The best result of the speed drill for one game and length.
struct SpeedBest {
    std::string Game;
    int Seconds = 0;
    std::int64_t Decisions = 0, Right = 0;
    std::int64_t GivenAwayPerCoinSum = 0;  // as HistoryFigures'
    std::int64_t When = 0;                 // ms since 1970 UTC
    bool operator==(const SpeedBest &) const = default;
};

// $XDG_DATA_HOME/zintra/history.sqlite3, or $HOME/.local/share/zintra/history.sqlite3 when the
// variable is unset, empty or not an absolute path. "" when neither gives a folder.
std::string HistoryPath(const char *xdgDataHome, const char *home);
// HistoryPath from this process's environment (the account's home folder if HOME is unset).
std::string DefaultHistoryPath();

class HistoryStore {
public:
    // The current layout of the file, kept in PRAGMA user_version; older files are brought
    // forward when opened.
    static constexpr int SchemaVersion = 3;
    // The file's PRAGMA application_id: "ZNTR".
    static constexpr std::int32_t ApplicationId = 0x5A4E5452;

    // Touches nothing yet. With path "" the first decision finds no place for the file and the
    // history is kept in memory. A lock held by another process is waited for busyMilliseconds
    // before the store gives the file up.
    explicit HistoryStore(std::string path, int busyMilliseconds = 2000);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    const std::string &Path() const { return path_; }
    // Stores the decision, committed before it returns (creating the folders and the file with
    // the first one). False for a record that breaks the rules of JudgedDecision: nothing stored.
    bool Add(const JudgedDecision &record);

    // The file is given up: the history is kept in memory (with this run's decisions).
    bool InMemory() const { return problem_ != HistoryProblem::None; }
    HistoryProblem Problem() const { return problem_; }
    // What happened to the file, in one line; "" while there is no problem.
    const std::string &ProblemText() const { return problemText_; }

    HistoryFigures Figures(HistoryScope scope);
    std::vector<GroupFigures> FiguresBy(HistoryScope scope, HistoryGroup group);  // by key
    // The lines of one chart ("" every chart) that were the chart's play, by chart, its
    // fingerprint and line; with chartId, only the lines of the chart of that fingerprint.
    std::vector<LineFigures> Lines(
        HistoryScope scope, std::string_view chart = {}, std::optional<std::string_view> chartId = std::nullopt);
    // Costliest first (then most frequent); a hold of the chart's own line is not a confusion.
    std::vector<Confusion> Confusions(HistoryScope scope, int limit);
    // Every session in the history, oldest first.
    std::vector<SessionPoint> Progress();
    // In the order stored.
    std::vector<JudgedDecision> Decisions(HistoryScope scope);

    // Writes a line's state in place of the one kept (the file is made as with Add). False for a
    // state without a chart, a line below 1, a fingerprint that is not 16 digits, or a negative
    // step or day: nothing stored.
    bool SaveLineState(const LineState &state);
    // Every line's state, by chart, fingerprint and line.
    std::vector<LineState> LineStates();
    // The best speed drill of a game and length, if any.
    std::optional<SpeedBest> BestSpeed(std::string_view game, int seconds);
    // Keeps the result where it beats the best of its game and length: more right decisions, or
    // as many with less given away per coin bet in all. True when it became the best. False
    // with nothing kept for a result of no game, no decisions, or more right than decisions.
    bool KeepSpeed(const SpeedBest &result);

    // Deletes every decision of every run from the file (or from memory), with the lines' states
    // and the speed drill's bests; the next decision starts a new session.
    void Reset();
    // One line of column names and one row per decision, oldest first, with RFC 4180 quoting
    // and line ends. Values are in coin units at the bet (units_per_coin to a coin), and the
    // last column what the decision gave away per coin bet in coin units, exact ("0.2" at five
    // coins). False when the stream failed.
    bool ExportCsv(std::ostream &out);

private:
    struct Database;

    enum class Open { Existing, Create };
    Database *Connect(Open how);
    static std::unique_ptr<Database> MemoryDatabase();  // empty, with the current layout
    void GiveUp(HistoryProblem problem, const std::string &detail);
    void Insert(Database &db, const JudgedDecision &record);
    bool WriteState(Database &db, const LineState &state);
    bool WriteBest(Database &db, const SpeedBest &best);
    template <class Item>
    bool Keep(bool (HistoryStore::*write)(Database &, const Item &), const Item &item, std::vector<Item> &kept);
    // Figures of the decisions in scope grouped by a column of the table (a constant: all).
    std::vector<GroupFigures> Grouped(HistoryScope scope, const char *key);
    // A read that finds the file held by another copy answers without it this time and tries the
    // file again next time; anything else that fails gives the file up for the run.
    enum class Access { Read, Write };
    template <class Query> auto Run(Query query, Access access = Access::Read);

    std::string path_;
    int busyMilliseconds_;
    HistoryProblem problem_ = HistoryProblem::None;
    std::string problemText_;
    std::unique_ptr<Database> db_;     // the file, or memory once the file is given up
    std::unique_ptr<Database> empty_;  // answers queries while there is no file yet
    std::int64_t session_ = 0;         // this run's session in db_; 0 before the first decision
    // This run's decisions, kept so that they move to memory with the store if the file fails.
    std::vector<JudgedDecision> thisRun_;
    std::vector<LineState> thisRunStates_;  // the same for the lines' states
    std::vector<SpeedBest> thisRunBests_;   // and the speed bests
};

// A chart as the record names it: its name; "(older chart)" after it for decisions stored
// before the record kept fingerprints; and where one name stands for charts of several
// fingerprints (sharedName), which one: "my.chart (version 3fa2)".
std::string ChartLabel(std::string_view chart, std::string_view chartId, bool sharedName);

// "you held low pair where 4 to a flush was right: 14 times, 0.4900 coins"; a hold of no line
// is "cards on no line of the chart".
std::string ConfusionText(const Confusion &confusion);

// The progress plot's smoothed line: for each session, the given away per coin bet of it and the
// sessions before it, up to `sessions` in all, averaged over all their decisions (a short session
// weighs little).
std::vector<Fraction> SmoothedProgress(const std::vector<SessionPoint> &progress, int sessions = 5);

// Writes a CSV field: as it is, or in double quotes (doubling the quotes in it) when it holds a
// comma, a double quote, a line break or starts or ends with a blank. A field that starts with
// = + - @, a tab or a carriage return gets a leading ' so that spreadsheets read it as text.
void WriteCsvField(std::ostream &out, std::string_view field);
