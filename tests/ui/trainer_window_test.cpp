// The trainer window beside the table, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "about.h"
#include "card_grid.h"
#include "controls.h"
#include "cards.h"
#include "drill_choice.h"
#include "game.h"
#include "new_game.h"
#include "poker.h"
#include "simul.h"
#include "stats.h"
#include "strategy.h"
#include "strategy_tab.h"
#include "practice_tab.h"
#include "this_hand_tab.h"
#include "trainer_window.h"
#include "why_view.h"
#include "windows.h"

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QColor Yellow(255, 255, 0);
constexpr CardCode AceOfHearts = 26, TenOfHearts = 22;
constexpr CardCode Royal[5] = {22, 23, 24, 25, 26};  // ten to ace of hearts

int positionOf(CardCode code)
{
    for (int p = 1; p <= 5; ++p)
        if (Hand[p] == code)
            return p;
    return 0;
}

// The highlighted rows of the holds: the player's.
std::vector<QStringList> playersRows()
{
    std::vector<QStringList> rows;
    for (const CardGrid::Row &row : TheTrainerWindow()->holds->rows())
        if (row.background == Yellow)
            rows.push_back(row.cells);
    return rows;
}

// Judges by the chart in the file, read off the window's thread, and waits for the answer: "" when
// the chart was taken, else why not.
QString judgeByFileAndWait(ThisHandTab *tab, const QString &path)
{
    std::optional<QString> answer;
    tab->judgeByFile(path, [&answer](const QString &error) { answer = error; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20000))
        return QStringLiteral("no answer");
    return *answer;
}

class TrainerWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreateWindowsOnce()); }

    // Every test starts with the trainer closed, not listening, "Warn" off and an empty record,
    // whatever the test before it left.
    void SetUp() override
    {
        if (TrainerWindow *trainer = TheTrainerWindow()) {
            trainer->hide();
            trainer->warnBox->setChecked(false);
            emit trainer->thisHand->judgeBy->activated(0);  // Best play
            emit trainer->thisHand->hintLights->activated(0);  // the basic strategy
            trainer->tabs->setCurrentIndex(0);
            trainer->resetRecord();
        }
        Form1->SoundOn1->setChecked(false);
        GameState = TGameState{};
        InitialiseGame();
        GameState.RevealDelay = 0;
        SeedRandom(99);
    }

    static void openTrainer()
    {
        QTest::keyClick(Form1, Qt::Key_R, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // Coins (five unless told) on the royal flush in hearts, in some order.
    static void dealRoyal(int coins = 5)
    {
        for (int i = 0; i < coins; ++i)
            QTest::mouseClick(Form1->Button7, Qt::LeftButton);
        Deck = ~std::uint64_t{0};
        for (CardCode code : Royal)
            Deck &= ~(std::uint64_t{1} << code);
        DeckRemaining = 5;
        QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    }
    // Coins on the five cards, in some order.
    static void dealCards(int coins, const std::array<CardCode, 5> &cards)
    {
        for (int i = 0; i < coins; ++i)
            QTest::mouseClick(Form1->Button7, Qt::LeftButton);
        Deck = ~std::uint64_t{0};
        for (CardCode code : cards)
            Deck &= ~(std::uint64_t{1} << code);
        DeckRemaining = 5;
        QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    }
    // Position bits of the cards in the hand dealt.
    static unsigned bitsOf(std::initializer_list<CardCode> cards)
    {
        unsigned bits = 0;
        for (CardCode code : cards)
            bits |= 1u << (positionOf(code) - 1);
        return bits;
    }
    // The table's red lights that are lit, as position bits.
    static unsigned redLights()
    {
        TPanel *const lights[] = {Form1->Panel8, Form1->Panel9, Form1->Panel10, Form1->Panel11, Form1->Panel12};
        unsigned bits = 0;
        for (int p = 1; p <= 5; ++p)
            bits |= lights[p - 1]->color() == QColor(255, 0, 0) ? 1u << (p - 1) : 0u;
        return bits;
    }
    static void holdAllBut(CardCode code)
    {
        for (int p = 1; p <= 5; ++p)
            if (Hand[p] != code)
                QTest::mouseClick(holdButton(p), Qt::LeftButton);
    }
};

TEST_F(TrainerWindowTest, CtrlROpensItBesideTheTableWhichStaysEnabledAndKeepsTheKeyboard)
{
    const QList<QAction *> info = Form1->Info1->actions();
    ASSERT_GE(info.size(), 2);
    EXPECT_EQ(info[0], Form1->Trainer1);
    EXPECT_EQ(info[0]->text(), "Trainer");
    EXPECT_EQ(info[1], Form1->About1);

    Form1->Button1->setFocus();
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    ASSERT_NE(trainer, nullptr);
    EXPECT_TRUE(trainer->isVisible());
    EXPECT_EQ(trainer->windowTitle(), "Trainer");
    EXPECT_FALSE(trainer->warnBox->isChecked());
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), Form1);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);

    // The table's keys still play, and the trainer follows without taking the keyboard.
    for (char key : {'z', 'z', 'x'})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(playersRows().size(), 1u);
    EXPECT_EQ(QApplication::activeWindow(), Form1);

    QTest::keyClick(trainer, Qt::Key_Escape);
    EXPECT_FALSE(trainer->isVisible());
}

