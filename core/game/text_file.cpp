#include "text_file.h"

#include <cerrno>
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
