#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "line_tally.h"
#include "trainer_settings.h"

namespace {

std::string TempFolder(const std::string &name)
{
    return testing::TempDir() + "trainer_settings_" + std::to_string(::getpid()) + "_" + name;
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TrainerSettings, LiveBesideTheRecord)
{
    EXPECT_EQ(TrainerSettingsPath("/home/ann/.local/share/zintra/history.sqlite3"),
        "/home/ann/.local/share/zintra/trainer-settings");
    EXPECT_EQ(TrainerSettingsPath(""), "");
    EXPECT_EQ(TrainerSettingsPath("/history.sqlite3"), "");
}

TEST(TrainerSettings, AreWrittenInTheirFolderAndReadBackAsTheyWere)
{
    TrainerSettings s;
    s.Tab = 2;
    s.GameId = "bonus-poker-8-5";
    s.Bet = 3;
    s.PracticeJudge = "Expert chart";
    s.Mode = "Exam of 50 hands";
    s.TableJudge = "Basic strategy";
    s.HasGeometry = true;
    s.X = -20;
    s.Y = 510;
    s.Width = 1004;
    s.Height = 214;
    EXPECT_EQ(TrainerSettingsText(s),
        "zintra trainer settings 1\ntab=2\nbet=3\ngame=bonus-poker-8-5\npractice-judge=Expert chart\n"
        "mode=Exam of 50 hands\ntable-judge=Basic strategy\nwindow=-20,510,1004,214\n");

    // The folder is made, private to the user.
    const std::string folder = TempFolder("made");
    const std::string path = folder + "/zintra/trainer-settings";
    std::string error;
    ASSERT_TRUE(SaveTrainerSettings(path, s, error)) << error;
    struct stat made {};
    ASSERT_EQ(::stat((folder + "/zintra").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    TrainerSettings read;
    ASSERT_EQ(LoadTrainerSettings(path, read), SettingsFile::Ours);
    EXPECT_EQ(read, s);

    // A file in the folder's place: not written, and said why.
    const std::string blocked = TempFolder("blocked");
    std::ofstream(blocked) << "a file";
    EXPECT_FALSE(SaveTrainerSettings(blocked + "/zintra/trainer-settings", s, error));
    EXPECT_EQ(error, "cannot make \"" + blocked + "/zintra\": Not a directory");
    EXPECT_EQ(ReadAll(blocked), "a file");
}

// What the hint follows is kept where it is not the game's own (the basic strategy): a file of
// before has no line for it, and reads as the game's.
TEST(TrainerSettings, KeepWhatTheHintFollows)
{
    TrainerSettings s;
    s.HintLights = "Expert chart";
    EXPECT_EQ(TrainerSettingsText(s), "zintra trainer settings 1\ntab=0\nbet=5\nhint-lights=Expert chart\n");
    TrainerSettings read;
    ASSERT_TRUE(ParseTrainerSettings(TrainerSettingsText(s), read));
    EXPECT_EQ(read.HintLights, "Expert chart");
    ASSERT_TRUE(ParseTrainerSettings("zintra trainer settings 1\ntable-judge=Basic strategy\n", read));
    EXPECT_EQ(read.HintLights, "");
    ASSERT_TRUE(ParseTrainerSettings("zintra trainer settings 1\nhint-lights=a\x01b\n", read));
    EXPECT_EQ(read.HintLights, "");
}

// A file that is not ours is passed by whole; in ours, a value that cannot be right is left as at first.
TEST(TrainerSettings, AForeignOrBadFileIsIgnoredSafely)
{
    const TrainerSettings first;
    const struct {
        const char *text;
        bool ours;
        int tab, bet;
        const char *game;
        bool geometry;
    } cases[] = {
        {"", false, 0, 5, "", false},
        {"[General]\ntab=2\n", false, 0, 5, "", false},                         // another program's
        {"zintra trainer settings 2\ntab=2\n", false, 0, 5, "", false},         // a newer version's
        {"zintra trainer settings 1", true, 0, 5, "", false},
        {"zintra trainer settings 1\ntab=4\nbet=1\ngame=deuces-wild-full-pay\n", true, 4, 1, "deuces-wild-full-pay", false},
        {"zintra trainer settings 1\ntab=5\nbet=0\n", true, 0, 5, "", false},    // out of range
        {"zintra trainer settings 1\ntab=-1\nbet=6\n", true, 0, 5, "", false},
        {"zintra trainer settings 1\ntab=2x\nbet= 3\n", true, 0, 5, "", false},   // not numbers
        {"zintra trainer settings 1\ntab=99999999999999999999\n", true, 0, 5, "", false},
        {"zintra trainer settings 1\ngame=a\tb\n", true, 0, 5, "", false},         // a control character
        {"zintra trainer settings 1\ngame=\n", true, 0, 5, "", false},
        {"zintra trainer settings 1\r\ntab=3\r\n", false, 0, 5, "", false},        // the first line is not ours
        {"zintra trainer settings 1\ntab\nsomething=else\n=\n\n\ntab=3", true, 3, 5, "", false},
        {"zintra trainer settings 1\nwindow=1,2,3\n", true, 0, 5, "", false},
        {"zintra trainer settings 1\nwindow=1,2,0,4\n", true, 0, 5, "", false},
        {"zintra trainer settings 1\nwindow=1,2,3,4,5\n", true, 0, 5, "", false},
        {"zintra trainer settings 1\nwindow=1,2,3,4\nwindow=1,2,x,4\n", true, 0, 5, "", false},
        {"zintra trainer settings 1\nwindow=-5,2,300,400\n", true, 0, 5, "", true},
    };
    for (const auto &c : cases) {
        const std::string text = c.text;
        SCOPED_TRACE(text);
        TrainerSettings read;
        read.Tab = 1;  // whatever was there before goes
        EXPECT_EQ(ParseTrainerSettings(text, read), c.ours);
        EXPECT_EQ(read.Tab, c.tab);
        EXPECT_EQ(read.Bet, c.bet);
        EXPECT_EQ(read.GameId, c.game);
        EXPECT_EQ(read.HasGeometry, c.geometry);
        if (!c.ours) {
            EXPECT_EQ(read, first);
        }
    }
    TrainerSettings read;
    EXPECT_FALSE(ParseTrainerSettings(std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), read));
    // A name too long to be any choice's is left out.
    EXPECT_TRUE(ParseTrainerSettings("zintra trainer settings 1\nmode=" + std::string(201, 'x') + "\n", read));
    EXPECT_EQ(read.Mode, "");
    EXPECT_TRUE(ParseTrainerSettings("zintra trainer settings 1\nmode=" + std::string(200, 'x') + "\n", read));
    EXPECT_EQ(read.Mode, std::string(200, 'x'));

    // Missing; or a folder, a device, another program's file, left as they are: nothing read,
    // nothing waited for.
    const std::string foreign = TempFolder("foreign");
    std::ofstream(foreign) << "[General]\ntab=2\n";
    const struct {
        std::string path;
        SettingsFile found;
    } files[] = {{TempFolder("missing"), SettingsFile::Missing}, {"", SettingsFile::Missing},
        {testing::TempDir(), SettingsFile::NotOurs}, {"/dev/zero", SettingsFile::NotOurs}, {foreign, SettingsFile::NotOurs}};
    for (const auto &file : files) {
        read.Tab = 3;
        EXPECT_EQ(LoadTrainerSettings(file.path, read), file.found) << file.path;
        EXPECT_EQ(read, first);
    }
}

TEST(LineTally, CountsByChartAndGameAndAddsToTheLinesOfOne)
{
    LineTally tally;
    tally.Count("jacks-or-better-9-6", "ab12", 13, false);
    tally.Count("jacks-or-better-9-6", "ab12", 13, true);
    tally.Count("jacks-or-better-9-6", "ab12", 1, true);
    tally.Count("jacks-or-better-9-6", "ab12", 0, false);   // no line: not counted
    tally.Count("jacks-or-better-9-6", "cd34", 2, false);   // another chart
    tally.Count("bonus-poker-8-5", "ab12", 3, false);       // the same lines, another game
    tally.Count("jacks-or-better-9-6", "ab12", 30, false);  // beyond the lines asked for
    std::vector<std::int64_t> decided(21, 0), missed(21, 0);
    decided[0] = 5;  // the table's count is added to
    tally.AddTo("jacks-or-better-9-6", "ab12", decided, missed);
    std::vector<std::int64_t> wantDecided(21, 0), wantMissed(21, 0);
    wantDecided[0] = 6;
    wantDecided[12] = 2;
    wantMissed[12] = 1;
    EXPECT_EQ(decided, wantDecided);
    EXPECT_EQ(missed, wantMissed);
    tally.Reset();
    std::vector<std::int64_t> none(21, 0), noMisses(21, 0);
    tally.AddTo("jacks-or-better-9-6", "ab12", none, noMisses);
    EXPECT_EQ(none, std::vector<std::int64_t>(21, 0));
}

}  // namespace
