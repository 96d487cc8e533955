// The main window on Qt's offscreen platform, driven through its real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "about.h"
#include "cards.h"
#include "controls.h"
#include "game.h"
#include "new_game.h"
#include "poker.h"
#include "recording_display.h"
#include "simul.h"
#include "stats.h"
#include "strategy.h"
#include "windows.h"

namespace {

const QColor Olive(128, 128, 0), Yellow(255, 255, 0), Maroon(128, 0, 0), Red(255, 0, 0);
const QString Hold = QString::fromUtf8(HoldText), Discard = QString::fromUtf8(DiscardText);

TImage *cardImage(int position)
{
    TImage *const images[] = {Form1->Image1, Form1->Image2, Form1->Image3, Form1->Image4, Form1->Image5};
    return images[position - 1];
}

TImage *overlayImage(int position)
{
    TImage *const images[] = {Form1->Image6, Form1->Image7, Form1->Image8, Form1->Image9, Form1->Image10};
    return images[position - 1];
}

TPanel *topLight(int position)
{
    TPanel *const lights[] = {Form1->Panel13, Form1->Panel15, Form1->Panel14, Form1->Panel16, Form1->Panel17};
    return lights[position - 1];
}

TPanel *bottomLight(int position)
{
    TPanel *const lights[] = {Form1->Panel8, Form1->Panel9, Form1->Panel10, Form1->Panel11, Form1->Panel12};
    return lights[position - 1];
}

// The lights of a row as text: "YY---" for the two left ones lit yellow.
std::string topLights()
{
    std::string lights;
    for (int k = 1; k <= 5; ++k)
        lights += topLight(k)->color() == Yellow ? 'Y' : topLight(k)->color() == Olive ? '-' : '?';
    return lights;
}

std::string bottomLights()
{
    std::string lights;
    for (int k = 1; k <= 5; ++k)
        lights += bottomLight(k)->color() == Red ? 'R' : bottomLight(k)->color() == Maroon ? '-' : '?';
    return lights;
}

int cardsShown()
{
    int shown = 0;
    for (int k = 1; k <= 5; ++k)
        shown += cardImage(k)->picture().isNull() ? 0 : 1;
    return shown;
}

QWidget *const *sideWindows()
{
    static QWidget *windows[4];
    windows[0] = Form2, windows[1] = Form3, windows[2] = Form4, windows[3] = Form5;
    return windows;
}

void typeInto(QWidget *widget, char c)
{
    QTest::keyClick(widget, c);
}

class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CreateWindowsOnce()); }

    // A fresh game with all three Setup switches on, instant deals and a fixed deck order.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            sideWindows()[i]->hide();
        Form1->setEnabled(true);
        for (QAction *item : {Form1->YellowLights1, Form1->BestPlayOn1, Form1->SoundOn1})
            item->setChecked(true);
        GameState = TGameState{};
        InitialiseGame();
        GameState.RevealDelay = 0;
        SeedRandom(20240601);
        Form1->Edit5->clear();
        Form1->Sound.OnPlay = [this](std::string_view name) { sounds.emplace_back(name); };
    }

    void TearDown() override { Form1->Sound.OnPlay = nullptr; }

    static void bet(int coins)
    {
        for (int i = 0; i < coins; ++i)
            QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    }
    static void deal() { QTest::mouseClick(Form1->Button6, Qt::LeftButton); }

    // Deals or draws exactly these cards ("Th Jh Qh Kh 2c"), in this order, to the positions
    // that draw: the deck holds only the next card at each draw, restacked at the click that
    // follows every card. Needs the sound on.
    void dealCards(const std::string &cards)
    {
        auto next = std::make_shared<std::istringstream>(cards);
        const auto stackNext = [next] {
            std::string card;
            if (*next >> card)
                StackDeck(card);
        };
        stackNext();
        Form1->Sound.OnPlay = [this, stackNext](std::string_view name) {
            sounds.emplace_back(name);
            stackNext();
        };
        deal();
        Form1->Sound.OnPlay = [this](std::string_view name) { sounds.emplace_back(name); };
    }

    std::vector<std::string> sounds;
};

