/*
 * Builds the Practice tab inside a scroll area: choice boxes for game, bet, judge and mode, five
 * clickable cards, the verdict, best holds, the pay table and an optional draw line. configure
 * turns the boxes and judge_ into settings for the session. Clicks and keys go through press to
 * the session's Deal, Toggle and Submit, and refresh then redraws everything from the session's
 * state. A missing tier chart is made on job_ and stored in the shared made_ map; pay tables and
 * chart files are read on reading_. Each result comes back through a callback that reconfigures.
 * notice_ holds one message until the next press.
 */
#include "practice_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "card_grid.h"
#include "chart_eval.h"
#include "chart_gen.h"
#include "tier_chart.h"
#include "chart_study.h"
#include "controls.h"
#include "distance_mark.h"
#include "file_dialog.h"
#include "picture.h"
#include "side_window.h"
#include "text_file.h"
#include "trainer.h"
#include "why_view.h"

namespace {

// The item placed just past the games in the game box; picking it opens a file dialog instead of
// choosing a game (see chooseGame).
const QString PayTableFile = QStringLiteral("Pay table file\u2026");
// The choices of "Judge by" in order, and the tier of the game's charts each stands for ("" for
// the best play and the player's chart).
constexpr JudgeChoice JudgeChoices[] = {JudgeChoice::BestPlay, JudgeChoice::Expert, JudgeChoice::Intermediate,
    JudgeChoice::Beginner, JudgeChoice::Basic, JudgeChoice::Mine};
constexpr const char *JudgeTiers[] = {"", "expert", "intermediate", "beginner", "basic", ""};
// Row numbers in judgeBox, which is filled from JudgeChoices in order, so one index serves both
// the box and these arrays.
constexpr int BasicIndex = 4, MyChartIndex = 5;

// One item of the mode box. hands is the exam length and seconds the speed drill's time; both go
// to the session whatever the mode.
struct ModeChoice {
    const char *name;
    PracticeMode mode;
    int hands;
    int seconds = 60;
};
// Indexed by modeBox's current index in configure, so this order is the box's order.
constexpr ModeChoice ModeChoices[] = {{"Lesson", PracticeMode::Lesson, 25},
    {"Practice", PracticeMode::Practice, 25}, {"Exam of 25 hands", PracticeMode::Exam, 25},
    {"Exam of 50 hands", PracticeMode::Exam, 50}, {"Exam of 100 hands", PracticeMode::Exam, 100},
    {"Speed 60 s", PracticeMode::Speed, 25, 60}, {"Speed 180 s", PracticeMode::Speed, 25, 180}};

// "1:05"
QString clockText(std::int64_t milliseconds)
{
    // Rounds up to whole seconds, so the clock does not show 0:00 while time is left. For example,
    // 65000 ms gives 65 s, printed 1:05, and 64001 ms gives 1:05 as well.
    const std::int64_t seconds = (milliseconds + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A box that may be narrower than its longest item (cut short in the box, whole in its list).
QComboBox *choiceBox(const QStringList &items)
{
    auto *box = new QComboBox;
    box->addItems(items);
    // NoFocus keeps the keyboard on the tab, whose keys hold cards and deal.
    box->setFocusPolicy(Qt::NoFocus);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Sized by 14 characters rather than by its longest item, so a long game name does not widen
    // the page.
    box->setMinimumContentsLength(14);
    // The tooltip follows the current text, so a name cut short in the box can still be read
    // whole.
    QObject::connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
    box->setToolTip(box->currentText());
    return box;
}

QLabel *whiteLabel(const QFont &font)
{
    auto *label = new QLabel;
    label->setFont(font);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setMargin(3);
    useWhiteLook(label);
    return label;
}

}  // namespace

// Ends with configure, so the session starts with the default game, five coins, the best play as
// judge and Practice mode.
PracticeTab::PracticeTab(QWidget *parent, std::uint64_t seed) : QWidget(parent), session_(seed)
{
    // StrongFocus lets the tab take the keys that hold and deal; the boxes, the check box and the
    // scroller refuse focus, so these keys stay here.
    setFocusPolicy(Qt::StrongFocus);
    const QFont font = designFont(QStringLiteral("MS Sans Serif"), 12);
    const QFont bold = designFont(QStringLiteral("MS Sans Serif"), 12, true);

    games_ = PresetGames();
    QStringList names;
    for (const Game &game : games_)
        names << fromText(game.Name);
    gameBox = choiceBox(names << PayTableFile);
    // Starts on the preset whose Id is jacks-or-better-9-6; gameIndex_ is its position both in
    // games_ and in the box.
    gameIndex_ = static_cast<int>(std::find_if(games_.begin(), games_.end(),
                                      [](const Game &g) { return g.Id == "jacks-or-better-9-6"; })
        - games_.begin());
    gameBox->setCurrentIndex(gameIndex_);
    betBox = choiceBox({"1 coin", "2 coins", "3 coins", "4 coins", "5 coins"});
    // Index 4 is five coins, since bet() adds one to the index.
    betBox->setCurrentIndex(4);
    QStringList judges, modes;
    for (JudgeChoice choice : JudgeChoices)
        judges << fromText(std::string(JudgeChoiceName(choice)));
    for (const ModeChoice &choice : ModeChoices)
        modes << QString::fromUtf8(choice.name);
    judgeBox = choiceBox(judges);
    modeBox = choiceBox(modes);
    // Index 1 of ModeChoices is Practice.
    modeBox->setCurrentIndex(1);

    QStringList lineNames;
    int mostLines = 0;
    // Every preset's line names go into the sample texts, so the Hand column is wide enough for
    // any of them. mostLines is the number of rows shown before the grid scrolls.
    for (const Game &game : games_) {
        mostLines = std::max(mostLines, static_cast<int>(game.Lines.size()));
        for (const PayLine &line : game.Lines)
            lineNames << fromText(line.Name);
    }
    // As many rows as the longest preset has; a longer table of the player's scrolls.
    payTable = new CardGrid(nullptr, {{"Hand", lineNames, Qt::AlignLeft}, {"Pays", {"400000"}, Qt::AlignRight}},
        mostLines, MaxPayLines, font);

    auto *cardRow = new QHBoxLayout;
    // cards, overlays and marks share one index k; position k+1 is the card's place counted from
    // 1, which is the number that press and the session use.
    for (std::size_t k = 0; k < cards.size(); ++k) {
        auto *frame = new QWidget;
        // The frame's black background shows as a one-pixel border around the 89 by 120 picture
        // set at 1,1 inside it.
        frame->setFixedSize(91, 122);
        frame->setAutoFillBackground(true);
        QPalette black = frame->palette();
        black.setColor(QPalette::Window, Qt::black);
        frame->setPalette(black);
        cards[k] = new TImage(frame);
        cards[k]->setGeometry(1, 1, 89, 120);
        // The hold picture lies over the card and is shown only while that card is held (see
        // showCards).
        overlays[k] = new TImage(frame);
        overlays[k]->setGeometry(1, 1, 89, 120);
        overlays[k]->hide();
        marks[k] = new QLabel;
        marks[k]->setFont(bold);
        marks[k]->setAlignment(Qt::AlignCenter);
        const int position = static_cast<int>(k) + 1;
        // Both the card and its overlay forward a click, so a held card can be clicked again to
        // release it.
        for (TImage *image : {cards[k], overlays[k]})
            connect(image, &TImage::clicked, this, [this, position] { press(position); });
        auto *column = new QVBoxLayout;
        column->addWidget(frame);
        column->addWidget(marks[k]);
        cardRow->addLayout(column);
    }

    status = new QLabel;
    status->setFont(bold);
    status->setWordWrap(true);
    distance = new QLabel;
    distance->setFont(bold);
    distance->setAutoFillBackground(true);
    distance->setMargin(3);
    verdict = whiteLabel(font);
    // Reserves four lines, so the page does not jump as verdicts of different lengths come and go.
    verdict->setMinimumHeight(4 * verdict->fontMetrics().height());
    why = new WhyView;
    // The mask 31 sets one bit for each of the five cards, giving the text of a hold of all five;
    // with "none" for the empty hold, it sizes the Best holds column.
    const QString widestHold = fromText(HeldCardsText(THand{{23, 24, 25, 26, 13}}, 31));
    bestHolds = new CardGrid(nullptr,
        {{"Best holds", {widestHold, "none"}, Qt::AlignLeft}, {"Value/coin", {"4000.0000"}, Qt::AlignRight}}, 5, 5,
        font);
    drawBox = new QCheckBox(QStringLiteral("Show the draw"));
    drawBox->setFocusPolicy(Qt::NoFocus);
    drawLine = new QLabel;
    drawLine->setFont(font);

    // Two by two, so that the tab is no wider than the trainer's other pages.
    auto *choices = choices_ = new QGridLayout;
    const QString labels[] = {"Game", "Bet", "Judge by", "Mode"};
    QComboBox *boxes[] = {gameBox, betBox, judgeBox, modeBox};
    for (int i = 0; i < 4; ++i) {
        // Each label goes on an even row and its box on the row under it, in two columns. For
        // example, i = 3 (Mode) puts its label at row 2 and its box at row 3, both in column 1.
        choices->addWidget(new QLabel(labels[i]), i / 2 * 2, i % 2);
        choices->addWidget(boxes[i], i / 2 * 2 + 1, i % 2);
    }
    auto *verdictRow = new QHBoxLayout;
    verdictRow->addWidget(distance, 0, Qt::AlignTop);
    verdictRow->addWidget(verdict, 1);
    auto *verdictColumn = new QVBoxLayout;
    verdictColumn->addWidget(status);
    verdictColumn->addLayout(verdictRow);
    verdictColumn->addStretch();
    // The cards, and the verdict under them; beside them where the tab is too short for the
    // whole page and wide enough for both, the choices then coming after.
    play_ = new QBoxLayout(QBoxLayout::TopToBottom);
    play_->addLayout(cardRow);
    play_->addLayout(verdictColumn, 1);
    drawLine->setWordWrap(true);
    auto *drawColumn = new QVBoxLayout;
    drawColumn->addWidget(drawBox);
    drawColumn->addWidget(drawLine);
    drawColumn->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(bestHolds, 0, Qt::AlignTop);
    bottom->addWidget(payTable, 0, Qt::AlignTop);
    bottom->addLayout(drawColumn, 1);
    // The contents scroll where the window is smaller than they are.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    // arrange and setExamResult move items in pageLayout_ by position: the choices go at index 0
    // or 2, and the exam result just above the closing stretch.
    auto *layout = pageLayout_ = new QVBoxLayout(page);
    layout->addLayout(choices);
    layout->addLayout(play_);
    layout->addWidget(why);  // under the verdict, across the page wherever the verdict stands
    layout->addLayout(bottom);
    layout->addStretch();
    scroller_ = new QScrollArea;
    auto *scroller = scroller_;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    // There is no horizontal bar; minimumSizeHint asks for the page's minimum width, so only
    // vertical scrolling is needed.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setWidget(page);
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroller);

    // activated fires only on the user's pick, so the setCurrentIndex calls that restore or move
    // the boxes below do not re-enter these slots.
    connect(gameBox, &QComboBox::activated, this, &PracticeTab::chooseGame);
    connect(judgeBox, &QComboBox::activated, this, &PracticeTab::chooseJudge);
    connect(betBox, &QComboBox::activated, this, &PracticeTab::rejudge);
    connect(modeBox, &QComboBox::activated, this, &PracticeTab::configure);
    speedTimer_ = new QTimer(this);
    speedTimer_->setInterval(200);
    // While a speed hand waits for a decision, this advances the session's clock every 200 ms and
    // redraws the countdown; showVerdict starts and stops the timer.
    connect(speedTimer_, &QTimer::timeout, this, [this] {
        session_.Tick();
        refresh();
    });
    connect(drawBox, &QCheckBox::toggled, this, &PracticeTab::refresh);
    configure();
}

QSize PracticeTab::sizeHint() const
{
    // The page's own hint, so the window can open large enough to need no scrolling.
    return scroller_->widget()->sizeHint();
}

QSize PracticeTab::minimumSizeHint() const
{
    // Asks for the page's minimum width plus a vertical scroll bar, and for no minimum height,
    // since the page scrolls.
    return {scroller_->widget()->minimumSizeHint().width() + scroller_->verticalScrollBar()->sizeHint().width(), 0};
}

bool PracticeTab::verdictBeside() const
{
    return play_->direction() == QBoxLayout::LeftToRight;
}

void PracticeTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Any resize may move the verdict beside the cards or back under them.
    arrange();
}

