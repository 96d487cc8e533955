#include "card_text.h"

#include <vector>

namespace {

constexpr std::string_view Ranks = "23456789TJQKA";  // rank 1..13
constexpr std::string_view Suits = "dhsc";           // suit 1..4
constexpr std::string_view SuitSymbols[4] = {"♦", "♥", "♠", "♣"};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The length of the well-formed UTF-8 character at the start of text (its code point in
// codePoint), or 0 when the first byte begins none.
std::size_t CharacterLength(std::string_view text, char32_t &codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3, low = lead == 0xe0 ? 0xa0 : 0x80, high = lead == 0xed ? 0x9f : 0xbf;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4, low = lead == 0xf0 ? 0x90 : 0x80, high = lead == 0xf4 ? 0x8f : 0xbf;
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    char32_t value = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i > 1 && (byte(i) & 0xc0u) != 0x80u)
            return 0;
        value = value << 6 | (byte(i) & 0x3fu);
    }
    codePoint = value;
    return length;
}

// Where the last character of a non-empty text begins: its last byte when that ends no
// well-formed UTF-8 character.
std::size_t LastCharacterStart(std::string_view text)
{
    for (std::size_t back = 2; back <= 4 && back <= text.size(); ++back) {
        char32_t codePoint;
        if (CharacterLength(text.substr(text.size() - back), codePoint) == back)
            return text.size() - back;
    }
    return text.size() - 1;
}

void AppendHex(std::string &out, const char *prefix, unsigned value, int digits)
{
    constexpr std::string_view Hex = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += Hex[value >> shift & 15u];
}

// The suit 1..4 a letter or symbol names, 0 for none.
int SuitOf(std::string_view text)
{
    if (text.size() == 1) {
        const std::size_t index = Suits.find(Lower(text[0]));
        return index == std::string_view::npos ? 0 : static_cast<int>(index) + 1;
    }
    for (int s = 0; s < 4; ++s)
        if (text == SuitSymbols[s])
            return s + 1;
    return 0;
}

// The card a word names, or 0 with error set.
CardCode ParseCard(std::string_view word, std::string &error)
{
    const std::size_t suitStart = LastCharacterStart(word);
    if (suitStart == 0) {
        error = "card " + Quoted(word) + " needs a rank and a suit";
        return 0;
    }
    const std::string_view rank = word.substr(0, suitStart);
    const std::string_view suitText = word.substr(suitStart);
    const int rankOf = RankOfText(rank);
    if (rankOf == 0) {
        error = "unknown rank " + Quoted(rank) + " in card " + Quoted(word);
        return 0;
    }
    const int suit = SuitOf(suitText);
    if (suit == 0) {
        error = "unknown suit " + Quoted(suitText) + " in card " + Quoted(word);
        return 0;
    }
    return static_cast<CardCode>(13 * (suit - 1) + rankOf);
}

}  // namespace

std::string QuotedShort(std::string_view text, std::size_t most)
{
    std::size_t cut = 0, characters = 0;
    while (cut < text.size() && characters < most) {
        char32_t c = 0;
        const std::size_t length = CharacterLength(text.substr(cut), c);
        cut += length == 0 ? 1 : length;
        ++characters;
    }
    if (cut >= text.size())
        return Quoted(text);
    std::string quoted = Quoted(text.substr(0, cut));
    quoted.insert(quoted.size() - 1, "\u2026");
    return quoted;
}

std::string ShownName(std::string_view text)
{
    const std::string quoted = QuotedShort(text);
    // Quoted adds only the quotes to a plain text.
    return !text.empty() && quoted.size() == text.size() + 2 ? std::string(text) : quoted;
}

std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    while (!text.empty()) {
        char32_t c = 0;
        const std::size_t length = CharacterLength(text, c);
        if (length == 0)
            AppendHex(quoted, "\\x", static_cast<unsigned char>(text[0]), 2);
        else if (c == '"' || c == '\\')
            quoted += {'\\', static_cast<char>(c)};
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '\t')
            quoted += "\\t";
        else if (c == '\r')
            quoted += "\\r";
        else if (c < 0x20 || c == 0x7f)
            AppendHex(quoted, "\\x", static_cast<unsigned>(c), 2);
        else if (c >= 0x80 && c <= 0x9f)  // the second set of control characters
            AppendHex(quoted, "\\u", static_cast<unsigned>(c), 4);
        else
            quoted += text.substr(0, length);
        text.remove_prefix(length == 0 ? 1 : length);
    }
    quoted += '"';
    return quoted;
}

int RankOfText(std::string_view text)
{
    if (text == "10")
        return static_cast<int>(Ranks.find('T')) + 1;
    const std::size_t at = text.size() == 1 ? Ranks.find(Upper(text[0])) : std::string_view::npos;
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

char RankLetter(int rank)
{
    return rank >= 1 && rank <= 13 ? Ranks[static_cast<std::size_t>(rank - 1)] : '?';
}

std::string CardText(CardCode code, CardStyle style)
{
    const bool symbols = style == CardStyle::Symbols;
    if (code < 1 || code > 52)
        return symbols ? "?" : "??";
    const int rank = (code - 1) % 13, suit = (code - 1) / 13;
    if (!symbols)
        return {Ranks[rank], Suits[suit]};
    std::string text = Ranks[rank] == 'T' ? "10" : std::string(1, Ranks[rank]);
    return text += SuitSymbols[suit];
}

bool ParseHand(std::string_view text, THand &hand, std::string &error)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == '\t' || text[i] == ',') {
            if (i > start)
                words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (words.size() != 5) {
        error = "expected 5 cards, got " + std::to_string(words.size());
        return false;
    }
    for (int p = 1; p <= 5; ++p) {
        const CardCode code = ParseCard(words[p - 1], error);
        if (!code)
            return false;
        for (int q = 1; q < p; ++q) {
            if (hand[q] == code) {
                error = "card " + CardText(code) + " appears twice";
                return false;
            }
        }
        hand[p] = static_cast<std::uint8_t>(code);
    }
    return true;
}

std::string CardSymbols(CardCode code)
{
    return CardText(code, CardStyle::Symbols);
}

std::string HeldCardsText(const THand &hand, unsigned held)
{
    std::string text;
    for (int p = 1; p <= 5; ++p) {
        if (!(held >> (p - 1) & 1u))
            continue;
        if (!text.empty())
            text += ' ';
        text += CardSymbols(hand[p]);
    }
    return text.empty() ? "none" : text;
}