TEST(MainWindowAtStart, ShowsAnEmptyTableAtRest)
{
    if (Form1) {
        // The windows have been used by an earlier test: the start is seen in a fresh copy of
        // this program that runs this test alone.
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=MainWindowAtStart.ShowsAnEmptyTableAtRest")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    CreateTestWindows();
    Form1->show();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(topLight(k)->color(), Olive);
        EXPECT_EQ(bottomLight(k)->color(), Maroon);
        EXPECT_TRUE(cardImage(k)->picture().isNull());
        EXPECT_EQ(holdButton(k)->text(), Discard);
        EXPECT_TRUE(overlayImage(k)->isHidden());
    }
    EXPECT_EQ(Form1->Edit2->text(), "010000");
    EXPECT_EQ(Form1->Edit3->text(), "0");
    EXPECT_EQ(Form1->Edit1->text(), "");
    EXPECT_EQ(Form1->Edit5->text(), "");
    EXPECT_EQ(Form1->windowTitle(), "Zintra - 9/6 Jacks or Better - Orvane - Version 1.0.1");
    EXPECT_EQ(Form1->centralWidget()->size(), QSize(705, 466));
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());
    EXPECT_TRUE(Form1->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(sideWindows()[i]->isVisible());
    for (QAction *item : {Form1->YellowLights1, Form1->BestPlayOn1, Form1->SoundOn1})
        EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
}

TEST_F(MainWindow, MenuHasTheDesignedItemsAndShortcuts)
{
    struct Item {
        QAction *action;
        const char *caption;
        QKeySequence shortcut;
    };
    const Item items[] = {
        {Form1->Play1, "New game", QKeySequence("Ctrl+N")},
        {Form1->Simulate1, "Simulate", QKeySequence("Ctrl+S")},
        {Form1->Statistics1, "Statistics", QKeySequence("Ctrl+T")},
        {Form1->Exit1, "Exit", QKeySequence()},
        {Form1->YellowLights1, "Hand indication on (Top lights)", QKeySequence()},
        {Form1->BestPlayOn1, "Hint mode on (Bottom lights)", QKeySequence()},
        {Form1->SoundOn1, "Sound on", QKeySequence()},
        {Form1->About1, "About/Help", QKeySequence("F1")},
    };
    for (const Item &item : items) {
        EXPECT_EQ(item.action->text(), item.caption);
        EXPECT_EQ(item.action->shortcut(), item.shortcut) << item.caption;
    }
    EXPECT_EQ(Form1->N1->title(), "File");
    EXPECT_EQ(Form1->Setup1->title(), "Setup");
    EXPECT_EQ(Form1->Info1->title(), "Info");
}

TEST_F(MainWindow, PlaysAHandWithTheMouse)
{
    bet(2);
    EXPECT_EQ(Form1->Edit3->text(), "2");
    EXPECT_EQ(Form1->Edit2->text(), "009998");

    deal();
    ASSERT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(cardsShown(), 5);

    QTest::mouseClick(Form1->Image1, Qt::LeftButton);  // card picture holds
    EXPECT_EQ(holdButton(1)->text(), Hold);
    EXPECT_TRUE(Form1->Image6->isVisible());
    EXPECT_EQ(Form1->Panel2->childAt(40, 60), Form1->Image6);  // the overlay now takes the clicks
    QTest::mouseClick(Form1->Image6, Qt::LeftButton);          // and releases again
    EXPECT_EQ(holdButton(1)->text(), Discard);
    EXPECT_FALSE(Form1->Image6->isVisible());
    EXPECT_EQ(Form1->Panel2->childAt(40, 60), Form1->Image1);

    QTest::mouseClick(Form1->Button3, Qt::LeftButton);  // hold button holds
    EXPECT_EQ(holdButton(3)->text(), Hold);
    EXPECT_TRUE(Form1->Image8->isVisible());
    const qint64 heldFace = cardImage(3)->picture().cacheKey();

    deal();
    EXPECT_EQ(GameState.HandInPlay, 0);
    EXPECT_EQ(GameState.Bet, 0);
    EXPECT_EQ(cardImage(3)->picture().cacheKey(), heldFace);
    EXPECT_TRUE(Form1->Edit5->text().endsWith("%"));
    EXPECT_FALSE(Form1->Edit1->text().isEmpty());
}

