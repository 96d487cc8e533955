#include "this_hand_tab.h"

#include "distance_mark.h"
#include "file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

#include "card_grid.h"
#include "card_text.h"
#include "fonts.h"
#include "game.h"
#include "games.h"
#include "side_window.h"
#include "text_file.h"
#include "why_view.h"
#include "tier_chart.h"

namespace {

const QColor Yellow(255, 255, 0);

// The widest texts of the figures: the best value is at most a royal flush's 4000 coins, and
// a record of ten million decisions is beyond any player.
const QString MostCoins = QStringLiteral("4000.0000");
const QString MostShare = QStringLiteral("9999999 (100.0000%)");
const QString MostCoinsGivenAway = QStringLiteral("9999999.9999");
const QString MostReturn = QStringLiteral("80000.0000%");  // a royal flush held every time
const QStringList DecisionLabels = {
    QStringLiteral("Decisions"), QStringLiteral("Best plays"), QStringLiteral("Basic strategy plays"),
    QStringLiteral("Given away per coin bet")};
const QStringList ReturnLabels = {QStringLiteral("Return of your play"), QStringLiteral("Return of best play"),
    QStringLiteral("Return of basic strategy"), QStringLiteral("Given away in total")};

// A white box of text, as the table's message line.
QLabel *whiteBox(int lines, const QFont &font)
{
    auto *label = new QLabel;
    label->setFont(font);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Box);
    label->setMargin(3);
    useWhiteLook(label);
    label->setFixedHeight(lines * label->fontMetrics().height() + 8);
    return label;
}

// The cards with the suits of hearts and diamonds in red.
QString cardsHtml(const THand &hand)
{
    QStringList cards;
    for (int p = 1; p <= 5; ++p) {
        const QString card = fromText(CardSymbols(hand[p])).toHtmlEscaped();
        cards << (isRedCard(card) ? QStringLiteral("<span style=\"color:#c00000\">%1</span>").arg(card)
                                  : card);
    }
    return cards.join(QStringLiteral("&nbsp;&nbsp;"));
}

// The five cards whose texts are widest in the font, widest first. A grid writes the cards of
// a hold word by word, so these together are the widest hold of five, their first four the
// widest of four.
THand widestCards(const QFont &font)
{
    const QFontMetrics metrics(font);
    std::array<CardCode, 52> codes{};
    std::iota(codes.begin(), codes.end(), 1);
    std::stable_sort(codes.begin(), codes.end(), [&](CardCode a, CardCode b) {
        return metrics.horizontalAdvance(fromText(CardSymbols(a)))
            > metrics.horizontalAdvance(fromText(CardSymbols(b)));
    });
    THand hand;
    for (int p = 1; p <= 5; ++p)
        hand[p] = static_cast<std::uint8_t>(codes[p - 1]);
    return hand;
}

// A decision as long as one can be told: five of the widest cards held, four best, and the
// largest cost.
JudgedDecision longestMistake(const THand &widest)
{
    JudgedDecision d;
    d.Hand = widest;
    d.Bet = 5;
    d.Held = 31;
    d.BestHeld = 15;
    d.BasicHeld = 15;
    d.BestValue = d.BasicValue = d.ChartValue = 4000 * CoinUnits;
    return d;
}

// A verdict by a chart as long as the charts offered make one: their longest line on both
// sides, at the largest cost, with a hold of five of the widest cards.
JudgedDecision longestChartVerdict(const THand &widest)
{
    JudgedDecision d = longestMistake(widest);
    d.ByChart = true;
    std::string longestLine = "discard everything";
    for (int c = 0; c <= static_cast<int>(JudgeChoice::Mine); ++c)
        if (const auto chart = PresetJudgingChart(static_cast<JudgeChoice>(c)))
            for (const ChartLine &line : chart->Lines.Lines)
                if (line.Text.size() > longestLine.size())
                    longestLine = line.Text;
    d.Bet = 1;
    d.ChartHeld = 31;
    d.ChartLine = d.HeldLine = 40;
    d.ChartLineName = d.HeldLineName = d.ChartRule = d.HeldRule = longestLine;
    d.Kind = RuleDistance::OffChart;
    return d;
}

