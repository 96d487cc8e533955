/*
 * Switches the practice session's deal source between random hands and drills built from a chart's
 * lines, and keeps a note of what is drilled. A non-random source installs a deal function that
 * runs prepare on every deal. prepare rebuilds the Drill when the judging chart changes, first
 * sorting that chart's deals on a background job whose result comes back through sorted. Until a
 * drill exists, or when it yields no hand, deal gives a random hand. judged passes decisions to
 * the drill and refreshes the note.
 */
#include "drill_choice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "chart_eval.h"
#include "fonts.h"
#include "side_window.h"

DrillChoice::DrillChoice(PracticeSession &session, HistoryStore &history, QWidget *parent)
    : QWidget(parent), session_(session), history_(history)
{
    // The items' order must match the Source enum, because choose casts the index straight to it.
    sourceBox = new QComboBox;
    sourceBox->addItems({QStringLiteral("Random"), QStringLiteral("My weak spots"), QStringLiteral("One line"),
        QStringLiteral("Lines due")});
    sourceBox->setFocusPolicy(Qt::NoFocus);
    note = new QLabel;
    note->setWordWrap(true);
    note->setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sourceBox);
    layout->addWidget(note, 1);
    connect(sourceBox, &QComboBox::activated, this, &DrillChoice::choose);
}

void DrillChoice::choose(int index)
{
    source_ = static_cast<Source>(index);
    if (source_ == Random) {
        session_.SetDealSource(RandomDeals());
        drill_.reset();
    } else {
        // The source is named by the combo item's text. The deal function calls back into this
        // widget, so it is only valid while the widget exists.
        session_.SetDealSource({sourceBox->itemText(index).toStdString(),
            [this](std::mt19937_64 &random) { return deal(random); }});
        drill_.reset();  // made afresh: the weak spots as the history has them now
        prepare();
    }
    showNote();
}

void DrillChoice::drillLine(const QString &chart, DrillTarget target, const QString &chartId)
{
    targetChart_ = chart;
    targetId_ = chartId;
    target_ = target;
    // Setting the index from code does not emit activated, so choose is called directly.
    sourceBox->setCurrentIndex(OneLine);
    choose(OneLine);
}

void DrillChoice::drillDue()
{
    sourceBox->setCurrentIndex(LinesDue);
    choose(LinesDue);
}

// The chart judged by is the one the line was chosen from: of its name, and the same chart
// where the line came with a fingerprint (lines recorded before fingerprints go by the name).
bool DrillChoice::isTargetChart(const std::string &name) const
{
    return targetChart_.toStdString() == name
        && (targetId_.isEmpty() || targetId_.toStdString() == session_.ChartId());
}

THand DrillChoice::deal(std::mt19937_64 &random)
{
    // Run on every deal, so a chart switched since the last hand is noticed here. With no drill,
    // or when Next finds nothing, the hand is random.
    prepare();
    THand hand;
    if (drill_ && drill_->Next(random, hand))
        return hand;
    return RandomHand(random);
}

void DrillChoice::prepare()
{
    // There are three stages: no drill for Random or without a chart; a new chart drops the old
    // drill and deals and starts sorting; once the deals match the chart, a drill is built once
    // and given its lines by source. An existing drill is kept, so choose resets it before
    // changing what is drilled.
    const PracticeSettings &settings = session_.Settings();
    const std::shared_ptr<const Chart> &rules = settings.Judge.Rules;
    if (source_ == Random || !rules) {
        drill_.reset();
        return;
    }
    // This compares pointers, so a chart loaded again as a new object is sorted again even when
    // its lines are the same.
    if (rules != chart_) {
        drill_.reset();
        deals_.reset();
        chart_.reset();
        if (job_.running())
            return;  // sorting; the next chart's turn comes when it is done
        const ChartGame game = ChartGameOf(settings.Played);
        // The job holds its own copies of the chart pointer and the game, and a stopped sort
        // returns no value.
        job_.start(
            [rules, game](std::stop_token stop, const Job::Report &) -> std::optional<std::shared_ptr<const DrillDeals>> {
                auto deals = std::make_shared<const DrillDeals>(*rules, game, stop);
                if (deals->Stopped())
                    return std::nullopt;
                return deals;
            },
            [this, rules](std::shared_ptr<const DrillDeals> deals) { sorted(rules, std::move(deals)); });
        showNote();
        return;
    }
    if (drill_)
        return;
    drill_ = std::make_unique<Drill>(deals_, 1);
    const std::string name = StoredChartName(settings.Judge.Name, settings.Played.Id);
    if (source_ == WeakSpots) {
        // Only what was recorded against this very chart: another of its name has other lines.
        const std::string &id = session_.ChartId();
        drill_->SetWeakSpots(WeakSpotsOf(name, history_.Lines(HistoryScope::Lifetime, name, id),
            history_.Confusions(HistoryScope::Lifetime, 1000), id));
    } else if (source_ == LinesDue) {
        // Each line of this chart due today, alike; one kept before fingerprints goes by the name.
        LineSchedule schedule(clock_);
        schedule.Load(history_.LineStates());
        const std::string &id = session_.ChartId();
        std::vector<WeakSpot> due;
        for (const LineState &s : schedule.DueToday())
            if (s.Chart == name && (s.ChartId == id || s.ChartId.empty()))
                due.push_back({{s.Line, 0}, 1});
        drill_->SetWeakSpots(due);
    } else if (isTargetChart(name))
        drill_->SetTarget(target_);
    else
        drill_->SetTarget({});  // a line of another chart: nothing to drill here
}