TEST_F(MainWindow, PlaysAHandWithKeysAtTheRealPace)
{
    GameState.RevealDelay = 200;
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(Form1->Button1, "zzx");
    EXPECT_GE(clock.elapsed(), 5 * 200);
    EXPECT_EQ(GameState.Bet, 2);
    EXPECT_EQ(cardsShown(), 5);

    typeInto(Form1->Button1, 'a');
    EXPECT_EQ(holdButton(1)->text(), Hold);
    EXPECT_TRUE(Form1->Image6->isVisible());
    typeInto(Form1->Button1, 'A');
    EXPECT_EQ(holdButton(1)->text(), Discard);
    EXPECT_FALSE(Form1->Image6->isVisible());

    typeInto(Form1->Button1, 'x');
    EXPECT_EQ(GameState.HandInPlay, 0);
    EXPECT_EQ(GameState.Runs, 1);
}

// A key typed while the cards are dealt waits in the queue and is handled after the deal.
TEST_F(MainWindow, KeyTypedDuringTheDealIsHandledAfterwards)
{
    Form1->Sound.OnPlay = [](std::string_view) {
        if (GameState.CardsDealt == 1 && cardsShown() == 1)
            QCoreApplication::postEvent(Form1->Button1, new QKeyEvent(QEvent::KeyPress, Qt::Key_S, {}, "s"));
    };
    bet(1);
    deal();
    EXPECT_EQ(holdButton(2)->text(), Discard);
    QCoreApplication::processEvents();
    EXPECT_EQ(holdButton(2)->text(), Hold);
}

// Clicks, keys and menu shortcuts that reach the table while the cards are dealt wait for the
// end of the deal and are then handled in the order they came: here "a" (hold card 1), "x"
// (draw) and Ctrl+T (statistics), given to the window in the pause after the first card.
TEST_F(MainWindow, InputDuringTheDealWaitsForItsEndAndKeepsItsOrder)
{
    GameState.RevealDelay = 20;
    const auto type = [](char c) {
        for (QEvent::Type action : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(action, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
            QCoreApplication::sendEvent(Form1->windowHandle(), &key);
        }
    };
    bool sent = false;
    Form1->Sound.OnPlay = [&](std::string_view) {
        if (sent || cardsShown() != 1)
            return;
        sent = true;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                type('a');
                type('x');
                QTest::keyClick(Form1->Button1, Qt::Key_T, Qt::ControlModifier);
            },
            Qt::QueuedConnection);
    };
    bet(1);
    deal();
    ASSERT_TRUE(sent);
    EXPECT_EQ(cardsShown(), 5);
    EXPECT_EQ(holdButton(1)->text(), Discard);
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_FALSE(Form2->isVisible());
    const CardCode first = Hand[1];

    Form1->Sound.OnPlay = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(holdButton(1)->text(), Hold);
    EXPECT_EQ(GameState.Runs, 1);
    EXPECT_EQ(Hand[1], first);
    EXPECT_TRUE(Form2->isVisible());
    CloseToMainWindow(Form2);
}

// The pauses of a deal keep the windows painted but start nothing: a restart asked for
// during the deal is carried out after it.
TEST_F(MainWindow, RestartAskedForDuringTheDealWaitsForItsEnd)
{
    GameState.RevealDelay = 20;
    Form1->Sound.OnPlay = [](std::string_view) {
        if (cardsShown() == 1) {
            GameState.RestartPending = 1;
            QMetaObject::invokeMethod(Form1, &TForm1::FormActivate, Qt::QueuedConnection);
        }
    };
    bet(1);
    deal();
    EXPECT_EQ(cardsShown(), 5);
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(GameState.RestartPending, 1);
    Form1->Sound.OnPlay = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(GameState.RestartPending, 0);
    EXPECT_EQ(GameState.CardsDealt, 0);
    EXPECT_EQ(cardsShown(), 0);
}