void PracticeTab::arrange()
{
    QWidget *page = scroller_->widget();
    // By the tab's own size: the scroll area and its page may not have followed it yet.
    const int width = std::max(this->width() - scroller_->verticalScrollBar()->sizeHint().width(),
        page->minimumSizeHint().width());
    const int cardsWidth = play_->itemAt(0)->minimumSize().width();
    const int margins = pageLayout_->contentsMargins().left() + pageLayout_->contentsMargins().right();
    // The page's height with the verdict under the cards, from its height as it stands.
    const int shown = page->heightForWidth(width) >= 0 ? page->heightForWidth(width) : page->sizeHint().height();
    // When the verdict is already beside the cards, stacking would add the shorter of the two play
    // items plus the spacing. For example, a card row 150 high, a verdict 200 high and spacing 6
    // add 156 to the height shown.
    const int tall = shown
        + (verdictBeside() ? std::min(play_->itemAt(0)->sizeHint().height(), play_->itemAt(1)->sizeHint().height())
                    + play_->spacing()
                           : 0);
    // Side by side needs room for the margins, the cards, the spacing and 300 pixels of verdict.
    // It is also used only when the stacked page would be taller than the tab.
    const bool side = width >= margins + cardsWidth + play_->spacing() + 300 && height() < tall;
    // Nothing moves while the arrangement is already right, so repeated resizes do no work.
    if (side == verdictBeside())
        return;
    play_->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // removeItem takes the layout out without deleting it, so it can be inserted again at its new
    // place.
    pageLayout_->removeItem(choices_);
    pageLayout_->insertLayout(side ? 2 : 0, choices_);  // beside the cards: after the verdict's reason
}

