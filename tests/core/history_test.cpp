// The trainer's lasting record against files in a temporary folder: exact round trips, figures
// over runs, a killed writer, two writers at once, and files that must be left alone. Expected
// figures are worked out by hand from the fixtures.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "chart_fingerprint.h"
#include "records.h"
#include "recording_display.h"

namespace fs = std::filesystem;

// Readable failures.
void PrintTo(const JudgedDecision &r, std::ostream *out)
{
    *out << r.When << " " << ModeName(r.Mode) << " " << r.Game << " bet " << r.Bet << " cards";
    // Cards are read by position 1 to 5. Each goes through int, so a card held in a narrow integer
    // type prints as its number and not as a character.
    for (int p = 1; p <= 5; ++p)
        *out << " " << int(r.Hand[p]);
    *out << " held " << r.Held << "/" << r.BestHeld << "/" << r.ChartHeld << " chart '" << r.Chart << "' "
         << r.HeldLine << " '" << r.HeldLineName << "' " << r.ChartLine << " '" << r.ChartLineName
         << "' values " << r.Value << "/" << r.BestValue << "/" << r.ChartValue << " id '" << r.ChartId << "'";
}
// The figures print in the order the tests brace-initialise HistoryFigures: decisions, right,
// coins bet, given away, then the per-coin sum. A failed comparison can then be read field by
// field against the literal.
void PrintTo(const HistoryFigures &f, std::ostream *out)
{
    *out << "{" << f.Decisions << " decisions, " << f.Right << " right, " << f.CoinsBet << " bet, "
         << f.GivenAway << " given away, " << f.GivenAwayPerCoinSum << " per coin}";
}
// No names are printed for HistoryProblem, so a mismatch shows the enumerator's underlying number.
void PrintTo(HistoryProblem problem, std::ostream *out)
{
    *out << "problem " << static_cast<int>(problem);
}

