// The trainer's lasting record: storing one decision (committed), opening a long history at the
// first decision of a run (its check included), and the History tab's queries over it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "history.h"

namespace fs = std::filesystem;

namespace {

JudgedDecision Sample(int i)
{
    JudgedDecision r;
    r.When = 1'765'000'000'000 + i;
    r.Mode = i % 3 ? DecisionMode::Practice : DecisionMode::Table;
    r.Game = "jacks-or-better-9-6";
    r.Bet = 5;
    for (int p = 1; p <= 5; ++p)
        r.Hand[p] = static_cast<std::uint8_t>(p + i % 40);
    r.Held = static_cast<unsigned>(i % 32);
    r.Chart = "expert";
    r.ChartLine = 1 + i % 30;
    r.ChartLineName = "line";
    r.HeldLine = 1 + i % 29;
    r.HeldLineName = "line";
    r.BestValue = 5 * CommonDraws;
    r.ChartValue = r.BestValue - i % 3;
    r.Value = r.BestValue - i % 7;
    return r;
}

// A history of `decisions` rows in a fresh temporary folder, removed again at the end.
class History {
public:
    explicit History(int decisions)
    {
        folder_ = fs::temp_directory_path() / ("zintra-history-bench-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        HistoryStore store(Path());
        for (int i = 0; i < decisions; ++i)
            store.Add(Sample(i));
    }
    ~History() { fs::remove_all(folder_); }
    std::string Path() const { return (folder_ / "history.sqlite3").string(); }

private:
    fs::path folder_;
};

void BM_AddDecision(benchmark::State &state)
{
    History history(1);
    HistoryStore store(history.Path());
    int i = 0;
    for (auto _ : state)
        store.Add(Sample(i++));
    state.counters["in_memory"] = store.InMemory();
}
BENCHMARK(BM_AddDecision)->Unit(benchmark::kMicrosecond);

// The first decision of a run on a history of so many decisions: check, open, store.
void BM_FirstDecision(benchmark::State &state)
{
    History history(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HistoryStore store(history.Path());
        store.Add(Sample(0));
    }
}
BENCHMARK(BM_FirstDecision)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// What the History tab asks for, over a lifetime of so many decisions.
void BM_HistoryTab(benchmark::State &state)
{
    History history(static_cast<int>(state.range(0)));
    HistoryStore store(history.Path());
    store.Add(Sample(0));
    for (auto _ : state) {
        for (auto scope : {HistoryScope::Session, HistoryScope::Lifetime}) {
            benchmark::DoNotOptimize(store.Figures(scope));
            benchmark::DoNotOptimize(store.FiguresBy(scope, HistoryGroup::Source));
            benchmark::DoNotOptimize(store.FiguresBy(scope, HistoryGroup::Game));
            benchmark::DoNotOptimize(store.Lines(scope));
            benchmark::DoNotOptimize(store.Confusions(scope, 10));
        }
        benchmark::DoNotOptimize(store.Progress());
    }
}
BENCHMARK(BM_HistoryTab)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
