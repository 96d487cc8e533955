#include "trainer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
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
#include <map>
#include <utility>

#include "bankroll_tab.h"
#include "games.h"
#include "card_grid.h"
#include "coin_text.h"
#include "drill_choice.h"
#include "progress_plot.h"
#include "history_tab.h"
#include "strategy_tab.h"
#include "this_hand_tab.h"
#include "poker.h"
#include "practice_tab.h"
#include "side_window.h"
#include "trainer_settings.h"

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

// A page in a frameless scroll area, for screens too small for all of it; it scrolls up and
// down only, the window being never narrower than the page.
QScrollArea *scrolling(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
            trainer_.JudgeBy(std::move(chart), thisHand->judgesByTier());
        });
    connect(thisHand, &ThisHandTab::betChartMade, this, [this](int bet, std::shared_ptr<const JudgingChart> chart) {
        if (chart && trainer_.AwaitsBetChart(bet))
            trainer_.SetBetChart(bet, std::move(chart));
        else
            trainerChanged();
    });
    practice->shareMadeCharts(thisHand->madeCharts());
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
    strategy->setPracticeTally(&practiceLines_);
    practice->setDecisionCallback([this](const JudgedDecision &decision) {
        thisHand->showPracticeRecord(practice->session().Record());
        if (decision.ByChart) {
            practiceLines_.Count(decision.Game, decision.ChartId, decision.ChartLine, decision.Right());
            strategy->setPracticeTally(&practiceLines_);
        }
        recordDecision(decision);
        drills->judged(decision);
        if (practice->session().Exam().Over())
            examPlot->setProgress(historyStore().Progress());
    });
    connect(history, &HistoryTab::drillRequested, this, &TrainerWindow::drillInPractice);
    connect(history, &HistoryTab::dueDrillRequested, this, &TrainerWindow::practiseDue);
    history->setDueCounter([this] {
        LineSchedule schedule = lineSchedule();
        return schedule.States().empty() ? -1 : static_cast<int>(schedule.DueToday().size());
    });
    practice->setSpeedRecord(
        [this](const SpeedScore &score, const std::string &game) { return keepSpeed(score, game); });
    connect(strategy, &StrategyTab::drillRequested, this, &TrainerWindow::drillInPractice);
    trainer_.SetChangedCallback([this] { trainerChanged(); });
    trainer_.SetDecisionCallback([this](const JudgedDecision &decision) {
        recordDecision(decision);
        // A tier's chart for another bet has lines of its own: they are not the drill's.
        if (decision.ByChart && trainer_.ChartAt(decision.Bet) == trainer_.JudgedBy())
            drills->judged(decision.Chart, decision.ChartLine, decision.Right());
    });
    trainerChanged();
    setLeastSize();
    loadSettings();
}

// The settings of an earlier run, where the file is ours; a choice that is no longer offered
// (a game, a chart) is left as at first.
void TrainerWindow::loadSettings()
{
    TrainerSettings s;
    settingsFile_ = LoadTrainerSettings(TrainerSettingsPath(DefaultHistoryPath()), s);
    if (settingsFile_ != SettingsFile::Ours)
        return;
    const auto choose = [](QComboBox *box, const QString &text) {
        const int index = box->findText(text);
        const auto *model = qobject_cast<QStandardItemModel *>(box->model());
        if (index < 0 || text.endsWith(QChar(0x2026)) || (model && !model->item(index)->isEnabled()))
            return;  // "My chart…", "Pay table file…" ask for a file: not at the start
        if (box->currentIndex() != index) {
            box->setCurrentIndex(index);
            emit box->activated(index);
        }
    };
    if (const Game *game = FindGame(s.GameId))
        choose(practice->gameBox, fromText(game->Name));
    practice->betBox->setCurrentIndex(s.Bet - 1);
    emit practice->betBox->activated(s.Bet - 1);
    choose(practice->judgeBox, fromText(s.PracticeJudge));
    choose(practice->modeBox, fromText(s.Mode));
    choose(thisHand->judgeBy, fromText(s.TableJudge));
    choose(thisHand->hintLights, fromText(s.HintLights));
    tabs->setCurrentIndex(s.Tab);
    if (s.HasGeometry)
        keptGeometry_ = QRect(s.X, s.Y, s.Width, s.Height);
}