namespace {

// Values are kept in units of which one coin is CommonDraws; the CSV export shows it as
// units_per_coin 7669695, so 2 * Coin given away means two coins. A figure's per-coin sum is sixty
// times the units given away over the bet. It is exact for every bet from 1 to 5 because 60
// divides by each: 1 coin given away at bet 5 adds 12 * Coin.
constexpr std::int64_t Coin = CommonDraws;

// A decision at the table, judged by the best play alone.
JudgedDecision AtTable(
    std::int64_t value, std::int64_t best, int bet = 5, const char *game = "jacks-or-better-9-6")
{
    // Mode is left at its default, which the CSV export writes as source and mode "table".
    JudgedDecision r;
    // A fixed, nonzero time in milliseconds since the epoch. Add keeps a nonzero When as given,
    // while a When of 0 is stamped with the current time on storing.
    r.When = 1'765'000'000'000;
    r.Game = game;
    r.Bet = bet;
    // Held bit p - 1 stands for position p, so 0b01111 holds A K Q J of hearts and drops the 9c;
    // the CSV export writes this hold as "A♥ K♥ Q♥ J♥".
    r.Hand = Cards("Ah Kh Qh Jh 9c");
    r.Held = 0b01111;
    // Held, best and chart holds agree, so rightness and cost come from the values alone. The
    // figures count a decision right when value equals best, and give away best minus value
    // whatever the bits.
    r.BestHeld = r.ChartHeld = 0b01111;
    r.Value = value;
    // ChartValue equals best, which keeps the rule that the chart's play is never worth more than
    // the best.
    r.BestValue = r.ChartValue = best;
    return r;
}

// A practice decision judged by a chart: the hold's line and the chart's line.
JudgedDecision ByChart(const char *chart, int heldLine, const char *heldName, int chartLine,
    const char *chartName, std::int64_t value, std::int64_t chartValue, std::int64_t best)
{
    // Built on AtTable, so it shares the fixed time, the 9/6 Jacks or Better game and bet 5; best
    // stays the value of the best play.
    JudgedDecision r = AtTable(value, best);
    r.Mode = DecisionMode::Practice;
    // Positions 4 and 5 are 5h 5d, so Held 0b11000 keeps the low pair, while the best and chart
    // hold 0b01111 keeps the four hearts.
    r.Hand = Cards("Kh Qh 9h 5h 5d");
    r.Held = 0b11000;
    r.BestHeld = r.ChartHeld = 0b01111;
    r.Chart = chart;
    r.HeldLine = heldLine;
    r.HeldLineName = heldName;
    r.ChartLine = chartLine;
    r.ChartLineName = chartName;
    // Set after AtTable, which had made it equal to best; an accepted record needs value ≤
    // chartValue ≤ best.
    r.ChartValue = chartValue;
    return r;
}

JudgedDecision WithId(JudgedDecision r, const char *chartId)
{
    // Only the fingerprint changes. Add accepts it when it is 16 hexadecimal digits and the record
    // names a chart.
    r.ChartId = chartId;
    return r;
}

// The i-th decision of a long stream, different in every field that counts.
JudgedDecision Numbered(int i)
{
    // Value i and best 1000 + i make each record give away 1000 units, and the bet cycles 1 to 5
    // as i grows.
    JudgedDecision r = AtTable(i, 1000 + i, 1 + i % 5);
    // Times one millisecond apart keep every record distinct, so rows read back in insertion order
    // can be matched to Numbered(i) field by field.
    r.When = 1'765'000'000'000 + i;
    return r;
}

std::string Bytes(const fs::path &file)
{
    // A missing or unreadable file gives an empty string, since the stream yields no characters.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path &file, const std::string &bytes)
{
    // The temporary stream truncates the file and closes at the end of the statement, so the bytes
    // are written before the next step reads the file.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::set<std::string> Listing(const fs::path &folder)
{
    // Walks recursively and stores paths relative to the folder. Two listings therefore differ if
    // any file or folder appears anywhere beneath, SQLite's side files included; an empty set
    // means nothing was made under the temporary folder.
    std::set<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// Runs SQL on the file with a connection of the test's own; the first column of the first row.
std::string Sql(const fs::path &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    // Opening with CREATE makes a missing file, which the cases that build other programs'
    // databases rely on. The connection is closed before returning, so the test holds no lock
    // between calls.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_stmt *stmt = nullptr;
    // "(error)" is kept when the statement fails to prepare or stepping fails; "" means no row
    // came back or the first column is NULL.
    std::string result = "(error)";
    // sqlite3_prepare_v2 compiles only the first statement and ignores the rest of the text, so
    // callers pass one statement per call.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            result = sqlite3_column_text(stmt, 0)
                ? reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))
                : "";
        else if (rc == SQLITE_DONE)
            result = "";
    }
    // Finalising a null statement does nothing in SQLite, so this also runs when prepare failed.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Runs body in a child process and returns its exit status (the status 99 when it died).
template <class Body> int InChild(Body body)
{
    const pid_t child = fork();
    // The child leaves through _exit with body's result, skipping the exit handlers and static
    // destructors it inherited from the parent.
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status. 99 stands apart from the 0, 1 and 2 that the
    // bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Gives each test its own temporary folder, with the history file two folders below it, and
// removes the whole tree afterwards.
class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zintra-history-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the buffer in place and creates the folder. A null result
        // stops the test before dir is set.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // data/zintra does not exist yet, so the store must create both folders; the tests check
        // that nothing appears until a decision is accepted.
        file = dir / "data" / "zintra" / "history.sqlite3";
    }
    // remove_all is recursive. The owner keeps write and search rights on dir in every test, so
    // the tree can be removed even after permissions change.
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir, file;
};

TEST(HistoryPath, FollowsTheXdgRules)
{
    // Each case gives XDG_DATA_HOME, HOME and the expected path. An absolute XDG folder is used
    // with a trailing slash dropped. An unset, empty or relative one falls back to
    // HOME/.local/share. With no usable HOME the path is empty, the value HistoryStore takes for a
    // store kept in memory.
    const struct {
        const char *xdg, *home, *path;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data/zintra/history.sqlite3"},
        {"/x/data/", "/home/u", "/x/data/zintra/history.sqlite3"},
        {nullptr, "/home/u", "/home/u/.local/share/zintra/history.sqlite3"},
        {"", "/home/u", "/home/u/.local/share/zintra/history.sqlite3"},
        {"relative/data", "/home/u", "/home/u/.local/share/zintra/history.sqlite3"},  // only absolute paths
        {"/", "/home/u", "/zintra/history.sqlite3"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const auto &c : cases) {
        // A null pointer cannot build a std::string, so unset values are labelled "(unset)".
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(HistoryPath(c.xdg, c.home), c.path);
    }
}

TEST_F(History, NothingIsCreatedBeforeTheFirstDecision)
{
    {
        HistoryStore store(file.string());
        // Reads on a file that does not exist answer empty. Neither they, the CSV export nor Reset
        // create the file.
        EXPECT_EQ(store.Figures(HistoryScope::Lifetime), HistoryFigures{});
        EXPECT_TRUE(store.FiguresBy(HistoryScope::Session, HistoryGroup::Game).empty());
        EXPECT_TRUE(store.Lines(HistoryScope::Lifetime).empty());
        EXPECT_TRUE(store.Confusions(HistoryScope::Lifetime, 5).empty());
        EXPECT_TRUE(store.Progress().empty());
        std::ostringstream csv;
        EXPECT_TRUE(store.ExportCsv(csv));
        store.Reset();
        // A value above the best breaks the record rules. The refusal writes nothing and leaves
        // Problem at None.
        EXPECT_FALSE(store.Add(AtTable(5, 3)));  // refused: worth more than the best
        EXPECT_TRUE(Listing(dir).empty());
        EXPECT_EQ(store.Problem(), HistoryProblem::None);

        // The first accepted decision creates the folders and the file.
        ASSERT_TRUE(store.Add(AtTable(3, 5)));
        EXPECT_TRUE(fs::is_regular_file(file));
        // The folder holding the file is made readable only by its owner (0700).
        EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
        EXPECT_EQ(store.Problem(), HistoryProblem::None);
    }
    // The store closed at the end of the block. WAL mode and user_version live in the file itself,
    // so the test's own connection sees them; version 3 is the layout the upgrade tests bring
    // older files to.
    EXPECT_EQ(Sql(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Sql(file, "PRAGMA user_version"), "3");
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM decisions"), "1");
}

TEST_F(History, DecisionsRoundTripExactly)
{
    // Value 0 against a best of 4000 coins on another game. When = 0 asks the store to stamp the
    // time.
    JudgedDecision withoutTime = AtTable(0, 4000 * Coin, 5, "deuces-wild-full-pay");
    withoutTime.When = 0;
    JudgedDecision exam = ByChart("My chart, \"v2\" ♠", 0, "", 40, "discard everything", 1, 1, 2);
    exam.Mode = DecisionMode::Exam;
    const std::vector<JudgedDecision> stored = {
        AtTable(3 * Coin, 3 * Coin, 1),
        ByChart("expert", 9, "low pair", 8, "4 to a flush", 123456789, 234567890, 345678901),
        exam,
        WithId(ByChart("my.chart", 2, "high pair", 1, "royal flush", 5, 6, 7), "0123456789abcdef"),
        Numbered(7),
    };
    // Taken before any Add, to bound the stamped time from below.
    const auto before = std::chrono::system_clock::now();
    {
        HistoryStore store(file.string());
        for (const auto &r : stored)
            ASSERT_TRUE(store.Add(r));
        ASSERT_TRUE(store.Add(withoutTime));
        EXPECT_EQ(store.Problem(), HistoryProblem::None);
    }
    // A new store is a new session, so the closed store's decisions appear only in the lifetime
    // scope.
    HistoryStore store(file.string());
    EXPECT_TRUE(store.Decisions(HistoryScope::Session).empty());
    auto read = store.Decisions(HistoryScope::Lifetime);
    ASSERT_EQ(read.size(), stored.size() + 1);
    const auto stamped = std::chrono::system_clock::time_point(std::chrono::milliseconds(read.back().When));
    // Stored times are whole milliseconds. A stamp cut from a clock finer than that can fall up to
    // 1 ms before `before`.
    EXPECT_LE(before - std::chrono::milliseconds(1), stamped);
    EXPECT_LE(stamped, std::chrono::system_clock::now());
    // With the stamp copied in, every other field must match the record as it was given.
    withoutTime.When = read.back().When;
    read.pop_back();
    EXPECT_EQ(read, stored);
    // Reading the same row twice gives equal records.
    EXPECT_EQ(store.Decisions(HistoryScope::Lifetime).back(), store.Decisions(HistoryScope::Lifetime).back());
}

TEST_F(History, RecordsBreakingTheRulesAreRefused)
{
    // Each case breaks one rule, starting from a valid practice record.
    const struct {
        const char *what;
        void (*change)(JudgedDecision &);
    } cases[] = {
        {"bet 0", [](JudgedDecision &r) { r.Bet = 0; }},
        {"bet 6", [](JudgedDecision &r) { r.Bet = 6; }},
        {"no game", [](JudgedDecision &r) { r.Game.clear(); }},
        {"card 0", [](JudgedDecision &r) { r.Hand[3] = 0; }},
        {"card 53", [](JudgedDecision &r) { r.Hand[5] = 53; }},
        {"a card twice", [](JudgedDecision &r) { r.Hand[2] = r.Hand[1]; }},
        {"hold 32", [](JudgedDecision &r) { r.Held = 32; }},
        {"negative value", [](JudgedDecision &r) { r.Value = -1; }},
        {"chart's play better than the best", [](JudgedDecision &r) { r.ChartValue = r.BestValue + 1; }},
        {"a line without a chart", [](JudgedDecision &r) { r.Chart.clear(); }},
        {"line -1", [](JudgedDecision &r) { r.ChartLine = -1; }},
        {"unknown mode", [](JudgedDecision &r) { r.Mode = static_cast<DecisionMode>(7); }},
    };
    HistoryStore store(file.string());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JudgedDecision r = ByChart("expert", 9, "low pair", 8, "4 to a flush", 10, 20, 30);
        c.change(r);
        EXPECT_FALSE(store.Add(r));
    }
    // No refused record creates even the data folder.
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_EQ(store.Figures(HistoryScope::Session).Decisions, 0);
}

TEST_F(History, ASecondRunsLifetimeIsBothRuns)
{
    {
        HistoryStore first(file.string());
        first.Add(AtTable(5 * Coin, 5 * Coin));     // right
        first.Add(AtTable(2 * Coin, 3 * Coin, 1));  // gives away 1 coin
        first.Add(ByChart("expert", 9, "low pair", 8, "4 to a flush", 0, 1 * Coin, 3 * Coin));  // 3 coins
    }
    HistoryStore second(file.string());
    second.Add(AtTable(7, 7, 2, "bonus-poker-8-5"));         // right
    second.Add(AtTable(0, 4 * Coin, 2, "bonus-poker-8-5"));  // gives away 4 coins

    // Per coin bet, in sixtieths of a coin: 0, 1, 3/5 in the first run; 0, 4/2 in the second.
    EXPECT_EQ(second.Figures(HistoryScope::Session), (HistoryFigures{2, 1, 4, 4 * Coin, 120 * Coin}));
    // Lifetime sums both runs read from the file. It holds 5 decisions, 2 right, 5 + 1 + 5 + 2 + 2
    // = 15 coins bet and 1 + 3 + 4 = 8 coins given away. Per-coin sixtieths come to 0 + 60 + 36 +
    // 0 + 120 = 216.
    const HistoryFigures lifetime = second.Figures(HistoryScope::Lifetime);
    EXPECT_EQ(lifetime, (HistoryFigures{5, 2, 5 + 1 + 5 + 2 + 2, 8 * Coin, (60 + 36 + 120) * Coin}));
    const Fraction perCoin = lifetime.GivenAwayPerCoinBet();  // (1 + 0.6 + 2) / 5
    EXPECT_EQ(std::make_pair(perCoin.Numerator, perCoin.Denominator), std::make_pair(18L, 25L));
    // All three are reduced fractions in coins, not units. The share right is 2/5, given away per
    // decision is 8 coins over 5, and per hundred decisions it is 800 / 5 = 160 coins.
    const Fraction share = lifetime.ShareRight(), perDecision = lifetime.GivenAwayPerDecision(),
                   perHundred = lifetime.GivenAwayPerHundred();
    EXPECT_EQ(std::make_pair(share.Numerator, share.Denominator), std::make_pair(2L, 5L));
    EXPECT_EQ(std::make_pair(perDecision.Numerator, perDecision.Denominator), std::make_pair(8L, 5L));
    EXPECT_EQ(std::make_pair(perHundred.Numerator, perHundred.Denominator), std::make_pair(160L, 1L));

    // Groups come sorted by key. AtTable records count as "table" and the practice-mode record as
    // "practice".
    EXPECT_EQ(second.FiguresBy(HistoryScope::Lifetime, HistoryGroup::Source),
        (std::vector<GroupFigures>{
            {"practice", {1, 0, 5, 3 * Coin, 36 * Coin}}, {"table", {4, 2, 10, 5 * Coin, 180 * Coin}}}));
    // The 9/6 group holds the three first-run decisions: 5 + 1 + 5 = 11 coins bet, 4 coins given
    // away, 0 + 60 + 36 = 96 sixtieths.
    EXPECT_EQ(second.FiguresBy(HistoryScope::Lifetime, HistoryGroup::Game),
        (std::vector<GroupFigures>{{"bonus-poker-8-5", {2, 1, 4, 4 * Coin, 120 * Coin}},
            {"jacks-or-better-9-6", {3, 1, 11, 4 * Coin, 96 * Coin}}}));
    EXPECT_EQ(second.FiguresBy(HistoryScope::Session, HistoryGroup::Source),
        (std::vector<GroupFigures>{{"table", {2, 1, 4, 4 * Coin, 120 * Coin}}}));

    // Progress has one point per session, in session order. The first run's three decisions gave
    // away 4 coins, which is 400/3 per hundred.
    const auto progress = second.Progress();
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_LT(progress[0].Session, progress[1].Session);
    EXPECT_EQ(progress[0].Decisions, 3);
    EXPECT_EQ(progress[0].GivenAway, 4 * Coin);
    EXPECT_EQ(progress[0].GivenAwayPerHundred().Numerator, 400);
    EXPECT_EQ(progress[0].GivenAwayPerHundred().Denominator, 3);
    EXPECT_EQ(progress[1].Decisions, 2);
    EXPECT_EQ(progress[1].GivenAwayPerHundred().Numerator, 200);
    EXPECT_EQ(progress[1].GivenAwayPerHundred().Denominator, 1);
    // Per coin bet: (0 + 1 + 0.6) / 3 and (0 + 2) / 2.
    EXPECT_EQ(progress[0].GivenAwayPerCoinBet().Numerator, 8);
    EXPECT_EQ(progress[0].GivenAwayPerCoinBet().Denominator, 15);
    EXPECT_EQ(progress[1].GivenAwayPerCoinBet().Numerator, 1);
    EXPECT_EQ(progress[1].GivenAwayPerCoinBet().Denominator, 1);
}

// Decisions at different bets: what each gave away over its bet, averaged; the total in coins at
// the bets. Given away 1 coin at 1 coin bet, 3 at 2, 4 at 5, none at 3, 1 at 4: per coin bet 1,
// 1.5, 0.8, 0, 0.25, on average 3.55 / 5 = 0.71 (not the 9 coins over 15 bet, 0.6, nor the 9
// coins over 5 decisions, 1.8).
TEST_F(History, GivenAwayPerCoinBetIsTheDecisionsAverageAtEveryBet)
{
    HistoryStore store(file.string());
    const struct {
        int bet;
        std::int64_t value, best;
        const char *perCoin;  // the CSV's, in coin units per coin bet
    } decisions[] = {
        {1, 2 * Coin, 3 * Coin, "7669695"},
        {2, 0, 3 * Coin, "11504542.5"},
        {5, 1 * Coin, 5 * Coin, "6135756"},
        {3, 6 * Coin, 6 * Coin, "0"},
        {4, 3 * Coin, 4 * Coin, "1917423.75"},
    };
    for (const auto &d : decisions)
        ASSERT_TRUE(store.Add(AtTable(d.value, d.best, d.bet)));
    const HistoryFigures all = store.Figures(HistoryScope::Lifetime);
    EXPECT_EQ(all, (HistoryFigures{5, 1, 15, 9 * Coin, 213 * Coin}));  // 3.55 coins in sixtieths
    const Fraction perCoin = all.GivenAwayPerCoinBet();
    EXPECT_EQ(std::make_pair(perCoin.Numerator, perCoin.Denominator), std::make_pair(71L, 100L));
    // The text is the per-coin sum over the decisions, 213 / (60 × 5) = 0.71, to four places.
    EXPECT_EQ(PerCoinAverageText(all.GivenAwayPerCoinSum, all.Decisions), "0.7100");
    // 1 + 3 + 4 + 0 + 1 = 9 coins, whatever the bets.
    EXPECT_EQ(CoinsText(all.GivenAway), "9.0000");
    const auto progress = store.Progress();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].GivenAwayPerCoinSum, 213 * Coin);
    // With one session the smoothed point is that session's average.
    const auto smoothed = SmoothedProgress(progress);
    ASSERT_EQ(smoothed.size(), 1u);
    EXPECT_EQ(std::make_pair(smoothed[0].Numerator, smoothed[0].Denominator), std::make_pair(71L, 100L));