TEST_F(MainWindow, KeyMapConsumesItsCharactersAndPassesOthersOn)
{
    Form1->Edit5->setFocus();
    // Betting and dealing keys.
    for (char c : {'z', 'Z', ','})
        typeInto(Form1->Edit5, c);
    EXPECT_EQ(GameState.Bet, 3);
    typeInto(Form1->Edit5, 'x');
    EXPECT_EQ(GameState.CardsDealt, 1);

    // Position keys: each flips its position and only that one.
    const struct {
        const char *keys;
        int position;
    } holds[] = {{"aAhH", 1}, {"sSjJ", 2}, {"dDkK", 3}, {"fFlL", 4}, {"gG;", 5}};
    for (const auto &row : holds)
        for (const char *c = row.keys; *c; ++c) {
            SCOPED_TRACE(std::string(1, *c));
            typeInto(Form1->Edit5, *c);
            for (int k = 1; k <= 5; ++k)
                EXPECT_EQ(holdButton(k)->text(), k == row.position ? Hold : Discard);
            typeInto(Form1->Edit5, *c);
            EXPECT_EQ(holdButton(row.position)->text(), Discard);
        }

    typeInto(Form1->Edit5, 'X');
    EXPECT_EQ(GameState.HandInPlay, 0);
    const QString returnShown = Form1->Edit5->text();  // written by the draw
    typeInto(Form1->Edit5, ',');
    typeInto(Form1->Edit5, '.');
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(Form1->Edit5->text(), returnShown);

    // Everything else reaches the focused control: typed into the return display...
    Form1->Edit5->clear();
    const char *passed = "qQ1:<>/ ";
    for (const char *c = passed; *c; ++c)
        typeInto(Form1->Edit5, *c);
    EXPECT_EQ(Form1->Edit5->text(), passed);
    // ...and ignored by the read-only message line.
    const QString message = Form1->Edit1->text();
    Form1->Edit1->setFocus();
    typeInto(Form1->Edit1, 'q');
    EXPECT_EQ(Form1->Edit1->text(), message);
}

TEST_F(MainWindow, HintLightsTheAdviceEvenWithHintModeOff)
{
    Form1->BestPlayOn1->trigger();
    ASSERT_FALSE(Form1->BestPlayOn1->isChecked());

    QTest::mouseClick(Form1->Button8, Qt::LeftButton);  // before the deal: nothing
    EXPECT_EQ(bottomLights(), "-----");

    bet(1);
    dealCards("Th Jh Qh Kh 2c");
    EXPECT_EQ(bottomLights(), "-----") << "hint mode is off";
    QTest::mouseClick(Form1->Button8, Qt::LeftButton);
    EXPECT_EQ(bottomLights(), "RRRR-");  // four to a royal flush

    deal();
    QTest::mouseClick(Form1->Button8, Qt::LeftButton);  // after the draw: nothing
    EXPECT_EQ(bottomLights(), "-----");
}

// Each Setup switch decides whether its lights follow the made hand and the advice.
TEST_F(MainWindow, LightSwitchesDecideWhetherLightsFollowTheMasks)
{
    const struct {
        const char *dealt, *made, *advice;
        int holds;  // the leftmost positions held
        const char *drawn, *final;
    } hands[] = {
        {"Jd Jh 4c 7s 9d", "YY---", "RR---", 2, "Js 2c 3h", "YYY--"},
        {"Th Jh Qh Kh 2c", "-----", "RRRR-", 4, "Ah", "YYYYY"},
    };
    for (bool on : {true, false}) {
        Form1->YellowLights1->setChecked(on);
        Form1->BestPlayOn1->setChecked(on);
        for (const auto &hand : hands) {
            SCOPED_TRACE(testing::Message() << "on " << on << ", " << hand.dealt);
            bet(1);
            dealCards(hand.dealt);
            EXPECT_EQ(topLights(), on ? hand.made : "-----");
            EXPECT_EQ(bottomLights(), on ? hand.advice : "-----");
            for (int k = 1; k <= hand.holds; ++k)
                QTest::mouseClick(holdButton(k), Qt::LeftButton);
            dealCards(hand.drawn);
            EXPECT_EQ(topLights(), on ? hand.final : "-----");
            EXPECT_EQ(bottomLights(), "-----");
        }
    }
}

