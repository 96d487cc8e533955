// The four side windows on real widgets: statistics, new game, simulation setup and about.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>

#include <cstdint>
#include <vector>

#include "about.h"
#include "cards.h"
#include "game.h"
#include "new_game.h"
#include "poker.h"
#include "simul.h"
#include "stats.h"
#include "text.h"
#include "windows.h"

#include <ostream>

// Readable QStrings in failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

void Open(QWidget *side)
{
    OpenSideWindow(side);
    QApplication::processEvents();
}

// Hidden again and the main window takes input.
bool BackAtMainWindow(QWidget *side)
{
    return !side->isVisible() && MainWindow()->isEnabled();
}

void ClearStatistics()
{
    GameState.Runs = GameState.CoinsInserted = GameState.CoinsWon = 0;
    for (win &row : PayTable)
        row.Count = 0;
}

QStringList ReportLines()
{
    Form2->BuildStatisticsReport();
    return Form2->Memo1->toPlainText().split(QLatin1Char('\n'));
}

// Counts the key presses that get past a window's key preview to one of its controls.
class KeySpy : public QObject {
public:
    int presses = 0;

    // Event filters run newest first: re-installing the window's preview after the spy puts
    // the spy behind it.
    KeySpy(QWidget *control, QWidget *window)
    {
        control->removeEventFilter(window);
        control->installEventFilter(this);
        control->installEventFilter(window);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

std::vector<QWidget *> SideWindowList()
{
    return {Form2, Form3, Form4, Form5};
}

class SideWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(".");
        GameState.RestartPending = 0;
        GameState.SimulationState = 0;
    }

    void TearDown() override
    {
        // A request left behind would be carried out by the main window's next activation.
        GameState.RestartPending = 0;
        GameState.SimulationState = 0;
        SetDecimalSeparator(".");
        for (QWidget *side : SideWindowList())
            if (side->isVisible())
                CloseToMainWindow(side);
    }
};

// ---- New game window ----

TEST_F(SideWindows, NewGameStoresTheStakeTyped)
{
    struct Case {
        const char *typed;
        std::int32_t credits;
        const char *fieldAfterwards;
    } cases[] = {
        {"abc", 10000, "10000"}, {"", 10000, "10000"}, {"-1", 10000, "-1"},
        {"0", 0, "0"},  // the restart turns 0 into 10000
        {"999999", 999999, "999999"}, {"1000000", 999999, "1000000"},
        {"99999999999", 10000, "10000"},  // outside 32 bits: no number
        {" 42 ", 42, " 42 "},             // blanks around the number are ignored
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Open(Form3);
        Form3->Edit1->setText(c.typed);
        GameState.Credits = 123;
        GameState.RestartPending = 0;
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);

        EXPECT_EQ(GameState.Credits, c.credits);
        EXPECT_EQ(Form3->Edit1->text(), c.fieldAfterwards);
        EXPECT_EQ(GameState.RestartPending, 1);
        EXPECT_TRUE(BackAtMainWindow(Form3));
    }
}

TEST_F(SideWindows, NewGameClearsTheStatisticsOnlyWhenTicked)
{
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        GameState.Runs = 3;
        GameState.CoinsInserted = 7;
        GameState.CoinsWon = 5;
        PayTable[Nothing].Count = 2;
        PayTable[JacksOrBetter].Count = 1;
        Open(Form3);
        Form3->CheckBox1->setChecked(ticked);
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);

        const std::int64_t runs = ticked ? 0 : 3;
        EXPECT_EQ(GameState.Runs, runs);
        EXPECT_EQ(GameState.CoinsInserted, ticked ? 0 : 7);
        EXPECT_EQ(GameState.CoinsWon, ticked ? 0 : 5);
        EXPECT_EQ(PayTable[Nothing].Count, ticked ? 0 : 2);
        EXPECT_EQ(PayTable[JacksOrBetter].Count, ticked ? 0 : 1);
    }
    Form3->CheckBox1->setChecked(false);
}

// ---- Simulation setup window ----

TEST_F(SideWindows, SimulationStoresTheNumberOfHands)
{
    struct Case {
        const char *typed;
        std::int32_t runs;
        const char *fieldAfterwards;
    } cases[] = {
        {"abc", 1000, "1000"},
        {"", 1000, "1000"},
        {"0", 0, "0"},  // stored as typed; the runner plays at least one hand
        {"-5", -5, "-5"},
        {"12345678901", 1000, "1000"},  // eleven digits: outside 32 bits
        {"250", 250, "250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Open(Form4);
        Form4->Edit1->setText(c.typed);
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);

        EXPECT_EQ(GameState.SimulationRuns, c.runs);
        EXPECT_EQ(Form4->Edit1->text(), c.fieldAfterwards);
        EXPECT_EQ(GameState.SimulationState, 1);
        EXPECT_TRUE(BackAtMainWindow(Form4));
        GameState.SimulationState = 0;
    }
    Form4->Edit1->setText("1000");
}