    // The CSV's last column, per decision, exact: its mean is the average above.
    std::ostringstream csv;
    ASSERT_TRUE(store.ExportCsv(csv));
    std::istringstream rows(csv.str());
    std::string row;
    // Rows end in CRLF, and getline splits at \n only, so each row keeps its \r.
    std::getline(rows, row);
    EXPECT_TRUE(row.ends_with(",units_per_coin,given_away_per_coin\r")) << row;
    // Rows come in the order added. Each ends with the units per coin, then the units given away
    // over the bet: 3 coins at bet 2 is 3 × 7669695 / 2 = 11504542.5.
    for (const auto &d : decisions) {
        ASSERT_TRUE(std::getline(rows, row));
        EXPECT_TRUE(row.ends_with(",7669695," + std::string(d.perCoin) + "\r")) << row;
    }
}

TEST_F(History, ChartLinesAndTheCostliestConfusions)
{
    HistoryStore store(file.string());
    const JudgedDecision decisions[] = {
        // expert, line 8 "4 to a flush" was right: held it twice, low pair (line 9) three times,
        // nothing of the chart once.
        ByChart("expert", 8, "4 to a flush", 8, "4 to a flush", 50, 50, 50),
        ByChart("expert", 8, "4 to a flush", 8, "4 to a flush", 50, 50, 60),  // the chart's play
        ByChart("expert", 9, "low pair", 8, "4 to a flush", 40, 50, 50),
        ByChart("expert", 9, "low pair", 8, "4 to a flush", 30, 50, 50),
        ByChart("expert", 9, "low pair", 8, "4 to a flush", 45, 50, 50),
        ByChart("expert", 0, "", 8, "4 to a flush", 20, 50, 50),
        // line 9 right: held line 8 once at no cost against the chart (worth as much)
        ByChart("expert", 8, "4 to a flush", 9, "low pair", 70, 70, 80),
        // one high card (line 20): the player held another high card of the same line
        ByChart("expert", 20, "one high card", 20, "one high card", 10, 12, 12),
        ByChart("basic", 14, "low pair", 13, "4 to a flush", 0, 100, 100),
        AtTable(1, 2),  // no chart: no line
    };
    for (const auto &d : decisions)
        ASSERT_TRUE(store.Add(d));

    EXPECT_EQ(store.Lines(HistoryScope::Session, "expert"),
        (std::vector<LineFigures>{{"expert", 8, "4 to a flush", 6, 4, 10 + 20 + 5 + 30, ""},
            {"expert", 9, "low pair", 1, 0, 0, ""}, {"expert", 20, "one high card", 1, 1, 2, ""}}));
    const auto all = store.Lines(HistoryScope::Lifetime);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (LineFigures{"basic", 13, "4 to a flush", 1, 1, 100, ""}));
    EXPECT_EQ(all[1].MissRate().Numerator, 2);
    EXPECT_EQ(all[1].MissRate().Denominator, 3);

    EXPECT_EQ(store.Confusions(HistoryScope::Lifetime, 10),
        (std::vector<Confusion>{{"basic", 13, "4 to a flush", 14, "low pair", 1, 100, ""},
            {"expert", 8, "4 to a flush", 9, "low pair", 3, 35, ""},
            {"expert", 8, "4 to a flush", 0, "", 1, 30, ""}}));
    // The second argument caps how many are returned.
    EXPECT_EQ(store.Confusions(HistoryScope::Session, 1).size(), 1u);

    // The weak spots to drill: the confusion with low pair, the rest of line 8 (the hold of no
    // line), line 20 (a miss within the line).
    EXPECT_EQ(WeakSpotsOf("expert", all, store.Confusions(HistoryScope::Lifetime, 10)),
        (std::vector<WeakSpot>{{{8, 9}, 35}, {{8, 0}, 30}, {{20, 0}, 2}}));
    // basic has its one confusion as its only weak spot.
    EXPECT_EQ(WeakSpotsOf("basic", all, store.Confusions(HistoryScope::Lifetime, 10)),
        (std::vector<WeakSpot>{{{13, 14}, 100}}));
    // A chart with no records gives no weak spots.
    EXPECT_TRUE(WeakSpotsOf("beginner", all, store.Confusions(HistoryScope::Lifetime, 10)).empty());
}