TEST_F(TrainerWindowTest, FiveTabsThisHandFirstAndTheTableKeepsTheKeyboard)
{
    Form1->Button1->setFocus();
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    ASSERT_EQ(trainer->tabs->count(), 5);
    const QStringList labels = {"This hand", "Practice", "Strategy", "History", "Bankroll"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(trainer->tabs->tabText(i), labels[i]);
    EXPECT_EQ(trainer->tabs->currentIndex(), 0);
    EXPECT_TRUE(trainer->tabs->widget(0)->isAncestorOf(trainer->holds));

    // Another tab and back: the table keeps the keyboard and goes on playing.
    QTest::mouseClick(trainer->tabs->tabBar(), Qt::LeftButton, {}, trainer->tabs->tabBar()->tabRect(2).center());
    EXPECT_EQ(trainer->tabs->currentIndex(), 2);
    trainer->tabs->setCurrentIndex(0);
    EXPECT_EQ(QApplication::activeWindow(), Form1);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
    for (char key : {'z', 'x'})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(playersRows().size(), 1u);
}

TEST_F(TrainerWindowTest, AToggleMovesThePlayersRowAtOnce)
{
    openTrainer();
    dealRoyal();
    ASSERT_EQ(playersRows().size(), 1u);
    EXPECT_EQ(playersRows()[0][1], "none");

    QTest::mouseClick(holdButton(positionOf(AceOfHearts)), Qt::LeftButton);
    ASSERT_EQ(playersRows().size(), 1u);
    EXPECT_EQ(playersRows()[0][1], "A♥");
    EXPECT_EQ(playersRows()[0][4], "you");

    holdAllBut(AceOfHearts);
    ASSERT_EQ(playersRows().size(), 1u);
    EXPECT_EQ(playersRows()[0][0], "1");
    EXPECT_EQ(playersRows()[0][2], "800.0000");  // per coin bet: 4000 coins for five
    EXPECT_EQ(playersRows()[0][4], "best, basic: royal flush, you");
}

TEST_F(TrainerWindowTest, WarningHoldsOneDrawBackAndLetsTheSecondThrough)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    trainer->warnBox->setChecked(true);
    dealRoyal();
    holdAllBut(TenOfHearts);
    const QString credits = Form1->Edit2->text();

    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(Form1->Edit2->text(), credits);
    EXPECT_TRUE(trainer->warning->text().startsWith("Draw held back: your hold ("));
    EXPECT_TRUE(trainer->warning->text().contains("gives away 798.4681 per coin bet"));

    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(GameState.CardsDealt, 0);
    EXPECT_EQ(GameState.Runs, 1);
    EXPECT_TRUE(trainer->warning->text().isEmpty());
    EXPECT_TRUE(trainer->lastDecision->text().startsWith("Mistake: your hold ("));
    ASSERT_EQ(trainer->mistakes->rows().size(), 1u);
    EXPECT_EQ(trainer->mistakes->rows()[0].cells[3], "5");
    EXPECT_EQ(trainer->mistakes->rows()[0].cells[4], "798.4681");
}

TEST_F(TrainerWindowTest, TheDealsAnalysisStaysAfterTheDrawUntilTheNextDeal)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    trainer->warnBox->setChecked(false);
    dealRoyal();
    holdAllBut(TenOfHearts);
    const std::vector<CardGrid::Row> ranked = trainer->holds->rows();
    const QString dealt = trainer->dealLine->text();
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    ASSERT_EQ(GameState.CardsDealt, 0);

    EXPECT_EQ(trainer->holds->rows(), ranked);
    EXPECT_EQ(trainer->dealLine->text(), dealt);
    ASSERT_EQ(playersRows().size(), 1u);
    // A♥ K♥ Q♥ J♥ draw to 72/47 coins per coin bet; the royal pays 800.
    EXPECT_EQ(playersRows()[0][2], "1.5319");
    EXPECT_EQ(playersRows()[0][3], "798.4681");
    EXPECT_TRUE(trainer->lastDecision->text().contains(") costs 798.4681 per coin bet; best was ("));
    // Why: the ten of hearts thrown away was the royal flush's only card.
    EXPECT_TRUE(trainer->thisHand->why->isVisibleTo(trainer->thisHand));
    const QString why = trainer->thisHand->why->sentence->text();
    EXPECT_TRUE(why.startsWith("The difference comes from Royal Flush: the best hold ("));
    EXPECT_TRUE(why.contains(") ends there on 1 of 1 draws (800.0000 per coin bet), yours (")
        && why.contains(") on 0 of 47 (0.0000); yours does better on Flush: 8 of 47 (1.0213) against 0 of 1 (0.0000)."))
        << why.toStdString();

    // One coin on the next deal: its own holds, at the same unit.
    dealRoyal(1);
    EXPECT_NE(trainer->dealLine->text(), dealt);
    ASSERT_EQ(playersRows().size(), 1u);
    EXPECT_EQ(playersRows()[0][1], "none");
    EXPECT_EQ(trainer->holds->rows()[0].cells[2], "250.0000");

    // The record: per coin bet the average of the two decisions, (37528/47 + 0) / 2 coins; in
    // total 5 * 37528/47 coins, at the bets they were given away at.
    holdAllBut(0);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    ASSERT_EQ(trainer->recordGrid->rows().size(), 4u);
    EXPECT_EQ(trainer->recordGrid->rows()[3].cells,
        (QStringList{"Given away per coin bet", "399.2340", "Given away in total", "3992.3404"}));
    InitialiseGame();
    EXPECT_EQ(trainer->dealLine->text(), "Waiting for the deal");
}

// K♥ Q♥ J♥ 5♥ 2♣ and K♣ Q♦ J♠ 7♥ 3♣.
constexpr CardCode KingOfHearts = 25, QueenOfHearts = 24, JackOfHearts = 23, FiveOfHearts = 17, TwoOfClubs = 40;
constexpr std::array<CardCode, 5> RoyalOrFlushDraw = {KingOfHearts, QueenOfHearts, JackOfHearts, FiveOfHearts, TwoOfClubs};
constexpr CardCode KingOfClubs = 51, QueenOfDiamonds = 11, JackOfSpades = 36;
constexpr std::array<CardCode, 5> ThreeHighCards = {KingOfClubs, QueenOfDiamonds, JackOfSpades, 19, 41};