TEST_F(SideWindows, SimulationStoresTheStrategyChosen)
{
    EXPECT_TRUE(Form4->RadioButton2->isChecked());  // as created
    struct Case {
        QRadioButton *button;
        QRadioButton *other;
        std::int32_t strategy;
    } cases[] = {
        {Form4->RadioButton1, Form4->RadioButton2, 1},
        {Form4->RadioButton2, Form4->RadioButton1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.strategy);
        Open(Form4);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_FALSE(c.other->isChecked());
        GameState.SimulationStrategy = 0;
        QTest::mouseClick(Form4->Button1, Qt::LeftButton);

        EXPECT_EQ(GameState.SimulationStrategy, c.strategy);
        EXPECT_EQ(GameState.SimulationState, 1);
        GameState.SimulationState = 0;
    }
}

// Tab stops at the checked strategy only; the arrow keys move to the other one and check it.
TEST_F(SideWindows, TabReachesTheCheckedStrategyAndArrowsChangeIt)
{
    struct Case {
        QRadioButton *checked;
        QRadioButton *other;
        Qt::Key arrow;
    } cases[] = {
        {Form4->RadioButton2, Form4->RadioButton1, Qt::Key_Up},
        {Form4->RadioButton1, Form4->RadioButton2, Qt::Key_Down},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.checked->text().toStdString());
        c.checked->setChecked(true);
        Open(Form4);
        Form4->Edit1->setFocus();
        QTest::keyClick(Form4->Edit1, Qt::Key_Tab);
        EXPECT_EQ(Form4->focusWidget(), c.checked);
        QTest::keyClick(c.checked, Qt::Key_Tab);
        EXPECT_EQ(Form4->focusWidget(), Form4->ComboBox1);
        QTest::keyClick(Form4->ComboBox1, Qt::Key_Backtab);
        EXPECT_EQ(Form4->focusWidget(), c.checked);

        QTest::keyClick(c.checked, c.arrow);
        EXPECT_EQ(Form4->focusWidget(), c.other);
        EXPECT_TRUE(c.other->isChecked());
        QTest::keyClick(c.other, Qt::Key_Backtab);
        EXPECT_EQ(Form4->focusWidget(), Form4->Edit1);
        CloseToMainWindow(Form4);
    }
    EXPECT_TRUE(Form4->RadioButton2->isChecked());
}

TEST_F(SideWindows, SimulationEscapeStoresNothingAndKeepsTheTyping)
{
    GameState.SimulationRuns = 77;
    Open(Form4);
    Form4->Edit1->selectAll();
    QTest::keyClicks(Form4->Edit1, "50");
    QTest::keyClick(Form4->Edit1, Qt::Key_Escape);

    EXPECT_TRUE(BackAtMainWindow(Form4));
    EXPECT_EQ(GameState.SimulationRuns, 77);
    EXPECT_EQ(GameState.SimulationState, 0);
    Open(Form4);
    EXPECT_EQ(Form4->Edit1->text(), "50");
    Form4->Edit1->setText("1000");
}

TEST_F(SideWindows, BetValueOffersOnlyItsFiveItems)
{
    QComboBox *bet = Form4->ComboBox1;
    ASSERT_EQ(bet->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bet->itemText(i), QString::number(i + 1));
    EXPECT_EQ(bet->currentIndex(), 0);
    EXPECT_FALSE(bet->isEditable());

    Open(Form4);
    bet->setFocus();
    QTest::keyClicks(bet, "x9");  // no text field to type into: an item stays chosen
    EXPECT_GE(bet->currentIndex(), 0);
    EXPECT_EQ(bet->count(), 5);
    bet->setCurrentIndex(0);
}

// ---- Statistics window ----

TEST_F(SideWindows, ReportOfEmptyStatistics)
{
    ClearStatistics();
    const QStringList lines = ReportLines();
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[2], "Runs                 : 0");
    EXPECT_EQ(lines[4], "Royal Flush          : 0 (0.0000%)");
    EXPECT_EQ(lines[13], "Nothing              : 0 (0.0000%)");
    EXPECT_EQ(lines[16], "Coins won            : 0 (0.0000%)");
    EXPECT_EQ(lines.filter("(0.0000%)").size(), 11);
}

