// The chart language, words: a line cut into words, and the words for ranks and rank groups.
#include <cctype>

#include "card_text.h"
#include "chart_detail.h"

namespace {

// The cast to unsigned char keeps bytes above 127 within the range tolower accepts.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

// Packs one 3-bit count per rank at bit 3*(rank-1). "10" is read as Ten, and every other character
// on its own through RankOfText, whose 0 means the text is not a rank. Empty text gives false.
bool RanksOfText(std::string_view text, std::uint64_t &counts, int &cards)
{
    counts = 0;
    cards = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int rank = 0;
        if (text[i] == '1' && i + 1 < text.size() && text[i + 1] == '0') {
            rank = Ten;
            ++i;
        } else {
            rank = RankOfText(text.substr(i, 1));
        }
        if (rank == 0)
            return false;
        const int shift = 3 * (rank - 1);
        // A fifth card of a rank is refused, which also keeps each 3-bit count from carrying into
        // the next rank's bits.
        if ((counts >> shift & 7u) == 4)
            return false;
        counts += std::uint64_t{1} << shift;
        ++cards;
    }
    return cards > 0;
}

// The result has bit rank-1 set for each rank named. Items are split by '/', and each is a rank, a
// plural word or a low-high range; 0 means the text was not understood.
std::uint16_t RankGroupOfText(std::string_view text)
{
    static constexpr std::string_view Words[] = {"tens", "jacks", "queens", "kings", "aces"};
    std::uint16_t ranks = 0;
    while (true) {
        const std::size_t slash = text.find('/');
        std::string_view item = text.substr(0, slash);
        int low = 0, high = 0;
        const std::size_t dash = item.find('-');
        // "2s" as "2", also in "2s-4s".
        auto single = [](std::string_view rank) {
            if (rank.size() >= 2 && (rank.back() == 's' || rank.back() == 'S'))
                rank.remove_suffix(1);
            return RankOfText(rank);
        };
        if (dash != std::string_view::npos) {
            low = single(item.substr(0, dash));
            high = single(item.substr(dash + 1));
            // A range from Ace down to a lower rank sets Ace's bit here, and low then becomes 1,
            // so the loop below sets the bits from 1 up to high. Any other range must rise
            // strictly.
            if (low == Ace && high != 0 && high < Ace)
                ranks = static_cast<std::uint16_t>(ranks | 1u << (Ace - 1));
            else if (low == 0 || high <= low)
                return 0;
            if (low == Ace)
                low = 1;
        } else {
            // Words[r - Ten] pairs the five words with the ranks Ten through Ace in order.
            for (int r = Ten; r <= Ace; ++r)
                if (item == Words[r - Ten])
                    low = r;
            if (low == 0)
                low = single(item);
            if (low == 0)
                return 0;
            high = low;
        }
        for (int r = low; r <= high; ++r)
            ranks = static_cast<std::uint16_t>(ranks | 1u << (r - 1));
        if (slash == std::string_view::npos)
            return ranks;
        text.remove_prefix(slash + 1);
    }
}

// Spaces, tabs and carriage returns separate words, and each comma is a token of its own. Every
// token keeps its lowered text, its text as written and its 1-based column; an empty line gives no
// tokens.
std::vector<Token> Tokenise(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == ',') {
            tokens.push_back({",", ",", static_cast<int>(i) + 1});
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',' && line[end] != '\r')
            ++end;
        const std::string_view word = line.substr(i, end - i);
        tokens.push_back({Lower(word), std::string(word), static_cast<int>(i) + 1});
        i = end;
    }
    return tokens;
}
