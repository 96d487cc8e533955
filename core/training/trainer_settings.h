// The trainer window's choices kept between runs: the tab, Practice's game, bet, judge and mode,
// This hand's judge and what the hint follows, and the window's place and size. They live in a
// small text file beside the record (TrainerSettingsPath), written whole or not at all, and only
// by a trainer that was opened. The file is ours by its first line: a file that is not (another program's, damaged,
// of a newer version) is ignored whole, and a value that is out of range or unreadable is left
// at its default.
#pragma once

#include <string>
#include <string_view>

struct TrainerSettings {
    static constexpr int Tabs = 5;

    int Tab = 0;                // 0..Tabs - 1
    std::string GameId;         // Practice's game; "" as at first
    int Bet = 5;                // Practice's bet, 1..5
    std::string PracticeJudge;  // the name of Practice's "Judge by" choice; "" as at first
    std::string Mode;           // the name of Practice's mode; "" as at first
    std::string TableJudge;     // the name of This hand's "Judge by" choice; "" as at first
    std::string HintLights;     // the name of what the table's hint follows; "" as at first
    bool HasGeometry = false;   // the window's place and size below
    int X = 0, Y = 0, Width = 0, Height = 0;

    bool operator==(const TrainerSettings &) const = default;
};

// "trainer-settings" in the folder of the record's file; "" when that has no folder.
std::string TrainerSettingsPath(const std::string &historyPath);

// The settings as the file holds them, its first line saying whose it is.
std::string TrainerSettingsText(const TrainerSettings &settings);
// The settings in text: false, and settings as at first, when the text is not a settings file
// of ours.
bool ParseTrainerSettings(std::string_view text, TrainerSettings &settings);

// What LoadTrainerSettings found: no file, ours, or something else that is to be left as it is
// (another program's file, a damaged one, a folder, a device).
enum class SettingsFile { Missing, Ours, NotOurs };
// Reads the file; settings are as at first unless it is ours.
SettingsFile LoadTrainerSettings(const std::string &path, TrainerSettings &settings);
// Writes the file whole, making its folder (private to the user) when there is none; false with
// the reason in one line when it cannot.
bool SaveTrainerSettings(const std::string &path, const TrainerSettings &settings, std::string &error);