TEST_F(SideWindows, ReportAfterThreeOneCoinHands)
{
    ClearStatistics();
    GameState.Runs = 3;
    GameState.CoinsInserted = 3;
    GameState.CoinsWon = 1;
    PayTable[JacksOrBetter].Count = 1;
    PayTable[Nothing].Count = 2;
    Form2->BuildStatisticsReport();

    EXPECT_EQ(Form2->Memo1->toPlainText().toStdString(),
        "Statistics:\n"
        "\n"
        "Runs                 : 3\n"
        "\n"
        "Royal Flush          : 0 (0.0000%)\n"
        "Straight Flush       : 0 (0.0000%)\n"
        "Four of a Kind       : 0 (0.0000%)\n"
        "Full House           : 0 (0.0000%)\n"
        "Flush                : 0 (0.0000%)\n"
        "Straight             : 0 (0.0000%)\n"
        "Three of a kind      : 0 (0.0000%)\n"
        "Two Pairs            : 0 (0.0000%)\n"
        "Jacks or Better      : 1 (33.3333%)\n"
        "Nothing              : 2 (66.6667%)\n"
        "\n"
        "Coins inserted       : 3\n"
        "Coins won            : 1 (33.3333%)");

    SetDecimalSeparator(",");
    EXPECT_EQ(ReportLines()[12], "Jacks or Better      : 1 (33,3333%)");
}

TEST_F(SideWindows, ReportLinesOfSingleFigures)
{
    struct Case {
        const char *what;
        std::int64_t runs, inserted, won, royals;
        int line;
        const char *text;
    } cases[] = {
        {"royal flush on the first hand", 1, 5, 4000, 1, 4, "Royal Flush          : 1 (100.0000%)"},
        {"royal flush on the first hand", 1, 5, 4000, 1, 16, "Coins won            : 4000 (80000.0000%)"},
        {"hundredfold beyond 32 bits", 6000000, 30000000, 29760000, 0, 16,
            "Coins won            : 29760000 (99.2000%)"},
        {"hundredfold beyond 32 bits", 6000000, 30000000, 29760000, 0, 15, "Coins inserted       : 30000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClearStatistics();
        GameState.Runs = c.runs;
        GameState.CoinsInserted = c.inserted;
        GameState.CoinsWon = c.won;
        PayTable[RoyalFlush].Count = c.royals;
        EXPECT_EQ(ReportLines()[c.line], c.text);
    }
}

TEST_F(SideWindows, ReportPercentagesOfAllHandsAddUpToHundred)
{
    ClearStatistics();
    const std::int64_t counts[10] = {1234567, 654321, 99991, 7001, 3, 5, 17, 40000, 12, 1};
    for (int row = 0; row < 10; ++row) {
        PayTable[row].Count = counts[row];
        GameState.Runs += counts[row];
    }
    const QStringList lines = ReportLines();
    double sum = 0;
    for (int line = 4; line <= 13; ++line) {
        const QString &text = lines[line];
        const qsizetype open = text.lastIndexOf('(');
        bool ok = false;
        sum += text.mid(open + 1, text.size() - open - 3).toDouble(&ok);
        EXPECT_TRUE(ok) << text.toStdString();
    }
    EXPECT_NEAR(sum, 100.0, 10 * 0.00005);
}

TEST_F(SideWindows, ReportIsRebuiltAtEveryOpening)
{
    ClearStatistics();
    Open(Form2);
    Form2->Memo1->setPlainText("typed over");  // the player may type into the report
    QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(BackAtMainWindow(Form2));

    GameState.Runs = 42;
    PayTable[Nothing].Count = 42;
    Open(Form2);
    const QStringList lines = Form2->Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[2], "Runs                 : 42");
}

