/*
 * Shows the chart the trainer judges by, line by line, and lets the player copy, save, print or
 * drill it. A study of a chart is worked out once in a background job and kept in studies_, keyed
 * by the chart's pointer. startStudy runs when the tab shows or the chart changes while visible;
 * when the job ends, the study is stored and startStudy runs again, which picks up any chart
 * chosen meanwhile. showStudy fills the table, showMisses fills the misses column, and the current
 * row drives showLine's details. Every export acts on shown_ and its study.
 */
#include "strategy_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "card_grid.h"
#include "chart_card_paint.h"
#include "chart_fingerprint.h"
#include "file_dialog.h"
#include "fonts.h"
#include "records.h"
#include "side_window.h"
#include "text_file.h"
#include "trainer.h"

namespace {

// The widest cost text, used to size the Cost/coin columns.
const QString MostCoins = QStringLiteral("4000.0000");

// A hold of 31 takes all five cards, so the first cell is the dealt hand whole; the loss is shown
// per coin at the given bet.
CardGrid::Row dealRow(const ChartDeal &deal, int bet)
{
    return {{fromText(HeldCardsText(deal.Hand, 31)), fromText(HeldCardsText(deal.Hand, deal.Chosen)),
                fromText(HeldCardsText(deal.Hand, deal.Best)), fromText(PerCoinText(deal.Loss, bet))},
        QColor(), false};
}

}  // namespace

StrategyTab::StrategyTab()
{
    const QFont font = designFont(QStringLiteral("MS Sans Serif"), 12);
    title = new QLabel;
    title->setFont(designFont(QStringLiteral("MS Sans Serif"), 12, true));
    title->setWordWrap(true);
    // Column 4 (misses) is filled only by showMisses, apart from the other columns.
    lines = new QTableWidget(0, 5);
    lines->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Line"), QStringLiteral("Share of deals"), QStringLiteral("Gives away"),
            QStringLiteral("Your misses")});
    lines->setFont(font);
    lines->verticalHeader()->hide();
    lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    lines->setSelectionMode(QAbstractItemView::SingleSelection);
    lines->setWordWrap(false);
    // Every column fits its contents except Line, which takes the rest; arrange counts on section
    // 1 being the stretching one.
    lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Rows as tall as the font plus a little; the minimum height below counts eight of them.
    lines->verticalHeader()->setDefaultSectionSize(lines->fontMetrics().height() + 4);
    useWhiteLook(lines);
    lineTitle = trainerHeading(QString());
    lineTitle->setWordWrap(true);
    // Five cards at most in a column, and a cost no larger than a royal flush's.
    const QStringList five = {QStringLiteral("10♥ 10♦ 10♠ 10♣ Q♥")};
    examples = new CardGrid(nullptr,
        {{"Dealt", five, Qt::AlignLeft}, {"Chart holds", five, Qt::AlignLeft}, {"Best", five, Qt::AlignLeft},
            {"Cost/coin", {MostCoins}, Qt::AlignRight}},
        3, 3, font);
    wrong = new CardGrid(nullptr,
        {{"Dealt", five, Qt::AlignLeft}, {"Chart holds", five, Qt::AlignLeft}, {"Best", five, Qt::AlignLeft},
            {"Cost/coin", {MostCoins}, Qt::AlignRight}},
        5, 5, font);
    drillButton = new QPushButton(QStringLiteral("Drill this line"));
    // Drilling needs a selected line of a study; showLine enables it.
    drillButton->setEnabled(false);
    copyButton = new QPushButton(QStringLiteral("Copy chart"));
    saveButton = new QPushButton(QStringLiteral("Save chart..."));
    printButton = new QPushButton(QStringLiteral("Print..."));
    pdfButton = new QPushButton(QStringLiteral("Save as PDF..."));
    // Print and PDF wait for a study; showStudy enables them.
    printButton->setEnabled(false);
    pdfButton->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(drillButton);
    buttons->addStretch();
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(printButton);
    buttons->addWidget(pdfButton);
    // At least eight lines show, with the header.
    lines->setMinimumHeight(lines->horizontalHeader()->sizeHint().height() + 8 * lines->verticalHeader()->defaultSectionSize()
        + 2 * lines->frameWidth());
    // The selected line's title, examples and buttons: beside the lines where the tab is wide
    // enough, under them where it is not.
    details_ = new QWidget;
    auto *detailsLayout = new QVBoxLayout(details_);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(4);
    detailsLayout->addWidget(lineTitle);
    detailsLayout->addWidget(trainerHeading(QStringLiteral("Hands it decides")));
    detailsLayout->addWidget(examples);
    detailsLayout->addWidget(trainerHeading(QStringLiteral("Where it is wrong against the best play, costliest first")));
    detailsLayout->addWidget(wrong);
    detailsLayout->addLayout(buttons);
    detailsLayout->addStretch();
    detailsScroller_ = new QScrollArea;
    detailsScroller_->setFrameShape(QFrame::NoFrame);
    detailsScroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailsScroller_->setWidgetResizable(true);
    detailsScroller_->setWidget(details_);
    columns_ = new QBoxLayout(QBoxLayout::TopToBottom);
    columns_->setSpacing(8);
    columns_->addWidget(lines, 1);
    columns_->addWidget(detailsScroller_);
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addLayout(columns_, 1);
    scroller_ = new QScrollArea;
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(page);
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroller_);
    // Sets the first direction before any resize event arrives.
    arrange();

    // The first argument of currentCellChanged is the new row; it is -1 when no row is current,
    // and showLine then clears the details.
    connect(lines, &QTableWidget::currentCellChanged, this, [this](int row) { showLine(row); });
    connect(drillButton, &QPushButton::clicked, this, [this] {
        const int row = lines->currentRow();
        // Guards against a click before the study is in, or with no row selected; the line is
        // passed one-based.
        if (study() && row >= 0 && row < static_cast<int>(shown_->Lines.Lines.size()))
            emit drillRequested(fromText(StoredChartName(shown_->Name, "jacks-or-better-9-6")), {row + 1, 0},
                fromText(ChartFingerprint(shown_->Lines)));
    });
    connect(copyButton, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(chartText()); });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        const QString path = chooseFileToSave(
            this, saveButton->text(), proposedFileName(), QStringLiteral("Charts (*.chart);;All files (*)"));
        QString error;
        if (!path.isEmpty() && !saveTo(path, error))
            QMessageBox::warning(this, saveButton->text(), error);
    });
    connect(printButton, &QPushButton::clicked, this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageMargins(CardMargins(), QPageLayout::Millimeter);
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(printButton->text());
        QString error;
        if (dialog.exec() == QDialog::Accepted && !printTo(printer, error))
            QMessageBox::warning(this, printButton->text(), error);
    });
    connect(pdfButton, &QPushButton::clicked, this, [this] {
        QString name = proposedFileName();
        // The extension is replaced by .pdf, e.g. "jacks-or-better-9-6.expert.chart" becomes
        // "jacks-or-better-9-6.expert.pdf"; a name without a dot gets ".pdf" appended, since
        // left(-1) keeps the whole string.
        name = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".pdf");
        const QString path =
            chooseFileToSave(this, pdfButton->text(), name, QStringLiteral("PDF files (*.pdf);;All files (*)"));
        QString error;
        if (!path.isEmpty() && !savePdfTo(path, error))
            QMessageBox::warning(this, pdfButton->text(), error);
    });
    // Only sets the expert chart: the tab is not visible yet, so the study starts from showEvent.
    setChart(nullptr);
}

