// The trainer window fits its screen: at its least size and where it places itself below the
// table on a 1024×768 screen, no tab is wider than the window, and each shows what matters
// without scrolling. On Qt's offscreen platform with a screen of that size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "card_grid.h"
#include "controls.h"
#include "game.h"
#include "practice_tab.h"
#include "strategy_tab.h"
#include "this_hand_tab.h"
#include "trainer_window.h"
#include "windows.h"

namespace {

// The widget's rectangle in the coordinates of an ancestor.
QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The part of the tab the player sees without scrolling: a scrolled page's viewport.
QRect seenIn(const QWidget *widget, const QWidget *page)
{
    QRect seen = rectIn(widget, page);
    for (const QWidget *w = widget->parentWidget(); w && w != page; w = w->parentWidget())
        if (const auto *area = qobject_cast<const QScrollArea *>(w))
            seen = seen.intersected(rectIn(area->viewport(), page));
    return seen;
}

// No visible widget of the page reaches past its right edge (nothing scrolls sideways), and each
// label wraps, elides with a tool tip, or has the room for its text.
void expectFits(QWidget *page, const QString &where)
{
    for (QWidget *child : page->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(page) || child->parentWidget()->inherits("QComboBox"))
            continue;
        const QRect r = rectIn(child, page);
        EXPECT_LE(r.right(), page->width() - 1) << where.toStdString() << ": " << child->metaObject()->className()
                                                << " " << child->objectName().toStdString() << " at " << r.x() << "+"
                                                << r.width() << " in " << page->width();
        if (const auto *area = qobject_cast<QScrollArea *>(child); area && area->widget()) {
            EXPECT_LE(area->widget()->width(), area->viewport()->width()) << where.toStdString();
        }
        if (const auto *label = qobject_cast<QLabel *>(child); label && !label->wordWrap() && !label->text().isEmpty()) {
            EXPECT_LE(label->sizeHint().width(), label->width())
                << where.toStdString() << ": " << label->text().toStdString();
        }
    }
}

class TrainerFit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CreateWindowsOnce());
        Form1->move(Form1->screen()->availableGeometry().topLeft());
        Form1->SoundOn1->setChecked(false);
        GameState = TGameState{};
        InitialiseGame();
        GameState.RevealDelay = 0;
        OpenTrainerWindow();
        TrainerWindow *trainer = TheTrainerWindow();
        // A decision at the table judged by a chart, so that the verdict and its mark show.
        emit trainer->thisHand->judgeBy->activated(4);  // Basic strategy
        SeedRandom(7);
        for (int coin = 0; coin < 5; ++coin)
            QTest::mouseClick(Form1->Button7, Qt::LeftButton);
        QTest::mouseClick(Form1->Button6, Qt::LeftButton);  // deal
        QTest::mouseClick(Form1->Button6, Qt::LeftButton);  // draw, holding nothing
        // And one in practice, for its long line under the record.
        trainer->tabs->setCurrentWidget(trainer->practice);
        for (char key : {' ', 'x'})
            QTest::keyClick(trainer->practice, key);
    }
};

TEST_F(TrainerFit, BelowTheTableAndAtItsLeastSizeEveryTabFitsAndShowsWhatMatters)
{
    TrainerWindow *trainer = TheTrainerWindow();
    ASSERT_TRUE(trainer->trainer().HasLastDecision());
    ASSERT_FALSE(trainer->lastDecision->text().isEmpty());
    ASSERT_EQ(trainer->practice->session().Record().Decisions, 1);
    const QRect screen = trainer->screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    // Placed below the table, within the screen.
    EXPECT_GT(trainer->frameGeometry().top(), Form1->frameGeometry().bottom());
    EXPECT_TRUE(screen.contains(trainer->frameGeometry()));
    const QSize placed = trainer->size();
    EXPECT_LT(placed.height(), 300);
    EXPECT_LE(trainer->minimumWidth(), 705);
    EXPECT_LE(trainer->minimumHeight(), placed.height());

    for (const QSize size : {placed, trainer->minimumSize()}) {
        trainer->resize(size);
        for (int tab = 0; tab < trainer->tabs->count(); ++tab) {
            trainer->tabs->setCurrentIndex(tab);
            QWidget *page = trainer->tabs->currentWidget();
            QCoreApplication::processEvents();
            ASSERT_EQ(trainer->size(), size);
            const QString where = QStringLiteral("%1 at %2x%3")
                                      .arg(trainer->tabs->tabText(tab))
                                      .arg(size.width())
                                      .arg(size.height());
            expectFits(page, where);
        }
    }

    // Where it placed itself: the verdict and its mark without scrolling on This hand, ...
    trainer->resize(placed);
    trainer->tabs->setCurrentWidget(trainer->thisHand);
    QCoreApplication::processEvents();
    ThisHandTab *hand = trainer->thisHand;
    EXPECT_TRUE(hand->verdictFirst());
    EXPECT_EQ(hand->scroller()->verticalScrollBar()->value(), 0);
    for (QWidget *shown : std::initializer_list<QWidget *>{hand->lastDecision, hand->distanceMark, hand->dealLine}) {
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(seenIn(shown, hand), rectIn(shown, hand)) << shown->metaObject()->className();
    }
    // ... eight lines of the chart and the examples beside them, apart, on Strategy, ...
    StrategyTab *strategy = trainer->strategy;
    trainer->tabs->setCurrentWidget(strategy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strategy->study() != nullptr; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(strategy->detailsBeside());
    QTableWidget *lines = strategy->lines;
    EXPECT_GE(seenIn(lines->viewport(), strategy).height(), 8 * lines->rowHeight(0));
    EXPECT_EQ(seenIn(strategy->examples, strategy), rectIn(strategy->examples, strategy));
    for (QWidget *other : std::initializer_list<QWidget *>{strategy->lineTitle, lines, strategy->wrong})
        EXPECT_FALSE(rectIn(other, strategy).intersects(rectIn(strategy->examples, strategy)));
    // ... and the cards with the verdict on Practice.
    PracticeTab *practice = trainer->practice;
    trainer->tabs->setCurrentWidget(practice);
    QCoreApplication::processEvents();
    EXPECT_TRUE(practice->verdictBeside());
    for (QWidget *shown : {practice->cards[0]->parentWidget(), practice->cards[4]->parentWidget(),
             static_cast<QWidget *>(practice->verdict)})
        EXPECT_EQ(seenIn(shown, practice), rectIn(shown, practice)) << shown->metaObject()->className();
    trainer->tabs->setCurrentIndex(0);
}

}  // namespace

int main(int argc, char **argv)
{
    // One screen of 1024×768.
    QTemporaryDir folder;
    QFile config(folder.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly))
        return 3;
    config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    DestroyTrainerWindow();
    return failed;
}
