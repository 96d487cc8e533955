/*
 * Builds the History tab: a grid comparing this session with all sessions, a progress plot, grids
 * by source and game and by chart line, the costliest confusions, and buttons for due drills,
 * reset and CSV export. refresh reads everything afresh from the HistoryStore when the tab is
 * shown, the scope changes, a due counter is set or the history is reset. Only the confusions
 * shown are kept, and the drill button reads them back by row. Drill requests leave as signals
 * carrying the chart, the lines and the fingerprint.
 */
#include "history_tab.h"

#include <sstream>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>


#include "card_grid.h"
#include "file_dialog.h"
#include "fonts.h"
#include "progress_plot.h"
#include "side_window.h"
#include "text_file.h"

const QString HistoryTab::ResetQuestion = QStringLiteral("Reset the history?");

namespace {

// Sample texts that size the grid columns. A longer value is cut short with an ellipsis and shown
// whole in its tool tip.
const QString MostCount = QStringLiteral("9999999");
const QString MostShare = QStringLiteral("9999999 (100.0000%)");
const QString MostPercent = QStringLiteral("100.0000%");
const QString MostCoins = QStringLiteral("99999.9999");

// Coins per coin bet, averaged over the decisions: four decimals, exact.
QString perCoinBet(const HistoryFigures &f)
{
    return fromText(PerCoinAverageText(f.GivenAwayPerCoinSum, f.Decisions));
}

// Coins in all, at the bets they were given away at.
QString total(const HistoryFigures &f)
{
    return fromText(CoinsText(f.GivenAway));
}

QString shareRight(const HistoryFigures &f)
{
    // With no decisions this shows a plain 0 instead of a share of nothing.
    return f.Decisions ? QStringLiteral("%1 (%2)").arg(f.Right).arg(fromText(PercentOf(f.Right, f.Decisions)))
                       : QStringLiteral("0");
}

CardGrid::Row row(QStringList cells)
{
    // A plain row: white background, not bold.
    return {std::move(cells), QColor(), false};
}

std::vector<CardGrid::Row> figureRows(const HistoryFigures &session, const HistoryFigures &all)
{
    return {
        row({QStringLiteral("Decisions"), QString::number(session.Decisions), QString::number(all.Decisions)}),
        row({QStringLiteral("Right (best value)"), shareRight(session), shareRight(all)}),
        row({QStringLiteral("Given away per coin bet"), perCoinBet(session), perCoinBet(all)}),
        row({QStringLiteral("Given away in total"), total(session), total(all)}),
    };
}

}  // namespace