TEST_F(MainWindow, PayTableShowsNamesIndentedAndPayoutsFlushRight)
{
    EXPECT_EQ(Form1->StringGrid1->cell(0, 0), "Royal Flush");
    EXPECT_EQ(Form1->StringGrid1->cell(5, 0), "4000");
    EXPECT_EQ(Form1->StringGrid1->cell(0, 8), "Jacks or Better");
    EXPECT_EQ(Form1->StringGrid1->cell(1, 8), "1");
    EXPECT_FALSE(Form1->StringGrid1->isEnabled());
    EXPECT_EQ(Form1->StringGrid1->focusPolicy(), Qt::NoFocus);

    const QImage grid = Form1->StringGrid1->grab().toImage();
    const auto whiteColumns = [&](const QRect &cell) {
        int left = cell.right() + 1, right = cell.left() - 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(grid.pixel(x, y)) > 128)
                    left = std::min(left, x), right = std::max(right, x);
        return std::pair(left - cell.left(), cell.right() - right);
    };
    const int indent = QFontMetrics(Form1->StringGrid1->font()).horizontalAdvance("   ");
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const auto [nameLeft, nameRight] = whiteColumns(Form1->StringGrid1->cellRect(0, row));
        EXPECT_GE(nameLeft, indent - 1);
        EXPECT_LE(nameLeft, indent + 3);
        for (int column = 1; column <= 5; ++column) {
            const auto [left, rightGap] = whiteColumns(Form1->StringGrid1->cellRect(column, row));
            EXPECT_LE(rightGap, 2) << "column " << column;
            EXPECT_GT(left, 40) << "column " << column;
        }
    }
}

TEST_F(MainWindow, PercentagesUseTheRegionalDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ApplyRegionalSettings();
    ResetStatistics();
    bet(1);
    Deck = ~std::uint64_t{0};  // leave only a pair of jacks and three odd cards in the deck
    for (CardCode code : {10, 23, 40, 30, 8})
        Deck &= ~(std::uint64_t{1} << code);
    DeckRemaining = 5;
    deal();
    for (char key : {'a', 's', 'd', 'f', 'g'})
        typeInto(Form1->Button1, key);
    deal();
    EXPECT_EQ(Form1->Edit5->text(), "100,00%");
    Form2->BuildStatisticsReport();
    EXPECT_TRUE(Form2->Memo1->toPlainText().contains("Jacks or Better      : 1 (100,0000%)"));

    QLocale::setDefault(QLocale::system());
    ApplyRegionalSettings();
}

TEST_F(MainWindow, CreditsArePaddedToSixDigits)
{
    const struct {
        int credits;
        const char *shown;
    } cases[] = {{123, "000123"}, {0, "000000"}, {10000, "010000"}, {999999, "999999"}, {1234567, "1234567"}};
    for (const auto &c : cases) {
        GameState.Credits = c.credits;
        GameState.Bet = 4;
        Form1->ShowCreditsAndBet();
        EXPECT_EQ(Form1->Edit2->text(), c.shown);
        EXPECT_EQ(Form1->Edit3->text(), "4");
    }
}

// The dark columns of a picture of the credits display, in runs with light columns between
// them: one run a digit, given as its first column and width.
std::vector<std::pair<int, int>> inkRuns(const QImage &field)
{
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < field.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < field.height() && !ink; ++y)
            ink = qGray(field.pixel(x, y)) < 40;
        if (ink && !inRun)
            runs.emplace_back(x, 0);
        if (ink)
            ++runs.back().second;
        inRun = ink;
    }
    return runs;
}

QImage creditsShown(std::int32_t credits)
{
    GameState.Credits = credits;
    Form1->ShowCreditsAndBet();
    return Form1->Edit2->grab().toImage();
}

