#include "trainer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "bankroll_tab.h"
#include "card_grid.h"
#include "drill_choice.h"
#include "progress_plot.h"
#include "history_tab.h"
#include "strategy_tab.h"
#include "this_hand_tab.h"
#include "poker.h"
#include "practice_tab.h"
#include "side_window.h"

const QString TrainerWindow::ResetQuestion = QStringLiteral("Reset the record and the mistakes?");
const QString TrainerWindow::ResetDetail = QStringLiteral(
    "The decisions counted so far and the list of mistakes are cleared. The hand on the table and "
    "its holds stay.");
const QString TrainerWindow::HeldBackNote =
    QStringLiteral("Draw held back by the Trainer: press Draw again to draw anyway");

namespace {

constexpr int Gap = 4;  // between the table and the trainer

QMargins frameMargins(const QWidget *window)
{
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// A page in a frameless scroll area, for screens too small for all of it.
QScrollArea *scrolling(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    area->setWidgetResizable(true);
    return area;
}

}  // namespace

TrainerWindow::TrainerWindow(TForm1 *table) : QWidget(nullptr), table_(table)
{
    setObjectName("Trainer");
    setWindowTitle("Trainer");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    useSideWindowLook(this);

    thisHand = new ThisHandTab;
    practice = new PracticeTab;
    strategy = new StrategyTab;
    history = new HistoryTab(historyStore());
    bankroll = new BankrollTab;
    tabs = new QTabWidget;
    tabs->setDocumentMode(true);
    tabs->addTab(thisHand, QStringLiteral("This hand"));
    tabs->addTab(practice, QStringLiteral("Practice"));
    tabs->addTab(strategy, QStringLiteral("Strategy"));
    tabs->addTab(scrolling(history), QStringLiteral("History"));
    tabs->addTab(scrolling(bankroll), QStringLiteral("Bankroll"));
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(tabs);

    dealLine = thisHand->dealLine;
    holds = thisHand->holds;
    warning = thisHand->warning;
    lastDecision = thisHand->lastDecision;
    recordGrid = thisHand->recordGrid;
    mistakes = thisHand->mistakes;
    warnBox = thisHand->warnBox;
    resetButton = thisHand->resetButton;

    // The table keeps the keyboard: nothing here but the Practice tab takes it.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (QWidget *page : {static_cast<QWidget *>(thisHand), static_cast<QWidget *>(strategy),
             static_cast<QWidget *>(history)})
        for (QWidget *control : page->findChildren<QWidget *>())
            control->setFocusPolicy(Qt::NoFocus);
    // The table's menu shortcuts work while this window is the active one.
    for (QMenu *menu : {table_->N1, table_->Setup1, table_->Info1})
        addActions(menu->actions());

    connect(warnBox, &QCheckBox::toggled, this, [this](bool on) { trainer_.SetWarnBeforeDraw(on); });
    connect(resetButton, &QPushButton::clicked, this, [this] {
        if (askReset())
            resetRecord();
    });
    connect(thisHand, &ThisHandTab::judgeByChanged, this,
        [this](std::shared_ptr<const JudgingChart> chart) {
            strategy->setChart(chart);
            trainer_.JudgeBy(std::move(chart));
        });
    // Practice takes the keyboard while it shows; This hand gives it back to the table.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs->widget(index) == practice) {
            activateWindow();
            practice->setFocus();
        } else if (bankroll->isAncestorOf(tabs->widget(index)) || tabs->widget(index)->isAncestorOf(bankroll)) {
            // The player's own record beside the answer: the lifetime given away per coin bet a hand.
            const HistoryFigures all = historyStore().Figures(HistoryScope::Lifetime);
            bankroll->setGivenAwayPerHand(all.Decisions ? all.GivenAwayPerCoinBet().Value() : -1);
        } else if (isActiveWindow() && tabs->widget(index) == thisHand) {
            table_->activateWindow();
        }
    });
    drills = new DrillChoice(practice->session(), historyStore());
    practice->addChoice(QStringLiteral("Deals"), drills);
    examPlot = new ProgressPlot;
    examPlot->setFixedHeight(180);
    practice->setExamResult(examPlot);
    practice->setDecisionCallback([this](const PracticeDecision &decision) {
        thisHand->showPracticeRecord(practice->session().Record());
        recordDecision(PracticeDecisionRecord(decision));
        drills->judged(decision);
        if (practice->session().Exam().Over())
            examPlot->setProgress(historyStore().Progress());
    });
    connect(history, &HistoryTab::drillRequested, this, &TrainerWindow::drillInPractice);
    connect(strategy, &StrategyTab::drillRequested, this, &TrainerWindow::drillInPractice);
    trainer_.SetChangedCallback([this] { trainerChanged(); });
    trainer_.SetDecisionCallback([this](const Decision &decision) {
        const std::string chart = trainer_.JudgedBy() ? trainer_.JudgedBy()->Name : std::string();
        recordDecision(TableRecord(decision, trainer_.JudgedBy().get()));
        if (decision.ByChart)
            drills->judged(chart, decision.Lines.ChartLine, decision.Lines.Right());
    });
    trainerChanged();
}

HistoryStore &TrainerWindow::historyStore()
{
    if (!history_)
        history_ = std::make_unique<HistoryStore>(DefaultHistoryPath());
    return *history_;
}

void TrainerWindow::recordDecision(const DecisionRecord &record)
{
    historyStore().Add(record);
    if (history->isVisible())
        history->refresh();
}