// Keeps the deals only while their chart is still the session's. Otherwise chart_ stays unset, and
// prepare tries to sort the current chart.
void DrillChoice::sorted(std::shared_ptr<const Chart> chart, std::shared_ptr<const DrillDeals> deals)
{
    if (chart == session_.Settings().Judge.Rules) {
        chart_ = std::move(chart);
        deals_ = std::move(deals);
    }
    prepare();
    showNote();
}

void DrillChoice::waitForDeals()
{
    // Loops because a finished sort can start another one through sorted and prepare.
    while (job_.running())
        job_.wait();
}

void DrillChoice::judged(const JudgedDecision &decision)
{
    // Decisions not judged by a chart carry no line for the drill.
    if (decision.ByChart)
        judged(decision.Chart, decision.ChartLine, decision.Right());
}

void DrillChoice::judged(const std::string &chart, int chartLine, bool right)
{
    const PracticeSettings &settings = session_.Settings();
    // Counted only when the drill's chart is the one judging now, so a decision under another
    // chart never retires a line of this one.
    if (drill_ && settings.Judge.Rules == chart_ && chart == StoredChartName(settings.Judge.Name, settings.Played.Id))
        drill_->Judged(chartLine, right);
    showNote();
}

void DrillChoice::showNote()
{
    // Picks one message in order: nothing for Random, then no chart, then still sorting, then by
    // source. lineName relies on chart_, which is set whenever a drill exists, and gives "" for a
    // line number outside the chart.
    QString text;
    const PracticeSettings &settings = session_.Settings();
    auto lineName = [this](int line) {
        return line >= 1 && line <= static_cast<int>(chart_->Lines.size())
            ? QStringLiteral("%1 (line %2)").arg(fromText(chart_->Lines[static_cast<std::size_t>(line - 1)].Text)).arg(line)
            : QString();
    };
    if (source_ == Random)
        text.clear();
    else if (!settings.Judge.Rules)
        text = QStringLiteral("Drills deal by a chart's lines: choose a chart to judge by. Random hands till then.");
    else if (!drill_)
        text = QStringLiteral("Sorting the chart's deals by line: random hands for a moment.");
    else if (source_ == LinesDue)
        text = drill_->ActiveSpots() == 0
            ? QStringLiteral("No lines of this chart due today (or each right three times in a row): random hands.")
            : QStringLiteral("Drilling the lines of %1 due today: %2.").arg(fromText(settings.Judge.Name)).arg(drill_->ActiveSpots());
    else if (source_ == WeakSpots)
        text = drill_->ActiveSpots() == 0
            ? QStringLiteral("No weak spots to drill (none given away, or each right three times in a row): "
                             "random hands.")
            : (drill_->ActiveSpots() == 1 ? QStringLiteral("Drilling 1 weak spot of %1.").arg(fromText(settings.Judge.Name))
                                          : QStringLiteral("Drilling %1 weak spots of %2.")
                                                .arg(drill_->ActiveSpots())
                                                .arg(fromText(settings.Judge.Name)));
    else if (!isTargetChart(StoredChartName(settings.Judge.Name, settings.Played.Id)))
        text = QStringLiteral("The line chosen is of %1; judge by it to drill it. Random hands till then.")
                   .arg(targetChart_.isEmpty() ? QStringLiteral("no chart yet")
                            : targetChart_ + (targetId_.isEmpty() ? QString() : QStringLiteral(" as it was")));
    else if (target_.Other)
        text = QStringLiteral("Drilling %1 where %2 is there too.").arg(lineName(target_.Line), lineName(target_.Other));
    else  // the game too: the line may have taken Practice to another game
        text = QStringLiteral("Drilling %1 in %2.").arg(lineName(target_.Line), fromText(settings.Played.Name));
    note->setText(text);
}