void StrategyTab::setChart(std::shared_ptr<const JudgingChart> chart)
{
    // Null means judging by the best play, where the expert chart is shown; the preset can itself
    // be null, and startStudy then starts nothing.
    chart_ = chart ? std::move(chart) : PresetJudgingChart(JudgeChoice::Expert);
    // A hidden tab does no work; showEvent starts the study when it appears.
    if (isVisible())
        startStudy();
}

void StrategyTab::setMisses(const std::vector<std::int64_t> &decided, const std::vector<std::int64_t> &missed)
{
    // Unchanged counts leave the column as it is, avoiding a rebuild on every update.
    if (decided == decided_ && missed == missed_)
        return;
    decided_ = decided;
    missed_ = missed;
    showMisses();
}

QSize StrategyTab::sizeHint() const
{
    // The page's least size, so the tab does not make the window larger than the other tabs need.
    return scroller_->widget()->minimumSizeHint();
}

QSize StrategyTab::minimumSizeHint() const
{
    return {scroller_->widget()->minimumSizeHint().width() + scroller_->verticalScrollBar()->sizeHint().width(),
        lines->minimumHeight()};
}

void StrategyTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// The details beside the lines, scrolling on their own, where the tab is wide enough for both;
// else under the lines at their full height, the tab scrolling.
void StrategyTab::arrange()
{
    // The details need their own least width plus room for their scroll bar.
    const int detailsWidth = details_->minimumSizeHint().width() + detailsScroller_->verticalScrollBar()->sizeHint().width();
    // Every column but Line at its content width, plus 200 pixels for Line.
    const int linesWidth = lines->horizontalHeader()->length() - lines->horizontalHeader()->sectionSize(1) + 200;
    const bool beside = width() >= 20 + linesWidth + columns_->spacing() + detailsWidth + scroller_->verticalScrollBar()->sizeHint().width();
    // Beside the lines the details keep a fixed width and scroll on their own; under them they
    // take their full height, and the outer scroller scrolls the page.
    if (beside)
        detailsScroller_->setMinimumSize(detailsWidth, 0);
    else
        detailsScroller_->setMinimumSize(0, details_->minimumSizeHint().height());
    detailsScroller_->setMaximumWidth(beside ? detailsWidth : QWIDGETSIZE_MAX);
    columns_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Keeps the lines as the stretching item after the direction changes.
    columns_->setStretch(0, 1);
}