// Two charts of one name (a file of the player's changed between runs, a preset made again) have
// other lines under the same numbers: their figures, confusions and weak spots stay apart.
TEST_F(History, ChartsOfOneNameStayApartByTheirFingerprints)
{
    // Two fingerprints under one chart name, plus a record stored without one.
    constexpr const char *First = "1111111111111111", *Second = "2222222222222222";
    HistoryStore store(file.string());
    for (const auto &r : {
             WithId(ByChart("my.chart", 4, "low pair", 3, "4 to a flush", 1, 5, 5), First),
             WithId(ByChart("my.chart", 4, "low pair", 3, "4 to a flush", 2, 5, 5), First),
             WithId(ByChart("my.chart", 0, "", 3, "high pair", 0, 9, 9), Second),
             ByChart("my.chart", 5, "one high card", 3, "three of a kind", 7, 8, 8),  // stored before ids
         })
        ASSERT_TRUE(store.Add(r));

    // One chart name splits into rows by fingerprint, the empty one first, then ascending. Line
    // number 3 names a different line in each.
    EXPECT_EQ(store.Lines(HistoryScope::Lifetime, "my.chart"),
        (std::vector<LineFigures>{{"my.chart", 3, "three of a kind", 1, 1, 1, ""},
            {"my.chart", 3, "4 to a flush", 2, 2, 7, First}, {"my.chart", 3, "high pair", 1, 1, 9, Second}}));
    // A fingerprint narrows the result to its own rows, and an unknown one gives none.
    EXPECT_EQ(store.Lines(HistoryScope::Lifetime, "my.chart", Second),
        (std::vector<LineFigures>{{"my.chart", 3, "high pair", 1, 1, 9, Second}}));
    EXPECT_TRUE(store.Lines(HistoryScope::Lifetime, "my.chart", "3333333333333333").empty());
    const auto confusions = store.Confusions(HistoryScope::Lifetime, 10);
    // Sorted by cost, most first: 9, then 7 from two misses of 4 and 3, then 1.
    EXPECT_EQ(confusions,
        (std::vector<Confusion>{{"my.chart", 3, "high pair", 0, "", 1, 9, Second},
            {"my.chart", 3, "4 to a flush", 4, "low pair", 2, 7, First},
            {"my.chart", 3, "three of a kind", 5, "one high card", 1, 1, ""}}));

    // Weak spots of the chart judged by only: not the lines of another chart of its name.
    const auto lines = store.Lines(HistoryScope::Lifetime, "my.chart");
    // Given a fingerprint, only that version's confusions count.
    EXPECT_EQ(WeakSpotsOf("my.chart", lines, confusions, First), (std::vector<WeakSpot>{{{3, 4}, 7}}));
    EXPECT_EQ(WeakSpotsOf("my.chart", lines, confusions, Second), (std::vector<WeakSpot>{{{3, 0}, 9}}));
    EXPECT_TRUE(WeakSpotsOf("my.chart", lines, confusions, "3333333333333333").empty());

    // With true, an empty fingerprint reads "older chart" and a fingerprint shows its first four
    // digits; with false the name stands alone.
    EXPECT_EQ(ChartLabel("my.chart", "", true), "my.chart (older chart)");
    EXPECT_EQ(ChartLabel("my.chart", Second, true), "my.chart (version 2222)");
    EXPECT_EQ(ChartLabel("Expert chart", First, false), "Expert chart");

    // A fingerprint is 16 hexadecimal digits, and only with a chart.
    JudgedDecision bad = WithId(ByChart("my.chart", 4, "low pair", 3, "4 to a flush", 1, 5, 5), "12345");
    EXPECT_FALSE(store.Add(bad));
    // A fingerprint on a record without a chart is refused.
    bad = WithId(AtTable(1, 2), First);
    EXPECT_FALSE(store.Add(bad));
}

// A file of the first layout (before fingerprints) is brought forward with every decision in it;
// its charts are older charts.
TEST_F(History, AFileOfTheFirstLayoutKeepsEveryDecision)
{
    const std::vector<JudgedDecision> old = {AtTable(3, 5), ByChart("expert", 9, "low pair", 8, "4 to a flush", 1, 2, 3)};
    {
        HistoryStore store(file.string());
        for (const auto &r : old)
            ASSERT_TRUE(store.Add(r));
    }
    // Back to the first layout, as the version before wrote it.
    for (const char *sql : {"DROP INDEX decisions_by_chart_line", "ALTER TABLE decisions DROP COLUMN chart_id",
             "CREATE INDEX decisions_by_chart_line ON decisions (chart, chart_line)", "PRAGMA user_version = 1"})
        Sql(file, sql);
    // The statements above drop the index before the column, as SQLite will not drop a column an
    // index uses. They then put back the first layout's index and version 1.
    ASSERT_EQ(Sql(file, "PRAGMA user_version"), "1");
    ASSERT_EQ(Sql(file, "SELECT count(*) FROM pragma_table_info('decisions') WHERE name = 'chart_id'"), "0");

    // Opening the old file keeps working; every decision reads back with an empty fingerprint.
    HistoryStore store(file.string());
    // The records were stored without fingerprints, so they compare equal after the column is
    // gone.
    EXPECT_EQ(store.Decisions(HistoryScope::Lifetime), old);
    EXPECT_EQ(store.Lines(HistoryScope::Lifetime, "expert", ""),
        (std::vector<LineFigures>{{"expert", 8, "4 to a flush", 1, 1, 1, ""}}));
    ASSERT_TRUE(store.Add(WithId(ByChart("expert", 9, "low pair", 8, "4 to a flush", 1, 2, 3), "0123456789abcdef")));
    EXPECT_EQ(store.Problem(), HistoryProblem::None);
    EXPECT_EQ(Sql(file, "PRAGMA user_version"), "3");
    EXPECT_EQ(store.Lines(HistoryScope::Lifetime, "expert").size(), 2u);
}

// A file of the second layout (before the lines' schedule and the speed bests) is brought
// forward with every decision in it, and keeps the new tables' rows from then on.
TEST_F(History, AFileOfTheSecondLayoutKeepsEveryDecision)
{
    const std::vector<JudgedDecision> old = {AtTable(3, 5),
        WithId(ByChart("expert", 9, "low pair", 8, "4 to a flush", 1, 2, 3), "0123456789abcdef")};
    {
        HistoryStore store(file.string());
        for (const auto &r : old)
            ASSERT_TRUE(store.Add(r));
    }
    // The second layout: both newer tables removed and version 2 set.
    for (const char *sql : {"DROP TABLE line_states", "DROP TABLE speed_bests", "PRAGMA user_version = 2"})
        Sql(file, sql);
    ASSERT_EQ(Sql(file, "SELECT count(*) FROM sqlite_schema WHERE name = 'line_states'"), "0");

    HistoryStore store(file.string());
    EXPECT_EQ(store.Decisions(HistoryScope::Lifetime), old);
    // A migrated file has no line states until one is saved. Saving brings the file to version 3
    // and leaves its decisions as they were.
    EXPECT_TRUE(store.LineStates().empty());
    // Chart, fingerprint and line, then three numbers the store keeps as given.
    const LineState state{"expert", "0123456789abcdef", 8, 1, 20806, 20805};
    ASSERT_TRUE(store.SaveLineState(state));
    EXPECT_EQ(store.Problem(), HistoryProblem::None);
    EXPECT_EQ(Sql(file, "PRAGMA user_version"), "3");
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM decisions"), "2");
    EXPECT_EQ(store.LineStates(), std::vector<LineState>{state});
}

// A line's state replaces the one kept for its chart, fingerprint and line; states that break
// the rules are refused; Reset takes them away with the decisions.
TEST_F(History, LineStatesAreKeptPerChartFingerprintAndLine)
{
    {
        HistoryStore store(file.string());
        EXPECT_TRUE(store.LineStates().empty());
        for (const LineState &bad : {LineState{"", "", 3, 0, 1, 1}, LineState{"expert", "", 0, 0, 1, 1},
                 LineState{"expert", "0123", 3, 0, 1, 1}, LineState{"expert", "", 3, -1, 1, 1},
                 LineState{"expert", "", 3, 0, -1, 1}})
            EXPECT_FALSE(store.SaveLineState(bad));
        EXPECT_TRUE(Listing(dir).empty());  // nothing written for them

        ASSERT_TRUE(store.SaveLineState({"expert", "0123456789abcdef", 8, 1, 20806, 20805}));
        ASSERT_TRUE(store.SaveLineState({"expert", "fedcba9876543210", 8, 0, 20805, 20805}));
        ASSERT_TRUE(store.SaveLineState({"expert", "0123456789abcdef", 3, 2, 20808, 20805}));
        // Same chart, fingerprint and line as the first save, so it replaces that state.
        ASSERT_TRUE(store.SaveLineState({"expert", "0123456789abcdef", 8, 2, 20809, 20806}));
    }
    HistoryStore store(file.string());
    // Read back ordered by fingerprint, then by line.
    EXPECT_EQ(store.LineStates(), (std::vector<LineState>{{"expert", "0123456789abcdef", 3, 2, 20808, 20805},
                                      {"expert", "0123456789abcdef", 8, 2, 20809, 20806},
                                      {"expert", "fedcba9876543210", 8, 0, 20805, 20805}}));
    // A decision goes first so the file exists, and Reset then removes the states along with the
    // decisions.
    store.Add(AtTable(1, 2));
    store.Reset();
    EXPECT_TRUE(store.LineStates().empty());
}

// The best of each game and length: more right decisions, or as many with less given away.
TEST_F(History, TheSpeedDrillsBestPerGameAndLength)
{
    HistoryStore store(file.string());
    // No best is kept yet for this game and length.
    EXPECT_FALSE(store.BestSpeed("jacks-or-better-9-6", 60));
    // A result, and whether KeepSpeed should take it as the new best.
    struct Case {
        SpeedBest result;
        bool best;
    };
    // Fields are game, length in the drill's units, decisions, right, given away, and a time used
    // here as the trace label.
    const std::vector<Case> cases = {
        {{"jacks-or-better-9-6", 60, 0, 0, 0, 1}, false},  // no decisions
        {{"jacks-or-better-9-6", 60, 3, 4, 0, 1}, false},  // more right than decisions
        {{"", 60, 3, 2, 0, 1}, false},
        {{"jacks-or-better-9-6", 60, 20, 18, 300, 1}, true},
        {{"jacks-or-better-9-6", 60, 25, 17, 100, 2}, false},  // fewer right
        {{"jacks-or-better-9-6", 60, 19, 18, 300, 3}, false},  // as many, as much given away
        {{"jacks-or-better-9-6", 60, 19, 18, 120, 4}, true},   // as many, less given away
        {{"jacks-or-better-9-6", 180, 40, 30, 900, 5}, true},  // another length
        {{"bonus-poker-8-5", 60, 10, 9, 0, 6}, true},          // another game
        {{"jacks-or-better-9-6", 60, 30, 19, 2000, 7}, true},  // more right, more given away
    };
    // KeepSpeed is true only when the result becomes the kept best. Invalid results are false, and
    // so are valid ones that do not beat the best.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result.When);
        EXPECT_EQ(store.KeepSpeed(c.result), c.best);
    }
    // The last kept best shows that more right decisions win even with more given away.
    EXPECT_EQ(store.BestSpeed("jacks-or-better-9-6", 60), (SpeedBest{"jacks-or-better-9-6", 60, 30, 19, 2000, 7}));
    EXPECT_EQ(store.BestSpeed("jacks-or-better-9-6", 180), (SpeedBest{"jacks-or-better-9-6", 180, 40, 30, 900, 5}));
    EXPECT_EQ(store.BestSpeed("bonus-poker-8-5", 60), (SpeedBest{"bonus-poker-8-5", 60, 10, 9, 0, 6}));
    EXPECT_FALSE(store.BestSpeed("bonus-poker-8-5", 180));
    // Reset removes the speed bests too.
    store.Reset();
    EXPECT_FALSE(store.BestSpeed("jacks-or-better-9-6", 60));
}

