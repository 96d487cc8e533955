// The Strategy tab's printed card (Print... and Save as PDF...), and the card's one layout on
// every preset chart. On Qt's offscreen platform; PDF files read back with poppler's pdfinfo and
// pdftotext (PDFINFO, PDFTOTEXT).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>

#include "chart_card_paint.h"
#include "chart_presets.h"
#include "games.h"
#include "pdf_text.h"
#include "strategy_tab.h"
#include "tier_chart.h"

namespace {

// pdftotext's text with every run of blanks and line breaks as one blank; a line broken after a
// "/" or "-" keeps none.
std::string PdfText(const QString &path)
{
    return Flat(Output(QStringLiteral("%1 '%2' -").arg(PDFTOTEXT, path).toStdString()));
}

bool OnePage(const QString &path)
{
    const std::string info = Output(QStringLiteral("%1 '%2'").arg(PDFINFO, path).toStdString());
    const std::size_t at = info.find("\nPages:");
    return at != std::string::npos && info.compare(info.find_first_not_of(' ', at + 7), 2, "1\n") == 0;
}

TEST(StrategyCard, TheTabPrintsAndSavesTheChartShownOnOnePage)
{
    StrategyTab tab;
    tab.setCardDate("2026-12-18");
    tab.setChart(PresetJudgingChart(JudgeChoice::Beginner));
    tab.show();
    EXPECT_FALSE(tab.printButton->isEnabled());  // not before the chart is worked out
    EXPECT_FALSE(tab.pdfButton->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.study() != nullptr; }, 60000));
    EXPECT_TRUE(tab.printButton->isEnabled());
    EXPECT_TRUE(tab.pdfButton->isEnabled());
    const ChartCard card = tab.card();
    EXPECT_EQ(card.Game, "9/6 Jacks or Better");
    EXPECT_EQ(card.Chart, "Beginner chart");
    EXPECT_EQ(card.Counts, "20 lines, 31 rules");
    EXPECT_EQ(card.Return, "Return 99.5411% at 5 coins.");
    EXPECT_EQ(card.Date, "2026-12-18");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    const QString saved = folder.filePath("beginner.pdf");
    ASSERT_TRUE(tab.savePdfTo(saved, error)) << error.toStdString();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(CardMargins(), QPageLayout::Millimeter);
    const QString printed = folder.filePath("printed.pdf");
    printer.setOutputFileName(printed);
    ASSERT_TRUE(tab.printTo(printer, error)) << error.toStdString();
    for (const QString &pdf : {saved, printed}) {
        EXPECT_TRUE(OnePage(pdf)) << pdf.toStdString();
        const std::string text = PdfText(pdf);
        for (const std::string &expected :
            {std::string("9/6 Jacks or Better"), std::string("Beginner chart, 20 lines, 31 rules"),
                std::string("Return 99.5411% at 5 coins."), std::string("2026-12-18")})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
        for (const ChartCardLine &line : card.Lines)
            EXPECT_NE(text.find(line.Number + " " + line.Text), std::string::npos) << line.Text;
    }

    EXPECT_FALSE(tab.savePdfTo(folder.filePath("no such folder/beginner.pdf"), error));
    EXPECT_TRUE(error.startsWith("The chart was not saved: cannot write ")) << error.toStdString();
}

// Every chart that comes with the program fits one page of A4 and of Letter in readable type;
// a short chart in one column of large type.
TEST(StrategyCard, EveryPresetChartFitsOnePageInReadableType)
{
    double smallest = LargestCardPoints;
    std::string tightest;
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        QPdfWriter page(QStringLiteral("/dev/null"));
        page.setPageSize(QPageSize(paper));
        page.setPageMargins(CardMargins(), QPageLayout::Millimeter);
        for (const Game &game : PresetGames())
            for (const char *tier : {"beginner", "intermediate", "expert"}) {
                Chart chart;
                std::string error;
                if (!CheckedInChart(game, tier, 5, chart, error))
                    continue;
                const ChartCard card =
                    MakeChartCard(game, std::string(tier) + " chart", chart, ChartResult{}, 5, "2026-12-18");
                const CardFit fit = FitChartCard(card, page);
                ASSERT_TRUE(fit.Fits) << game.Id << " " << tier;
                EXPECT_GE(fit.Points, SmallestCardPoints);
                if (fit.Points < smallest)
                    smallest = fit.Points, tightest = game.Id + " " + tier;
                if (game.Id == "jacks-or-better-9-6" && std::string(tier) == "beginner") {
                    EXPECT_EQ(fit.Columns, 1);
                    EXPECT_GE(fit.Points, OneColumnPoints);
                }
            }
    }
    std::printf("The tightest card: %s in %.1f points\n", tightest.c_str(), smallest);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
