// Simulated hands through the real main window on Qt's offscreen platform, beside the same
// hands through the game with a display that does nothing; a hold toggled with the trainer open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTemporaryDir>

#include "bankroll_tab.h"
#include "game.h"
#include "headless.h"
#include "poker.h"
#include "practice_tab.h"
#include "simul.h"
#include "trainer_window.h"
#include "windows.h"

namespace {

constexpr std::int32_t Hands = 100000;

void PlayNoStrategy(benchmark::State &state)
{
    GameState.SimulationStrategy = 1;
    for (auto _ : state) {
        GameState.Credits = 2000000000;
        RunSimulation(Hands);
    }
    state.SetItemsProcessed(state.iterations() * Hands);
}

void BM_SimulationInWindow(benchmark::State &state)
{
    AttachDisplay(*Form1);
    InitialiseGame();
    Form4->ComboBox1->setCurrentIndex(0);
    PlayNoStrategy(state);
}
BENCHMARK(BM_SimulationInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimulationHeadless(benchmark::State &state)
{
    static HeadlessDisplay headless;
    headless.setBetIndex(0);
    AttachDisplay(headless);
    InitialiseGame();
    PlayNoStrategy(state);
    AttachDisplay(*Form1);
}
BENCHMARK(BM_SimulationHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hold toggled with the trainer open: the game's toggle and the trainer's rows brought up to
// date (painting comes later, with the event loop). A pair of toggles an iteration.
void BM_ToggleWithTrainer(benchmark::State &state)
{
    AttachDisplay(*Form1);
    InitialiseGame();
    GameState.RevealDelay = 0;
    GameState.SoundEnabled = 0;
    OpenTrainerWindow();
    for (int i = 0; i < 5; ++i)
        BetOne();
    DealOrDraw();
    for (auto _ : state) {
        ToggleHold(1);
        ToggleHold(1);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    DealOrDraw();
    TheTrainerWindow()->hide();
}
BENCHMARK(BM_ToggleWithTrainer)->Unit(benchmark::kMicrosecond);

// The Practice tab from a key to its result painted: the key handled, the hand judged or dealt
// and valued, and the whole tab repainted at once (QWidget::repaint paints before it returns).
// Argument 0: 9/6 Jacks or Better judged by the basic strategy chart; 1: Deuces Wild by the best
// play (the games' engine).
struct PracticeBench {
    explicit PracticeBench(int game) : tab(nullptr, 1)
    {
        if (game == 1) {
            const int deuces = tab.gameBox->findText(QString::fromStdString(FindGame("deuces-wild-full-pay")->Name));
            tab.gameBox->setCurrentIndex(deuces);
            emit tab.gameBox->activated(deuces);
        } else {
            tab.judgeBox->setCurrentIndex(4);
            emit tab.judgeBox->activated(4);
        }
        tab.show();
        QApplication::processEvents();
    }
    void key(int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&tab, &press);
        tab.repaint();
    }
    PracticeTab tab;
};

void BM_PracticeKeyToVerdict(benchmark::State &state)
{
    PracticeBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench.key(Qt::Key_Space, " ");
        bench.key(Qt::Key_A, "a");
        state.ResumeTiming();
        bench.key(Qt::Key_X, "x");
    }
}
BENCHMARK(BM_PracticeKeyToVerdict)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PracticeKeyToNextHand(benchmark::State &state)
{
    PracticeBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (bench.tab.session().State() == PracticeState::Deciding)
            bench.key(Qt::Key_X, "x");
        state.ResumeTiming();
        bench.key(Qt::Key_Space, " ");
    }
}
BENCHMARK(BM_PracticeKeyToNextHand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Bankroll tab from a changed session length to its answer in words and the survival plot
// (the odds of best play already known, as after the first answer): the survival sweep, and a
// second one for the player's own record, off the window's thread, then the answer shown.
void WaitForAnswer(const BankrollTab &tab)
{
    while (!tab.answered())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_BankrollAnswer(benchmark::State &state)
{
    BankrollTab tab;
    tab.setGivenAwayPerHand(0.02);
    tab.show();
    WaitForAnswer(tab);
    int hands = static_cast<int>(state.range(0));
    for (auto _ : state) {
        tab.handsBox->setValue(hands);
        WaitForAnswer(tab);
        hands += hands % 2 ? -1 : 1;  // another session each time
    }
}
BENCHMARK(BM_BankrollAnswer)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The trainer's decisions go to a history of the run's own, never to the account's.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    CreateWindows();
    Form1->show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyTrainerWindow();  // its work in the background ends before the static data it reads
    return 0;
}