// Without a file the states and bests of the run are kept in memory.
TEST(HistoryInMemory, KeepsTheLinesStatesAndTheSpeedBests)
{
    // An empty path keeps everything in memory; line states and speed bests still work for the
    // run.
    HistoryStore store("");
    ASSERT_TRUE(store.SaveLineState({"expert", "", 4, 0, 20805, 20805}));
    EXPECT_TRUE(store.InMemory());
    ASSERT_TRUE(store.KeepSpeed({"jacks-or-better-9-6", 60, 5, 5, 0, 1}));
    EXPECT_EQ(store.LineStates(), (std::vector<LineState>{{"expert", "", 4, 0, 20805, 20805}}));
    EXPECT_EQ(store.BestSpeed("jacks-or-better-9-6", 60), (SpeedBest{"jacks-or-better-9-6", 60, 5, 5, 0, 1}));
}

TEST_F(History, AKilledWriterLeavesASoundFileWithEveryCommittedDecision)
{
    // How many indices the child must report before it is killed.
    constexpr int Confirmed = 300;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        HistoryStore store(file.string());
        // The child adds forever and reports each index only after Add returns, so every reported
        // index is a finished Add.
        for (int i = 0;; ++i) {
            store.Add(Numbered(i));
            // If the store falls back to memory or a report fails, the child exits 1 and the
            // parent never reaches Confirmed.
            if (store.InMemory() || write(pipeEnds[1], &i, sizeof i) != sizeof i)
                _exit(1);
        }
    }
    close(pipeEnds[1]);
    int last = -1;
    // Each index is written as one int, a write too small for a pipe to split. Reads return the
    // indices in order and stop at Confirmed, or at end of file if the child ended.
    while (last < Confirmed && read(pipeEnds[0], &last, sizeof last) == sizeof last) {}
    // SIGKILL gives the store no chance to close or checkpoint.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    // Anything short of Confirmed means the child stopped on its own.
    ASSERT_EQ(last, Confirmed);

    // The test's connection opens the file after the kill and reads the WAL left behind.
    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
    HistoryStore store(file.string());
    const auto read = store.Decisions(HistoryScope::Lifetime);
    EXPECT_EQ(store.Problem(), HistoryProblem::None);
    // Indices 0 to Confirmed were reported, which is Confirmed + 1 rows, so more than Confirmed
    // rows means all of them survived. The loop below then checks for gaps or reordering.
    ASSERT_GT(read.size(), std::size_t{Confirmed});
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(read[i], Numbered(static_cast<int>(i))) << "decision " << i;
}

