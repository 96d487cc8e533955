// Cards as people write them. Read: a rank 2-9, T (or 10), J, Q, K, A and a suit c, d, h, s in
// any case or one of the symbols ♦ ♥ ♠ ♣; "Ah", "10c", "tD", "10♠". Written: as letters ("Ah",
// "Tc") or with the suit's symbol ("A♥", "10♣").
#pragma once

#include <string>
#include <string_view>

#include "cards.h"

enum class CardStyle {
    Letters,  // "Ah", "Tc": the rank in capitals (T for ten) and the suit in lower case; "??" for no card
    Symbols,  // "A♥", "10♣": the rank and the suit's symbol; "?" for no card
};

std::string CardText(CardCode code, CardStyle style = CardStyle::Letters);

// Ranks as every text of the program writes and reads them, cards, charts and pay tables alike:
// the rank 1 (two) .. 13 (ace) of "2".."9", "T" or "10", "J", "Q", "K", "A" in any case; 0 for
// anything else. RankLetter is the other way: '2'..'9', 'T', 'J', 'Q', 'K', 'A'; '?' for no rank.
int RankOfText(std::string_view text);
char RankLetter(int rank);

// Five different cards separated by blanks or commas, in the order given. On bad input returns
// false with error naming the problem in one line.
bool ParseHand(std::string_view text, THand &hand, std::string &error);

// The text in double quotes, as messages show what they are about. Whole UTF-8 characters are
// kept; control characters (line breaks and terminal escapes included), bytes that are no UTF-8,
// the quote and the backslash are written escaped as in C: \n, \x1b, \u009b, \", \\.
std::string Quoted(std::string_view text);

// "A♥", "10♣": the rank and the suit's symbol.
std::string CardSymbols(CardCode code);
// The cards at the held positions, left to right, separated by blanks ("A♥ K♥"); "none".
std::string HeldCardsText(const THand &hand, unsigned held);
// Text from a file as a message shows it: as Quoted, cut after `most` characters with "…".
std::string QuotedShort(std::string_view text, std::size_t most = 60);
// A name from a file (a game, a line, a family): as it is when it is short and holds only
// printable characters other than the double quote and the backslash, else as QuotedShort.
std::string ShownName(std::string_view text);
