#include "text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "card_text.h"

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string SystemReason(int number)
{
    return std::generic_category().message(number);
}

}  // namespace

bool ReadTextFile(const std::string &path, std::string &text, std::string &error, std::size_t most)
{
    text.clear();
    const auto fail = [&](const std::string &why) {
        text.clear();
        error = "cannot read " + Quoted(path) + ": " + why;
        return false;
    };
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one, and a
    // file whose reads would wait (/proc/kmsg) fails instead.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return fail(SystemReason(errno));
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return fail(SystemReason(errno));
    if (S_ISDIR(status.st_mode))
        return fail("a folder");
    if (!S_ISREG(status.st_mode))
        return fail("not a regular file");
    std::string read;
    // One byte more than allowed tells a file at the limit from a longer one, whatever its size says.
    read.resize(most + 1);
    std::size_t length = 0;
    while (length < read.size()) {
        const ssize_t got = ::read(file.Get(), read.data() + length, read.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(SystemReason(errno));
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    if (length > most)
        return fail(most == MostTextFileBytes ? "larger than 1 MB"
                                              : "larger than " + std::to_string(most) + " bytes");
    read.resize(length);
    text = std::move(read);
    return true;
}

bool WriteTextFileWhole(const std::string &path, std::string_view text, std::string &error)
{
    const auto fail = [&](int code) {
        error = "cannot write " + Quoted(path) + ": " + std::generic_category().message(code);
        return false;
    };
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail(errno);
    int code = 0;
    for (std::size_t done = 0; done < text.size() && code == 0;) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
        else if (wrote < 0 && errno != EINTR)
            code = errno;
    }
    // Readable by others as a saved file usually is (mkstemp makes it private).
    if (code == 0 && fchmod(fd, 0644) != 0)
        code = errno;
    if (code == 0 && fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return fail(code);
    }
    return true;
}