// The tier of each choice of "Judge by" whose chart differs by bet ("" for the others).
constexpr const char *BetTiers[] = {"", "expert", "intermediate", "beginner", "", ""};

const char *BetTier(int choice)
{
    return choice >= 0 && choice < static_cast<int>(std::size(BetTiers)) ? BetTiers[choice] : "";
}

CardGrid::Row plainRow(QStringList cells)
{
    return {std::move(cells), QColor(), false};
}

QString coinsLabel(int bet)
{
    return bet == 1 ? QStringLiteral("1 coin") : QStringLiteral("%1 coins").arg(bet);
}

}  // namespace

ThisHandTab::ThisHandTab()
{
    const QFont gridFont = designFont(QStringLiteral("MS Sans Serif"), 12);
    QFont boldGrid = gridFont;
    boldGrid.setBold(true);
    const THand widest = widestCards(boldGrid);
    const QString widestHold = fromText(HeldCardsText(widest, 31));
    QStringList notes;
    for (AdviceCategory c = 0; c <= 20; ++c)
        notes << QStringLiteral("best, basic: %1, you").arg(QString::fromUtf8(AdviceCaseName(c)));

    dealLine = whiteBox(1, designFont(QStringLiteral("MS Sans Serif"), 20));
    dealLine->setTextFormat(Qt::RichText);
    dealLine->setWordWrap(false);
    holds = new CardGrid(nullptr,
        {{"#", {"32"}, Qt::AlignRight}, {"Hold", {widestHold}, Qt::AlignLeft},
            {"Value/coin", {MostCoins}, Qt::AlignRight}, {"Loss/coin", {MostCoins}, Qt::AlignRight},
            {"", notes, Qt::AlignLeft}},
        12, 12, gridFont);
    warning = new QLabel;
    warning->setWordWrap(true);
    warning->setMargin(3);
    warning->setFont(designFont(QStringLiteral("MS Sans Serif"), 12, true));
    QPalette yellow = warning->palette();
    yellow.setColor(QPalette::Window, Yellow);
    warning->setPalette(yellow);
    lastDecision = whiteBox(2, gridFont);
    lastDecision->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    why = new WhyView;
    recordGrid = new CardGrid(nullptr,
        {{"", DecisionLabels, Qt::AlignLeft}, {"", {MostShare, MostCoinsGivenAway}, Qt::AlignRight},
            {"", ReturnLabels, Qt::AlignLeft}, {"", {MostReturn, MostCoinsGivenAway}, Qt::AlignRight}},
        4, 4, gridFont);
    mistakes = new CardGrid(nullptr,
        {{"Dealt", {widestHold}, Qt::AlignLeft}, {"Held", {widestHold, "none"}, Qt::AlignLeft},
            {"Best", {widestHold, "none"}, Qt::AlignLeft}, {"Bet", {"5"}, Qt::AlignRight},
            {"Cost/coin", {MostCoins}, Qt::AlignRight}},
        6, Trainer::MistakesKept, gridFont);
    const int width = std::max({holds->width(), recordGrid->width(), mistakes->width()});
    for (CardGrid *grid : {holds, recordGrid, mistakes})
        grid->widenTo(width);
    // As tall as the longest texts need at the width they have (fitBoxes).
    const JudgedDecision longest = longestMistake(widest);
    longestWarning_ = {fromText(HeldBackText(longest))};
    longestVerdicts_ = {fromText(VerdictText(longest)), fromText(VerdictText(longestChartVerdict(widest)))};
    fitBoxes(width);
    distanceMark = new QLabel;
    distanceMark->setFont(designFont(QStringLiteral("MS Sans Serif"), 12, true));
    distanceMark->setAutoFillBackground(true);
    distanceMark->setFrameShape(QFrame::Box);
    distanceMark->setContentsMargins(4, 0, 4, 0);
    distanceMark->hide();
    judgeBy = new QComboBox;
    judgeBy->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    for (int c = 0; c <= static_cast<int>(JudgeChoice::Mine); ++c) {
        const auto choice = static_cast<JudgeChoice>(c);
        judgeBy->addItem(fromText(std::string(JudgeChoiceName(choice))));
        charts_.push_back(PresetJudgingChart(choice));
        // A preset chart that is not there cannot be chosen.
        if (choice != JudgeChoice::BestPlay && choice != JudgeChoice::Mine && !charts_.back())
            qobject_cast<QStandardItemModel *>(judgeBy->model())->item(c)->setEnabled(false);
    }
    connect(judgeBy, &QComboBox::activated, this, &ThisHandTab::choose);
    warnBox = new QCheckBox("Warn before a costly draw");
    warnBox->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    resetButton = new QPushButton(QStringLiteral("Reset record and mistakes..."));
    practiceRecord = new QLabel(fromText(PracticeRecordText({})));
    practiceRecord->setFont(gridFont);
    practiceRecord->setWordWrap(true);
    readingNote = new QLabel(QStringLiteral("Reading the chart\u2026"));
    readingNote->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    readingNote->hide();
    betChartNote = new QLabel;
    betChartNote->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    betChartNote->setWordWrap(true);
    betChartNote->hide();
    hintLights = new QComboBox;
    hintLights->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    hintLights->addItems({QStringLiteral("Basic strategy (as the game)"), QStringLiteral("Expert chart"),
        QStringLiteral("Intermediate chart"), QStringLiteral("Beginner chart"), QStringLiteral("Best play")});
    for (int c = 1; c <= 3; ++c)
        if (!charts_[static_cast<std::size_t>(c)])
            qobject_cast<QStandardItemModel *>(hintLights->model())->item(c)->setEnabled(false);
    connect(hintLights, &QComboBox::activated, this, &ThisHandTab::chooseHintLights);
    const std::vector<Game> &presets = PresetGames();
    nineSix_ = static_cast<int>(std::find_if(presets.begin(), presets.end(), [](const Game &g) {
        return g.Id == "jacks-or-better-9-6";
    }) - presets.begin());

    page_ = new QWidget;
    page_->setAutoFillBackground(true);
    auto *judgeRow = new QHBoxLayout;
    auto *judgeLabel = new QLabel(QStringLiteral("Judge by"));
    judgeLabel->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    judgeRow->addWidget(judgeLabel);
    judgeRow->addWidget(judgeBy);
    judgeRow->addStretch();
    auto *hintRow = new QHBoxLayout;
    auto *hintLabel = new QLabel(QStringLiteral("Hint lights follow"));
    hintLabel->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    hintRow->addWidget(hintLabel);
    hintRow->addWidget(hintLights);
    hintRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(warnBox);
    buttons->addStretch();
    buttons->addWidget(resetButton);
    auto *verdictTitle = new QHBoxLayout;
    verdictTitle->addWidget(trainerHeading("Last decision"), 1);
    verdictTitle->addWidget(readingNote);  // where the verdicts by the chart will be
    verdictTitle->addWidget(distanceMark);
    verdict_ = new QVBoxLayout;
    verdict_->setSpacing(4);
    verdict_->addLayout(verdictTitle);
    verdict_->addWidget(lastDecision);
    verdict_->addWidget(betChartNote);
    verdict_->addWidget(why);
    layout_ = new QVBoxLayout(page_);
    layout_->setContentsMargins(10, 8, 10, 10);
    layout_->setSpacing(4);
    for (QWidget *w : std::initializer_list<QWidget *>{trainerHeading("This deal"), dealLine, holds, warning})
        layout_->addWidget(w);
    layout_->addLayout(verdict_);
    for (QWidget *w : std::initializer_list<QWidget *>{trainerHeading("Record"), recordGrid, practiceRecord,
             trainerHeading("Mistakes (the last 20, newest first)"), mistakes})
        layout_->addWidget(w);
    layout_->addLayout(judgeRow);
    layout_->addLayout(hintRow);
    layout_->addLayout(buttons);
    layout_->addStretch();

    scroller_ = new QScrollArea;
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(page_);
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroller_);
    for (QWidget *control : findChildren<QWidget *>())
        control->setFocusPolicy(Qt::NoFocus);
}