// The red lights and the Hint button follow the choice at once while the trainer is open: the basic
// strategy (as the game), a chart of 9/6 or the best play at the bet.
TEST_F(TrainerWindowTest, TheHintLightsFollowAChartOrTheBestPlayWhereChosen)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    QComboBox *hint = trainer->thisHand->hintLights;
    QStringList choices;
    for (int i = 0; i < hint->count(); ++i)
        choices << hint->itemText(i);
    EXPECT_EQ(choices, QStringList({"Basic strategy (as the game)", "Expert chart", "Intermediate chart",
                           "Beginner chart", "Best play"}));
    const bool hintMode = Form1->BestPlayOn1->isChecked();
    Form1->BestPlayOn1->setChecked(true);

    // At one coin the best play keeps 4 to a flush; the basic strategy 3 to a royal flush.
    dealCards(1, RoyalOrFlushDraw);
    const unsigned royalDraw = bitsOf({KingOfHearts, QueenOfHearts, JackOfHearts});
    EXPECT_EQ(redLights(), royalDraw);
    emit hint->activated(4);  // Best play
    const unsigned flushDraw = bitsOf({KingOfHearts, QueenOfHearts, JackOfHearts, FiveOfHearts});
    EXPECT_EQ(redLights(), flushDraw);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);  // the draw
    EXPECT_EQ(redLights(), 0u);

    // The beginner chart keeps K Q J unsuited; the basic strategy two of them.
    emit hint->activated(3);  // Beginner chart
    dealCards(5, ThreeHighCards);
    const unsigned highCards = bitsOf({KingOfClubs, QueenOfDiamonds, JackOfSpades});
    EXPECT_EQ(redLights(), highCards);
    emit hint->activated(0);
    const unsigned basic = redLights();
    EXPECT_EQ(std::popcount(basic), 2);
    EXPECT_EQ(basic & ~highCards, 0u);
    // With the trainer closed the hint is the game's again.
    emit hint->activated(3);
    trainer->hide();
    EXPECT_EQ(redLights(), basic);
    openTrainer();
    EXPECT_EQ(redLights(), highCards);
    // With hint mode off, the Hint button lights what is chosen.
    Form1->BestPlayOn1->setChecked(false);
    emit hint->activated(3);
    EXPECT_EQ(redLights(), 0u);
    QTest::mouseClick(Form1->Button8, Qt::LeftButton);
    EXPECT_EQ(redLights(), highCards);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    Form1->BestPlayOn1->setChecked(hintMode);
}

// Judged by a tier at one coin, a decision is judged by the tier's chart made for one coin, made
// meanwhile with its progress said, the best play judging until it is there; then kept, for
// Practice too. K♥ Q♥ J♥ held: the beginner chart's play at five coins (its line 6), not at one.
TEST_F(TrainerWindowTest, AtOneCoinATierJudgesByItsChartForOneCoin)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    ThisHandTab *tab = trainer->thisHand;
    emit tab->judgeBy->activated(3);  // Beginner chart
    const auto drawHolding = [](std::initializer_list<CardCode> held) {
        for (CardCode code : held)
            QTest::mouseClick(holdButton(positionOf(code)), Qt::LeftButton);
        QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    };

    dealCards(1, RoyalOrFlushDraw);
    ASSERT_TRUE(tab->makingChart());
    EXPECT_TRUE(tab->betChartNote->isVisibleTo(trainer));
    EXPECT_TRUE(tab->betChartNote->text().startsWith("Judged by the best play until the chart for 1 coin is made"))
        << tab->betChartNote->text().toStdString();
    drawHolding({KingOfHearts, QueenOfHearts, JackOfHearts});
    EXPECT_FALSE(trainer->trainer().LastDecision().ByChart);
    EXPECT_TRUE(trainer->lastDecision->text().startsWith("Basic strategy play")) << trainer->lastDecision->text().toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->makingChart(); }, 600000));
    EXPECT_FALSE(trainer->trainer().AwaitsBetChart(1));
    EXPECT_FALSE(tab->betChartNote->isVisibleTo(trainer));
    dealCards(1, RoyalOrFlushDraw);
    drawHolding({KingOfHearts, QueenOfHearts, JackOfHearts});
    EXPECT_TRUE(trainer->lastDecision->text().startsWith(
        "Chart: 4 to a flush (line 6). You held: AKQ/AKJ/AQJ/KQJ/KQT/KJT/QJT suited (line 7)"))
        << trainer->lastDecision->text().toStdString();
    dealCards(5, RoyalOrFlushDraw);
    drawHolding({KingOfHearts, QueenOfHearts, JackOfHearts});
    EXPECT_TRUE(trainer->lastDecision->text().startsWith(
        "Chart: 3 to a royal flush (line 6). You held: 3 to a royal flush (line 6)"))
        << trainer->lastDecision->text().toStdString();

    // Practice judges at one coin by the chart kept.
    PracticeTab *practice = trainer->practice;
    for (const auto &[box, index] : {std::pair{practice->gameBox, practice->gameBox->findText("9/6 Jacks or Better")},
             {practice->betBox, 0}, {practice->judgeBox, 3}}) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    EXPECT_FALSE(practice->makingChart());
    EXPECT_EQ(practice->session().Settings().Judge.Name, "Beginner chart");
    for (const auto &[box, index] : {std::pair{practice->betBox, 4}, {practice->judgeBox, 0}}) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
}

