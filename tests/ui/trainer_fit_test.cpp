// The trainer window fits its screen: at its least size and where it places itself below the
// table on a 1024×768 screen, no tab is wider than the window, and each shows what matters
// without scrolling. On Qt's offscreen platform with a screen of that size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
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

// Not a test: pictures of the screen with the table and the trainer on each tab, as placed, a
// decision judged at the table and one in practice ("--screenshots FOLDER WIDTH HEIGHT").
int screenshots(const QString &folder)
{
    if (!CreateWindowsOnce())
        return 4;
    const QRect screen = Form1->screen()->availableGeometry();
    Form1->move(screen.topLeft());
    Form1->SoundOn1->setChecked(false);
    GameState.RevealDelay = 0;
    OpenTrainerWindow();
    TrainerWindow *trainer = TheTrainerWindow();
    emit trainer->thisHand->judgeBy->activated(4);  // Basic strategy
    SeedRandom(11);
    for (int coin = 0; coin < 5; ++coin)
        QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);  // deal
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);  // hold the first card alone
    QTest::mouseClick(Form1->Button6, Qt::LeftButton);  // draw
    trainer->tabs->setCurrentWidget(trainer->practice);
    const int expert = trainer->practice->judgeBox->findText("Expert chart");
    trainer->practice->judgeBox->setCurrentIndex(expert);
    emit trainer->practice->judgeBox->activated(expert);
    for (char key : {' ', 'a', 'x'})
        QTest::keyClick(trainer->practice, key);
    const char *names[] = {"this-hand", "practice", "strategy", "history", "bankroll"};
    for (int tab = 0; tab < trainer->tabs->count(); ++tab) {
        trainer->tabs->setCurrentIndex(tab);
        if (trainer->tabs->currentWidget() == trainer->strategy)
            if (!QTest::qWaitFor([&] { return trainer->strategy->study() != nullptr; }, 60000))
                return 6;
        QTest::qWait(tab == 4 ? 3000 : 200);
        QImage picture(screen.size(), QImage::Format_RGB32);
        picture.fill(QColor(58, 110, 165));
        QPainter painter(&picture);
        for (QWidget *window : {static_cast<QWidget *>(Form1), static_cast<QWidget *>(trainer)})
            painter.drawPixmap(window->geometry().topLeft() - screen.topLeft(), window->grab());
        painter.end();
        if (!picture.save(QStringLiteral("%1/trainer-%2-%3x%4.png")
                    .arg(folder, QString::fromLatin1(names[tab]))
                    .arg(screen.width())
                    .arg(screen.height())))
            return 5;
    }
    trainer->tabs->setCurrentIndex(0);
    DestroyTrainerWindow();
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // One screen of 1024×768 (or of the size asked for the pictures).
    const bool pictures = argc == 5 && QLatin1String(argv[1]) == QLatin1String("--screenshots");
    QTemporaryDir folder;
    QFile config(folder.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly))
        return 3;
    config.write(QStringLiteral(R"({"screens": [{"name": "one", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                     .arg(pictures ? QString::fromLatin1(argv[3]) : QStringLiteral("1024"),
                         pictures ? QString::fromLatin1(argv[4]) : QStringLiteral("768"))
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    if (pictures)
        return screenshots(QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    DestroyTrainerWindow();
    return failed;
}