void PracticeTab::addChoice(const QString &label, QWidget *control)
{
    // Each new choice goes below the four boxes: its label on the next free row, and the control
    // on the row after it, spanning both columns.
    const int row = choices_->rowCount();
    choices_->addWidget(new QLabel(label), row, 0);
    choices_->addWidget(control, row + 1, 0, 1, 2);
}

void PracticeTab::setExamResult(QWidget *widget)
{
    examResult_ = widget;
    pageLayout_->insertWidget(pageLayout_->count() - 1, widget);  // above the closing stretch
    // Visible only while an exam is over; refresh keeps this in step from then on.
    widget->setVisible(session_.State() == PracticeState::ExamOver);
}

void PracticeTab::setSpeedRecord(std::function<QString(const SpeedScore &, const std::string &)> keep)
{
    // Called once each time a speed drill ends, with the score and the game's Id; the text it
    // returns is shown under the score.
    keepSpeed_ = std::move(keep);
}

void PracticeTab::setDecisionCallback(std::function<void(const JudgedDecision &)> callback)
{
    session_.SetDecisionCallback(std::move(callback));
}

int PracticeTab::positionOfKey(int key)
{
    // Two rows of home keys give card positions 1 to 5; X, period and both Enter keys give 0, to
    // submit; any other key gives -1.
    switch (key) {
    case Qt::Key_A: case Qt::Key_H: return 1;
    case Qt::Key_S: case Qt::Key_J: return 2;
    case Qt::Key_D: case Qt::Key_K: return 3;
    case Qt::Key_F: case Qt::Key_L: return 4;
    case Qt::Key_G: case Qt::Key_Semicolon: return 5;
    case Qt::Key_X: case Qt::Key_Period: case Qt::Key_Return: case Qt::Key_Enter: return 0;
    default: return -1;
    }
}