TEST_F(TrainerWindowTest, JudgedByAChartTheVerdictNamesTheLinesBesideAColourAndAWord)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    QComboBox *judgeBy = trainer->thisHand->judgeBy;
    QStringList choices;
    for (int i = 0; i < judgeBy->count(); ++i)
        choices << judgeBy->itemText(i);
    EXPECT_EQ(choices, QStringList({"Best play", "Expert chart", "Intermediate chart", "Beginner chart",
                           "Basic strategy", "My chart\u2026"}));
    EXPECT_EQ(judgeBy->currentIndex(), 0);

    emit judgeBy->activated(4);  // Basic strategy
    ASSERT_NE(trainer->trainer().JudgedBy(), nullptr);
    dealRoyal();
    holdAllBut(TenOfHearts);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    ASSERT_EQ(GameState.CardsDealt, 0);
    EXPECT_TRUE(trainer->lastDecision->text().startsWith(
        "Chart: royal flush (line 1). You held: 4 to a royal flush (line 4) \u2014 costs 798.4681 against the "
        "chart, 798.4681 against the best."))
        << trainer->lastDecision->text().toStdString();
    EXPECT_TRUE(trainer->thisHand->distanceMark->isVisibleTo(trainer));
    // The next line, but a royal given away: marked by what it costs.
    EXPECT_EQ(trainer->thisHand->distanceMark->text(), "\u2717 Next line");
    EXPECT_EQ(trainer->thisHand->distanceMark->palette().color(QPalette::Window), QColor(0xc0, 0, 0));

    dealRoyal();
    holdAllBut(0);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(trainer->thisHand->distanceMark->text(), "\u2713 Chart play");

    // Best play again: today's verdicts, no mark.
    emit judgeBy->activated(0);
    EXPECT_EQ(trainer->trainer().JudgedBy(), nullptr);
    dealRoyal();
    holdAllBut(0);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(trainer->lastDecision->text(), "Best play");
    EXPECT_FALSE(trainer->thisHand->distanceMark->isVisibleTo(trainer));
}

TEST_F(TrainerWindowTest, MyChartIsTakenFromAFileOrRefusedWithTheParsersMessage)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    emit trainer->thisHand->judgeBy->activated(4);
    const auto basic = trainer->trainer().JudgedBy();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString fifo = folder.filePath("fifo.chart");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path, error;
    } refused[] = {
        {write("typo.chart", "high pair\nlow pear\ndiscard everything\n"),
            "The chart was not taken: typo.chart: line 2, column 5: "},
        {folder.filePath("missing.chart"),
            "The chart was not taken: cannot read \"" + folder.filePath("missing.chart") + "\": No such file"},
        // Special files are refused at once: they were once read until memory ran out, or waited on.
        {"/dev/zero", "The chart was not taken: cannot read \"/dev/zero\": not a regular file"},
        {fifo, "The chart was not taken: cannot read \"" + fifo + "\": not a regular file"},
        {folder.path(), "The chart was not taken: cannot read \"" + folder.path() + "\": a folder"},
    };
    for (const auto &file : refused) {
        const QString error = judgeByFileAndWait(trainer->thisHand, file.path);
        EXPECT_TRUE(error.startsWith(file.error)) << error.toStdString();
        EXPECT_EQ(trainer->thisHand->judgeBy->currentIndex(), 4);
        EXPECT_EQ(trainer->trainer().JudgedBy(), basic);
    }
    const QString mine = write("mine.chart", "high pair\nlow pair\ndiscard everything\n");
    ASSERT_EQ(judgeByFileAndWait(trainer->thisHand, mine), "");
    EXPECT_EQ(trainer->thisHand->judgeBy->currentIndex(), 5);
    ASSERT_NE(trainer->trainer().JudgedBy(), nullptr);
    EXPECT_EQ(trainer->trainer().JudgedBy()->Name, "mine.chart");
    EXPECT_EQ(trainer->trainer().JudgedBy()->Lines.Lines.size(), 3u);
    EXPECT_FALSE(trainer->thisHand->readingNote->isVisibleTo(trainer));

    // The tab says so while it reads; a file chosen before the first is read takes its place, and
    // only the last one's answer comes.
    std::vector<QString> answers;
    const auto keep = [&answers](const QString &error) { answers.push_back(error); };
    trainer->thisHand->judgeByFile(write("first.chart", "high pair\ndiscard everything\n"), keep);
    EXPECT_TRUE(trainer->thisHand->readingNote->isVisibleTo(trainer));
    EXPECT_EQ(trainer->thisHand->readingNote->text(), "Reading the chart\u2026");
    trainer->thisHand->judgeByFile(write("second.chart", "low pair\ndiscard everything\n"), keep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trainer->thisHand->readingFile(); }, 20000));
    EXPECT_EQ(answers, (std::vector<QString>{""}));
    EXPECT_EQ(trainer->trainer().JudgedBy()->Name, "second.chart");
    EXPECT_FALSE(trainer->thisHand->readingNote->isVisibleTo(trainer));
}

TEST_F(TrainerWindowTest, TheStrategyTabShowsTheChartJudgedByLineByLineAndSavesItForMyChart)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    StrategyTab *strategy = trainer->strategy;
    emit trainer->thisHand->judgeBy->activated(4);  // Basic strategy
    trainer->tabs->setCurrentWidget(strategy);
    const auto judged = trainer->trainer().JudgedBy();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strategy->study() && strategy->shownChart() == judged; }, 60000));
    EXPECT_TRUE(strategy->title->text().startsWith("Basic strategy, 21 lines. Return ")) << strategy->title->text().toStdString();
    ASSERT_EQ(strategy->lines->rowCount(), 21);
    // 4 royal flushes in 2,598,960 deals.
    const QStringList first = {"1", "royal flush", "0.0002%", "0", ""};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(strategy->lines->item(0, c)->text(), first[c]);
    EXPECT_EQ(strategy->lines->item(20, 1)->text(), "discard everything");

    // A miss on the royal's line counts there at once.
    dealRoyal();
    holdAllBut(TenOfHearts);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(strategy->lines->item(0, 4)->text(), "1 of 1");
    EXPECT_EQ(QApplication::activeWindow(), Form1);

    // Low pair: three hands it decides, and where it is wrong, costliest first.
    strategy->lines->setCurrentCell(13, 1);
    EXPECT_TRUE(strategy->lineTitle->text().startsWith("Line 14: low pair (wrong on ")) << strategy->lineTitle->text().toStdString();
    EXPECT_EQ(strategy->examples->rows().size(), 3u);
    ASSERT_EQ(strategy->wrong->rows().size(), 5u);
    EXPECT_GE(strategy->wrong->rows()[0].cells[3].toDouble(), strategy->wrong->rows()[4].cells[3].toDouble());

    QTest::mouseClick(strategy->copyButton, Qt::LeftButton);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(
        "# Basic strategy, 9/6 Jacks or Better\nroyal flush\nstraight flush\n"));
    EXPECT_EQ(strategy->proposedFileName(), "jacks-or-better-9-6.basic.chart");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    ASSERT_TRUE(strategy->saveTo(folder.filePath("basic.chart"), error)) << error.toStdString();
    ASSERT_EQ(judgeByFileAndWait(trainer->thisHand, folder.filePath("basic.chart")), "");
    EXPECT_EQ(ChartText(trainer->trainer().JudgedBy()->Lines), ChartText(judged->Lines));
    EXPECT_FALSE(strategy->saveTo(folder.filePath("no such folder/basic.chart"), error));
    EXPECT_TRUE(error.startsWith("The chart was not saved: ")) << error.toStdString();

    // With the best play judged, the expert chart shows, without misses.
    emit trainer->thisHand->judgeBy->activated(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strategy->study() && strategy->shownChart()->Name == "Expert chart"; }, 60000));
    EXPECT_EQ(strategy->lines->item(0, 4)->text(), "");
}