void TrainerWindow::drillInPractice(const QString &chart, DrillTarget target, const QString &chartId)
{
    // The practice plays the chart's game and judges by the chart where it is one of the choices.
    const PracticeSettings &settings = practice->session().Settings();
    if (StoredChartName(settings.Judge.Name, settings.Played.Id) != chart.toStdString()) {
        std::string judgedBy, gameId;
        SplitStoredChartName(chart.toStdString(), judgedBy, gameId);
        const int game = practice->gameBox->findText(fromText(FindGame(gameId)->Name));
        const int choice = practice->judgeBox->findText(fromText(judgedBy));
        if (game >= 0 && choice >= 0) {
            if (practice->gameBox->currentIndex() != game) {
                practice->gameBox->setCurrentIndex(game);
                emit practice->gameBox->activated(game);
            }
            practice->judgeBox->setCurrentIndex(choice);
            emit practice->judgeBox->activated(choice);
        }
    }
    drills->drillLine(chart, target, chartId);
    tabs->setCurrentWidget(practice);
}

void TrainerWindow::open()
{
    if (!listening_) {
        listening_ = true;
        AttachObserver(&trainer_);
    }
    if (!isVisible())
        placeBesideTable();
    comeForward();
}

// Shown, restored if minimised, and raised; the keyboard stays where it was.
void TrainerWindow::comeForward()
{
    const bool tableActive = table_->isActiveWindow();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    // Some platforms activate every window shown or restored, whatever it asks for.
    if (tableActive)
        table_->activateWindow();
}

// To the right of the table when the screen is wide enough for both, else below it when the
// screen is tall enough for the table and the first rows of holds, the rest scrolling; the
// table moves over where it stands in the way. With room for neither, the trainer goes to the
// screen's right edge over the table. The trainer's frame lines up with the table's.
void TrainerWindow::placeBesideTable()
{
    const QRect screen =
        (table_->screen() ? table_->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Before the first showing the window manager has not framed the window yet: the table's
    // frame stands in for its own.
    QMargins margins = frameMargins(this);
    if (margins.isNull())
        margins = frameMargins(table_);
    const QSize contents = tabs->sizeHint();
    const QSize full = contents.grownBy(margins);
    const int scrollBar = scroller()->verticalScrollBar()->sizeHint().width();
    const auto widthFor = [&](int height) { return full.width() + (height < full.height() ? scrollBar : 0); };
    const int least = contents.height() - thisHand->sizeHint().height() + thisHand->leastHeight() + margins.top()
        + margins.bottom();

    QRect table = table_->frameGeometry();
    QRect frame;
    if (table.width() + Gap + widthFor(std::min(full.height(), screen.height())) <= screen.width()) {
        frame.setSize({widthFor(std::min(full.height(), screen.height())), std::min(full.height(), screen.height())});
        if (table.right() + Gap + frame.width() > screen.right())
            table.moveLeft(screen.right() + 1 - frame.width() - Gap - table.width());
        frame.moveTopLeft({table.right() + 1 + Gap, table.top()});
    } else if (table.height() + Gap + least <= screen.height()) {
        const int height = std::min(full.height(), screen.height() - table.height() - Gap);
        frame.setSize({widthFor(height), height});
        if (table.bottom() + Gap + height > screen.bottom())
            table.moveTop(screen.bottom() + 1 - height - Gap - table.height());
        frame.moveTopLeft({table.left(), table.bottom() + 1 + Gap});
    } else {
        const int height = std::min(full.height(), screen.height());
        frame.setSize({widthFor(height), height});
        frame.moveTopLeft({screen.right() + 1 - frame.width(), table.top()});
    }
    frame.moveLeft(std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width())));
    frame.moveTop(std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height())));
    if (table.topLeft() != table_->frameGeometry().topLeft())
        table_->move(table.topLeft());
    const QRect client = frame.marginsRemoved(margins);
    setFixedSize(client.size());
    setGeometry(client);
}

QScrollArea *TrainerWindow::scroller() const
{
    return thisHand->scroller();
}

void TrainerWindow::trainerChanged()
{
    thisHand->showTrainer(trainer_);
    strategy->setMisses(trainer_.LineDecisions(), trainer_.LineMisses());
    showHeldBackOnTable();
}

// Asks before the record and the mistakes are cleared; Esc or Enter keeps them.
void TrainerWindow::resetRecord()
{
    trainer_.Reset();
}

bool TrainerWindow::askReset()
{
    return askToConfirm(this, ResetQuestion, ResetDetail, QStringLiteral("Reset"));
}

// While a draw is held back the table's message line says so, and the trainer comes into view
// with its warning; afterwards the message line says again what it said before, unless the
// game has written it meanwhile.
void TrainerWindow::showHeldBackOnTable()
{
    const bool heldBack = listening_ && trainer_.HeldBack();
    if (heldBack == noteShown_)
        return;
    noteShown_ = heldBack;
    if (heldBack) {
        messageBeforeNote_ = table_->Edit1->text();
        table_->SetMessageLine(HeldBackNote.toStdString());
        comeForward();
        tabs->setCurrentWidget(thisHand);
        thisHand->showWarning();
    } else if (table_->Edit1->text() == HeldBackNote) {
        table_->SetMessageLine(messageBeforeNote_.toStdString());
    }
}

void TrainerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget *target = table_->focusWidget() ? table_->focusWidget() : table_;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
    QCoreApplication::sendEvent(target, &copy);
}

TrainerWindow::~TrainerWindow()
{
    if (listening_)
        AttachObserver(nullptr);
}

// Hidden (not minimised): the trainer stops listening, and the keyboard, if it was here (or is
// nowhere), goes to the side window open over the table, else to the table.
void TrainerWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    listening_ = false;
    AttachObserver(nullptr);
    showHeldBackOnTable();
    // Some platforms take the activation away before this event, others after it.
    if (QApplication::activeWindow() && !isActiveWindow())
        return;
    QWidget *side = ShownSideWindow();
    (side ? side : table_)->activateWindow();
}