TEST_F(History, TwoProcessesShareOneFile)
{
    constexpr int Each = 200;
    pid_t children[2];
    for (pid_t &child : children) {
        child = fork();
        if (child == 0) {
            // A longer wait for the lock than the 50 of the lock tests, so two writers taking
            // turns do not give the file up.
            HistoryStore store(file.string(), 10000);  // patient on a busy machine
            for (int i = 0; i < Each; ++i)
                store.Add(Numbered(i));
            // The exit status tells the parent whether the store stayed on the file.
            _exit(store.InMemory() ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
    HistoryStore store(file.string());
    // Every decision from both children is in the file.
    EXPECT_EQ(store.Figures(HistoryScope::Lifetime).Decisions, 2 * Each);
    const auto progress = store.Progress();
    // One session per process, each holding all 200 of its decisions.
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0].Decisions, Each);
    EXPECT_EQ(progress[1].Decisions, Each);
}

// Files the store must not touch. Each is refused at the first decision and left byte for byte
// as it was; the store goes on in memory with this run's decisions.
TEST_F(History, FilesItCannotUseAreLeftAsTheyAre)
{
    // 200 decisions make a file of more than five 4096-byte pages, which the damaged-page case
    // needs.
    const auto makeHistory = [&] {
        HistoryStore store(file.string());
        for (int i = 0; i < 200; ++i)
            store.Add(Numbered(i));
    };
    const struct {
        const char *what;
        std::function<void()> make;
        HistoryProblem problem;
    } cases[] = {
        {"not a database",
            [&] {
                fs::create_directories(file.parent_path());
                Write(file, std::string(3000, 'x'));
            },
            HistoryProblem::Damaged},
        {"a damaged page",
            [&] {
                makeHistory();
                std::string bytes = Bytes(file);
                ASSERT_GT(bytes.size(), 5 * 4096u);
                // Overwrites 2000 bytes inside the fourth page, past its first 8 bytes, with a
                // constant byte.
                bytes.replace(3 * 4096 + 8, 2000, std::string(2000, '\x5a'));
                Write(file, bytes);
            },
            HistoryProblem::Damaged},
        {"another program's database",
            [&] {
                fs::create_directories(file.parent_path());
                // A decisions table the store did not make, in a file without the store's
                // application id.
                Sql(file, "CREATE TABLE decisions (x)");
            },
            HistoryProblem::Damaged},
        {"a history of a negative version",
            [&] {
                makeHistory();
                Sql(file, "PRAGMA user_version = -1");
            },
            HistoryProblem::Damaged},
        {"another program's empty database",
            [&] {
                fs::create_directories(file.parent_path());
                // An empty database carrying another application id.
                Sql(file, "PRAGMA application_id = 1234");
            },
            HistoryProblem::Damaged},
        {"a history whose tables cannot be made",
            [&] {
                fs::create_directories(file.parent_path());
                // The store's own application id, but a sessions table of another shape keeps the
                // history's tables from being made. This is reported as Failed and not Damaged.
                Sql(file, "PRAGMA application_id = " + std::to_string(HistoryStore::ApplicationId));
                Sql(file, "CREATE TABLE sessions (x)");
            },
            HistoryProblem::Failed},
        {"a newer version's history",
            [&] {
                makeHistory();
                // Version 4 is above the 3 this store writes, so the file is Newer.
                Sql(file, "PRAGMA user_version = 4");
            },
            HistoryProblem::Newer},
        {"a folder in the way", [&] { fs::create_directories(file); }, HistoryProblem::Unwritable},
        {"a file where a folder must be", [&] { Write(dir / "data", "x"); }, HistoryProblem::Unwritable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no data folder.
        fs::remove_all(dir / "data");
        c.make();
        // A snapshot to compare against afterwards: the listing of everything, and the file's
        // bytes when there is one.
        const auto listing = Listing(dir);
        const std::string bytes = fs::is_regular_file(file) ? Bytes(file) : "";

        HistoryStore store(file.string());
        // The first Add meets the file and records the problem. It still succeeds, keeping the
        // decision in memory.
        EXPECT_TRUE(store.Add(AtTable(1 * Coin, 2 * Coin)));
        EXPECT_EQ(store.Problem(), c.problem);
        EXPECT_TRUE(store.InMemory());
        EXPECT_TRUE(store.Add(AtTable(2 * Coin, 2 * Coin)));
        // 2 decisions, 1 right, 10 coins bet, 1 coin given away at bet 5, which is 60 / 5 = 12
        // sixtieths.
        EXPECT_EQ(store.Figures(HistoryScope::Session), (HistoryFigures{2, 1, 10, Coin, 12 * Coin}));
        // Lifetime holds only this run's decisions; nothing was read from the file.
        EXPECT_EQ(store.Figures(HistoryScope::Lifetime).Decisions, 2);
        EXPECT_EQ(store.ProblemText().find('\n'), std::string::npos);
        // The problem text is one line and names the file's path.
        EXPECT_NE(store.ProblemText().find(file.string()), std::string::npos) << store.ProblemText();

        EXPECT_EQ(Listing(dir), listing);
        // Cases with no file beforehand have no bytes to compare.
        if (!bytes.empty()) {
            EXPECT_TRUE(Bytes(file) == bytes);
        }
    }
}

// What a run killed while creating the file leaves behind.
TEST_F(History, AnEmptyFileBecomesAHistory)
{
    fs::create_directories(file.parent_path());
    Write(file, "");
    HistoryStore store(file.string());
    EXPECT_TRUE(store.Add(AtTable(1, 2)));
    EXPECT_EQ(store.Problem(), HistoryProblem::None);
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM decisions"), "1");
}

TEST_F(History, AFileThatCannotBeWrittenIsLeftAsItIs)
{
    {
        HistoryStore store(file.string());
        store.Add(AtTable(1, 2));
    }
    // The folder becomes 0711: the owner keeps every right and others may only pass through.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // The file becomes read-only for everyone (0444).
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string bytes = Bytes(file);
    const auto listing = Listing(dir);
    // Runs in a child so that dropping privileges leaves the test process unchanged. As root it
    // switches to uid and gid 65534, group first, because once setuid drops root the process can
    // no longer change its group; it returns 2 if either fails.
    const int status = InChild([&] {
        // root writes anyway: the check runs as a user without rights.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 2;
        HistoryStore store(file.string());
        store.Add(AtTable(1, 2));
        // 0 only when the store reports Unwritable and still counts the decision in its session.
        return store.Problem() == HistoryProblem::Unwritable
                && store.Figures(HistoryScope::Session).Decisions == 1
            ? 0
            : 1;
    });
    EXPECT_EQ(status, 0);
    // Both the file's bytes and the folder's listing must be unchanged.
    EXPECT_TRUE(Bytes(file) == bytes);
    EXPECT_EQ(Listing(dir), listing);
}

TEST_F(History, AFileLockedTooLongIsGivenUp)
{
    {
        HistoryStore store(file.string());
        store.Add(AtTable(1, 2));
    }
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Another connection takes the write lock with BEGIN IMMEDIATE and keeps it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Gives the store a wait of 50 before it gives up on the lock.
    HistoryStore store(file.string(), 50);
    store.Add(AtTable(3, 4));
    // With the file Locked, the store goes on in memory.
    EXPECT_EQ(store.Problem(), HistoryProblem::Locked);
    store.Add(AtTable(4, 4));
    // Here the figures are in units. Values 3 and 4 against a best of 4 give 2 decisions, 1 right,
    // 10 coins bet, 1 unit given away and 60 × 1 / 5 = 12.
    EXPECT_EQ(store.Figures(HistoryScope::Session), (HistoryFigures{2, 1, 10, 1, 12}));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // After the lock is released, the file still holds only the first run's decision; the
    // in-memory ones are not written later.
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM decisions"), "1");
}

// A read while another copy holds the file answers without it, and does not give the file up:
// the next read, once the file is free, has it.
TEST_F(History, AReadOfABusyFileTriesAgainNextTime)
{
    {
        HistoryStore store(file.string());
        store.Add(AtTable(1, 2));
    }
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    HistoryStore store(file.string(), 50);
    // While the lock is held, a read answers with empty figures and sets no problem.
    EXPECT_EQ(store.Figures(HistoryScope::Lifetime), HistoryFigures{});
    EXPECT_EQ(store.Problem(), HistoryProblem::None);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the lock is gone, the same store reads the file.
    EXPECT_EQ(store.Figures(HistoryScope::Lifetime).Decisions, 1);
    ASSERT_TRUE(store.Add(AtTable(3, 4)));
    EXPECT_EQ(store.Problem(), HistoryProblem::None);
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM decisions"), "2");
}

// Once a store is closed the file alone holds every decision, even while another copy of the
// program still has it open: a copy of just that file reads back whole.
TEST_F(History, AClosedStoresFileAloneHoldsEveryDecision)
{
    // Kept open throughout, so the file is still in use by another connection when store closes.
    HistoryStore other(file.string());
    ASSERT_TRUE(other.Add(Numbered(0)));
    {
        HistoryStore store(file.string());
        for (int i = 1; i <= 50; ++i)
            ASSERT_TRUE(store.Add(Numbered(i)));
    }
    const fs::path copy = dir / "copy.sqlite3";
    // copy_file copies only the main file.
    fs::copy_file(file, copy);
    // No side file went with the copy. The count of 51 then shows that closing store put its
    // decisions into the main file though other still had it open.
    EXPECT_FALSE(fs::exists(dir / "copy.sqlite3-wal"));
    EXPECT_EQ(Sql(copy, "SELECT count(*) FROM decisions"), "51");
    // The store reads the copy as well.
    EXPECT_EQ(HistoryStore(copy.string()).Decisions(HistoryScope::Lifetime).size(), 51u);
}

// After a reset the next decision starts a session of its own, which the file has.
TEST_F(History, ResetStartsANewSession)
{
    HistoryStore store(file.string());
    store.Add(Numbered(1));
    // Reset comes while a session holds a decision.
    store.Reset();
    EXPECT_EQ(store.Figures(HistoryScope::Session), HistoryFigures{});
    store.Add(Numbered(2));
    EXPECT_EQ(store.Figures(HistoryScope::Session).Decisions, 1);
    // Reset removed the earlier session with its decisions, so the file holds one session: the one
    // the next decision started.
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM sessions"), "1");
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM decisions JOIN sessions ON sessions.id = decisions.session"), "1");
    ASSERT_EQ(store.Progress().size(), 1u);
}

TEST_F(History, ResetEmptiesTheFileForEveryRun)
{
    HistoryStore store(file.string());
    for (int i = 0; i < 3; ++i)
        store.Add(Numbered(i));
    {
        // A second store on the same file sees all four decisions, three of them from store.
        HistoryStore other(file.string());
        other.Add(Numbered(9));
        EXPECT_EQ(other.Figures(HistoryScope::Lifetime).Decisions, 4);
        // Its Reset empties the file for every run, not just its own.
        other.Reset();
    }
    // store's figures come from the file, so it sees the reset as well, even in its own session.
    EXPECT_EQ(store.Figures(HistoryScope::Lifetime), HistoryFigures{});
    EXPECT_EQ(store.Figures(HistoryScope::Session), HistoryFigures{});
    store.Add(Numbered(5));
    EXPECT_EQ(store.Decisions(HistoryScope::Lifetime), std::vector<JudgedDecision>{Numbered(5)});
    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
}

// Rows that break the table's rules (written by a file without them; checking a file does not
// evaluate them), or hold values no hand can be worth, are left out of everything read.
TEST_F(History, RowsBreakingTheRulesAreLeftOutOnReading)
{
    {
        HistoryStore store(file.string());
        store.Add(ByChart("mine", 9, "low pair", 8, "4 to a flush", 1 * Coin, 2 * Coin, 2 * Coin));
        store.Add(AtTable(2 * Coin, 2 * Coin));
    }
    const char *broken[] = {
        "card1 = 0",
        "card5 = 99",
        "card2 = card1",
        "bet = 99",
        "bet = 0",
        "held = 40",
        "chart_line = 0",
        "value = best_value + 1",
        "value = -1",
        "chart_value = best_value + 1",
        "value = 0, chart_value = 0, best_value = 100000000000000000",  // keeps the CHECK rule
        "value = 0, chart_value = 0, best_value = 9223372036854775807",
        "value = 'x'",
        "judged_at = -5",
    };
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (const char *change : broken) {
        // ignore_check_constraints lets rows that break the table's CHECK rules in. Row 1, the
        // ByChart decision, is copied to a temporary table, changed, and given a NULL id so it
        // gets a new one. sqlite3_exec runs every statement in the string.
        const std::string sql = std::string("PRAGMA ignore_check_constraints = ON; "
                                            "CREATE TEMP TABLE t AS SELECT * FROM decisions WHERE id = 1; "
                                            "UPDATE t SET id = NULL, ") + change + "; "
            "INSERT INTO decisions SELECT * FROM t; DROP TABLE t;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << change << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    // The 2 good rows plus one per change.
    ASSERT_EQ(Sql(file, "SELECT count(*) FROM decisions"), std::to_string(2 + std::size(broken)));

    HistoryStore store(file.string());
    // Only the 2 good rows count. The ByChart one gave away 1 coin at bet 5, which is 12
    // sixtieths, and the other was right.
    EXPECT_EQ(store.Figures(HistoryScope::Lifetime), (HistoryFigures{2, 1, 10, Coin, 12 * Coin}));
    EXPECT_EQ(store.Decisions(HistoryScope::Lifetime).size(), 2u);
    ASSERT_EQ(store.Progress().size(), 1u);
    EXPECT_EQ(store.Progress()[0].Decisions, 2);
    EXPECT_EQ(store.Progress()[0].GivenAway, Coin);
    const auto lines = store.Lines(HistoryScope::Lifetime, "mine");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Opportunities, 1);
    EXPECT_EQ(store.Confusions(HistoryScope::Lifetime, 10).size(), 1u);
    std::ostringstream csv;
    ASSERT_TRUE(store.ExportCsv(csv));
    const std::string rows = csv.str();
    // The header plus two rows, each ending in a newline.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3);
    // Skipping bad rows is not reported as a problem with the file.
    EXPECT_EQ(store.Problem(), HistoryProblem::None);
}

// Names are cut to 400 bytes on writing (at a character's start) and on reading (a file's own),
// so that a damaged file's megabyte names cannot swamp the History tab.
TEST_F(History, LongNamesAreCutOnWritingAndReading)
{
    // A one-megabyte name.
    const std::string huge(1 << 20, 'n');
    std::string accented;
    for (int i = 0; i < 201; ++i)
        accented += "é";  // 2 bytes each: 402 bytes
    {
        HistoryStore store(file.string());
        JudgedDecision r = ByChart(accented.c_str(), 9, huge.c_str(), 8, huge.c_str(), 1 * Coin, 2 * Coin, 2 * Coin);
        r.Game = huge;
        ASSERT_TRUE(store.Add(r));
        // Read back within the same session, which shows the cut was made on writing.
        const auto read = store.Decisions(HistoryScope::Session);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Game, std::string(400, 'n'));
        // 400 bytes of 2-byte characters ends at a character's start, so the cut keeps 200 whole
        // characters.
        EXPECT_EQ(read[0].Chart, accented.substr(0, 400));
        EXPECT_EQ(read[0].HeldLineName, std::string(400, 'n'));
        ASSERT_EQ(store.Lines(HistoryScope::Session, accented).size(), 1u);  // found by its name as given
    }
    // CAST AS BLOB makes length count bytes and not characters.
    EXPECT_EQ(Sql(file, "SELECT max(length(CAST(game AS BLOB)), length(CAST(chart AS BLOB)), "
                        "length(CAST(held_line_name AS BLOB)), length(CAST(chart_line_name AS BLOB))) FROM decisions"),
        "400");
    // A file's own long names, written by another program.
    const std::string megabyte = "'" + std::string(1 << 20, 'm') + "'";
    // An UPDATE returns no row, hence "".
    EXPECT_EQ(Sql(file, "UPDATE decisions SET game = " + megabyte + ", chart = " + megabyte
                      + ", held_line_name = " + megabyte + ", chart_line_name = " + megabyte),
        "");
    // A new store reads the megabyte names from the file and cuts them to 400 bytes.
    HistoryStore store(file.string());
    const std::string cut(400, 'm');
    const auto read = store.Decisions(HistoryScope::Lifetime);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Game, cut);
    EXPECT_EQ(read[0].Chart, cut);
    EXPECT_EQ(read[0].HeldLineName, cut);
    EXPECT_EQ(read[0].ChartLineName, cut);
    // The cut names carry into grouping keys, line figures and confusions too.
    const auto games = store.FiguresBy(HistoryScope::Lifetime, HistoryGroup::Game);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].Key, cut);
    const auto lines = store.Lines(HistoryScope::Lifetime, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Chart, cut);
    EXPECT_EQ(lines[0].Name, cut);
    const auto confusions = store.Confusions(HistoryScope::Lifetime, 5);
    ASSERT_EQ(confusions.size(), 1u);
    EXPECT_EQ(confusions[0].RightName, cut);
    EXPECT_EQ(confusions[0].HeldName, cut);
}

