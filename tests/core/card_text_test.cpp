// Cards written and read as people write them, and quoted input in messages.
#include <gtest/gtest.h>

#include <string>

#include "card_text.h"

namespace {

TEST(CardText, WritesLettersOrSymbols)
{
    const struct {
        CardCode code;
        const char *letters, *symbols;
    } cases[] = {
        {1, "2d", "2♦"},
        {9, "Td", "10♦"},
        {14, "2h", "2♥"},
        {36, "Js", "J♠"},
        {52, "Ac", "A♣"},
        {0, "??", "?"},
        {53, "??", "?"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CardText(c.code), c.letters) << c.code;
        EXPECT_EQ(CardText(c.code, CardStyle::Symbols), c.symbols) << c.code;
    }
}

// Every card, written either way, reads back as itself.
TEST(CardText, EveryCardReadsBackFromEitherStyle)
{
    for (CardStyle style : {CardStyle::Letters, CardStyle::Symbols}) {
        for (CardCode first = 1; first <= 52; ++first) {
            std::string text;
            THand expected;
            for (int p = 1; p <= 5; ++p) {
                const CardCode code = (first - 1 + 11 * (p - 1)) % 52 + 1;
                expected[p] = static_cast<std::uint8_t>(code);
                text += CardText(code, style) + (p < 5 ? " " : "");
            }
            THand hand;
            std::string error;
            ASSERT_TRUE(ParseHand(text, hand, error)) << text << ": " << error;
            for (int p = 1; p <= 5; ++p)
                EXPECT_EQ(hand[p], expected[p]) << text;
        }
    }
}

TEST(CardText, QuotedEscapesWhatATerminalWouldActOn)
{
    const struct {
        std::string_view text;
        const char *quoted;
    } cases[] = {
        {"deal", "\"deal\""},
        {"", "\"\""},
        {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
        {"\x1b[2J\x07\x7f", "\"\\x1b[2J\\x07\\x7f\""},
        {std::string_view("a\0b", 3), "\"a\\x00b\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"10♠ ★ é 𝄞", "\"10♠ ★ é 𝄞\""},             // whole characters stay
        {"\xc2\x9b" "31m", "\"\\u009b31m\""},           // the one-character escape sequence introducer
        {"\xe2\x99", "\"\\xe2\\x99\""},                 // a character cut short
        {"\xc0\x8a\xed\xa0\x80\xff", "\"\\xc0\\x8a\\xed\\xa0\\x80\\xff\""},  // overlong, surrogate, no UTF-8
    };
    for (const auto &c : cases)
        EXPECT_EQ(Quoted(c.text), c.quoted);
}

// Text from a file in a message: quoted as above and cut after 60 characters; a plain name as it is.
TEST(CardText, FileTextIsQuotedAndCutShort)
{
    const std::string sixty(60, 'x'), spades = "♠♠♠♠♠♠♠♠♠♠";
    EXPECT_EQ(QuotedShort(sixty), "\"" + sixty + "\"");
    EXPECT_EQ(QuotedShort(sixty + "y"), "\"" + sixty + "…\"");
    EXPECT_EQ(QuotedShort(std::string(1'050'000, '\x1b')).size(), 2 + 60 * 4 + 3u);
    EXPECT_EQ(QuotedShort(spades + "x", 10), "\"" + spades + "…\"");  // whole characters
    EXPECT_EQ(QuotedShort("a\nb", 2), "\"a\\n…\"");
    const struct {
        std::string name, shown;
    } names[] = {
        {"mine-8-5", "mine-8-5"},
        {"My 8/5 Bonus ♠", "My 8/5 Bonus ♠"},
        {"", "\"\""},
        {"red\x1b[31m", "\"red\\x1b[31m\""},
        {"two\nlines", "\"two\\nlines\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {sixty + "y", "\"" + sixty + "…\""},
    };
    for (const auto &c : names)
        EXPECT_EQ(ShownName(c.name), c.shown);
}

// One convention for ranks in every text: cards, charts and pay tables read them the same way.
TEST(CardText, RanksReadAndWriteOneWay)
{
    const std::pair<const char *, int> read[] = {{"2", 1}, {"9", 8}, {"T", 9}, {"t", 9}, {"10", 9}, {"j", 10},
        {"Q", 11}, {"k", 12}, {"A", 13}, {"1", 0}, {"11", 0}, {"", 0}, {"X", 0}, {"AA", 0}};
    for (const auto &[text, rank] : read)
        EXPECT_EQ(RankOfText(text), rank) << text;
    EXPECT_EQ(std::string({RankLetter(1), RankLetter(8), RankLetter(9), RankLetter(12), RankLetter(13)}), "29TKA");
    EXPECT_EQ(RankLetter(0), '?');
    EXPECT_EQ(RankLetter(14), '?');
}

}  // namespace