// Practice's decisions count on the lines of the chart they were judged by, as the table's do:
// here the expert chart, shown while the table judges by the best play (before, it showed none).
TEST_F(TrainerWindowTest, TheStrategyTabsMissesCountPracticeToo)
{
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    StrategyTab *strategy = trainer->strategy;
    trainer->tabs->setCurrentWidget(strategy);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return strategy->study() && strategy->shownChart()->Name == "Expert chart"
            && strategy->lines->rowCount() == static_cast<int>(strategy->shownChart()->Lines.Lines.size());
    }, 60000));
    PracticeTab *practice = trainer->practice;
    // The tests after this one find practice's record as it was: empty.
    struct Cleared {
        PracticeTab *practice;
        ~Cleared() { practice->session().ResetRecord(); }
    } cleared{practice};
    // 9/6 at five coins, in practice, judged by its expert chart, whatever a test before chose.
    for (const auto &[box, text] : {std::pair{practice->gameBox, "9/6 Jacks or Better"}, {practice->betBox, "5 coins"},
             {practice->modeBox, "Practice"}, {trainer->drills->sourceBox, "Random"}, {practice->judgeBox, "Expert chart"}}) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    ASSERT_EQ(practice->session().Settings().Judge.Name, "Expert chart");
    ASSERT_EQ(practice->session().Settings().Played.Id, "jacks-or-better-9-6");
    const std::int64_t before = practice->session().Record().Decisions;
    for (char key : {' ', 'x'})  // deals, holds nothing
        QTest::keyClick(practice, key);
    ASSERT_EQ(practice->session().Record().Decisions, before + 1);
    const JudgedDecision &d = practice->session().LastDecision();
    ASSERT_TRUE(d.ByChart);
    ASSERT_GE(d.ChartLine, 1);
    const QTableWidgetItem *misses = strategy->lines->item(d.ChartLine - 1, 4);
    ASSERT_NE(misses, nullptr);
    EXPECT_EQ(misses->text(), d.Right() ? "0 of 1" : "1 of 1");
    // A reset clears them.
    trainer->resetRecord();
    misses = strategy->lines->item(d.ChartLine - 1, 4);
    ASSERT_NE(misses, nullptr);
    EXPECT_EQ(misses->text(), "");
    practice->judgeBox->setCurrentIndex(0);
    emit practice->judgeBox->activated(0);
    trainer->tabs->setCurrentIndex(0);
}

// What the table shows of a hand played with fixed cards and holds.
QStringList playSeededHand()
{
    SeedRandom(4242);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    QStringList shown{Form1->Edit1->text()};
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    for (int p = 1; p <= 5; ++p)
        shown << QString::number(Hand[p]) << holdButton(p)->text();
    shown << Form1->Edit1->text() << Form1->Edit2->text() << Form1->Edit5->text();
    return shown;
}

TEST_F(TrainerWindowTest, WithTheTrainerClosedAHandPlaysExactlyAsBefore)
{
    const QStringList before = playSeededHand();
    EXPECT_EQ(GameState.Runs, 1);

    InitialiseGame();
    GameState = TGameState{};
    InitialiseGame();
    GameState.RevealDelay = 0;
    openTrainer();
    TrainerWindow *trainer = TheTrainerWindow();
    trainer->warnBox->setChecked(true);  // a hold of one card would be held back if it listened
    QTest::keyClick(trainer, Qt::Key_Escape);
    ASSERT_FALSE(trainer->isVisible());

    EXPECT_EQ(playSeededHand(), before);
    EXPECT_EQ(GameState.Runs, 1);
    EXPECT_EQ(trainer->trainer().Record().Decisions, 0);
}

// The trainer open, listening and not minimised, the warning off, no side window open, the
// table active: what each test below starts from and leaves.
class TrainerBesideTheTable : public TrainerWindowTest {
protected:
    void SetUp() override
    {
        TrainerWindowTest::SetUp();
        openTrainer();
        trainer = TheTrainerWindow();
        reset();
    }
    void TearDown() override { reset(); }

    void reset()
    {
        while (QWidget *side = ShownSideWindow())
            CloseToMainWindow(side);
        trainer->warnBox->setChecked(false);
        trainer->open();
        if (trainer->isMinimized())
            trainer->showNormal();
        Form1->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
    void activateTrainer()
    {
        trainer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(trainer));
    }

    TrainerWindow *trainer = nullptr;
};

TEST_F(TrainerBesideTheTable, OpeningRestoresItMinimisedAndLeavesTheKeyboardToTheTable)
{
    EXPECT_FALSE(trainer->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(trainer->screen()->availableGeometry().contains(trainer->frameGeometry()));

    trainer->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return trainer->isMinimized(); }));
    openTrainer();
    EXPECT_TRUE(trainer->isVisible());
    EXPECT_FALSE(trainer->isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), Form1);
}