// Sums beyond any real history give figures without overflow: exact while they fit.
TEST(HistoryFigures, HugeSumsDoNotOverflow)
{
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // Fields are decisions, right, coins bet and units given away: 2^40 decisions that gave away
    // 2^62 units.
    const HistoryFigures fits{std::int64_t{1} << 40, 0, 0, std::int64_t{1} << 62};
    // 100 × 2^62 / (2^40 × 7669695) = 419430400 / 7669695, reduced by 5 to 83886080 / 1533939,
    // about 54.6867.
    EXPECT_EQ(fits.GivenAwayPerHundred().Numerator, 83886080);
    EXPECT_EQ(fits.GivenAwayPerHundred().Denominator, 1533939);
    EXPECT_EQ(PerDecisionsText(fits.GivenAway, fits.Decisions, 100), "54.6867");
    // One decision at bet 5 that gave away the largest int64. 100 × most cannot fit in an int64,
    // so these are checked by ratio and not exactly.
    const HistoryFigures huge{1, 0, 5, most, most};
    EXPECT_NEAR(huge.GivenAwayPerHundred().Value() / 120257351000982.12, 1.0, 1e-12);
    EXPECT_NEAR(huge.GivenAwayPerDecision().Value() / 1202573510009.8212, 1.0, 1e-12);
    EXPECT_NEAR(huge.GivenAwayPerCoinBet().Value() / 20042891833.49702, 1.0, 1e-12);  // most / (60 * coin)
    // Session number first; decisions, given away and the per-coin sum last, as in the stored
    // progress.
    const std::vector<SessionPoint> sessions{
        {1, 0, 1, most, most}, {2, 0, 1, most, most}, {3, 0, most, most, most}};
    // A window of 5 pools all three sessions, whose decisions add up past the largest int64.
    const auto smoothed = SmoothedProgress(sessions, 5);
    ASSERT_EQ(smoothed.size(), 3u);
    EXPECT_NEAR(smoothed[1].Value() / 20042891833.49702, 1.0, 1e-12);
    EXPECT_NEAR(smoothed[2].Value() * 20 * 7669695, 1.0, 1e-10);  // 3 most / ((most + 2) * 60 coins)
    EXPECT_NEAR(sessions[0].GivenAwayPerHundred().Value() / 120257351000982.12, 1.0, 1e-12);
}

TEST_F(History, ExportsOneCsvRowPerDecision)
{
    HistoryStore store(file.string());
    JudgedDecision r = ByChart("My chart, \"v2\"", 9, "low pair", 8, "4 to a flush", 1, 2, 3);
    r.ChartId = "00000000000000a1";
    r.When = 1'765'958'400'123;  // 2025-12-17 08:00:00.123 UTC
    store.Add(r);
    // A second record at the table, bet 2, holding nothing and right.
    r = AtTable(5, 5, 2);
    r.When = 1'765'958'401'000;
    r.Held = 0;
    store.Add(r);
    std::ostringstream csv;
    ASSERT_TRUE(store.ExportCsv(csv));
    // Values appear as value, best, chart value (1, 3, 2). The last column is units given away per
    // coin bet, (3 − 1) / 5 = 0.4. Table rows leave chart, fingerprint and lines empty, and a hold
    // of nothing is "none". The chart name is quoted with its quotes doubled.
    EXPECT_EQ(csv.str(),
        "time,session,source,mode,game,bet,hand,held,best_hold,chart_hold,chart,chart_id,held_line,held_line_name,"
        "chart_line,chart_line_name,value,best_value,chart_value,units_per_coin,given_away_per_coin\r\n"
        "2025-12-17T08:00:00.123Z,1,practice,practice,jacks-or-better-9-6,5,K♥ Q♥ 9♥ 5♥ 5♦,5♥ 5♦,K♥ Q♥ 9♥ 5♥,"
        "K♥ Q♥ 9♥ 5♥,\"My chart, \"\"v2\"\"\",00000000000000a1,9,low pair,8,4 to a flush,1,3,2,7669695,0.4\r\n"
        "2025-12-17T08:00:01.000Z,1,table,table,jacks-or-better-9-6,2,A♥ K♥ Q♥ J♥ 9♣,none,A♥ K♥ Q♥ J♥,"
        "A♥ K♥ Q♥ J♥,,,,,,,5,5,5,7669695,0\r\n");
}

TEST(Csv, FieldsAreQuotedWhenTheyMustBe)
{
    // A field is quoted when it holds a comma, quote, CR or LF, or starts with a space. A leading
    // =, +, -, @, tab or CR gets an apostrophe, inside the quotes when both apply. A sign later in
    // the field is left alone.
    const struct {
        const char *field, *written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" padded", "\" padded\""},
        // What a spreadsheet would take for a formula stays text.
        {"=HYPERLINK(1).chart", "'=HYPERLINK(1).chart"},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"=1,2", "\"'=1,2\""},
        {"a=b", "a=b"},
    };
    for (const auto &c : cases) {
        std::ostringstream out;
        WriteCsvField(out, c.field);
        EXPECT_EQ(out.str(), c.written);
    }
}

}  // namespace

