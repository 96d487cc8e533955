// The trainer window beside the table, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "card_grid.h"
#include "cards.h"
#include "game.h"
#include "poker.h"
#include "trainer_window.h"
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

QPushButton *holdButton(int position)
{
    QPushButton *const buttons[] = {
        Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button5};
    return buttons[position - 1];
}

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
            trainer->resetButton->click();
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
    // Five coins on the royal flush in hearts, in some order.
    static void dealRoyal()
    {
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(Form1->Button7, Qt::LeftButton);
        Deck = ~std::uint64_t{0};
        for (CardCode code : Royal)
            Deck &= ~(std::uint64_t{1} << code);
        DeckRemaining = 5;
        QTest::mouseClick(Form1->Button6, Qt::LeftButton);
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
    EXPECT_EQ(playersRows()[0][2], "4000.0000");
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
    EXPECT_TRUE(trainer->warning->text().contains("gives away 3992.3404 coins"));

    QTest::mouseClick(Form1->Button6, Qt::LeftButton);
    EXPECT_EQ(GameState.CardsDealt, 0);
    EXPECT_EQ(GameState.Runs, 1);
    EXPECT_TRUE(trainer->warning->text().isEmpty());
    EXPECT_TRUE(trainer->lastDecision->text().startsWith("Mistake: your hold ("));
    ASSERT_EQ(trainer->mistakes->rows().size(), 1u);
    EXPECT_EQ(trainer->mistakes->rows()[0].cells[3], "3992.3404");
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

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