void PracticeTab::keyPressEvent(QKeyEvent *event)
{
    const int position = positionOfKey(event->key());
    // Keypad and Shift do not count as modifiers here, so keypad Enter still submits.
    const bool modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers || event->key() == Qt::Key_Escape) {
        QWidget::keyPressEvent(event);  // the window's: Esc, shortcuts
        return;
    }
    if (position < 0 && event->key() != Qt::Key_Space)
        return;  // the tab keeps the keyboard: no key reaches the table
    if (position < 0 && session_.State() == PracticeState::Deciding)
        return;  // Space only deals
    // Space gets this far only when no hand is being decided; press then deals, whatever the
    // position.
    press(std::max(position, 0));
}

void PracticeTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the keyboard each time the tab appears, so the keys work without a click first.
    setFocus();
}

void PracticeTab::press(int position)
{
    // Any press clears the notice, so a message lasts until the next card or key.
    notice_.clear();
    // Outside Deciding, every press deals, whichever card was pressed. While deciding, 0 submits
    // and 1 to 5 toggle that card.
    if (session_.State() != PracticeState::Deciding)
        session_.Deal();
    else if (position == 0)
        session_.Submit();
    else
        session_.Toggle(position);
    refresh();
}

void PracticeTab::configure()
{
    // The mode box's index picks the row of ModeChoices.
    const ModeChoice &mode = ModeChoices[modeBox->currentIndex()];
    PracticeSettings settings;
    settings.Played = games_[static_cast<std::size_t>(gameIndex_)];
    settings.Bet = bet();
    settings.Judge = judge_;
    settings.Mode = mode.mode;
    settings.ExamHands = mode.hands;
    settings.SpeedSeconds = mode.seconds;
    std::string error;
    // A refusal leaves the session's error in notice_; the pay table and the view are redrawn
    // either way.
    if (!session_.Configure(settings, error))
        notice_ = fromText(error);
    showPayTable();
    refresh();
}