ThisHandTab::~ThisHandTab()
{
    if (hintLights->currentIndex() != 0)
        SetHintAdviser({});
}

void ThisHandTab::showPracticeRecord(const PracticeRecord &record)
{
    practiceRecord->setText(fromText(PracticeRecordText(record)));
}

int ThisHandTab::pageWidth() const
{
    const QMargins m = layout_->contentsMargins();
    return holds->width() + m.left() + m.right();
}

int ThisHandTab::pageHeight(int width) const
{
    const int height = page_->heightForWidth(width);
    return height >= 0 ? height : page_->sizeHint().height();
}

QSize ThisHandTab::sizeHint() const
{
    const int width = pageWidth();
    return {width, pageHeight(width)};
}

QSize ThisHandTab::minimumSizeHint() const
{
    return {pageWidth() + scroller_->verticalScrollBar()->sizeHint().width(), leastHeight()};
}

int ThisHandTab::leastHeight() const
{
    // The deal and the verdict, as they stand when the verdict comes first.
    const QMargins m = layout_->contentsMargins();
    const int spacing = layout_->spacing();
    int height = m.top() + m.bottom();
    for (int i = 0; i < 2; ++i)
        height += layout_->itemAt(i)->sizeHint().height() + spacing;
    const int width = pageWidth() - m.left() - m.right();
    int verdict = verdict_->hasHeightForWidth() ? verdict_->heightForWidth(width) : verdict_->sizeHint().height();
    if (why->isVisibleTo(this))  // the reason under a mistake may need scrolling to
        verdict -= (why->hasHeightForWidth() ? why->heightForWidth(width) : why->sizeHint().height())
            + verdict_->spacing();
    return height + verdict;
}

void ThisHandTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QMargins m = layout_->contentsMargins();
    fitBoxes(std::max(width() - scroller_->verticalScrollBar()->sizeHint().width(), pageWidth()) - m.left() - m.right());
    arrange();
    fitVerdict();
}

// Where the verdict comes first, its box is as tall as what it says (two lines at least), so that
// the holds follow close under it.
void ThisHandTab::fitVerdict()
{
    if (!verdictFirst_)
        return;
    lastDecision->setMinimumHeight(0);  // a label measures no less than its least height
    lastDecision->setFixedHeight(
        std::max(2 * lastDecision->fontMetrics().height() + 8, lastDecision->heightForWidth(boxWidth_)));
}

// The warning and the verdict as tall as their longest texts need at this width (at least two
// lines), whatever they say now: the page does not jump as they change.
void ThisHandTab::fitBoxes(int width)
{
    boxWidth_ = width;
    const auto tallest = [width](QLabel *box, const QStringList &texts, int least) {
        const QString shown = box->text();
        box->setMinimumHeight(0);  // a label measures no less than its least height
        int height = least;
        for (const QString &text : texts) {
            box->setText(text);
            height = std::max(height, box->heightForWidth(width));
        }
        box->setText(shown);
        return height;
    };
    const int twoLines = 2 * lastDecision->fontMetrics().height() + 8;
    warning->setFixedHeight(tallest(warning, longestWarning_, 2 * warning->fontMetrics().height() + 8));
    lastDecision->setFixedHeight(tallest(lastDecision, longestVerdicts_, twoLines));
}

// Where the page is taller than the tab, the verdict comes right after the deal, so that it
// shows without scrolling; else it stands under the holds it speaks of.
void ThisHandTab::arrange()
{
    const int width = std::max(this->width() - scroller_->verticalScrollBar()->sizeHint().width(), pageWidth());
    const bool first = pageHeight(width) > height();
    if (first == verdictFirst_)
        return;
    verdictFirst_ = first;
    layout_->removeItem(verdict_);
    layout_->insertLayout(first ? 2 : 4, verdict_);
}

