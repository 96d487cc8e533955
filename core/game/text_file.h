// The text files a player chooses (charts, pay tables), read whole for the game and the analysis
// tool alike; and the files the trainer writes (a chart, an export), written whole or not at all. Only a regular file is read, and no more of it than a limit: a device, a FIFO, a
// socket or a folder is refused without waiting for it, and a file that claims a size of 0 (as
// devices and /proc files do) is still read no further than the limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// More than any chart or pay table needs: a chart of a hundred lines is a few kilobytes.
inline constexpr std::size_t MostTextFileBytes = 1 << 20;

// The whole file in text. On a fault returns false with error in one line that names the file,
// as `cannot read "PATH": WHY` (WHY: the system's reason, "a folder", "not a regular file" or
// "larger than 1 MB"); text is then left empty.
bool ReadTextFile(
    const std::string &path, std::string &text, std::string &error, std::size_t most = MostTextFileBytes);

// Writes text to path whole or not at all: into a new file beside it, synced, which then takes
// the place of path. On a fault (a full disk, a folder that cannot be written) returns false with
// error in one line, as `cannot write "PATH": WHY`, and path is as it was.
bool WriteTextFileWhole(const std::string &path, std::string_view text, std::string &error);
