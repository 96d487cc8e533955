// chart --pdf: the card read back from the PDF file with poppler's pdfinfo and pdftotext (the
// tests' own paths to them in PDFINFO and PDFTOTEXT).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart_presets.h"
#include "games.h"
#include "pdf_text.h"
#include "run_tool.h"

namespace {

std::string FileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a checked-in chart, as its card numbers them.
std::vector<std::string> ChartLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// pdfinfo's "Pages:" and "Page size:" lines, flattened: "1", "595 x 842 pts (A4)".
std::string Info(const std::string &pdf, const std::string &key)
{
    const std::string info = Output(std::string(PDFINFO) + " '" + pdf + "'");
    const std::size_t at = info.find("\n" + key + ":");
    if (at == std::string::npos)
        return "";
    const std::size_t start = info.find_first_not_of(' ', at + key.size() + 2);
    return info.substr(start, info.find('\n', start) - start);
}

TEST(ChartCardPdf, TheBeginnerCardIsOnePageWithEveryLineAndFigure)
{
    const std::string pdf = testing::TempDir() + "beginner-card.pdf";
    std::remove(pdf.c_str());
    const Outcome run = RunTool({"chart", "--tier", "beginner", "--pdf", pdf, "--date", "2026-12-18"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Return:  99.5411%"), std::string::npos);  // the report as without --pdf
    EXPECT_EQ(Info(pdf, "Pages"), "1");
    EXPECT_EQ(Info(pdf, "Page size"), "595 x 842 pts (A4)");
    const std::string text = Flat(Output(std::string(PDFTOTEXT) + " '" + pdf + "' -"));
    ASSERT_FALSE(text.empty());
    for (const std::string expected : {"9/6 Jacks or Better", "Beginner chart, 20 lines, 31 rules",
             "Pays per coin at 5 coins: Royal Flush 800, Straight Flush 50, Four of a Kind 25, Full House 9, "
             "Flush 6, "
             "Straight 4, Three of a Kind 3, Two Pairs 2, Jacks or Better 1",
             "Return 99.5411% at 5 coins.",
             "Gives away 0.00276 percentage points against the best play (99.5439%).", "2026-12-18"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
    std::string_view chart;
    ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", "beginner", chart));
    const std::vector<std::string> lines = ChartLines(chart);
    ASSERT_EQ(lines.size(), 20u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(text.find(std::to_string(i + 1) + " " + lines[i]), std::string::npos) << lines[i];
}

// The longest checked-in charts, by lines and by letters, on the shorter page (Letter) and on A4.
TEST(ChartCardPdf, TheLongestPresetChartsFitOnePage)
{
    std::string mostLines, mostLetters;
    std::size_t lines = 0, letters = 0;
    for (const Game &game : PresetGames())
        for (const char *tier : {"beginner", "intermediate", "expert"}) {
            std::string_view text;
            if (!PresetChartText(game.Id, tier, text))
                continue;
            const std::vector<std::string> chart = ChartLines(text);
            std::size_t size = 0;
            for (const std::string &line : chart)
                size += line.size();
            if (chart.size() > lines)
                lines = chart.size(), mostLines = game.Id + " " + tier;
            if (size > letters)
                letters = size, mostLetters = game.Id + " " + tier;
        }
    EXPECT_GE(lines, 40u);
    for (const std::string &which : {mostLines, mostLetters}) {
        const std::string id = which.substr(0, which.find(' ')), tier = which.substr(which.find(' ') + 1);
        std::string_view chart;
        ASSERT_TRUE(PresetChartText(id, tier, chart));
        const std::vector<std::string> expected = ChartLines(chart);
        for (const char *paper : {"letter", "a4"}) {
            const std::string pdf = testing::TempDir() + "longest-card.pdf";
            const Outcome run =
                RunTool({"chart", "--game", id, "--tier", tier, "--pdf", pdf, "--paper", paper});
            ASSERT_EQ(run.status, 0) << which << ": " << run.err;
            EXPECT_EQ(Info(pdf, "Pages"), "1") << which << " on " << paper;
            const std::string text = Flat(Output(std::string(PDFTOTEXT) + " '" + pdf + "' -"));
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_NE(text.find(std::to_string(i + 1) + " " + expected[i]), std::string::npos)
                    << which << " on " << paper << ": " << expected[i];
        }
    }
}

// A chart too long for one page in readable type is refused, and the file there stays as it was.
TEST(ChartCardPdf, AChartTooLongForOnePageIsRefusedAndTheOldFileKept)
{
    std::string line = "royal flush";
    for (int i = 1; i < 16; ++i)
        line += " or royal flush";
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += line + "\n";
    text += "discard everything\n";
    const std::string chart = testing::TempDir() + "too-long.chart",
                      pdf = testing::TempDir() + "too-long.pdf";
    std::ofstream(chart) << text;
    std::ofstream(pdf) << "the old card";
    const Outcome run = RunTool({"chart", "--check", chart, "--pdf", pdf});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
        "zintra-analyze: cannot draw \"" + pdf
            + "\": the chart does not fit one page in type of 10 points: 61 lines\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FileText(pdf), "the old card");
}

// A file of the player's: its own name on the card; the file written over whole.
TEST(ChartCardPdf, AChartFileGoesByItsNameAndReplacesAnOldCard)
{
    const std::string chart = testing::TempDir() + "mine.chart", pdf = testing::TempDir() + "mine.pdf";
    std::ofstream(chart) << "high pair or low pair\n4 to a flush\ndiscard everything\n";
    std::ofstream(pdf) << "the old card";
    const Outcome run = RunTool({"chart", "--check", chart, "--pdf", pdf, "--date", "2024-02-29"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileText(pdf).substr(0, 5), "%PDF-");
    const std::string text = Flat(Output(std::string(PDFTOTEXT) + " '" + pdf + "' -"));
    for (const char *expected : {"mine.chart, 3 lines, 4 rules", "1 high pair or low pair", "2 4 to a flush",
             "3 discard everything", "2024-02-29"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
}

// Qt's application, made for the drawing, sets the C library's locale from the environment; the
// tool's own (the "C" it starts with) comes back when it goes.
TEST(ChartCardPdf, TheToolKeepsItsLocale)
{
    const char *before = std::getenv("LC_ALL");
    const std::string kept = before ? before : "";
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    const std::string pdf = testing::TempDir() + "locale-card.pdf";
    const Outcome run = RunTool({"chart", "--tier", "basic", "--pdf", pdf});
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
    if (before)
        ::setenv("LC_ALL", kept.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