// Every digit shows, the last one whole: one run of dark columns a digit, the last as wide as
// the same digit further left (to a pixel), and light columns between it and the field's frame. Six digits
// keep the design's font and look the same after a wider number as before it.
TEST_F(MainWindow, CreditsShowEveryDigitAndSixDigitsKeepTheirLook)
{
    GameState.Bet = 0;
    const QFont design = Form1->Edit2->font();
    const QImage sixDigits = creditsShown(999999);
    const QImage padded = creditsShown(10000);
    for (std::int32_t credits : {999999, 1000000, 1903129, 9999999, 2147483647}) {
        SCOPED_TRACE(credits);
        const QString digits = QString::number(credits);
        const QImage field = creditsShown(credits);
        EXPECT_EQ(Form1->Edit2->text(), digits);
        const auto runs = inkRuns(field);
        ASSERT_EQ(runs.size(), std::size_t(digits.size()));
        const int last = digits.size() - 1;
        const int same = digits.indexOf(digits[last]);
        ASSERT_LT(same, last);
        EXPECT_NEAR(runs[last].second, runs[same].second, 1);  // placed at a fraction of a pixel
        const QRect inside = Form1->Edit2->contentsRect();
        EXPECT_LT(runs[last].first + runs[last].second, inside.right() - 1);
    }
    EXPECT_EQ(creditsShown(999999), sixDigits);
    EXPECT_EQ(creditsShown(10000), padded);
    EXPECT_EQ(Form1->Edit2->font(), design);
    // The design's size as long as the number fits, smaller only as far as needed.
    creditsShown(1000000);
    EXPECT_LT(Form1->Edit2->font().pixelSize(), design.pixelSize());
    EXPECT_GT(Form1->Edit2->font().pixelSize(), design.pixelSize() * 3 / 4);
    creditsShown(10000);
}

TEST_F(MainWindow, SoundsAreRequestedAtTheRightMoments)
{
    // The deal: one click after each card, the card already in place.
    std::vector<int> cardsAtClick;
    Form1->Sound.OnPlay = [&](std::string_view name) {
        sounds.emplace_back(name);
        cardsAtClick.push_back(cardsShown());
    };
    bet(5);
    deal();
    EXPECT_EQ(sounds, std::vector<std::string>(5, "start_wav"));
    EXPECT_EQ(cardsAtClick, (std::vector<int>{1, 2, 3, 4, 5}));

    // Draws: a click per replaced card, then the fanfare after the payout, for wins only.
    bool sawWin = false, sawLoss = false;
    QString creditsAtFanfare;
    Form1->Sound.OnPlay = [&](std::string_view name) {
        sounds.emplace_back(name);
        if (name == "tada_wav")
            creditsAtFanfare = Form1->Edit2->text();
    };
    for (int hand = 0; hand < 30 && !(sawWin && sawLoss); ++hand) {
        if (hand > 0) {
            bet(5);
            deal();
        }
        const CardMask advice = AdviseHold().Mask;
        int held = 0;
        for (int k = 1; k <= 5; ++k)
            if (advice[k] == 1)
                QTest::mouseClick(holdButton(k), Qt::LeftButton), ++held;
        sounds.clear();
        creditsAtFanfare.clear();
        const std::int64_t wonBefore = GameState.CoinsWon;
        deal();
        const bool win = GameState.CoinsWon > wonBefore;
        (win ? sawWin : sawLoss) = true;
        std::vector<std::string> expected(5 - held, "start_wav");
        if (win)
            expected.push_back("tada_wav");
        EXPECT_EQ(sounds, expected) << "hand " << hand;
        if (win) {
            EXPECT_EQ(creditsAtFanfare, Form1->Edit2->text());
        }
    }
    EXPECT_TRUE(sawWin && sawLoss);

    // "Sound on" unticked: silence; ticked again: sounds return.
    Form1->SoundOn1->trigger();
    EXPECT_EQ(GameState.SoundEnabled, 0);
    sounds.clear();
    bet(1);
    deal();
    deal();
    EXPECT_TRUE(sounds.empty());
    Form1->SoundOn1->trigger();
    EXPECT_EQ(GameState.SoundEnabled, 1);
    bet(1);
    deal();
    EXPECT_EQ(sounds.size(), 5u);
}

TEST_F(MainWindow, SimulateOnlyBetweenHands)
{
    bet(1);
    Form1->Simulate1->trigger();
    EXPECT_FALSE(Form4->isVisible());
    deal();
    Form1->Simulate1->trigger();
    EXPECT_FALSE(Form4->isVisible());
    deal();
    Form1->Simulate1->trigger();
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_FALSE(Form1->isEnabled());
    CloseToMainWindow(Form4);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(Form1->isEnabled());
}