void PracticeTab::chooseGame(int index)
{
    // The index one past the games is the Pay table file item. The box goes back to the game
    // played, and a table read later is taken by the read's callback.
    if (index == static_cast<int>(games_.size())) {
        gameBox->setCurrentIndex(gameIndex_);
        const QString path = chooseFileToOpen(this, QStringLiteral("Pay table"),
            QStringLiteral("Pay tables (*.json);;All files (*)"));
        if (!path.isEmpty())
            readPayTable(path);
        return;
    }
    takeGame(index);
}

void PracticeTab::takeGame(int index)
{
    gameBox->setCurrentIndex(index);
    gameIndex_ = index;
    // The basic strategy is the hint's, for 9/6 Jacks or Better only: not offered for another game.
    Chart basic;
    std::string none;
    // QComboBox's default model is a QStandardItemModel, whose items can be enabled or disabled
    // one by one.
    qobject_cast<QStandardItemModel *>(judgeBox->model())
        ->item(BasicIndex)
        ->setEnabled(CheckedInChart(games_[static_cast<std::size_t>(gameIndex_)], "basic", 5, basic, none));
    // The chosen judge is checked again for the new game.
    rejudge();
}

int PracticeTab::bet() const
{
    // Box indexes 0 to 4 give bets of 1 to 5 coins.
    return betBox->currentIndex() + 1;
}

// The chart chosen, for the game and bet played (a tier judges at each bet by the chart made for
// that bet); the best play when there is none.
void PracticeTab::rejudge()
{
    PracticeJudge judge;
    // A judge that cannot be had for this game and bet falls back to the best play at index 0. A
    // missing tier chart has then been started by judgeOf, and takeChart puts it to use once made.
    if (!judgeOf(judgeIndex_, judge)) {
        judgeIndex_ = 0;
        judgeBox->setCurrentIndex(0);
    }
    judge_ = judge;
    configure();
}

void PracticeTab::chooseJudge(int index)
{
    // My chart opens a file dialog; the box shows the previous judge until the file has been read
    // and parsed.
    if (index == MyChartIndex) {
        judgeBox->setCurrentIndex(judgeIndex_);
        const QString path = chooseFileToOpen(this, QStringLiteral("My chart"),
            QStringLiteral("Charts (*.chart *.txt);;All files (*)"));
        if (!path.isEmpty())
            readChartFile(path);
        else
            configure();
        return;
    }
    PracticeJudge judge;
    // A judge that cannot be had yet leaves the previous one chosen; a tier still being made is
    // taken up when it is ready.
    if (judgeOf(index, judge)) {
        judge_ = judge;
        judgeIndex_ = index;
    }
    judgeBox->setCurrentIndex(judgeIndex_);
    configure();
}

bool PracticeTab::judgeOf(int index, PracticeJudge &judge)
{
    // An empty judge is the best play, so index 0 needs nothing more.
    judge = PracticeJudge{};
    if (index == 0)
        return true;
    judge.Name = JudgeChoiceName(JudgeChoices[index]);
    const Game &game = games_[static_cast<std::size_t>(gameIndex_)];
    auto chart = std::make_shared<Chart>();
    std::string error;
    bool made = false;
    if (index != MyChartIndex) {
        // The basic strategy is the hint's rules, the same at every bet; a tier has a chart of
        // its own for each bet, made in advance at five coins.
        ChartLimits limits;
        const bool tier = TierLimits(JudgeTiers[index], limits);
        // A tier chart is kept per bet, so at 3 coins the key is {game, index, 3}; the basic chart
        // is always looked up at 5.
        const int coins = tier ? bet() : 5;
        // A chart already made during the run is reused from the shared map.
        if (const auto kept = made_->find({gameIndex_, index, coins}); kept != made_->end()) {
            judge.Rules = kept->second;
            return true;
        }
        made = CheckedInChart(game, JudgeTiers[index], coins, *chart, error);
        // A tier without a chart is made on the job's thread; returning false keeps the old judge
        // until takeChart sets the new one.
        if (!made && tier) {
            makeChart(index);
            return false;
        }
    } else {
        // The stored text is parsed again for the game now played; myChart_ and myChartName_ are
        // written back only after a successful parse.
        std::string text = myChart_, name = myChartName_;
        ChartError fault;
        made = ParseChart(text, ChartGameOf(game), *chart, fault);
        error = fault.Text();
        if (made) {
            myChart_ = text;
            myChartName_ = name;
        }
        // Recorded under the file's name, as at the table.
        if (made && !name.empty())
            judge.Name = name;
    }
    // A failure is reported in notice_ as the judge's name, a colon and the parser's or checker's
    // error.
    if (!made) {
        notice_ = fromText(judge.Name + ": " + error);
        return false;
    }
    judge.Rules = chart;
    return true;
}