// The Practice tab takes the keyboard while it shows; none of its keys reach the table, and its
// decisions count on a line of their own under the table's record. This hand gives it back.
TEST_F(TrainerBesideTheTable, PracticeTakesTheKeyboardAndCountsApart)
{
    const int cardsDealt = GameState.CardsDealt, bet = GameState.Bet;
    trainer->tabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(trainer));
    ASSERT_EQ(QApplication::focusWidget(), trainer->practice);
    for (char key : {' ', 'a', 'x', 'z', ','})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(trainer->practice->session().Record().Decisions, 1);
    EXPECT_EQ(GameState.CardsDealt, cardsDealt);
    EXPECT_EQ(GameState.Bet, bet);
    EXPECT_TRUE(trainer->thisHand->practiceRecord->text().startsWith("Practice: 1 decision, "));
    EXPECT_EQ(trainer->recordGrid->rows()[0].cells[1], "0");  // the table's record is untouched

    trainer->tabs->setCurrentIndex(0);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
}

TEST_F(TrainerBesideTheTable, AHeldBackDrawShowsOnTheTableAndBringsTheTrainerForward)
{
    trainer->warnBox->setChecked(true);
    trainer->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return trainer->isMinimized(); }));
    dealRoyal();
    holdAllBut(TenOfHearts);
    const QString madeHand = Form1->Edit1->text();
    ASSERT_FALSE(madeHand.isEmpty());

    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    ASSERT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(Form1->Edit1->text(), TrainerWindow::HeldBackNote);
    EXPECT_FALSE(trainer->isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), Form1);
    QWidget *viewport = trainer->scroller()->viewport();
    EXPECT_TRUE(viewport->rect().contains(QRect(trainer->warning->mapTo(viewport, QPoint()), trainer->warning->size())));

    // Another hold: nothing is held back any more, and the message line says what it said.
    QTest::mouseClick(holdButton(positionOf(TenOfHearts)), Qt::LeftButton);
    EXPECT_EQ(Form1->Edit1->text(), madeHand);
    QTest::mouseClick(holdButton(positionOf(TenOfHearts)), Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(Form1->Edit1->text(), TrainerWindow::HeldBackNote);
    // Hidden, the trainer takes its note away too; then the draw goes ahead at once.
    trainer->hide();
    EXPECT_EQ(Form1->Edit1->text(), madeHand);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(GameState.CardsDealt, 0);
}

TEST_F(TrainerBesideTheTable, TheTablesMenuShortcutsWorkWhileItIsActive)
{
    const struct {
        QKeySequence keys;
        QWidget *opens;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), Form3},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Form4},
        {QKeySequence(Qt::CTRL | Qt::Key_T), Form2},
        {QKeySequence(Qt::Key_F1), Form5},
    };
    for (const auto &shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.keys.toString().toStdString());
        activateTrainer();
        QTest::keySequence(trainer, shortcut.keys);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == shortcut.opens; }));
        EXPECT_TRUE(shortcut.opens->isVisible());
        EXPECT_FALSE(Form1->isEnabled());
        EXPECT_EQ(QApplication::activeWindow(), shortcut.opens);
        // The table's rules hold: nothing else opens over an open side window.
        activateTrainer();
        QTest::keySequence(trainer, QKeySequence(Qt::Key_F1));
        EXPECT_EQ(Form5->isVisible(), shortcut.opens == Form5);
        CloseToMainWindow(shortcut.opens);
    }
    activateTrainer();
    QTest::keySequence(trainer, QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_TRUE(trainer->isVisible());
}

TEST_F(TrainerBesideTheTable, HiddenItGivesTheKeyboardToTheOpenSideWindowElseToTheTable)
{
    OpenSideWindow(Form2);
    activateTrainer();
    trainer->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form2; }));
    EXPECT_EQ(QApplication::activeWindow(), Form2);
    CloseToMainWindow(Form2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));

    openTrainer();
    ASSERT_TRUE(trainer->isVisible());
    activateTrainer();
    QTest::keyClick(trainer, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    EXPECT_FALSE(trainer->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), Form1);
}

// A text's width as a grid draws it: word by word, a space between two words.
int drawnWidth(const QFontMetrics &metrics, const QString &text)
{
    const QStringList words = text.split(' ');
    int width = metrics.horizontalAdvance(' ') * static_cast<int>(words.size() - 1);
    for (const QString &word : words)
        width += metrics.horizontalAdvance(word);
    return width;
}

// Every cell of the grid's rows, in bold where the row is.
void expectEveryCellFits(const CardGrid *grid)
{
    for (const CardGrid::Row &row : grid->rows()) {
        QFont font = grid->font();
        font.setBold(row.bold);
        const QFontMetrics metrics(font);
        for (int c = 0; c < row.cells.size(); ++c)
            EXPECT_LE(drawnWidth(metrics, row.cells[c]), grid->textRoom(c)) << row.cells[c].toStdString();
    }
    // The titles, in bold.
    QFont bold = grid->font();
    bold.setBold(true);
    for (int c = 0; c < static_cast<int>(grid->titles().size()); ++c)
        EXPECT_LE(drawnWidth(QFontMetrics(bold), grid->titles()[c]), grid->textRoom(c)) << grid->titles()[c].toStdString();
}

// The five cards whose text is widest, over every set of five.
THand widestFive(const QFontMetrics &metrics)
{
    std::vector<int> widths;
    for (CardCode code = 1; code <= 52; ++code)
        widths.push_back(drawnWidth(metrics, QString::fromStdString(CardSymbols(code))));
    std::vector<bool> chosen(52, false);
    std::fill(chosen.end() - 5, chosen.end(), true);
    int best = -1;
    THand widest;
    do {
        int width = 0;
        for (int i = 0; i < 52; ++i)
            width += chosen[i] ? widths[i] : 0;
        if (width <= best)
            continue;
        best = width;
        for (int i = 0, p = 1; i < 52; ++i)
            if (chosen[i])
                widest[p++] = static_cast<std::uint8_t>(i + 1);
    } while (std::next_permutation(chosen.begin(), chosen.end()));
    return widest;
}