void StrategyTab::setPracticeTally(const LineTally *tally)
{
    practiceTally_ = tally;
    showMisses();
}

const ChartStudy *StrategyTab::study() const
{
    // Keyed by pointer, so a chart with the same lines in another object gets a study of its own;
    // a null shown_ finds none.
    const auto found = studies_.find(shown_);
    return found == studies_.end() ? nullptr : found->second.get();
}

void StrategyTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startStudy();
}

// Shows the chart at once when its study is there, else works it out in the background (one
// at a time: a chart chosen meanwhile is started when the one under way is done).
void StrategyTab::startStudy()
{
    // Already shown: nothing to do.
    if (chart_ == shown_ && study())
        return;
    // A stored study shows at once, without a job.
    if (studies_.count(chart_)) {
        showStudy();
        return;
    }
    title->setText(QStringLiteral("%1: working out the chart over every deal\u2026").arg(fromText(chart_ ? chart_->Name : "")));
    // The old rows go, and printing waits, while the new chart is worked out.
    lines->setRowCount(0);
    printButton->setEnabled(false);
    pdfButton->setEnabled(false);
    // One job at a time: a chart chosen now is started from the finishing step below, which calls
    // startStudy again.
    if (job_.running() || !chart_)
        return;
    working_ = chart_;
    // The job holds its own copy of the pointer, so the chart outlives any change of chart_ during
    // the work.
    job_.start(
        [chart = working_](std::stop_token stop, const Job::Report &) -> std::optional<ChartStudy> {
            // Either step returns no value when stopped; the finishing step takes a ChartStudy, so
            // it can run only with a value.
            const DealClasses *classes = NineSixClasses(stop);
            if (!classes)
                return std::nullopt;
            ChartStudy study = StudyChart(chart->Lines, chart->Game, *classes, stop);
            if (study.Result.Stopped)
                return std::nullopt;
            return study;
        },
        [this](ChartStudy study) {
            // Stored under working_, not chart_, because chart_ may have changed while the job
            // ran.
            studies_[working_] = std::make_shared<const ChartStudy>(std::move(study));
            working_.reset();
            // Shows this study if its chart is still chosen, or starts the study of the chart
            // chosen meanwhile.
            startStudy();
        });
}

void StrategyTab::showStudy()
{
    // shown_ is set first, since study() looks the study up by it.
    shown_ = chart_;
    const ChartStudy &s = *study();
    const Chart &chart = shown_->Lines;
    title->setText(QStringLiteral("%1, %2 lines. %3")
                       .arg(fromText(shown_->Name))
                       .arg(chart.Lines.size())
                       .arg(fromText(StudyReturnText(s))));
    lines->setRowCount(static_cast<int>(chart.Lines.size()));
    for (int i = 0; i < lines->rowCount(); ++i) {
        // Zero decisions and misses: only the first four texts are used here.
        const StudyLineTexts texts = StudyLine(s, chart, NineSixClasses(), i, 0, 0);
        const QString cells[] = {fromText(texts.Number), fromText(texts.Text), fromText(texts.Share),
            fromText(texts.GivesAway)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            if (c == 1)
                item->setToolTip(cells[c]);  // a long line is cut short in its cell
            lines->setItem(i, c, item);
        }
    }
    showMisses();
    printButton->setEnabled(true);
    pdfButton->setEnabled(true);
    // showLine is called directly too, because no change is signalled when this cell is already
    // current.
    lines->setCurrentCell(0, 1);
    showLine(0);
    emit studied();
}

void StrategyTab::showMisses()
{
    // Before the first study there is no table to fill.
    if (!study())
        return;
    // The table's misses count for the chart the trainer judges by: not for the expert chart
    // shown while it judges by the best play. Practice's count for the chart it judged by, this
    // very one.
    const std::size_t count = shown_->Lines.Lines.size();
    // The trainer's counts are used only when they have one entry per line of this chart; for
    // example, counts for 40 lines against a 35-line chart give zeros.
    const bool judged = decided_.size() == count;
    std::vector<std::int64_t> decided = judged ? decided_ : std::vector<std::int64_t>(count, 0);
    std::vector<std::int64_t> missed = judged ? missed_ : std::vector<std::int64_t>(count, 0);
    // Practice's decisions are added where practice judged by this chart, matched by its
    // fingerprint.
    if (practiceTally_)
        practiceTally_->AddTo("jacks-or-better-9-6", ChartFingerprint(shown_->Lines), decided, missed);
    for (int i = 0; i < lines->rowCount(); ++i) {
        const auto line = static_cast<std::size_t>(i);
        // Both vectors hold count entries, and the table has count rows, so the index stays in
        // range.
        const StudyLineTexts texts = StudyLine(*study(), shown_->Lines, NineSixClasses(), i, decided[line], missed[line]);
        auto *item = new QTableWidgetItem(fromText(texts.Misses));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines->setItem(i, 4, item);
    }
}