TEST_F(MainWindow, SideWindowDisablesTheMainWindowUntilClosed)
{
    const struct {
        QAction *command;
        QWidget *window;
    } cases[] = {{Form1->Play1, Form3}, {Form1->Statistics1, Form2}, {Form1->About1, Form5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command->text().toStdString());
        c.command->trigger();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_FALSE(Form1->isEnabled());

        // No keys, clicks or other commands reach the disabled main window.
        typeInto(Form1->Button1, 'z');
        QTest::mouseClick(Form1->Button7, Qt::LeftButton);
        EXPECT_EQ(GameState.Bet, 0);
        for (QAction *other : {Form1->Play1, Form1->Statistics1, Form1->About1, Form1->Simulate1})
            if (other != c.command)
                other->trigger();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sideWindows()[i]->isVisible(), sideWindows()[i] == c.window);

        CloseToMainWindow(c.window);
        EXPECT_FALSE(c.window->isVisible());
        EXPECT_TRUE(Form1->isEnabled());
        typeInto(Form1->Button1, 'z');
        EXPECT_EQ(GameState.Bet, 1);
        typeInto(Form1->Button1, 'x');
        typeInto(Form1->Button1, 'x');
    }
}

TEST_F(MainWindow, NewGameMidHandCancelledLeavesTheHandPlayable)
{
    bet(1);
    deal();
    Form1->Play1->trigger();
    ASSERT_TRUE(Form3->isVisible());
    CloseToMainWindow(Form3);
    QCoreApplication::processEvents();  // the activation that carries out a pending restart
    EXPECT_EQ(GameState.CardsDealt, 1);
    EXPECT_EQ(cardsShown(), 5);
    typeInto(Form1->Button1, 'g');
    EXPECT_EQ(holdButton(5)->text(), Hold);
    typeInto(Form1->Button1, 'x');
    EXPECT_EQ(GameState.Runs, 1);
}

// The restart runs once when control comes back, whether or not an activation event arrives,
// and a cleared request is not carried out again.
TEST_F(MainWindow, TableKeepsItsFocusAndCannotBeClosedWhileASideWindowIsOpen)
{
    Form1->Button6->setFocus();
    Form1->About1->trigger();
    ASSERT_FALSE(Form1->isEnabled());
    EXPECT_FALSE(Form1->close());  // refused while disabled
    EXPECT_TRUE(Form1->isVisible());
    CloseToMainWindow(Form5);
    QApplication::processEvents();
    EXPECT_EQ(Form1->focusWidget(), Form1->Button6);
}

TEST_F(MainWindow, EnterClicksTheFocusedButton)
{
    Form1->Button7->setFocus();
    QTest::keyClick(Form1->Button7, Qt::Key_Return);
    EXPECT_EQ(GameState.Bet, 1);
    QTest::keyClick(Form1->Button6, Qt::Key_Enter);
    EXPECT_EQ(GameState.CardsDealt, 1);
}

TEST_F(MainWindow, RestartRequestIsCarriedOutOnce)
{
    bet(1);
    deal();
    Form1->Play1->trigger();
    GameState.Credits = 500;
    GameState.RestartPending = 1;
    CloseToMainWindow(Form3);
    QCoreApplication::processEvents();
    EXPECT_EQ(GameState.RestartPending, 0);
    EXPECT_EQ(GameState.HandInPlay, 0);
    EXPECT_EQ(Form1->Edit2->text(), "000500");
    EXPECT_EQ(cardsShown(), 0);

    bet(1);
    Form1->FormActivate();
    QCoreApplication::processEvents();
    EXPECT_EQ(GameState.Bet, 1);
    EXPECT_EQ(Form1->Edit2->text(), "000499");
}

TEST_F(MainWindow, SimulationRequestRunsAndHandsTheWindowBack)
{
    GameState.RevealDelay = 200;
    GameState.SimulationRuns = 25;
    GameState.SimulationStrategy = 2;
    GameState.SimulationState = 1;
    Form1->FormActivate();
    EXPECT_EQ(GameState.SimulationState, 0);
    EXPECT_EQ(Form1->Button6->text(), "Draw");
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_EQ(GameState.RevealDelay, 200);
    EXPECT_EQ(GameState.SoundEnabled, 1);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MainWindow, RepaintPaintsBeforeReturning)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    Form1->Edit1->installEventFilter(&counter);
    Form1->SetMessageLine("Two Pairs");
    Form1->RepaintMainWindow();
    EXPECT_GE(counter.paints, 1);
    Form1->Edit1->removeEventFilter(&counter);
}