// Written only by a trainer that was opened, and never over a file that is not ours.
void TrainerWindow::saveSettings()
{
    if (!opened_ || settingsFile_ == SettingsFile::NotOurs)
        return;
    TrainerSettings s;
    s.Tab = tabs->currentIndex();
    const std::string gameId = practice->session().Settings().Played.Id;
    if (FindGame(gameId))
        s.GameId = gameId;
    s.Bet = practice->betBox->currentIndex() + 1;
    s.PracticeJudge = practice->judgeBox->currentText().toStdString();
    s.Mode = practice->modeBox->currentText().toStdString();
    s.TableJudge = thisHand->judgeBy->currentText().toStdString();
    if (thisHand->hintLights->currentIndex() != 0)  // as the game: not written
        s.HintLights = thisHand->hintLights->currentText().toStdString();
    const QRect place = geometry();
    s.HasGeometry = place.isValid();
    s.X = place.x();
    s.Y = place.y();
    s.Width = place.width();
    s.Height = place.height();
    std::string error;
    if (SaveTrainerSettings(TrainerSettingsPath(DefaultHistoryPath()), s, error))
        settingsFile_ = SettingsFile::Ours;
}

HistoryStore &TrainerWindow::historyStore()
{
    if (!history_)
        history_ = std::make_unique<HistoryStore>(DefaultHistoryPath());
    return *history_;
}

void TrainerWindow::recordDecision(const JudgedDecision &record)
{
    if (historyStore().Add(record) && record.ByChart && record.ChartLine > 0) {
        LineSchedule schedule = lineSchedule();
        if (const auto state = schedule.Judged(record))
            historyStore().SaveLineState(*state);
    }
    if (history->isVisible())
        history->refresh();
}

LineSchedule TrainerWindow::lineSchedule()
{
    LineSchedule schedule(scheduleClock_);
    schedule.Load(historyStore().LineStates());
    return schedule;
}

void TrainerWindow::setScheduleClock(ScheduleClock clock)
{
    scheduleClock_ = clock ? std::move(clock) : SystemScheduleClock();
    drills->setScheduleClock(scheduleClock_);
}

bool TrainerWindow::practiseDue()
{
    const std::vector<LineState> due = lineSchedule().DueToday();
    if (due.empty())
        return false;
    const PracticeSettings &settings = practice->session().Settings();
    const std::string judged = settings.Judge.Rules ? StoredChartName(settings.Judge.Name, settings.Played.Id) : "";
    const std::string &judgedId = practice->session().ChartId();
    std::map<std::pair<std::string, std::string>, int> counts;
    for (const LineState &s : due)
        ++counts[{s.Chart, s.ChartId}];
    auto chosen = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->first.first == judged && (it->first.second == judgedId || it->first.second.empty())) {
            chosen = it;
            break;
        }
        if (it->second > chosen->second)
            chosen = it;
    }
    judgeInPractice(fromText(chosen->first.first));
    drills->drillDue();
    tabs->setCurrentWidget(practice);
    return true;
}

QString TrainerWindow::keepSpeed(const SpeedScore &score, const std::string &game)
{
    if (score.Decisions == 0)
        return {};
    const bool best = historyStore().KeepSpeed({game, score.Seconds, score.Decisions, score.Right,
        score.GivenAwayPerCoinSum, 0});
    if (best)
        return QStringLiteral("Your best so far at %1 s.").arg(score.Seconds);
    const auto kept = historyStore().BestSpeed(game, score.Seconds);
    if (!kept)
        return {};
    return QStringLiteral("Best so far: %1 decisions, %2 right; given away %3 per coin bet.")
        .arg(kept->Decisions)
        .arg(kept->Right)
        .arg(fromText(PerCoinAverageText(kept->GivenAwayPerCoinSum, kept->Decisions)));
}