// Made on a thread of its own from every deal of the game at five coins; the window's thread
// only hears of the progress and takes the result. The tab going stops it.
void PracticeTab::makeChart(int index)
{
    const Game &game = games_[static_cast<std::size_t>(gameIndex_)];
    // One chart at a time: a second request only sets a notice.
    if (makingChart()) {
        notice_ = QStringLiteral("A chart is being made: one at a time.");
        return;
    }
    const std::string name = std::string(JudgeChoiceName(JudgeChoices[index]));
    const int coins = bet();
    // At 5 coins the text has no bet; at 1 coin it ends " at 1 coin", and at 3 it ends " at 3
    // coins".
    const std::string making = "Making the " + name + " for " + game.Name
        + (coins == 5 ? std::string() : " at " + std::to_string(coins) + (coins == 1 ? " coin" : " coins"));
    notice_ = fromText(making + "\u2026");
    struct Made {
        std::shared_ptr<Chart> chart;  // null when it could not be made
        std::string error;
    };
    job_.start(
        [index, game, coins](std::stop_token stop, const Job::Report &report) -> std::optional<Made> {
            Made made{std::make_shared<Chart>(), {}};
            if (!TierChart(game, JudgeTiers[index], coins, *made.chart, made.error, report, stop)) {
                // A stopped job returns no result, so done is not called. Any other failure keeps
                // its error with a null chart.
                if (stop.stop_requested())
                    return std::nullopt;
                made.chart.reset();
            }
            return made;
        },
        [this, index, coins, gameIndex = gameIndex_](Made made) {
            takeChart(index, gameIndex, coins, made.chart, made.error);
        },
        [this, making = fromText(making)](const QString &step) {
            notice_ = making + QStringLiteral(": ") + step + QStringLiteral("\u2026");
            refresh();
        });
    refresh();
}

void PracticeTab::takeChart(int index, int game, int bet, std::shared_ptr<Chart> chart, const std::string &error)
{
    const std::string name = std::string(JudgeChoiceName(JudgeChoices[index]));
    // Each chart that was made is kept for the rest of the run, even when the game or bet has
    // changed meanwhile.
    if (chart)
        (*made_)[{game, index, bet}] = chart;
    if (!chart) {
        notice_ = fromText(name + ": " + error);
    } else if (game == gameIndex_ && bet == this->bet()) {
        judge_ = {name, chart};
        judgeIndex_ = index;
        judgeBox->setCurrentIndex(index);
        notice_ = fromText("The " + name + " is ready.");
        configure();
        return;
    } else {
        notice_.clear();
    }
    refresh();
}

// A table in the format of the presets; its first game is played. Refused with the fault.
void PracticeTab::readPayTable(const QString &path)
{
    struct Read {
        std::optional<Game> game;  // none when refused
        std::string error;
    };
    notice_ = QStringLiteral("Reading %1\u2026").arg(QFileInfo(path).fileName());
    refresh();
    // replace cancels a read still running, so only the last file chosen is taken.
    reading_.replace(
        [file = path.toStdString()](std::stop_token, const Job::Report &) -> std::optional<Read> {
            Read read;
            std::string text;
            std::vector<Game> games;
            // A file that holds no games is refused, just as one that cannot be read or parsed.
            if (ReadTextFile(file, text, read.error) && ParseGames(text, games, read.error) && !games.empty())
                read.game = std::move(games.front());
            return read;
        },
        [this](Read read) {
            notice_.clear();
            if (!read.game) {
                notice_ = QStringLiteral("Pay table: ") + fromText(read.error);
                refresh();
                return;
            }
            // The game is added at the end of games_ and inserted in the box just before the Pay
            // table file item, which stays last.
            games_.push_back(std::move(*read.game));
            gameBox->insertItem(static_cast<int>(games_.size()) - 1, fromText(games_.back().Name));
            // takeGame selects it, checks the Basic choice again and rejudges.
            takeGame(static_cast<int>(games_.size()) - 1);
        });
}