// Presses Reset and answers its question with the given button once it shows.
void answerReset(TrainerWindow *trainer, const QString &answer, QString &question)
{
    QTimer::singleShot(0, [&question, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        question = box->text() + "\n" + box->informativeText();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    QTest::mouseClick(trainer->resetButton, Qt::LeftButton);
}

TEST_F(TrainerBesideTheTable, ResetSaysWhatItClearsAndAsksFirst)
{
    EXPECT_EQ(trainer->resetButton->text(), "Reset record and mistakes...");
    const std::int64_t before = trainer->trainer().Record().Decisions;
    dealRoyal();
    holdAllBut(TenOfHearts);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    ASSERT_EQ(trainer->trainer().Record().Decisions, before + 1);
    const std::vector<CardGrid::Row> ranked = trainer->holds->rows();

    QString question;
    answerReset(trainer, "Cancel", question);
    EXPECT_EQ(question,
        "Reset the record and the mistakes?\nThe decisions counted so far and the list of mistakes are "
        "cleared. The hand on the table and its holds stay.");
    EXPECT_EQ(trainer->trainer().Record().Decisions, before + 1);
    EXPECT_FALSE(trainer->mistakes->rows().empty());

    answerReset(trainer, "Reset", question);
    EXPECT_EQ(trainer->trainer().Record().Decisions, 0);
    EXPECT_TRUE(trainer->mistakes->rows().empty());
    EXPECT_TRUE(trainer->lastDecision->text().isEmpty());
    EXPECT_EQ(trainer->holds->rows(), ranked);
    InitialiseGame();
}

TEST_F(TrainerBesideTheTable, NoTextIsWiderThanItsCell)
{
    // Three tens and the player's five cards held, as dealt.
    Deck = ~std::uint64_t{0};
    for (CardCode code : {48, 35, 6, 9, 16})  // 10♣ 10♠ 7♦ 10♦ 4♥
        Deck &= ~(std::uint64_t{1} << code);
    DeckRemaining = 5;
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    holdAllBut(0);
    expectEveryCellFits(trainer->holds);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    expectEveryCellFits(trainer->recordGrid);
    expectEveryCellFits(trainer->mistakes);

    // The widest texts there can be, in bold.
    QFont bold = trainer->holds->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const THand widest = widestFive(metrics);
    const QString five = QString::fromStdString(HeldCardsText(widest, 31));
    std::vector<CardGrid::Row> rows;
    for (AdviceCategory c = 0; c <= 20; ++c)
        rows.push_back({{"32", five, "4000.0000", "4000.0000",
                            QString("best, basic: %1, you").arg(QString::fromUtf8(AdviceCaseName(c)))},
            QColor(), true});
    trainer->holds->setRows(rows);
    expectEveryCellFits(trainer->holds);
    trainer->mistakes->setRows({{{five, five, five, "5", "4000.0000"}, QColor(), true}});
    expectEveryCellFits(trainer->mistakes);
    trainer->recordGrid->setRows({{{"Basic strategy plays", "1234567 (100.0000%)", "Return of basic strategy",
                                       "80000.0000%"},
                                      QColor(), true},
        {{"Given away per coin bet", "1234567.0000", "Given away in total", "1234567.0000"}, QColor(), true}});
    expectEveryCellFits(trainer->recordGrid);

    // The longest warning and verdict fit their boxes: five of the widest cards held, four of
    // them best, at the largest cost.
    JudgedDecision longest;
    longest.Hand = widest;
    longest.Held = 31;
    longest.BestHeld = 15;
    longest.BestValue = longest.BasicValue = 4000 * CoinUnits;
    for (QLabel *box : {trainer->warning, trainer->lastDecision}) {
        box->setText(QString::fromStdString(box == trainer->warning ? HeldBackText(longest) : VerdictText(longest)));
        EXPECT_LE(box->heightForWidth(box->width()), box->height()) << box->text().toStdString();
    }
    InitialiseGame();  // the window shows the game again
}

// Runs this program again with the arguments, its output kept; false when it runs on past the time
// given (it is then ended).
bool runChild(const QStringList &arguments, QProcess &child, int milliseconds = 60000)
{
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (child.waitForFinished(milliseconds))
        return true;
    child.kill();
    child.waitForFinished();
    return false;
}

// Closing the table in the middle of a deal ends the program within half a second, whichever tab
// of the trainer shows: the close requests that the end sends the trainer are not held back for
// after the deal. Each in a fresh copy of this program (endWithTheTrainer).
TEST(TheEndWithTheTrainerOpen, ClosingTheTableInADealEndsTheProgramOnEveryTab)
{
    for (const char *tab : {"deal-0", "deal-1", "deal-2", "deal-3"}) {
        QProcess child;
        ASSERT_TRUE(runChild({QStringLiteral("--end-with-the-trainer"), tab}, child, 20000)) << tab;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << tab;
        EXPECT_EQ(child.exitCode(), 0) << tab << child.readAll().toStdString();
    }
}

// Quitting while the trainer works in the background (the Strategy tab's study, a chart being
// made in Practice, a drill's deals being sorted) ends with code 0: the work is stopped and
// waited for before the static data it reads goes.
TEST(TheEndWithTheTrainerOpen, QuittingDuringLongWorkEndsWithCodeZero)
{
    for (const char *work : {"study", "make", "sort"}) {
        QProcess child;
        ASSERT_TRUE(runChild({QStringLiteral("--end-with-the-trainer"), work}, child)) << work;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << work;
        EXPECT_EQ(child.exitCode(), 0) << work << child.readAll().toStdString();
    }
}

// The child of the tests above. "deal-N": the trainer open on tab N, a deal at the real pace,
// the table closed from another thread 0.1 s into it; the program must end within 0.5 s of
// that. "study", "make", "sort": the table closed while that work runs, which would read the
// program's static data while it goes.
int endWithTheTrainer(const QString &way)
{
    if (!CreateWindowsOnce())
        return 4;
    GameState.SoundEnabled = 0;
    OpenTrainerWindow();
    TrainerWindow *trainer = TheTrainerWindow();
    if (way.startsWith(QLatin1String("deal-"))) {
        trainer->tabs->setCurrentIndex(way.mid(5).toInt());
        GameState.RevealDelay = 200;
        using Clock = std::chrono::steady_clock;
        std::atomic<Clock::rep> closedAt{0};
        std::jthread closer;
        QTimer::singleShot(0, [&] {
            BetOne();
            closer = std::jthread([&, table = Form1->windowHandle()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                closedAt = Clock::now().time_since_epoch().count();
                QCoreApplication::postEvent(table, new QCloseEvent);
            });
            DealOrDraw();
        });
        const int code = RunWindows();
        const auto ended = Clock::now().time_since_epoch().count();
        const bool quick = closedAt != 0
            && std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(ended - closedAt)).count() < 500;
        return quick ? code : 5;
    }
    // The deals that the work reads are there before it starts: the end finds it in the middle of
    // reading them.
    NineSixClasses();
    QTemporaryDir folder;
    bool working = false;
    if (way == QLatin1String("study")) {
        trainer->tabs->setCurrentWidget(trainer->strategy);
        working = !trainer->strategy->study();
    } else if (way == QLatin1String("make")) {
        trainer->tabs->setCurrentWidget(trainer->practice);
        answerFileDialog(writeOwnPayTable(folder.path()));
        QComboBox *games = trainer->practice->gameBox;
        games->setCurrentIndex(games->count() - 1);
        emit games->activated(games->count() - 1);
        if (!QTest::qWaitFor([&] { return !trainer->practice->readingFile(); }, 20000))
            return 7;
        trainer->practice->judgeBox->setCurrentIndex(3);  // "Beginner chart"
        emit trainer->practice->judgeBox->activated(3);
        working = trainer->practice->makingChart();
    } else if (way == QLatin1String("sort")) {
        trainer->drillInPractice("Basic strategy", {13, 14});
        working = !trainer->drills->drill();
    }
    if (!working)
        return 6;
    QTimer::singleShot(0, Form1, &QWidget::close);
    return RunWindows();
}

// The trainer's settings are kept beside the record between runs, only once it was opened, and
// never over a file that is not ours. Each run in a fresh copy of this program (settingsRun).
TEST(TheTrainersSettings, AreKeptBetweenRunsOnlyOnceItWasOpened)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString file = data.filePath("zintra/trainer-settings");
    const auto run = [&](const char *step) {
        QProcess child;
        EXPECT_TRUE(runChild({QStringLiteral("--settings"), QString::fromLatin1(step), data.path()}, child)) << step;
        EXPECT_EQ(child.exitCode(), 0) << step;
        const QStringList lines = QString::fromLocal8Bit(child.readAll()).split('\n');
        return lines.filter("shown: ").value(0);
    };
    run("table-only");
    EXPECT_FALSE(QFile::exists(data.filePath("zintra"))) << "nothing written with the trainer never opened";
    EXPECT_EQ(run("show"), "shown: 0 9/6 Jacks or Better|5 coins|Best play|Practice|Best play");
    run("choose");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(run("show"), "shown: 2 8/5 Bonus Poker|3 coins|Best play|Lesson|Basic strategy 700x300");
    run("choose-judge");  // a chart made in advance: at five coins
    EXPECT_EQ(run("show"), "shown: 2 8/5 Bonus Poker|5 coins|Expert chart|Lesson|Basic strategy 700x300");

    // Another program's file, or none of ours at all, is passed by and left as it is.
    for (const QByteArray &foreign : {QByteArray("[General]\ntab=2\n"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)}) {
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write(foreign);
        other.close();
        EXPECT_EQ(run("show"), "shown: 0 9/6 Jacks or Better|5 coins|Best play|Practice|Best play");
        run("choose");
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll(), foreign);
    }
}