void StrategyTab::showLine(int line)
{
    const ChartStudy *s = study();
    // The row must exist in the shown chart; -1 comes when the table is emptied.
    const bool shown = s && line >= 0 && line < static_cast<int>(shown_->Lines.Lines.size());
    drillButton->setEnabled(shown);
    if (!shown) {
        lineTitle->clear();
        examples->setRows({});
        wrong->setRows({});
        return;
    }
    const DealClasses &classes = NineSixClasses();
    const LineExamples found = ExamplesOfLine(*s, classes, line);
    lineTitle->setText(QStringLiteral("Line %1: %2 (wrong on %3 deals of %4)")
                           .arg(line + 1)
                           .arg(fromText(shown_->Lines.Lines[static_cast<std::size_t>(line)].Text))
                           .arg(found.WrongDeals)
                           .arg(s->Result.Lines[static_cast<std::size_t>(line)].Deals));
    std::vector<CardGrid::Row> rows;
    for (const ChartDeal &deal : found.Decided)
        rows.push_back(dealRow(deal, classes.Bet));
    examples->setRows(std::move(rows));
    // Clearing after the move leaves an empty vector to reuse for the second grid.
    rows.clear();
    for (const ChartDeal &deal : found.Wrong)
        rows.push_back(dealRow(deal, classes.Bet));
    wrong->setRows(std::move(rows));
}

QString StrategyTab::chartText() const
{
    if (!shown_)
        return {};
    // The name on one line of comment whatever it holds (a file's name may hold a line break).
    QString name = fromText(shown_->Name);
    // Control characters become spaces, so a name "a\nb" gives the comment "# a b" and the chart's
    // first line stays intact.
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return QStringLiteral("# %1, 9/6 Jacks or Better\n").arg(name) + fromText(ChartText(shown_->Lines));
}

// A chart of the player's under its own file's name; a chart of the program's as the charts it
// comes with are named: "jacks-or-better-9-6.expert.chart".
QString StrategyTab::proposedFileName() const
{
    if (!shown_)
        return {};
    const QString name = fromText(shown_->Name);
    // A name with a dot is taken as the player's file name; otherwise its first word, lowercased,
    // names the file: "Expert chart" gives "jacks-or-better-9-6.expert.chart".
    if (name.endsWith(QStringLiteral(".chart")) || name.contains(QLatin1Char('.')))
        return name;
    return QStringLiteral("jacks-or-better-9-6.%1.chart").arg(name.section(QLatin1Char(' '), 0, 0).toLower());
}

bool StrategyTab::saveTo(const QString &path, QString &error) const
{
    std::string fault;
    // The path and the text go to the file writer as UTF-8.
    if (!WriteTextFileWhole(path.toStdString(), chartText().toStdString(), fault)) {
        error = QStringLiteral("The chart was not saved: %1").arg(fromText(fault));
        return false;
    }
    return true;
}

bool StrategyTab::detailsBeside() const
{
    return columns_->direction() == QBoxLayout::LeftToRight;
}

ChartCard StrategyTab::card() const
{
    const ChartStudy *s = study();
    // No card unless both the study and the game exist.
    const Game *game = FindGame("jacks-or-better-9-6");
    if (!s || !game)
        return {};
    // A date set with setCardDate overrides today's date.
    return MakeChartCard(*game, shown_->Name, shown_->Lines, s->Result, NineSixClasses().Bet,
        cardDate_.empty() ? TodayText() : cardDate_);
}

bool StrategyTab::printTo(QPrinter &printer, QString &error) const
{
    if (!study()) {
        error = QStringLiteral("The chart is still being worked out.");
        return false;
    }
    return PaintChartCard(printer, card(), error);
}

bool StrategyTab::savePdfTo(const QString &path, QString &error) const
{
    if (!study()) {
        error = QStringLiteral("The chart is still being worked out.");
        return false;
    }
    // Letter where the locale measures in US units, else A4.
    const QPageSize size(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
    QByteArray pdf;
    std::string fault;
    // ChartCardPdf fills error itself when it fails.
    if (!ChartCardPdf(card(), size, pdf, error))
        return false;
    // The PDF's bytes are written whole, by the same writer as the text chart.
    if (!WriteTextFileWhole(path.toStdString(), std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), fault)) {
        error = QStringLiteral("The chart was not saved: %1").arg(fromText(fault));
        return false;
    }
    return true;
}
