/*
 * Reads and writes the trainer's settings as a small text file of key=value lines after a fixed
 * first line. ParseTrainerSettings accepts the text only when that first line matches, then takes
 * each known key through ReadInt, ReadName or ReadGeometry. TrainerSettingsText writes names only
 * when ReadName accepts them, so whatever it writes reads back the same. LoadTrainerSettings uses
 * lstat to tell a missing file apart from one that is there but not ours. SaveTrainerSettings
 * makes each folder on the path before writing the file whole.
 */
#include "trainer_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "text_file.h"

namespace {

// Parse compares the text before the first newline with this; any other first line makes the whole
// file not ours.
constexpr std::string_view FirstLine = "zintra trainer settings 1";
constexpr std::size_t LongestName = 200;
constexpr int FarthestPlace = 100000;  // pixels, beyond any screen

// The whole text must be one base-10 number in least..most. "3x" fails because end stops short, ""
// fails with an error, and "-5" passes when least allows it. On any failure value keeps what it
// had.
bool ReadInt(std::string_view text, int least, int most, int &value)
{
    int read = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (fault != std::errc() || end != text.data() + text.size() || read < least || read > most)
        return false;
    value = read;
    return true;
}

// A name as the windows show it: printable, on one line, not too long.
bool ReadName(std::string_view text, std::string &value)
{
    // An empty name is refused, so a default "" is never written and reads back as "".
    if (text.empty() || text.size() > LongestName)
        return false;
    // Control bytes and DEL are refused so that a newline cannot split a line of the file; bytes
    // from 0x80 up, as in UTF-8, pass.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    value = text;
    return true;
}

bool ReadGeometry(std::string_view text, TrainerSettings &settings)
{
    std::vector<std::string_view> parts;
    // Splits at every comma and keeps empty parts: "1,2,,4" gives four parts with an empty third,
    // which ReadInt refuses, and "1,2,3" gives three.
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    int x = 0, y = 0, width = 0, height = 0;
    // The place may be negative, but width and height must be at least 1.
    if (parts.size() != 4 || !ReadInt(parts[0], -FarthestPlace, FarthestPlace, x)
        || !ReadInt(parts[1], -FarthestPlace, FarthestPlace, y) || !ReadInt(parts[2], 1, FarthestPlace, width)
        || !ReadInt(parts[3], 1, FarthestPlace, height))
        return false;
    // Nothing is set until all four numbers have read, so a bad window line leaves X, Y, Width and
    // Height as they were.
    settings.HasGeometry = true;
    settings.X = x;
    settings.Y = y;
    settings.Width = width;
    settings.Height = height;
    return true;
}

}  // namespace

std::string TrainerSettingsPath(const std::string &historyPath)
{
    // "a/b/record" gives "a/b/trainer-settings"; a path with no slash, or one whose only folder is
    // the root ("/record"), gives "".
    const std::size_t slash = historyPath.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return {};
    return historyPath.substr(0, slash) + "/trainer-settings";
}

std::string TrainerSettingsText(const TrainerSettings &s)
{
    std::string text(FirstLine);
    // Tab and Bet are written as they are; a value out of range is dropped again on reading.
    text += "\ntab=" + std::to_string(s.Tab) + "\nbet=" + std::to_string(s.Bet) + "\n";
    const std::pair<const char *, const std::string *> names[] = {
        {"game", &s.GameId}, {"practice-judge", &s.PracticeJudge}, {"mode", &s.Mode}, {"table-judge", &s.TableJudge},
        {"hint-lights", &s.HintLights}};
    for (const auto &[key, value] : names) {
        std::string checked;
        if (ReadName(*value, checked))
            text += std::string(key) + "=" + checked + "\n";
    }
    if (s.HasGeometry)
        text += "window=" + std::to_string(s.X) + "," + std::to_string(s.Y) + "," + std::to_string(s.Width) + ","
            + std::to_string(s.Height) + "\n";
    return text;
}

bool ParseTrainerSettings(std::string_view text, TrainerSettings &settings)
{
    // Reset first, so a false return leaves the settings as at first.
    settings = {};
    const std::size_t end = text.find('\n');
    // With no newline, end is npos and the whole text is compared, so a file of only the first
    // line is ours and has no settings.
    if (text.substr(0, end) != FirstLine)
        return false;
    TrainerSettings read;
    // start sits on the newline before each line and ++start steps past it; a newline at the very
    // end gives one empty line, and then the loop ends.
    for (std::size_t start = end; start != std::string_view::npos && start < text.size();) {
        ++start;
        const std::size_t next = text.find('\n', start);
        const std::string_view line = text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
        start = next;
        // Only the first '=' splits, so a value may hold '='; lines without one are passed by.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // A repeated key takes its last readable value; a later unreadable window line also clears
        // HasGeometry set by an earlier one.
        const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
        // A value that cannot be read leaves its setting as at first; unknown keys are passed by.
        if (key == "tab")
            ReadInt(value, 0, TrainerSettings::Tabs - 1, read.Tab);
        else if (key == "bet")
            ReadInt(value, 1, 5, read.Bet);
        else if (key == "game")
            ReadName(value, read.GameId);
        else if (key == "practice-judge")
            ReadName(value, read.PracticeJudge);
        else if (key == "mode")
            ReadName(value, read.Mode);
        else if (key == "table-judge")
            ReadName(value, read.TableJudge);
        else if (key == "hint-lights")
            ReadName(value, read.HintLights);
        else if (key == "window" && !ReadGeometry(value, read))
            read.HasGeometry = false;
    }
    // Only a text whose first line is ours changes the caller's settings.
    settings = read;
    return true;
}

SettingsFile LoadTrainerSettings(const std::string &path, TrainerSettings &settings)
{
    settings = {};
    // lstat looks at a link itself, and only ENOENT counts as missing: a dangling link or a
    // permission fault goes on to the read and so comes out NotOurs.
    struct stat there {};
    if (path.empty() || (::lstat(path.c_str(), &there) != 0 && errno == ENOENT))
        return SettingsFile::Missing;
    std::string text, error;
    constexpr std::size_t Most = 64 * 1024;  // a few hundred bytes are ever written
    // Ours needs both the read and the parse to succeed; on a failed read the settings stay as
    // reset above.
    return ReadTextFile(path, text, error, Most) && ParseTrainerSettings(text, settings) ? SettingsFile::Ours
                                                                                        : SettingsFile::NotOurs;
}

bool SaveTrainerSettings(const std::string &path, const TrainerSettings &settings, std::string &error)
{
    if (path.empty()) {
        error = "no folder for the trainer's settings";
        return false;
    }
    // Searching from 1 skips a leading slash, so "/a/b/trainer-settings" makes "/a" then "/a/b";
    // folders that exist are passed by through EEXIST and keep their own mode.
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make \"" + folder + "\": " + std::strerror(errno);
            return false;
        }
    }
    // Any folder made above stays even when this write fails.
    return WriteTextFileWhole(path, TrainerSettingsText(settings), error);
}
