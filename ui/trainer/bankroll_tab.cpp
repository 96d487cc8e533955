#include "bankroll_tab.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "chart.h"
#include "chart_eval.h"
#include "chart_presets.h"
#include "games.h"
#include "risk_odds.h"
#include "risk_plot.h"
#include "side_window.h"

namespace {

QString grouped(std::int64_t value)
{
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(value));
}

QString percent(double chance)
{
    return QStringLiteral("%1 %").arg(100 * chance, 0, 'f', chance > 0.999 || chance < 0.001 ? 2 : 1);
}

const char *const TierIds[] = {"", "expert", "intermediate", "beginner"};

bool IsNineSix(int game)
{
    return PresetGames()[static_cast<std::size_t>(game)].Id == "jacks-or-better-9-6";
}

}  // namespace

BankrollTab::BankrollTab(QWidget *parent) : QWidget(parent)
{
    gameBox = new QComboBox;
    for (const Game &game : PresetGames())
        gameBox->addItem(fromText(game.Name));
    betBox = new QSpinBox;
    betBox->setRange(1, 5);
    betBox->setValue(5);
    betBox->setSuffix(QStringLiteral(" coins"));
    playBox = new QComboBox;
    playBox->addItems(
        {QStringLiteral("Best play"), QStringLiteral("Expert chart"), QStringLiteral("Intermediate chart"),
            QStringLiteral("Beginner chart"), QStringLiteral("Basic strategy"), QStringLiteral("My chart…")});
    handsBox = new QSpinBox;
    handsBox->setRange(1, 100000);
    handsBox->setValue(2000);
    handsBox->setGroupSeparatorShown(true);
    handsBox->setSingleStep(500);
    askBox = new QComboBox;
    askBox->addItems({QStringLiteral("Bankroll (bets)"), QStringLiteral("Chance to finish")});
    bankrollBox = new QSpinBox;
    bankrollBox->setRange(1, 1000000);
    bankrollBox->setValue(200);
    bankrollBox->setGroupSeparatorShown(true);
    bankrollBox->setSingleStep(10);
    survivalBox = new QDoubleSpinBox;
    survivalBox->setRange(1, 99.9);
    survivalBox->setDecimals(1);
    survivalBox->setValue(95);
    survivalBox->setSuffix(QStringLiteral(" %"));
    survivalBox->hide();
    cashbackBox = new QDoubleSpinBox;
    cashbackBox->setRange(0, 5);
    cashbackBox->setDecimals(2);
    cashbackBox->setSingleStep(0.05);
    cashbackBox->setSuffix(QStringLiteral(" %"));
    for (QWidget *box : std::initializer_list<QWidget *>{
             gameBox, betBox, playBox, handsBox, askBox, bankrollBox, survivalBox, cashbackBox})
        box->setLocale(QLocale(QLocale::English));

    answer = new QLabel;
    answer->setWordWrap(true);
    QFont big = answer->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.15);
    answer->setFont(big);
    details = new QLabel;
    details->setWordWrap(true);
    ownPlay = new QLabel;
    ownPlay->setWordWrap(true);
    for (QLabel *label : {answer, details, ownPlay}) {
        useWhiteLook(label);
        label->setAutoFillBackground(true);
        label->setMargin(4);
    }
    survivalPlot = new SurvivalPlot;
    resultPlot = new ResultPlot;
    survivalPlot->setFixedHeight(190);
    resultPlot->setFixedHeight(190);

    auto *inputs = new QGridLayout;
    inputs->setHorizontalSpacing(8);
    inputs->setVerticalSpacing(4);
    auto label = [](const QString &text) { return new QLabel(text); };
    inputs->addWidget(label(QStringLiteral("Game")), 0, 0);
    inputs->addWidget(gameBox, 0, 1);
    inputs->addWidget(label(QStringLiteral("Bet")), 0, 2);
    inputs->addWidget(betBox, 0, 3);
    inputs->addWidget(label(QStringLiteral("Play by")), 1, 0);
    inputs->addWidget(playBox, 1, 1);
    inputs->addWidget(label(QStringLiteral("Cashback")), 1, 2);
    inputs->addWidget(cashbackBox, 1, 3);
    inputs->addWidget(label(QStringLiteral("Hands a session")), 2, 0);
    inputs->addWidget(handsBox, 2, 1);
    inputs->addWidget(askBox, 2, 2);
    auto *asked = new QVBoxLayout;
    asked->setContentsMargins(0, 0, 0, 0);
    asked->addWidget(bankrollBox);
    asked->addWidget(survivalBox);
    inputs->addLayout(asked, 2, 3);
    inputs->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(trainerHeading(QStringLiteral("How much money to bring")));
    layout->addLayout(inputs);
    layout->addWidget(answer);
    layout->addWidget(details);
    layout->addWidget(ownPlay);
    layout->addWidget(survivalPlot);
    layout->addWidget(resultPlot);
    layout->addStretch();
    ownPlay->hide();

    auto changed = [this] { recompute(); };
    connect(gameBox, &QComboBox::currentIndexChanged, this, changed);
    connect(playBox, &QComboBox::activated, this, &BankrollTab::choosePlay);
    connect(askBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        bankrollBox->setVisible(index == 0);
        survivalBox->setVisible(index == 1);
        recompute();
    });
    for (QSpinBox *box : {betBox, handsBox, bankrollBox})
        connect(box, &QSpinBox::valueChanged, this, changed);
    for (QDoubleSpinBox *box : {survivalBox, cashbackBox})
        connect(box, &QDoubleSpinBox::valueChanged, this, changed);
}