// During a fast run the controls wait; the game still reads back what it set, and the run's
// end puts everything on the controls.
TEST_F(MainWindow, FastRunHoldsTheControlsBackUntilItsEnd)
{
    Form1->SetMessageLine("");
    Form1->BeginFastRun();
    Form1->SetMessageLine("Two Pairs");
    Form1->SetHoldCaption(2, HoldText);
    Form1->SetHoldOverlayVisible(2, true);
    Form1->SetDrawCaption("17");
    Form1->RepaintMainWindow();
    EXPECT_EQ(Form1->Edit1->text(), "");
    EXPECT_EQ(holdButton(2)->text(), Discard);
    EXPECT_TRUE(overlayImage(2)->isHidden());
    EXPECT_EQ(Form1->Button6->text(), "Draw");
    EXPECT_EQ(Form1->HoldCaption(2), HoldText);
    EXPECT_TRUE(Form1->HoldOverlayVisible(2));

    Form1->EndFastRun();
    EXPECT_EQ(Form1->Edit1->text(), "Two Pairs");
    EXPECT_EQ(holdButton(2)->text(), Hold);
    EXPECT_FALSE(overlayImage(2)->isHidden());
    EXPECT_EQ(Form1->Button6->text(), "17");
    Form1->SetDrawCaption("Draw");
    ResetHolds();
}

TEST_F(MainWindow, StopKeysFollowPressAndRelease)
{
    const auto send = [](QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
        QKeyEvent event(type, key, {}, QString(), autoRepeat);
        QApplication::sendEvent(Form1->Button1, &event);
    };
    EXPECT_FALSE(Form1->StopKeyDown());
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Escape}) {
        send(QEvent::KeyPress, key);
        EXPECT_TRUE(Form1->StopKeyDown());
        send(QEvent::KeyRelease, key, true);  // auto-repeat: still held
        EXPECT_TRUE(Form1->StopKeyDown());
        send(QEvent::KeyRelease, key);
        EXPECT_FALSE(Form1->StopKeyDown());
    }
    // A key still held when another program takes the keyboard is not left down.
    send(QEvent::KeyPress, Qt::Key_Shift);
    QEvent away(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &away);
    EXPECT_FALSE(Form1->StopKeyDown());
}

// Exit ends the process at once with code 0, also in the middle of a hand; closing the main
// window ends the message loop with code 0, also in the middle of a deal, whose pauses then end
// at once. Each runs in a fresh copy of this program (endTheProgram).
TEST_F(MainWindow, ExitAndClosingEndTheProgramWithCodeZero)
{
    for (const char *way : {"exit", "close", "close-in-a-deal"}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-the-program"), way});
        ASSERT_TRUE(child.waitForFinished(60000)) << way;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << way;
        EXPECT_EQ(child.exitCode(), 0) << way;
    }
}

// The child of ExitAndClosingEndTheProgramWithCodeZero: deals a hand, then leaves the program
// the way named, "exit" (the menu item) or "close" (the main window's close box); or closes the
// main window in the first pause of a deal at the real pace, which must end within half the
// deal's five pauses of 200 ms ("close-in-a-deal").
int endTheProgram(const QString &way)
{
    if (!CreateWindowsOnce())
        return 4;
    if (way == QLatin1String("close-in-a-deal")) {
        GameState.RevealDelay = 200;
        GameState.SoundEnabled = 0;
        QElapsedTimer clock;
        QTimer::singleShot(0, [&clock] {
            BetOne();
            QCoreApplication::postEvent(Form1->windowHandle(), new QCloseEvent);
            clock.start();
            DealOrDraw();
        });
        const int code = QApplication::exec();
        return clock.elapsed() < 500 ? code : 5;
    }
    GameState.RevealDelay = 0;
    GameState.SoundEnabled = 0;
    BetOne();
    DealOrDraw();
    if (way == QLatin1String("exit")) {
        Form1->Exit1->trigger();
        return 3;  // not reached when Exit works
    }
    QTimer::singleShot(0, Form1, &QWidget::close);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--end-the-program"))
        return endTheProgram(QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
