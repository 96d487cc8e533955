#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "text_file.h"

namespace {

std::string TempPath(const std::string &name)
{
    return testing::TempDir() + "text_file_" + std::to_string(::getpid()) + "_" + name;
}

std::string Written(const std::string &name, const std::string &text)
{
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(TextFile, ReadsARegularFileWholeUpToItsLimit)
{
    std::string text, error;
    ASSERT_TRUE(ReadTextFile(Written("chart", "high pair\r\ndiscard everything"), text, error)) << error;
    EXPECT_EQ(text, "high pair\r\ndiscard everything");
    const std::string sixteen(16, 'x');
    ASSERT_TRUE(ReadTextFile(Written("sixteen", sixteen), text, error, 16)) << error;
    EXPECT_EQ(text, sixteen);
    const std::string path = Written("seventeen", sixteen + "y");
    EXPECT_FALSE(ReadTextFile(path, text, error, 16));
    EXPECT_EQ(error, "cannot read \"" + path + "\": larger than 16 bytes");
    EXPECT_EQ(text, "");
    const std::string large = Written("large", std::string(MostTextFileBytes + 1, '#'));
    EXPECT_FALSE(ReadTextFile(large, text, error));
    EXPECT_EQ(error, "cannot read \"" + large + "\": larger than 1 MB");
    ::unlink(large.c_str());
}

// Whatever a special file is, it is refused at once with the file's name and why: a FIFO with no
// writer (which once blocked the reader for good), devices that never end (read until memory ran
// out), a folder, a file that cannot be read.
TEST(TextFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    const std::string fifo = TempPath("fifo");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = testing::TempDir();
    const std::string missing = TempPath("missing.chart");
    const struct {
        std::string path, error;
    } cases[] = {
        {fifo, "cannot read \"" + fifo + "\": not a regular file"},
        {"/dev/zero", "cannot read \"/dev/zero\": not a regular file"},
        {"/dev/urandom", "cannot read \"/dev/urandom\": not a regular file"},
        {folder, "cannot read \"" + folder + "\": a folder"},
        {"/proc/self/mem", "cannot read \"/proc/self/mem\": Input/output error"},
        {missing, "cannot read \"" + missing + "\": No such file or directory"},
        {"new\nline\x1b[31m", "cannot read \"new\\nline\\x1b[31m\": No such file or directory"},
    };
    for (const auto &c : cases) {
        std::string text = "left over", error;
        EXPECT_FALSE(ReadTextFile(c.path, text, error)) << c.path;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, "");
    }
    ::unlink(fifo.c_str());
}

// A file that claims no size (as /proc's do) is read no further than the limit.
TEST(TextFile, StopsAtTheLimitWhateverTheSizeClaims)
{
    struct stat status {};
    ASSERT_EQ(::stat("/proc/self/maps", &status), 0);
    ASSERT_EQ(status.st_size, 0);
    std::string text, error;
    EXPECT_FALSE(ReadTextFile("/proc/self/maps", text, error, 16));
    EXPECT_EQ(error, "cannot read \"/proc/self/maps\": larger than 16 bytes");
    ASSERT_TRUE(ReadTextFile("/proc/self/maps", text, error)) << error;
    EXPECT_GT(text.size(), 16u);
}

}  // namespace