void ThisHandTab::showTrainer(const Trainer &trainer)
{
    showDeal(trainer);
    showRecord(trainer);
    followBet(trainer);
}

bool ThisHandTab::judgesByTier() const
{
    return *BetTier(chosen_) != 0 && charts_[static_cast<std::size_t>(chosen_)];
}

std::shared_ptr<const JudgingChart> ThisHandTab::betChart(int bet) const
{
    if (!judgesByTier())
        return nullptr;
    const auto kept = made_->find({nineSix_, chosen_, bet});
    if (kept == made_->end())
        return nullptr;
    const JudgingChart &five = *charts_[static_cast<std::size_t>(chosen_)];
    return std::make_shared<const JudgingChart>(JudgingChart{five.Name, *kept->second, five.Game});
}

// A deal at a bet whose chart the tier judged by lacks: the chart is made (one at a time, each
// once), and the decisions are judged by the best play until it is there.
void ThisHandTab::followBet(const Trainer &trainer)
{
    const int bet = trainer.Analysed() ? trainer.Analysis().Bet : 0;
    const int choice = chosen_;
    if (trainer.AwaitsBetChart(bet) && judgesByTier() && !making_.running()
        && !unmade_.count({choice, bet})) {
        if (const auto kept = betChart(bet)) {  // made in Practice meanwhile
            emit betChartMade(bet, kept);
            return;
        }
        struct Made {
            std::shared_ptr<Chart> chart;  // null when it could not be made
            std::string error;
        };
        makingBet_ = bet;
        makingStep_.clear();
        making_.start(
            [game = PresetGames()[static_cast<std::size_t>(nineSix_)], tier = std::string(BetTier(choice)),
                bet](std::stop_token stop, const Job::Report &report) -> std::optional<Made> {
                Made made{std::make_shared<Chart>(), {}};
                if (!TierChart(game, tier, bet, *made.chart, made.error, report, stop)) {
                    if (stop.stop_requested())
                        return std::nullopt;
                    made.chart.reset();
                }
                return made;
            },
            [this, choice, bet](Made made) {
                if (made.chart)
                    (*made_)[{nineSix_, choice, bet}] = made.chart;
                else
                    unmade_.insert({choice, bet});
                betNote_ = made.chart ? QString() : fromText(made.error);
                emit betChartMade(bet, choice == chosen_ ? betChart(bet) : nullptr);
            },
            [this](const QString &step) {
                makingStep_ = step;
                showBetNote();
            });
    }
    // Said while the chart is made, and under a verdict that the best play judged in its place.
    const bool fellBack = trainer.HasLastDecision() && !trainer.LastDecision().ByChart && trainer.JudgedBy()
        && trainer.AwaitsBetChart(trainer.LastDecision().Bet);
    // The note of the chart being made where it judges the deal or judged the last decision.
    awaiting_ = trainer.AwaitsBetChart(bet) || fellBack;
    if (!making_.running() && !fellBack)
        betNote_.clear();
    else if (!making_.running() && betNote_.isEmpty())
        betNote_ = QStringLiteral("Judged by the best play: no chart for %1.")
                       .arg(coinsLabel(trainer.LastDecision().Bet));
    showBetNote();
}

void ThisHandTab::showBetNote()
{
    QString note = betNote_;
    if (making_.running() && awaiting_)
        note = QStringLiteral("Judged by the best play until the chart for %1 is made")
                   .arg(coinsLabel(makingBet_))
            + (makingStep_.isEmpty() ? QStringLiteral("\u2026")
                                     : QStringLiteral(": ") + makingStep_ + QStringLiteral("\u2026"));
    betChartNote->setText(note);
    betChartNote->setVisible(!note.isEmpty());
}

void ThisHandTab::chooseHintLights(int index)
{
    const bool was = hintLights->currentIndex() != 0;
    hintLights->setCurrentIndex(index);
    if (hintActive_ && (was || index != 0))
        followHint();
}