// The player's chart file, parsed for the game played; its text is checked again for each game it
// judges after that.
void PracticeTab::readChartFile(const QString &path)
{
    struct Read {
        std::string text, name;
        bool read = false, parsed = false;
        std::shared_ptr<Chart> chart;  // for the game the read started with
        std::string error;
    };
    notice_ = QStringLiteral("Reading %1\u2026").arg(QFileInfo(path).fileName());
    refresh();
    reading_.replace(
        [file = path.toStdString(), name = QFileInfo(path).fileName().toStdString(),
            game = games_[static_cast<std::size_t>(gameIndex_)]](
            std::stop_token, const Job::Report &) -> std::optional<Read> {
            Read read{{}, name, false, false, std::make_shared<Chart>(), {}};
            read.read = ReadTextFile(file, read.text, read.error);
            if (read.read) {
                ChartError fault;
                read.parsed = ParseChart(read.text, ChartGameOf(game), *read.chart, fault);
                read.error = fault.Text();
            }
            return read;
        },
        [this, gameIndex = gameIndex_](Read read) {
            notice_.clear();
            // A file that could not be read leaves the judge as it was.
            if (!read.read) {
                notice_ = QStringLiteral("My chart: ") + fromText(read.error);
                configure();
                return;
            }
            PracticeJudge judge;
            // The gameIndex captured at the start tells whether the parse still fits the game
            // played.
            if (gameIndex == gameIndex_) {
                if (read.parsed) {
                    myChart_ = read.text;
                    myChartName_ = read.name;
                    // An empty name falls back to the name of the My chart choice.
                    judge = {read.name.empty() ? std::string(JudgeChoiceName(JudgeChoice::Mine)) : read.name,
                        read.chart};
                } else {
                    notice_ = fromText(std::string(JudgeChoiceName(JudgeChoice::Mine)) + ": " + read.error);
                }
            } else {
                // The game changed while the file was read: the text is checked for the one played.
                const std::string kept = std::exchange(myChart_, read.text);
                const std::string keptName = std::exchange(myChartName_, read.name);
                if (!judgeOf(MyChartIndex, judge)) {
                    myChart_ = kept;
                    myChartName_ = keptName;
                }
            }
            // Only a judge with rules replaces the current one; after a failed parse the previous
            // judge stays selected.
            if (judge.Rules) {
                judge_ = judge;
                judgeIndex_ = MyChartIndex;
            }
            judgeBox->setCurrentIndex(judgeIndex_);
            configure();
        });
}

void PracticeTab::showPayTable()
{
    // Rows come from the session's settings, not the boxes, so the table shows what the session
    // accepted; Coins(i, bet) gives each line's pay at that bet.
    const PracticeSettings &s = session_.Settings();
    std::vector<CardGrid::Row> rows;
    for (std::size_t i = 0; i < s.Played.Lines.size(); ++i)
        rows.push_back({{fromText(s.Played.Lines[i].Name), QString::number(s.Played.Coins(static_cast<int>(i), s.Bet))},
            QColor(), false});
    payTable->setRows(std::move(rows));
}

void PracticeTab::refresh()
{
    showCards();
    showVerdict();
    if (examResult_)
        examResult_->setVisible(session_.State() == PracticeState::ExamOver);
}

void PracticeTab::showCards()
{
    const bool dealt = session_.State() != PracticeState::Idle;
    const bool wild = session_.Settings().Played.DeucesWild;
    const auto *hold = dynamic_cast<const QtPicture *>(HoldImage.get());
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const int position = static_cast<int>(k) + 1;
        // Hand() is indexed by position from 1; code 0 is used while nothing is dealt.
        const CardCode code = dealt ? session_.Hand()[position] : 0;
        const QtPicture &face = cardFace(code);
        cards[k]->setPicture(face.Pixmap, face.Sharp);
        // Held() has one bit per card, bit k for position k+1. For example, a mask of 5 (binary
        // 101) holds the first and third cards.
        const bool held = dealt && (session_.Held() >> k & 1u);
        if (hold)
            overlays[k]->setPicture(hold->Pixmap, hold->Sharp);
        overlays[k]->setVisible(held);
        // Codes run in groups of 13 from 1, so this marks codes 1, 14, 27 and 40 as WILD in a
        // deuces wild game.
        const bool deuce = wild && code >= 1 && (code - 1) % 13 == 0;
        QStringList words;
        if (held)
            words << QStringLiteral("HELD");
        if (deuce)
            words << QStringLiteral("WILD");
        marks[k]->setText(words.join(QLatin1Char(' ')));
    }
}