void TrainerWindow::judgeInPractice(const QString &chart)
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
}

void TrainerWindow::drillInPractice(const QString &chart, DrillTarget target, const QString &chartId)
{
    judgeInPractice(chart);
    drills->drillLine(chart, target, chartId);
    tabs->setCurrentWidget(practice);
}

void TrainerWindow::open()
{
    if (!listening_) {
        listening_ = true;
        AttachObserver(&trainer_);
        thisHand->setHintActive(true);
    }
    opened_ = true;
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
    const QSize least = minimumSize().grownBy(margins);
    const int scrollBar = scroller()->verticalScrollBar()->sizeHint().width();
    const auto widthFor = [&](int height) { return full.width() + (height < full.height() ? scrollBar : 0); };

    QRect table = table_->frameGeometry();
    QRect frame;
    if (table.width() + Gap + widthFor(std::min(full.height(), screen.height())) <= screen.width()) {
        frame.setSize({widthFor(std::min(full.height(), screen.height())), std::min(full.height(), screen.height())});
        if (table.right() + Gap + frame.width() > screen.right())
            table.moveLeft(screen.right() + 1 - frame.width() - Gap - table.width());
        frame.moveTopLeft({table.right() + 1 + Gap, table.top()});
    } else if (table.height() + Gap + least.height() <= screen.height()) {
        // Below the table across the screen's width, where the tabs lay their parts side by side.
        const int height = std::min(full.height(), screen.height() - table.height() - Gap);
        frame.setSize({std::max(screen.width(), least.width()), height});
        if (table.bottom() + Gap + height > screen.bottom())
            table.moveTop(screen.bottom() + 1 - height - Gap - table.height());
        frame.moveTopLeft({screen.left(), table.bottom() + 1 + Gap});
    } else {
        const int height = std::min(full.height(), screen.height());
        frame.setSize({widthFor(height), height});
        frame.moveTopLeft({screen.right() + 1 - frame.width(), table.top()});
    }
    frame.setSize(frame.size().expandedTo(least));
    // Where the window stood in an earlier run, the first time, if it is still on a screen.
    const QRect kept = std::exchange(keptGeometry_, QRect());
    const QScreen *keptScreen = kept.isValid() ? QGuiApplication::screenAt(kept.center()) : nullptr;
    if (keptScreen && keptScreen->availableGeometry().contains(kept.marginsAdded(margins))
        && kept.width() >= minimumWidth() && kept.height() >= minimumHeight()) {
        setGeometry(kept);
        return;
    }
    frame.moveLeft(std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - frame.width())));
    frame.moveTop(std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - frame.height())));
    if (table.topLeft() != table_->frameGeometry().topLeft())
        table_->move(table.topLeft());
    setGeometry(frame.marginsRemoved(margins));
}

// As narrow as the widest page allows without scrolling sideways, and as short as the deal and
// the verdict on "This hand".
void TrainerWindow::setLeastSize()
{
    int width = 0;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        const auto *area = qobject_cast<QScrollArea *>(page);
        const QWidget *contents = area ? area->widget() : page;
        width = std::max(width, contents->minimumSizeHint().width() + (area ? area->verticalScrollBar()->sizeHint().width() : 0));
    }
    width = std::max(width, thisHand->minimumSizeHint().width());
    const int tabBar = tabs->tabBar()->sizeHint().height();
    setMinimumSize(width, tabBar + thisHand->leastHeight());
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
    practiceLines_.Reset();
    strategy->setPracticeTally(&practiceLines_);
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
    saveSettings();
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
    saveSettings();
    listening_ = false;
    AttachObserver(nullptr);
    thisHand->setHintActive(false);
    showHeldBackOnTable();
    // Some platforms take the activation away before this event, others after it.
    if (QApplication::activeWindow() && !isActiveWindow())
        return;
    QWidget *side = ShownSideWindow();
    (side ? side : table_)->activateWindow();
}