TEST_F(SideWindows, StatisticsEscapeHandsTheFocusOnToTheNextOpening)
{
    Open(Form2);
    EXPECT_EQ(Form2->focusWidget(), Form2->BitBtn1);  // first in the tab order
    QWidget *const text = Form2->Memo1, *const close = Form2->BitBtn1;
    for (QWidget *next : {text, close, text}) {
        QTest::keyClick(Form2->focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(BackAtMainWindow(Form2));
        Open(Form2);
        EXPECT_EQ(Form2->focusWidget(), next);
    }
    // Tab moves on from the text box as well; it types no tab into the report.
    Form2->Memo1->setFocus();
    QTest::keyClick(Form2->Memo1, Qt::Key_Tab);
    EXPECT_EQ(Form2->focusWidget(), close);
    EXPECT_FALSE(Form2->Memo1->toPlainText().contains('\t'));
    CloseToMainWindow(Form2);
}

// ---- All side windows ----

struct SideCase {
    const char *name;
    QWidget *window;
    QWidget *control;  // a control that takes typing
};

std::vector<SideCase> AllSideWindows()
{
    return {{"statistics", Form2, Form2->Memo1}, {"new game", Form3, Form3->Edit1},
        {"simulation setup", Form4, Form4->Edit1}, {"about", Form5, Form5->Memo1}};
}

TEST_F(SideWindows, EscapeIsTakenFromTheControlAndCloses)
{
    GameState.Credits = 321;
    GameState.SimulationRuns = 77;
    for (const SideCase &side : AllSideWindows()) {
        SCOPED_TRACE(side.name);
        Open(side.window);
        side.control->setFocus();
        KeySpy spy(side.control, side.window);
        QTest::keyClick(side.control, Qt::Key_End);
        EXPECT_EQ(spy.presses, 1);  // other keys reach the control
        QTest::keyClick(side.control, Qt::Key_Escape);

        EXPECT_EQ(spy.presses, 1);
        EXPECT_TRUE(BackAtMainWindow(side.window));
    }
    // Closing without the action button stores nothing and requests nothing.
    EXPECT_EQ(GameState.Credits, 321);
    EXPECT_EQ(GameState.SimulationRuns, 77);
    EXPECT_EQ(GameState.RestartPending, 0);
    EXPECT_EQ(GameState.SimulationState, 0);
}

TEST_F(SideWindows, CloseBoxHandsBackToTheMainWindow)
{
    for (const SideCase &side : AllSideWindows()) {
        SCOPED_TRACE(side.name);
        Open(side.window);
        EXPECT_FALSE(MainWindow()->isEnabled());
        side.window->close();
        EXPECT_TRUE(BackAtMainWindow(side.window));
    }
    EXPECT_EQ(GameState.RestartPending, 0);
    EXPECT_EQ(GameState.SimulationState, 0);
}

// Centred over the table from the first opening on, also after the table has moved.
TEST_F(SideWindows, OpenCentredOverTheMainWindow)
{
    const QPoint home = MainWindow()->pos();
    for (const QPoint at : {home, QPoint(40, 30)}) {
        MainWindow()->move(at);
        for (int opening = 1; opening <= 2; ++opening) {
            for (const SideCase &side : AllSideWindows()) {
                SCOPED_TRACE(testing::Message() << side.name << ", opening " << opening);
                Open(side.window);
                const QPoint offset =
                    side.window->frameGeometry().center() - MainWindow()->frameGeometry().center();
                EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << ", " << offset.y();
                CloseToMainWindow(side.window);
            }
        }
    }
    MainWindow()->move(home);
}

// The button that has the focus when a window opens is drawn with its focus mark.
TEST_F(SideWindows, FocusedButtonShowsItsFocusMarkAtOnce)
{
    struct Case {
        QWidget *window;
        QPushButton *button;
        QWidget *elsewhere;
    } cases[] = {{Form3, Form3->Button1, Form3->Edit1}, {Form4, Form4->Button1, Form4->Edit1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window->windowTitle().toStdString());
        c.button->setFocus();  // as created; the focus carries over from the last opening
        Open(c.window);
        ASSERT_EQ(c.window->focusWidget(), c.button);
        const QImage focused = c.button->grab().toImage();
        c.elsewhere->setFocus();
        const QImage unfocused = c.button->grab().toImage();
        EXPECT_NE(focused, unfocused);
        c.button->setFocus();
        CloseToMainWindow(c.window);
    }
}

// Activating the disabled table brings back a side window that was minimised.
TEST_F(SideWindows, ActivatingTheTableRestoresAMinimisedSideWindow)
{
    Open(Form2);
    Form2->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(Form2->isMinimized());
    MainWindow()->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] { return !Form2->isMinimized(); }));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form2));
    EXPECT_FALSE(MainWindow()->isEnabled());
    CloseToMainWindow(Form2);
}

TEST_F(SideWindows, FixedGreenDialogsOnTop)
{
    struct Case {
        QWidget *window;
        const char *caption;
        int width, height;
    } cases[] = {{Form2, "Statistics", 633, 402}, {Form3, "Start New Game", 231, 109},
        {Form4, "Simulate", 255, 201}, {Form5, "About", 559, 374}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.window->windowTitle(), c.caption);
        EXPECT_EQ(c.window->minimumSize(), QSize(c.width, c.height));
        EXPECT_EQ(c.window->maximumSize(), QSize(c.width, c.height));
        const Qt::WindowFlags flags = c.window->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(c.window->palette().color(QPalette::Window), QColor(0, 128, 0));
    }
}