BankrollTab::~BankrollTab()
{
    job_ = {};  // stops and joins the work before the tab goes
}

// A preset is taken at once; "My chart…" asks for a file, and the choice stays as it was when
// none is chosen or the file is refused.
void BankrollTab::choosePlay(int index)
{
    if (index != Mine) {
        if (index != play_) {
            play_ = index;
            recompute();
        }
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, playBox->itemText(index), QString(), QStringLiteral("Charts (*.chart *.txt);;All files (*)"));
    QString error;
    if (!path.isEmpty() && !playByFile(path, error))
        QMessageBox::warning(this, playBox->itemText(index), error);
    playBox->setCurrentIndex(play_);
}

bool BankrollTab::playByFile(const QString &path, QString &error)
{
    constexpr qint64 MostBytes = 1 << 20;  // a chart of a thousand lines is a few kilobytes
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The chart was not taken: %1: %2").arg(name, file.errorString());
        return false;
    }
    if (file.size() > MostBytes) {
        error = QStringLiteral("The chart was not taken: %1 is larger than 1 MB").arg(name);
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const Game &game = PresetGames()[static_cast<std::size_t>(gameBox->currentIndex())];
    Chart chart;
    ChartError fault;
    if (!ParseChart(text, ChartGameOf(game), chart, fault)) {
        error = QStringLiteral("The chart was not taken: %1: %2").arg(name, fromText(fault.Text()));
        return false;
    }
    myChart_ = std::move(text);
    for (auto known = odds_.begin(); known != odds_.end();)
        known = std::get<2>(known->first) == Mine ? odds_.erase(known) : std::next(known);
    play_ = Mine;
    playBox->setCurrentIndex(Mine);
    recompute();
    return true;
}

void BankrollTab::setGivenAwayPerHand(double perHand)
{
    if (perHand == perHand_)
        return;
    perHand_ = perHand;
    if (started_)
        recompute();
}

bool BankrollTab::resultShown() const
{
    return resultPlot->shown();
}

void BankrollTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        recompute();
    }
}

void BankrollTab::recompute()
{
    if (!started_)
        return;
    Question question;
    question.Game = gameBox->currentIndex();
    question.Bet = betBox->value();
    question.Play = play_;
    if (play_ == Mine)
        question.Chart = myChart_;
    question.Hands = handsBox->value();
    question.BySurvival = askBox->currentIndex() == 1;
    question.Bankroll = bankrollBox->value();
    question.Survival = survivalBox->value() / 100;
    question.Cashback = static_cast<int>(std::lround(cashbackBox->value() * 100));
    question.PerHand = perHand_;
    std::optional<HandOdds> odds;
    if (const auto known = odds_.find({question.Game, question.Bet, question.Play}); known != odds_.end())
        odds = known->second;
    answered_ = false;
    answer->setText(QStringLiteral("Working…"));
    resultPlot->clear(QStringLiteral("Working…"));
    const unsigned generation = ++generation_;
    job_ = std::jthread([this, question, odds = std::move(odds), generation](std::stop_token stop) mutable {
        work(question, std::move(odds), generation, stop);
    });
}