void ThisHandTab::setHintActive(bool on)
{
    if (on == hintActive_)
        return;
    hintActive_ = on;
    if (hintLights->currentIndex() != 0)
        followHint();
}

// The table's hint follows the choice while the trainer listens to the table, else the basic
// strategy; a hand awaiting its draw is lit again at once.
void ThisHandTab::followHint()
{
    const int index = hintActive_ ? hintLights->currentIndex() : 0;
    HintAdviser adviser;
    const auto choice = static_cast<HintChoice>(index);
    if (choice == HintChoice::BestPlay) {
        adviser = [](const THand &hand, int bet) {
            return AnalyseHand(hand, std::clamp(bet, 1, 5)).Ranked[0].Bits;
        };
    } else if (choice != HintChoice::Basic) {
        // Expert, Intermediate and Beginner stand where they stand in "Judge by".
        if (const auto chart = charts_[static_cast<std::size_t>(index)])
            adviser = [chart](const THand &hand, int) { return ChartHold(chart->Lines, hand, chart->Game); };
    }
    SetHintAdviser(std::move(adviser));
    RelightHint();
}

void ThisHandTab::showWarning()
{
    scroller_->ensureWidgetVisible(warning);
}

void ThisHandTab::showDeal(const Trainer &trainer)
{
    std::vector<CardGrid::Row> rows;
    QString heldBack;
    if (trainer.Simulating()) {
        dealLine->setText("Simulation running");
    } else if (!trainer.Analysed()) {
        dealLine->setText("Waiting for the deal");
    } else {
        const HandAnalysis &analysis = trainer.Analysis();
        const THand &hand = trainer.DealtHand();
        const QString deal =
            QStringLiteral("<b>%1</b>&nbsp;&nbsp;&nbsp;<span style=\"font-size:13px\">%2 bet</span>")
                .arg(cardsHtml(hand), coinsLabel(analysis.Bet));
        // A new deal shows from the top where the window scrolls.
        if (deal != dealLine->text())
            scroller_->verticalScrollBar()->setValue(0);
        dealLine->setText(deal);
        const std::int64_t best = ScaledValue(analysis.Ranked[0]);
        const int bet = analysis.Bet;
        std::array<int, 12> shown{};
        const int count = trainer.ShownRows(shown);
        for (int i = 0; i < count; ++i) {
            const HoldValue &hold = analysis.Ranked[shown[i]];
            const std::int64_t value = ScaledValue(hold);
            QStringList notes;
            if (value == best)
                notes << "best";
            if (hold.Bits == trainer.BasicHold())
                notes << "basic: " + QString::fromUtf8(AdviceCaseName(trainer.BasicAdvice().Category));
            const bool players = hold.Bits == trainer.PlayerHold();
            if (players)
                notes << "you";
            rows.push_back(
                {{QString::number(shown[i] + 1), fromText(HeldCardsText(hand, hold.Bits)),
                     fromText(PerCoinText(value, bet)), fromText(PerCoinText(best - value, bet)),
                     notes.join(", ")},
                    players ? Yellow : QColor(), value == best});
        }
        if (trainer.HeldBack())
            heldBack = fromText(HeldBackText(trainer.Judge(trainer.PlayerHold())));
    }
    holds->setRows(std::move(rows));
    warning->setText(heldBack);
    warning->setAutoFillBackground(!heldBack.isEmpty());
}