// ---- About window ----

TEST_F(SideWindows, HelpTextLayout)
{
    const QString text = QString::fromLatin1(HelpText);
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 161);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 62) << "line " << i + 1;
        for (QChar c : lines[i])
            EXPECT_TRUE(c.unicode() >= 32 && c.unicode() < 127) << "line " << i + 1;
    }
    EXPECT_EQ(lines[0], "(9/6) Jacks or better Zintra");
    EXPECT_EQ(lines[1], "Version 1.0.1");
    EXPECT_EQ(lines[2], "December 2026");
    EXPECT_EQ(lines[3] + lines[4] + lines[11] + lines[12], "");
    const char *headings[] = {"1) Author", "2) About the game", "3) Video poker rules and strategy",
        "4) Options", "5) Future plans", "6) License & disclaimer"};
    int previous = 12;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(headings[i]);
        EXPECT_EQ(lines[5 + i], headings[i]);  // contents
        const int at = lines.lastIndexOf(headings[i]);
        ASSERT_GT(at, previous);
        EXPECT_EQ(lines[at + 1], "");
        EXPECT_NE(lines[at + 2], "");
        EXPECT_EQ(lines[at - 1] + lines[at - 2], "");
        EXPECT_NE(lines[at - 3], "");  // exactly two empty lines before each heading
        previous = at;
    }
    EXPECT_NE(lines.last(), "");
    for (const char *line : {"Ace,2,3,4,5,6,7,8,9,10,Jack,Queen,King,Ace",
             "The combinations you want to create are (best to worst):", "Speed keys:", "File menu:",
             "Setup menu:", "About:"})
        EXPECT_TRUE(lines.contains(line)) << line;
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^%1\\. ").arg(n))).size(), 1) << n;
    EXPECT_TRUE(text.contains("99.2%") && text.contains("99.5%") && text.contains("33.6%"));

    // Section 3: how a game goes, the ranking of the cards, the nine combinations, and nothing
    // more. Section 4: an introduction and the four lists.
    const auto blocks = [&](const char *heading, const char *next) {
        QList<QStringList> found(1);
        for (int i = lines.lastIndexOf(heading) + 2; lines[i] != next; ++i) {
            if (!lines[i].isEmpty())
                found.last().append(lines[i]);
            else if (!found.last().isEmpty())
                found.append(QStringList());
        }
        found.removeAll(QStringList());
        return found;
    };
    const QList<QStringList> rules = blocks("3) Video poker rules and strategy", "4) Options");
    ASSERT_EQ(rules.size(), 6);
    EXPECT_TRUE(rules[0].join(' ').contains("Draw"));
    EXPECT_EQ(rules[2], QStringList{"Ace,2,3,4,5,6,7,8,9,10,Jack,Queen,King,Ace"});
    EXPECT_EQ(rules[4], QStringList{"The combinations you want to create are (best to worst):"});
    EXPECT_EQ(rules[5].size(), 9);
    EXPECT_TRUE(rules[5].last().startsWith("9. "));
    const QList<QStringList> options = blocks("4) Options", "5) Future plans");
    ASSERT_EQ(options.size(), 5);
    const char *lists[] = {"Speed keys:", "File menu:", "Setup menu:", "About:"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(options[i + 1].first(), lists[i]);
        EXPECT_TRUE(
            options[i + 1].mid(1).filter(QRegularExpression("^[- ] ")).size() == options[i + 1].size() - 1)
            << lists[i];
    }
}

TEST_F(SideWindows, AboutShowsTheHelpReadOnlyWithTheFocusInIt)
{
    Open(Form5);
    EXPECT_EQ(Form5->focusWidget(), Form5->Memo1);
    EXPECT_EQ(Form5->Memo1->toPlainText(), QString::fromLatin1(HelpText));
    EXPECT_TRUE(Form5->Memo1->isReadOnly());
    QTest::keyClicks(Form5->Memo1, "xyz");
    QTest::keyClick(Form5->Memo1, Qt::Key_Delete);
    EXPECT_EQ(Form5->Memo1->toPlainText(), QString::fromLatin1(HelpText));
    QTest::mouseClick(Form5->Button1, Qt::LeftButton);
    EXPECT_TRUE(BackAtMainWindow(Form5));
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    CreateTestWindows();
    MainWindow()->show();
    return RUN_ALL_TESTS();
}