TEST(TableRecords, CarryTheChartsLinesWhenTheTrainerJudgesByOne)
{
    Trainer trainer;
    const THand hand = Cards("Kh Qh 9h 5h 5d");
    std::vector<JudgedDecision> stored;
    trainer.SetDecisionCallback([&](const JudgedDecision &d) {
        stored.push_back(d);
    });
    for (bool byChart : {false, true}) {
        // nullptr judges by the best play alone; the basic preset chart judges by its lines.
        trainer.JudgeBy(byChart ? PresetJudgingChart(JudgeChoice::Basic) : nullptr);
        trainer.OnDeal(hand, 5);
        // Positions 4 and 5 of "Kh Qh 9h 5h 5d" are the two fives.
        trainer.OnHoldsChanged(0b11000);  // the low pair
        // OnDraw returns true when the draw is taken, and the callback has by then received the
        // record.
        ASSERT_TRUE(trainer.OnDraw(0b11000));
    }
    ASSERT_EQ(stored.size(), 2u);
    for (const JudgedDecision &r : stored) {
        EXPECT_EQ(r.Mode, DecisionMode::Table);
        EXPECT_EQ(r.Game, "jacks-or-better-9-6");
        EXPECT_EQ(r.Bet, 5);
        EXPECT_EQ(r.Held, 0b11000u);
        // The best play holds the four hearts.
        EXPECT_EQ(r.BestHeld, 0b01111u);
        EXPECT_LT(r.Value, r.BestValue);
    }
    // Without a chart there are no lines, and the chart's value is the best's.
    EXPECT_EQ(stored[0].Chart, "");
    EXPECT_EQ(stored[0].ChartLine, 0);
    EXPECT_EQ(stored[0].HeldLine, 0);
    EXPECT_EQ(stored[0].ChartValue, stored[0].BestValue);
    // The basic chart's line 13 is "4 to a flush", 14 "low pair".
    EXPECT_EQ(stored[1].Chart, "Basic strategy");
    EXPECT_EQ(stored[1].ChartLine, 13);
    EXPECT_EQ(stored[1].ChartLineName, "4 to a flush");
    EXPECT_EQ(stored[1].HeldLine, 14);
    EXPECT_EQ(stored[1].HeldLineName, "low pair");
    EXPECT_EQ(stored[1].ChartHeld, 0b01111u);
    EXPECT_EQ(stored[1].ChartValue, stored[1].BestValue);
    EXPECT_EQ(stored[0].ChartId, "");
    // The fingerprint is taken from the judging chart's lines.
    EXPECT_EQ(stored[1].ChartId, ChartFingerprint(trainer.JudgedBy()->Lines));
    HistoryStore store("");
    // Both records pass the store's rules.
    for (const JudgedDecision &r : stored)
        EXPECT_TRUE(store.Add(r));
}

TEST(PracticeRecords, CarryTheModeTheGameAndTheChartsLines)
{
    Chart basic;
    ChartError error;
    // The basic chart's text, parsed for a default ChartGame.
    ASSERT_TRUE(ParseChart(BasicChartText, ChartGame{}, basic, error));
    // One parsed chart is shared by every case.
    const auto chart = std::make_shared<const Chart>(basic);
    struct Case {
        PracticeMode mode;
        const char *game;
        bool byChart;
        DecisionMode stored;
        const char *chart;
    };
    // One case per practice mode, with or without a chart. The exam on bonus poker stores the
    // chart name with the game after a comma.
    const Case cases[] = {
        {PracticeMode::Lesson, "jacks-or-better-9-6", true, DecisionMode::Lesson, "Basic strategy"},
        {PracticeMode::Practice, "jacks-or-better-9-6", false, DecisionMode::Practice, ""},
        {PracticeMode::Exam, "bonus-poker-8-5", true, DecisionMode::Exam, "Basic strategy, bonus-poker-8-5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.game);
        PracticeSession session(3);
        PracticeSettings settings;
        settings.Played = *FindGame(c.game);
        settings.Judge = c.byChart ? PracticeJudge{"Basic strategy", chart} : PracticeJudge{};
        settings.Mode = c.mode;
        std::string problem;
        ASSERT_TRUE(session.Configure(settings, problem)) << problem;
        // The deal source gives the same hand every time, so the best and chart holds are known
        // beforehand.
        session.SetDealSource({"one hand", [](std::mt19937_64 &) { return Cards("Kh Qh 9h 5h 5d"); }});
        std::vector<JudgedDecision> stored;
        session.SetDecisionCallback(
            [&](const JudgedDecision &decision) { stored.push_back(decision); });
        session.Deal();
        // Toggling positions 4 and 5 holds the pair, 0b11000.
        ASSERT_TRUE(session.Toggle(4));
        ASSERT_TRUE(session.Toggle(5));
        ASSERT_TRUE(session.Submit());
        ASSERT_EQ(stored.size(), 1u);
        const JudgedDecision &r = stored[0];
        EXPECT_EQ(r.Mode, c.stored);
        EXPECT_EQ(r.Game, c.game);
        EXPECT_EQ(r.Bet, 5);
        EXPECT_EQ(r.Held, 0b11000u);
        EXPECT_EQ(r.BestHeld, 0b01111u);
        EXPECT_LT(r.Value, r.BestValue);
        EXPECT_EQ(r.Chart, c.chart);
        // Line numbers come only with a chart: basic's 13 and 14.
        EXPECT_EQ(r.ChartLine, c.byChart ? 13 : 0);
        // The lines' texts by a chart, the holds' names by the best play.
        EXPECT_EQ(r.ChartLineName, "4 to a flush");
        EXPECT_EQ(r.HeldLine, c.byChart ? 14 : 0);
        EXPECT_EQ(r.HeldLineName, "low pair");
        EXPECT_EQ(r.ChartHeld, 0b01111u);
        EXPECT_EQ(r.ChartId, c.byChart ? ChartFingerprint(basic) : "");
        // The record keeps a name with its line only.
        HistoryStore store("");
        // The in-memory store keeps the record; the checks below show the names it drops.
        EXPECT_TRUE(store.Add(r));
        const std::vector<JudgedDecision> back = store.Decisions(HistoryScope::Session);
        ASSERT_EQ(back.size(), 1u);
        JudgedDecision stamped = r;  // given the time it was stored
        stamped.When = back[0].When;
        EXPECT_EQ(back[0], stamped);
        // Read back, a name survives only where its line is nonzero.
        EXPECT_EQ(back[0].ChartLineName, c.byChart ? "4 to a flush" : "");
        EXPECT_EQ(back[0].HeldLineName, c.byChart ? "low pair" : "");
    }
}

// A chart's stored name says its game: after the last comma for any game but 9/6.
TEST(StoredChartNames, SayTheChartAndItsGame)
{
    struct Case {
        const char *stored, *judgedBy, *game;
    };
    const Case cases[] = {{"Expert chart", "Expert chart", "jacks-or-better-9-6"},
        {"Expert chart, bonus-poker-8-5", "Expert chart", "bonus-poker-8-5"},
        {"my, chart.chart", "my, chart.chart", "jacks-or-better-9-6"},  // no preset after the comma
        {"my, chart.chart, deuces-wild-full-pay", "my, chart.chart", "deuces-wild-full-pay"}};
    // Split, then join again, must give the stored name back. "my, chart.chart" keeps its comma as
    // part of the name because "chart.chart" is not a preset.
    for (const Case &c : cases) {
        std::string judgedBy, game;
        // judgedBy and game are filled in as out-parameters.
        SplitStoredChartName(c.stored, judgedBy, game);
        EXPECT_EQ(judgedBy, c.judgedBy) << c.stored;
        EXPECT_EQ(game, c.game) << c.stored;
        EXPECT_EQ(StoredChartName(judgedBy, game), c.stored);
    }
}

// The digest's figures from an independent FNV-1a (64 bits) of the lines' text.
TEST(ChartFingerprints, AreTheDigestOfTheChartsLines)
{
    const auto fingerprint = [](std::string_view text) {
        Chart chart;
        ChartError error;
        EXPECT_TRUE(ParseChart(text, ChartGame{}, chart, error)) << error.Text();
        // The fingerprint is computed from the parsed chart.
        return ChartFingerprint(chart);
    };
    EXPECT_EQ(fingerprint("discard everything\n"), "49005f6ec82cc0d4");
    EXPECT_EQ(fingerprint("high pair\ndiscard everything\n"), "44fa955292ce6c32");
    EXPECT_EQ(ChartFingerprint(Chart{}), "cbf29ce484222325");  // the digest of no text
}

TEST(HistoryTexts, ConfusionsInWords)
{
    // 3758151 units: 0.49000004 coins.
    EXPECT_EQ(ConfusionText({"expert", 8, "4 to a flush", 9, "low pair", 14, 3758151, ""}),
        "you held low pair where 4 to a flush was right: 14 times, 0.4900 coins");
    EXPECT_EQ(ConfusionText({"basic", 11, "high pair", 0, "", 1, 2 * CommonDraws, ""}),
        "you held cards on no line of the chart where high pair was right: 1 time, 2.0000 coins");
}

TEST(HistoryTexts, TheSmoothedProgressPoolsTheLastSessions)
{
    // Per coin bet, added up: 2 coins over the first session's decisions, 1 over the second's.
    const std::vector<SessionPoint> progress = {{1, 0, 3, 4 * CommonDraws, 120 * CommonDraws},
        {2, 0, 2, 4 * CommonDraws, 60 * CommonDraws}, {3, 0, 5, 0, 0}, {4, 0, 0, 0, 0}};
    // Each point pools the per-coin sums and decisions of up to the last 2 sessions. That gives
    // 120 / (60 × 3) = 2/3, then (120 + 60) / (60 × 5) = 3/5, then 60 / (60 × 7) = 1/7, and
    // finally 0 over 5 decisions, 0/1.
    const std::vector<Fraction> smoothed = SmoothedProgress(progress, 2);
    // 2/3; 3/5; 1/7; no decisions in the last two but those of the third.
    const std::pair<std::int64_t, std::int64_t> expected[] = {{2, 3}, {3, 5}, {1, 7}, {0, 1}};
    ASSERT_EQ(smoothed.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(smoothed[i].Numerator, expected[i].first) << i;
        EXPECT_EQ(smoothed[i].Denominator, expected[i].second) << i;
    }
    // No sessions give no points.
    EXPECT_TRUE(SmoothedProgress({}).empty());
}