void ThisHandTab::showRecord(const Trainer &trainer)
{
    const TrainerRecord &r = trainer.Record();
    const std::int64_t bet = r.CoinsBet * CoinUnits;
    const auto share = [&](std::int64_t plays) {
        return QStringLiteral("%1 (%2)").arg(plays).arg(fromText(PercentOf(plays, r.Decisions)));
    };
    const bool any = r.Decisions > 0;
    recordGrid->setRows({
        plainRow({DecisionLabels[0], QString::number(r.Decisions), ReturnLabels[0],
            fromText(PercentOf(r.Value, bet))}),
        plainRow({DecisionLabels[1], any ? share(r.BestPlays) : "", ReturnLabels[1],
            fromText(PercentOf(r.OptimalValue, bet))}),
        plainRow({DecisionLabels[2], any ? share(r.BasicPlays) : "", ReturnLabels[2],
            fromText(PercentOf(r.BasicValue, bet))}),
        plainRow({DecisionLabels[3], any ? fromText(PerDecisionsText(r.GivenAwayPerCoin, r.Decisions)) : "",
            ReturnLabels[3], fromText(CoinsText(r.GivenAway()))}),
    });
    lastDecision->setText(
        trainer.HasLastDecision() ? fromText(VerdictText(trainer.LastDecision())) : QString());
    lastDecision->setToolTip(chartWordsTip(lastDecision->text()));
    if (trainer.HasLastDecision())
        why->showDecision(FindGame(trainer.LastDecision().Game), trainer.LastDecision());
    else
        why->hide();
    fitVerdict();
    if (trainer.HasLastDecision() && trainer.LastDecision().ByChart) {
        const JudgedDecision &lines = trainer.LastDecision();
        showDistance(distanceMark, CostMarkOf(lines), fromText(std::string(DistanceWord(lines.Kind))));
        distanceMark->show();
    } else {
        distanceMark->hide();
    }

    std::vector<CardGrid::Row> logged;
    for (int i = 0; i < trainer.MistakeCount(); ++i) {
        const JudgedDecision &m = trainer.Mistake(i);
        logged.push_back(
            plainRow({fromText(HeldCardsText(m.Hand, 31)), fromText(HeldCardsText(m.Hand, m.Held)),
                fromText(HeldCardsText(m.Hand, m.BestHeld)), QString::number(m.Bet),
                fromText(CoinsText(m.CostPerCoin()))}));
    }
    mistakes->setRows(std::move(logged));
}


// A preset is taken at once; "My chart…" asks for a file, and the choice stays as it was when
// none is chosen or the file is refused.
void ThisHandTab::choose(int index)
{
    if (index != static_cast<int>(JudgeChoice::Mine)) {
        chosen_ = index;
        judgeBy->setCurrentIndex(index);
        emit judgeByChanged(charts_[static_cast<std::size_t>(index)]);
        return;
    }
    const QString caption = judgeBy->itemText(index);
    const QString path = chooseFileToOpen(this, caption, QStringLiteral("Charts (*.chart *.txt);;All files (*)"));
    judgeBy->setCurrentIndex(chosen_);
    if (!path.isEmpty())
        judgeByFile(path, [this, caption](const QString &error) {
            if (!error.isEmpty())
                QMessageBox::warning(this, caption, error);
        });
}

void ThisHandTab::judgeByFile(const QString &path, std::function<void(const QString &error)> done)
{
    struct Read {
        std::shared_ptr<const JudgingChart> chart;  // null when refused
        QString error;
    };
    readingNote->show();
    reading_.replace(
        [path](std::stop_token, const Job::Report &) -> std::optional<Read> {
            const std::string name = QFileInfo(path).fileName().toStdString();
            std::string text, fault;
            if (!ReadTextFile(path.toStdString(), text, fault))
                return Read{nullptr, QStringLiteral("The chart was not taken: ") + fromText(fault)};
            std::shared_ptr<const JudgingChart> chart;
            if (!ReadJudgingChart(text, name, chart, fault))
                return Read{nullptr,
                    QStringLiteral("The chart was not taken: %1: %2").arg(fromText(ShownName(name)), fromText(fault))};
            return Read{std::move(chart), QString()};
        },
        [this, done = std::move(done)](Read read) {
            readingNote->setVisible(reading_.running());
            if (read.chart) {
                chosen_ = static_cast<int>(JudgeChoice::Mine);
                charts_[static_cast<std::size_t>(chosen_)] = read.chart;
                judgeBy->setCurrentIndex(chosen_);
                emit judgeByChanged(read.chart);
            }
            if (done)
                done(read.error);
        });
}
