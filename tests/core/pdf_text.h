// A printed card read back with poppler's tools, for the tests of the card, the tool's and the
// Strategy tab's: what a command prints, and the text with its line breaks made blanks.
#pragma once

#include <cstdio>
#include <string>

// What a command prints; empty when it fails.
inline std::string Output(const std::string &command)
{
    std::string text;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
        text.append(block, got);
    return ::pclose(pipe) == 0 ? text : std::string();
}

// The text with every run of blanks and line breaks as one blank: a card's line wraps where the
// page needs it, at a blank or after a "/" or "-" ("AQ/AJ/" and "KJ suited"), which keep none.
inline std::string Flat(const std::string &text)
{
    std::string flat;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (!blank)
            flat += c;
        else if (c == '\n' && !flat.empty() && (flat.back() == '/' || flat.back() == '-'))
            continue;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    return flat;
}
