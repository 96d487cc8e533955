// chart's counts of rules and words, and --pdf's arguments and the files it refuses, in any build.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "run_tool.h"

namespace {

// The 9/6 beginner chart, counted apart: its "or"s and its words between blanks and commas.
TEST(ChartCounts, TheReportAndItsJsonCountRulesAndWords)
{
    const Outcome json = RunTool({"chart", "--tier", "beginner", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["lines"].size(), 20u);
    EXPECT_EQ(parsed["rules"], 31);
    EXPECT_EQ(parsed["words"], 174);
    const Outcome text = RunTool({"chart", "--tier", "beginner"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\nLines:   20, with 31 rules and 174 words\n"), std::string::npos) << text.out;

    const Outcome expert = RunTool({"chart", "--tier", "expert", "--game", "double-bonus-9-7", "--json"});
    ASSERT_EQ(expert.status, 0) << expert.err;
    const auto counted = nlohmann::json::parse(expert.out);
    EXPECT_EQ(counted["rules"], 69);
    EXPECT_EQ(counted["words"], 487);
}

TEST(ChartCardTool, RefusesBadCardArgumentsWithStatusTwo)
{
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
    };
    const Case cases[] = {
        {{"chart", "--paper", "letter"}, "--paper goes with --pdf FILE"},
        {{"chart", "--date", "2026-12-18"}, "--date goes with --pdf FILE"},
        {{"chart", "--pdf", "x.pdf", "--paper", "a5"}, "unknown paper \"a5\": use a4 or letter"},
        {{"chart", "--pdf", "x.pdf", "--date", "2026-02-30"},
            "--date must be a date written YYYY-MM-DD, not \"2026-02-30\""},
        {{"chart", "--pdf", "x.pdf", "--date", "18.12.2026"},
            "--date must be a date written YYYY-MM-DD, not \"18.12.2026\""},
        {{"chart", "--pdf=", "--tier", "expert"}, "--pdf needs a file name"},
        {{"chart", "--pdf", "a.pdf", "--pdf", "b.pdf"}, "--pdf is given twice"},
        {{"chart", "--pdf"}, "--pdf needs a value"},
        {{"hold", "--tier", "expert", "--pdf", "x.pdf"}, "unknown option \"--pdf\" for hold"},
    };
    for (const Case &c : cases) {
        const Outcome run = RunTool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "zintra-analyze: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

// A card that cannot be written is named at once, before the chart is worked out: status 1, as
// for output that cannot be written, and nothing else is printed. A device is never replaced.
TEST(ChartCardTool, RefusesAFileItCannotWriteBeforeWorkingTheChartOut)
{
    const std::string folder = testing::TempDir();
    struct Case {
        std::string path, message;
    };
    const Case cases[] = {
        {"/nonexistent/card.pdf", "cannot write \"/nonexistent/card.pdf\": No such file or directory"},
        {folder, "cannot write \"" + folder + "\": a folder"},
        {"/dev/null", "cannot write \"/dev/null\": not a regular file"},
        {"/proc/version/card.pdf", "cannot write \"/proc/version/card.pdf\": Not a directory"},
    };
    for (const Case &c : cases) {
        // --generate: the refusal comes before a minute of work.
        const Outcome run = RunTool({"chart", "--tier", "expert", "--generate", "--pdf", c.path});
        EXPECT_EQ(run.status, 1) << c.path;
        EXPECT_EQ(run.err, "zintra-analyze: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

}  // namespace