void PracticeTab::showVerdict()
{
    const PracticeState state = session_.State();
    const PracticeRecord &r = session_.Record();
    const ExamScore &exam = session_.Exam();
    // Speed counts as an exam here, so neither mode shows a verdict after each hand.
    const bool exam_mode = session_.Settings().Mode == PracticeMode::Exam
        || session_.Settings().Mode == PracticeMode::Speed;
    const bool speed_mode = session_.Settings().Mode == PracticeMode::Speed;
    const SpeedScore &speed = session_.Speed();
    // The speed drill's result is kept once, when its time is up.
    if (state == PracticeState::SpeedOver && !speedKept_) {
        // speedKept_ stops keepSpeed_ from being called again on the many refreshes while the
        // drill stays over; it is reset as soon as another state begins.
        speedKept_ = true;
        speedBest_ = keepSpeed_ ? keepSpeed_(speed, session_.Settings().Played.Id) : QString();
    } else if (state != PracticeState::SpeedOver) {
        speedKept_ = false;
    }
    // The timer runs only while a speed hand waits for a decision, so the clock text changes only
    // then.
    if (speed_mode && state == PracticeState::Deciding) {
        if (!speedTimer_->isActive())
            speedTimer_->start();
    } else {
        speedTimer_->stop();
    }
    if (speed_mode && state != PracticeState::SpeedOver)
        status->setText(QStringLiteral("Speed: %1 left, %2 hands")
                .arg(clockText(session_.SpeedLeft()))
                .arg(speed.Decisions));
    else if (exam_mode && !speed_mode && state != PracticeState::ExamOver)
        status->setText(QStringLiteral("Exam: hand %1 of %2").arg(exam.Played + (state == PracticeState::Deciding))
                .arg(exam.Hands));
    else
        status->setText(fromText(PracticeRecordText(r)));

    // The verdict of a judged hand is shown only outside exams and speed drills.
    const bool judged = state == PracticeState::Judged && !exam_mode;
    const bool hint = state == PracticeState::Deciding && session_.Hint() != LessonHint::None;
    distance->setVisible(judged);
    std::vector<CardGrid::Row> rows;
    if (judged) {
        const JudgedDecision &d = session_.LastDecision();
        showDistance(distance, CostMarkOf(d), fromText(std::string(DecisionWord(d))));
        verdict->setText(fromText(DecisionText(d)));
        why->showDecision(&session_.Settings().Played, d);
        for (const HoldAndValue &h : session_.BestHolds())
            rows.push_back({{fromText(HeldCardsText(d.Hand, h.Held)), fromText(PerCoinText(h.Value, d.Bet))},
                QColor(), h.Held == d.Held});
    } else if (hint) {
        verdict->setText(fromText(session_.HintText()));
    } else if (state == PracticeState::ExamOver) {
        verdict->setText(fromText(ExamScoreText(exam)));
    } else if (state == PracticeState::SpeedOver) {
        verdict->setText(fromText(SpeedScoreText(speed)) + (speedBest_.isEmpty() ? QString() : QLatin1Char('\n') + speedBest_));
    } else if (!notice_.isEmpty()) {
        verdict->setText(notice_);
    } else if (state == PracticeState::Idle) {
        verdict->setText(QStringLiteral("Press Space or x to deal."));
    } else {
        verdict->clear();
    }
    if (!judged)
        why->hide();
    // The tooltip is rebuilt from whatever text the verdict ends up with.
    verdict->setToolTip(chartWordsTip(verdict->text()));
    bestHolds->setRows(std::move(rows));
    // The draw is shown only for a judged hand with the box ticked.
    const bool showDraw = judged && drawBox->isChecked();
    if (!showDraw) {
        drawLine->clear();
        return;
    }
    const Game &game = session_.Settings().Played;
    const int line = LineOf(game, session_.Drawn());
    drawLine->setText(QStringLiteral("Draw: %1\n%2")
            .arg(fromText(HeldCardsText(session_.Drawn(), 31)),
                line > 0 ? fromText(game.Lines[static_cast<std::size_t>(line - 1)].Name) : QStringLiteral("No win")));
}