// Off the window's thread: everything the answer needs, handed back in two steps.
void BankrollTab::work(
    Question question, std::optional<HandOdds> odds, unsigned generation, std::stop_token stop)
{
    const Game &game = PresetGames()[static_cast<std::size_t>(question.Game)];
    Answer result;
    if (!odds) {
        HandOdds made;
        if (question.Play == Basic && !IsNineSix(question.Game)) {
            result.Refused = QStringLiteral("The basic strategy is for 9/6 Jacks or Better");
            made = OptimalOdds(game, question.Bet);
        } else if (question.Play == Basic) {
            made = BasicOdds(question.Bet);
        } else if (question.Play == BestPlay) {
            made = OptimalOdds(game, question.Bet);
        } else {
            std::string_view text = question.Chart;
            Chart chart;
            ChartError error;
            if (question.Play != Mine && !PresetChartText(game.Id, TierIds[question.Play], text)) {
                result.Refused = QStringLiteral("No such chart for this game");
                made = OptimalOdds(game, question.Bet);
            } else if (!ParseChart(text, ChartGameOf(game), chart, error)) {
                result.Refused =
                    QStringLiteral("The chart does not read for this game (%1)").arg(fromText(error.Text()));
                made = OptimalOdds(game, question.Bet);
            } else if (!ChartOdds(game, question.Bet, chart, made, stop)) {
                return;
            }
        }
        odds = made;
        if (result.Refused.isEmpty()) {
            const OddsKey key{question.Game, question.Bet, question.Play};
            QMetaObject::invokeMethod(
                this, [this, key, made] { odds_.emplace(key, made); }, Qt::QueuedConnection);
        }
    }
    RiskModel model;
    std::string error;
    if (!MakeRiskModel(*odds, question.Cashback, model, error))
        return;
    if (!SurvivalByBankroll(model, question.Hands, result.Survival, stop))
        return;
    result.Bankroll =
        question.BySurvival ? LeastBankroll(result.Survival, question.Survival) : question.Bankroll;
    result.Chance = result.Bankroll < static_cast<int>(result.Survival.size())
        ? result.Survival[static_cast<std::size_t>(result.Bankroll)]
        : 1.0;
    result.RoyalChance = RoyalWithin(model, question.Hands);
    result.Ruin = LongRunRuinOf(model);
    if (question.PerHand > 0) {
        RiskModel own;
        std::vector<double> survival;
        if (MakeRiskModel(WithLoss(*odds, question.PerHand), question.Cashback, own, error)
            && SurvivalByBankroll(own, question.Hands, survival, stop))
            result.OwnBankroll =
                result.Chance >= 1 ? result.Bankroll : LeastBankroll(survival, result.Chance);
    }
    if (stop.stop_requested())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, question, result, generation] {
            if (generation == generation_)
                showAnswer(question, result);
        },
        Qt::QueuedConnection);

    SessionFigures figures;
    const int from = std::min(result.Bankroll, question.Hands + 1);  // from there on nobody goes broke
    if (!SessionOutcome(model, question.Hands, from, figures, stop))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, figures, generation] {
            if (generation != generation_)
                return;
            resultPlot->setResult(figures);
            emit resultReady();
        },
        Qt::QueuedConnection);
}

void BankrollTab::showAnswer(const Question &question, const Answer &result)
{
    const QString hands = grouped(question.Hands);
    const QString bets = grouped(result.Bankroll);
    const QString coins = grouped(static_cast<std::int64_t>(result.Bankroll) * question.Bet);
    QString words;
    if (question.BySurvival)
        words = QStringLiteral("To finish %1 hands %2 of the time, bring %3 bets (%4 coins).")
                    .arg(hands, percent(question.Survival), bets, coins);
    else
        words = QStringLiteral("With %1 bets (%2 coins) you finish %3 hands %4 of the time.")
                    .arg(bets, coins, hands, percent(result.Chance));
    if (!result.Refused.isEmpty())
        words += QStringLiteral(" (%1: best play shown.)").arg(result.Refused);
    answer->setText(words);

    QString more = QStringLiteral("A royal flush in %1 hands: %2.").arg(hands, percent(result.RoyalChance));
    if (result.Ruin.Certain)
        more +=
            QStringLiteral(" Played on for ever, this game loses: ruin is certain whatever the bankroll.");
    else
        more +=
            QStringLiteral(" Played on for ever, the risk of ruin from %1 bets is %2; %3 bets make it 1 %.")
                .arg(bets, percent(result.Ruin.RiskAt(result.Bankroll)),
                    grouped(result.Ruin.BankrollFor(0.01)));
    details->setText(more);

    if (question.PerHand > 0 && result.OwnBankroll > 0) {
        ownPlay->setText(
            QStringLiteral("Your play gives away %1 coins per coin bet a hand (History): for the same "
                           "chance you would need about %2 bets.")
                .arg(question.PerHand, 0, 'f', 4)
                .arg(grouped(result.OwnBankroll)));
        ownPlay->show();
    } else {
        ownPlay->hide();
    }
    survivalPlot->setSurvival(result.Survival, question.Hands, result.Bankroll);
    answered_ = true;
    emit answerShown();
}