// The child of the test above, with the record's folder in folder. "table-only": a hand at the
// table, the trainer never opened. "choose": the trainer opened, its choices made and the
// window resized; "choose-judge": Practice's bet and judge chosen. "show": the trainer opened, and what it shows printed on a line.
int settingsRun(const QString &step, const QString &folder)
{
    if (!CreateWindowsOnce())
        return 4;
    qputenv("XDG_DATA_HOME", folder.toLocal8Bit());
    GameState.SoundEnabled = 0;
    GameState.RevealDelay = 0;
    if (step == QLatin1String("table-only")) {
        BetOne();
        DealOrDraw();
        DealOrDraw();
    } else {
        OpenTrainerWindow();
        TrainerWindow *trainer = TheTrainerWindow();
        PracticeTab *practice = trainer->practice;
        const auto choose = [](QComboBox *box, const QString &text) {
            const int index = box->findText(text);
            box->setCurrentIndex(index);
            emit box->activated(index);
        };
        if (step == QLatin1String("choose")) {
            choose(practice->gameBox, "8/5 Bonus Poker");
            choose(practice->betBox, "3 coins");
            choose(practice->modeBox, "Lesson");
            choose(trainer->thisHand->judgeBy, "Basic strategy");
            trainer->tabs->setCurrentIndex(2);
            trainer->setGeometry(40, 100, 700, 300);
        } else if (step == QLatin1String("choose-judge")) {
            choose(practice->betBox, "5 coins");
            choose(practice->judgeBox, "Expert chart");
        } else {
            const QSize size = trainer->size();
            std::printf("shown: %d %s|%s|%s|%s|%s%s\n", trainer->tabs->currentIndex(),
                qPrintable(practice->gameBox->currentText()), qPrintable(practice->betBox->currentText()),
                qPrintable(practice->judgeBox->currentText()), qPrintable(practice->modeBox->currentText()),
                qPrintable(trainer->thisHand->judgeBy->currentText()),
                size == QSize(700, 300) ? " 700x300" : "");
            std::fflush(stdout);
        }
    }
    QTimer::singleShot(0, Form1, &QWidget::close);
    return RunWindows();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--end-with-the-trainer"))
        return endWithTheTrainer(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--settings"))
        return settingsRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    DestroyTrainerWindow();  // its work in the background ends before the static data it reads
    return failed;
}