HistoryTab::HistoryTab(HistoryStore &store, QWidget *parent) : QWidget(parent), store_(store)
{
    const QFont gridFont = designFont(QStringLiteral("MS Sans Serif"), 12);
    problem = new QLabel;
    problem->setWordWrap(true);
    problem->setMargin(3);
    problem->setAutoFillBackground(true);
    QPalette yellow = problem->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    yellow.setColor(QPalette::WindowText, Qt::black);
    problem->setPalette(yellow);
    problem->hide();

    // The first column's empty title still gives a header, since the others have titles. Four rows
    // visible and at most four means no room is kept for a scroll bar.
    figures = new CardGrid(nullptr,
        {{"", {QStringLiteral("Given away per coin bet")}, Qt::AlignLeft},
            {"This session", {MostShare}, Qt::AlignRight}, {"All sessions", {MostShare}, Qt::AlignRight}},
        4, 4, gridFont);
    scope = new QComboBox;
    scope->addItems({QStringLiteral("This session"), QStringLiteral("All sessions")});
    scope->setCurrentIndex(1);
    // Three rows visible of up to 40, so room for a scroll bar is kept.
    groups = new CardGrid(nullptr,
        {{"Source / game", {QStringLiteral("deuces-wild-not-so-ugly-ducks")}, Qt::AlignLeft},
            {"Decisions", {MostCount}, Qt::AlignRight}, {"Right", {MostPercent}, Qt::AlignRight},
            {"Per coin bet", {MostCoins}, Qt::AlignRight}, {"Total", {MostCoins}, Qt::AlignRight}},
        3, 40, gridFont);
    lines = new CardGrid(nullptr,
        {{"#", {"99"}, Qt::AlignRight}, {"Line", {QStringLiteral("4 to an outside straight")}, Qt::AlignLeft},
            {"Times", {MostCount}, Qt::AlignRight}, {"Misses", {MostShare}, Qt::AlignRight},
            {"Total given away", {MostCoins}, Qt::AlignRight}},
        5, 400, gridFont);
    confusions = new QListWidget;
    confusions->setFont(gridFont);
    useWhiteLook(confusions);
    confusions->setFixedHeight(5 * QFontMetrics(gridFont).height() + 8);
    drillButton = new QPushButton(QStringLiteral("Drill this"));
    drillButton->setEnabled(false);
    plot = new ProgressPlot;
    dueLine = new QLabel;
    dueButton = new QPushButton(QStringLiteral("Practise what is due"));
    resetButton = new QPushButton(QStringLiteral("Reset history..."));
    exportButton = new QPushButton(QStringLiteral("Export as CSV..."));

    // The three grids are widened to the widest so that their right edges line up. This must come
    // before setStretchColumn, which takes the widths at that moment as its base.
    const int width = std::max({figures->width(), groups->width(), lines->width()});
    for (CardGrid *grid : {figures, groups, lines})
        grid->widenTo(width);
    plot->setFixedSize(width, 180);
    // The names of sources, games and lines take the room the window gives; what is longer
    // still is cut short, whole in its tool tip.
    groups->setStretchColumn(0);
    lines->setStretchColumn(1);
    confusions->setFixedWidth(width);
    confusions->setWordWrap(true);
    confusions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(trainerHeading(QStringLiteral("By source and game, lines, confusions:")));
    scopeRow->addWidget(scope);
    scopeRow->addStretch();
    auto *confusionRow = new QHBoxLayout;
    confusionRow->addWidget(trainerHeading(QStringLiteral("Costliest confusions")));
    confusionRow->addStretch();
    confusionRow->addWidget(drillButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(resetButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(problem);
    dueRow_ = new QWidget;
    auto *dueRow = new QHBoxLayout(dueRow_);
    dueRow->setContentsMargins(0, 0, 0, 0);
    dueRow->addWidget(dueLine);
    dueRow->addStretch();
    dueRow->addWidget(dueButton);
    // Hidden until refresh finds a due counter.
    dueRow_->hide();
    layout->addWidget(dueRow_);
    layout->addWidget(trainerHeading(QStringLiteral("Figures (coins given away against the best hold)")));
    layout->addWidget(figures);
    layout->addWidget(plot);
    layout->addLayout(scopeRow);
    layout->addWidget(groups);
    layout->addWidget(trainerHeading(QStringLiteral("Chart lines (when the chart played them)")));
    layout->addWidget(lines);
    layout->addLayout(confusionRow);
    layout->addWidget(confusions);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(scope, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    // The list was filled from shown_ in order, so the row indexes shown_ directly. Drilling needs
    // a known held line (HeldLine > 0).
    connect(confusions, &QListWidget::currentRowChanged, this, [this](int row) {
        drillButton->setEnabled(row >= 0 && row < static_cast<int>(shown_.size()) && shown_[row].HeldLine > 0);
    });
    connect(drillButton, &QPushButton::clicked, this, [this] {
        const int row = confusions->currentRow();
        if (row >= 0 && row < static_cast<int>(shown_.size()))
            emit drillRequested(fromText(shown_[row].Chart), {shown_[row].RightLine, shown_[row].HeldLine},
                fromText(shown_[row].ChartId));
    });
    connect(dueButton, &QPushButton::clicked, this, &HistoryTab::dueDrillRequested);
    connect(resetButton, &QPushButton::clicked, this, [this] {
        if (askReset())
            resetHistory();
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString file = chooseFileToSave(this, QStringLiteral("Export as CSV"),
            QStringLiteral("zintra-history.csv"), QStringLiteral("CSV files (*.csv)"));
        // A cancelled dialog gives an empty name and does nothing; only a failed write warns.
        if (!file.isEmpty() && !exportTo(file))
            QMessageBox::warning(this, QStringLiteral("Export as CSV"),
                QStringLiteral("The history could not be written to %1.").arg(file));
    });
}

void HistoryTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Refreshed on every show so that decisions recorded while another tab was open appear.
    refresh();
}

void HistoryTab::setDueCounter(std::function<int()> counter)
{
    countDue_ = std::move(counter);
    // Refreshes now only when visible; otherwise showEvent will.
    if (isVisible())
        refresh();
}

void HistoryTab::refresh()
{
    // Shown once some line has a place in the review schedule.
    const int due = countDue_ ? countDue_() : -1;
    // -1 means there is no counter, and the row hides. 0 shows the row with its button disabled.
    if (due >= 0) {
        dueLine->setText(due == 1 ? QStringLiteral("Due today: 1 line") : QStringLiteral("Due today: %1 lines").arg(due));
        dueButton->setEnabled(due > 0);
    }
    dueRow_->setVisible(due >= 0);
    const HistoryFigures session = store_.Figures(HistoryScope::Session);
    const HistoryFigures all = store_.Figures(HistoryScope::Lifetime);
    figures->setRows(figureRows(session, all));

    // Index 0 is This session, and any other index means all sessions.
    const HistoryScope chosen = scope->currentIndex() == 0 ? HistoryScope::Session : HistoryScope::Lifetime;
    std::vector<CardGrid::Row> groupRows;
    // Source groups first, then game groups, in one grid.
    for (HistoryGroup group : {HistoryGroup::Source, HistoryGroup::Game})
        for (const GroupFigures &g : store_.FiguresBy(chosen, group))
            groupRows.push_back(row({fromText(g.Key), QString::number(g.Figures.Decisions),
                fromText(PercentOf(g.Figures.Right, g.Figures.Decisions)),
                perCoinBet(g.Figures), total(g.Figures)}));
    groups->setRows(std::move(groupRows));

    // Each chart's name in bold, then its lines.
    const std::vector<LineFigures> chartLines = store_.Lines(chosen);
    // True when the same chart name appears under another fingerprint; this goes to ChartLabel for
    // each label.
    const auto shared = [&chartLines](const std::string &chart, const std::string &id) {
        return std::any_of(chartLines.begin(), chartLines.end(),
            [&](const LineFigures &l) { return l.Chart == chart && l.ChartId != id; });
    };
    std::vector<CardGrid::Row> lineRows;
    QString lastChart;
    for (const LineFigures &l : chartLines) {
        const QString chart = fromText(ChartLabel(l.Chart, l.ChartId, shared(l.Chart, l.ChartId)));
        // A bold heading row each time the label changes, so lines A1, A2, B1 give a heading A,
        // two lines, a heading B and one line. The lines of a chart must come together for it to
        // get a single heading.
        if (lineRows.empty() || chart != lastChart)
            lineRows.push_back({{QString(), chart}, QColor(), true});
        lastChart = chart;
        lineRows.push_back(row({QString::number(l.Line), fromText(l.Name), QString::number(l.Opportunities),
            QStringLiteral("%1 (%2)").arg(l.Misses).arg(fromText(PercentOf(l.Misses, l.Opportunities))),
            fromText(CoinsText(l.GivenAway))}));
    }
    lines->setRows(std::move(lineRows));

    shown_ = store_.Confusions(chosen, ConfusionsShown);
    confusions->clear();
    for (const Confusion &c : shown_)
        confusions->addItem(QStringLiteral("%1 (%2)").arg(
            fromText(ConfusionText(c)), fromText(ChartLabel(c.Chart, c.ChartId, shared(c.Chart, c.ChartId)))));
    // Clearing the list leaves no row current, so the button waits for a new choice.
    drillButton->setEnabled(false);

    plot->setProgress(store_.Progress());
    problem->setText(fromText(store_.ProblemText()));
    // Shown only when the store keeps the history in memory alone.
    problem->setVisible(store_.InMemory());
}

QString HistoryTab::resetDetail(std::int64_t decisions)
{
    // Singular wording for one decision and the count otherwise, so 0 reads "All 0 decisions".
    const QString which = decisions == 1
        ? QStringLiteral("The one decision stored, of this session or an earlier one, is deleted")
        : QStringLiteral("All %1 decisions stored, of this session and every earlier one, are deleted").arg(decisions);
    return which
        + QStringLiteral(": the figures, the chart lines, the confusions and the progress plot start again from "
                         "nothing. This cannot be undone; Export as CSV keeps a copy.");
}

bool HistoryTab::askReset()
{
    // Counts every session's decisions, since the reset deletes them all.
    return askToConfirm(this, ResetQuestion, resetDetail(store_.Figures(HistoryScope::Lifetime).Decisions),
        QStringLiteral("Reset"));
}

void HistoryTab::resetHistory()
{
    store_.Reset();
    refresh();
}

// Written whole or not at all: into a file beside it, which takes its place once complete, so
// that a failure (a full disk) leaves an earlier export as it was.
bool HistoryTab::exportTo(const QString &file)
{
    std::ostringstream out;
    // The CSV is built in memory first, so a failing export writes nothing.
    if (!store_.ExportCsv(out))
        return false;
    std::string error;
    // The error text is dropped; only success or failure is reported.
    return WriteTextFileWhole(file.toStdString(), std::move(out).str(), error);
}
