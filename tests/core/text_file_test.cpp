#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/resource.h>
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

// A file written whole replaces the one before only once it is complete: a write that fails on
// the way (here: past the process's file size limit) leaves the earlier file as it was, and no
// file of its own beside it.
TEST(TextFile, IsWrittenWholeOrNotAtAll)
{
    const std::string path = Written("whole", "earlier");
    std::string text, error;
    ASSERT_TRUE(WriteTextFileWhole(path, "high pair\ndiscard everything\n", error)) << error;
    ASSERT_TRUE(ReadTextFile(path, text, error)) << error;
    EXPECT_EQ(text, "high pair\ndiscard everything\n");

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{10, limit.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = WriteTextFileWhole(path, std::string(100, 'x'), error);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(error, "cannot write \"" + path + "\": File too large");
    ASSERT_TRUE(ReadTextFile(path, text, error)) << error;
    EXPECT_EQ(text, "high pair\ndiscard everything\n");

    const std::string folder = TempPath("no such folder") + "/chart";
    EXPECT_FALSE(WriteTextFileWhole(folder, "x", error));
    EXPECT_EQ(error, "cannot write \"" + folder + "\": No such file or directory");
    ::unlink(path.c_str());
}

}  // namespace
