/*
 * Parses a text strategy chart for a poker game into a Chart of ChartLines, each a list of
 * alternatives joined by "or". Each alternative is a hand pattern followed by comma-led
 * conditions, and every part is checked against the ChartGame: whether deuces are wild, which
 * four-of-a-kind rank groups pay apart, and which ranks count as high. ParseChart splits the text
 * into lines and hands each non-blank one to ParseOneLine, which strips the comment, tokenises and
 * runs a LineParser. The LineParser first checks size limits, then parses by recursive descent
 * over its tokens with one cursor, keeping only the first error with its line and column. Across
 * lines, ParseChart enforces the line and word limits and requires that the chart end with
 * "discard everything" on a line of its own.
 */
#include "chart.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "card_text.h"
#include "chart_detail.h"
#include "games.h"

namespace {

// Limits far above any real chart's (the presets have up to 43 lines, 7 alternatives on a line and
// 14 rank sets in one word), so that a damaged or hostile file is refused at once rather than
// parsed and evaluated at length.
constexpr int MostLines = 200;
// Measured after WithoutComment has cut the comment and trailing blanks; ParseOneLine reports the
// column just past the limit.
constexpr std::size_t MostLineCharacters = 1000;  // without the comment
constexpr int MostAlternatives = 16;
constexpr int MostWords = 32;  // of one alternative; each rank set of a "/" list counts as a word
constexpr int MostChartWords = 4000;  // the presets have up to 500

// Parses one line's tokens, which it owns, moving the cursor at_ forward; every Parse* method
// returns false after recording an error in error_.
class LineParser {
public:
    // endColumn is the column given for errors found at the end of the line; ParseOneLine passes
    // the content length plus 1.
    LineParser(std::vector<Token> tokens, int lineNumber, int endColumn, const ChartGame &game)
        : tokens_(std::move(tokens)), line_(lineNumber), end_(endColumn), game_(game)
    {
    }

    // Filled by WithinLimits, so it holds a value even when Parse fails; if a limit fails it holds
    // only the words counted up to the failing token.
    int Words() const { return words_; }  // once parsed: the line's words, as the limits count them

    // The limits are checked first, so an oversized line is refused before any pattern is parsed.
    // Each alternative is a pattern and its qualifiers, and the loop goes on while the next token
    // is "or".
    bool Parse(ChartLine &line, ChartError &error)
    {
        if (!WithinLimits()) {
            error = error_;
            return false;
        }
        do {
            Alternative alternative;
            // On failure error_ is already set; the break leaves the half-parsed alternative out
            // of the line.
            if (!ParsePattern(alternative.What) || !ParseQualifiers(alternative, line))
                break;
            line.Alternatives.push_back(std::move(alternative));
        } while (Accept("or"));
        // A pattern that parsed but left tokens, as in "high pair foo", fails here with the column
        // of "foo".
        if (error_.Message.empty() && at_ < tokens_.size())
            Fail("expected \",\", \"or\" or the end of the line");
        if (!error_.Message.empty()) {
            error = error_;
            return false;
        }
        return true;
    }

private:
    // Counts words without parsing. "or" starts a new alternative and resets the per-alternative
    // count, "," counts as nothing, and any other token counts 1 plus its '/' characters. The
    // count starts at 1 alternative, so the 16th "or" is the first to fail.
    bool WithinLimits()
    {
        int alternatives = 1, words = 0;
        for (const Token &token : tokens_) {
            if (token.Text == "or") {
                if (++alternatives > MostAlternatives)
                    return FailAt(token.Column,
                        "a line has at most " + std::to_string(MostAlternatives) + " alternatives joined by \"or\"");
                words = 0;
                continue;
            }
            if (token.Text == ",")
                continue;
            // For example "KQJ/QJT" counts 2 and "suited" counts 1.
            const int count = 1 + static_cast<int>(std::count(token.Text.begin(), token.Text.end(), '/'));
            words += count;
            words_ += count;
            if (words > MostWords)
                return FailAt(token.Column, "an alternative has at most " + std::to_string(MostWords)
                        + " words (each rank set of a \"/\" list counts as one)");
        }
        return true;
    }

    // Returns null past the end, so every caller checks before dereferencing.
    const Token *Peek(std::size_t ahead = 0) const
    {
        return at_ + ahead < tokens_.size() ? &tokens_[at_ + ahead] : nullptr;
    }
    bool Is(std::string_view word, std::size_t ahead = 0) const
    {
        const Token *token = Peek(ahead);
        return token && token->Text == word;
    }
    bool Accept(std::string_view word)
    {
        if (!Is(word))
            return false;
        ++at_;
        return true;
    }
    int Column() const { return at_ < tokens_.size() ? tokens_[at_].Column : end_; }
    // Column 0 means the cursor's column. Only the first error is kept, so the callers unwinding
    // after a failure cannot overwrite the exact message with a vaguer one.
    bool Fail(const std::string &message, int column = 0)
    {
        if (error_.Message.empty()) {
            const std::string found = at_ < tokens_.size() ? QuotedShort(tokens_[at_].Raw) : "the end of the line";
            error_ = {line_, column ? column : Column(), message + ", found " + found};
        }
        return false;
    }
    // Used when the fault lies with an earlier token, such as the count of a draw; it adds no
    // "found" part.
    bool FailAt(int column, const std::string &message)
    {
        if (error_.Message.empty())
            error_ = {line_, column, message};
        return false;
    }
    bool Expect(std::string_view word)
    {
        if (Accept(word))
            return true;
        return Fail("expected \"" + std::string(word) + "\"");
    }
    // "a" or "an" before a word.
    bool ExpectArticle()
    {
        if (Accept("a") || Accept("an"))
            return true;
        return Fail("expected \"a\" or \"an\"");
    }

    // In a wild game the whole pattern goes to ParseWildPattern. Otherwise the first word picks
    // the kind. "four" and "three" followed by "of" are the plain kinds, and without "of" they
    // start a rank-group pattern.
    bool ParsePattern(Pattern &p)
    {
        const Token *token = Peek();
        if (!token)
            return Fail("expected a hand pattern such as \"high pair\" or \"4 to a flush\"");
        const std::string &w = token->Text;
        if (game_.DeucesWild)
            return ParseWildPattern(p);
        // IsWildWord may advance the cursor so that the "found" part names the word "deuces".
        if (IsWildWord())
            return Fail(NoWildCards);
        // The caller has already consumed the first word; the kind is set only once all the
        // remaining words are present.
        auto made = [&](PatternKind kind, std::initializer_list<std::string_view> words) {
            for (std::string_view word : words)
                if (!Expect(word))
                    return false;
            p.Kind = kind;
            return true;
        };
        if (w == "discard") {
            ++at_;
            return made(PatternKind::Discard, {"everything"});
        }
        if (w == "royal") {
            ++at_;
            return made(PatternKind::RoyalFlush, {"flush"});
        }
        if (w == "straight") {
            ++at_;
            if (Accept("flush"))
                p.Kind = PatternKind::StraightFlush;
            else
                p.Kind = PatternKind::Straight;
            return true;
        }
        if (w == "flush") {
            ++at_;
            p.Kind = PatternKind::Flush;
            return true;
        }
        if (w == "four" && Is("of", 1)) {
            ++at_;
            return made(PatternKind::FourOfAKind, {"of", "a", "kind"});
        }
        if (w == "three" && Is("of", 1)) {
            ++at_;
            return made(PatternKind::ThreeOfAKind, {"of", "a", "kind"});
        }
        if (w == "full") {
            ++at_;
            return made(PatternKind::FullHouse, {"house"});
        }
        if (w == "two") {  // a word after it that is no pair is the one to point at
            ++at_;
            // Both "two pair" and "two pairs" are taken; Expect comes last so that its message
            // names "pairs".
            if (!Accept("pair") && !Expect("pairs"))
                return false;
            p.Kind = PatternKind::TwoPairs;
            return true;
        }
        if (w == "high" || w == "low") {
            ++at_;
            return made(w == "high" ? PatternKind::HighPair : PatternKind::LowPair, {"pair"});
        }
        // Four of a kind, three of a kind and pairs by rank group, where the table pays by it.
        if (((w == "four" || w == "three") && !Is("of", 1)) || (w == "pair" && Is("of", 1))) {
            ++at_;
            if (w == "pair")
                ++at_;
            return ParseRankGroupPattern(p, w == "four" ? 4 : w == "three" ? 3 : 2);
        }
        // A count: "4 to a flush", "2 suited high cards", "3 deuces".
        const bool number = w.size() == 1 && w[0] >= '0' && w[0] <= '9';
        if (number && (Is("to", 1) || Is("high", 1) || Is("suited", 1) || Is("unsuited", 1) || Is("deuces", 1)
                          || Is("deuce", 1))) {
            const int count = w[0] - '0';
            const int countColumn = token->Column;
            ++at_;
            // In a game without wild cards, any count of deuces is refused.
            if (Is("deuces") || Is("deuce"))
                return Fail(NoWildCards);
            if (Is("to"))
                return ParseDraw(p, count, countColumn);
            return ParseHighCards(p, count, countColumn);
        }
        std::uint64_t counts = 0;
        int cards = 0;
        // Only the rank set before the first '/' decides that the token is a named hold;
        // ParseNamed then checks every set. counts and cards are scratch here.
        if (RanksOfText(token->Raw.substr(0, token->Raw.find('/')), counts, cards))
            return ParseNamed(p);
        return Fail("expected a hand pattern such as \"high pair\", \"4 to a flush\" or \"KQJ unsuited\"");
    }

    // Both callers leave the cursor on "to". The grammar is "to a|an [outside|inside] [natural]
    // royal flush | straight [flush] | flush", followed by optional "with" clauses.
    bool ParseDraw(Pattern &p, int count, int countColumn)
    {
        Expect("to");
        if (!ExpectArticle())
            return false;
        if (Accept("outside"))
            p.Ends = Spread::Outside;
        else if (Accept("inside"))
            p.Ends = Spread::Inside;
        // "natural" is taken only in a wild game and only without outside or inside. Its column is
        // kept so that MakeNatural can point at it, for example when "2 deuces with 4 to a natural
        // royal" already set two deuces.
        if (game_.DeucesWild && p.Ends == Spread::Any && Is("natural")) {
            const int column = Column();
            ++at_;
            if (!Is("royal"))
                return Fail("expected \"royal\"");
            if (!MakeNatural(p, column))
                return false;
        }
        if (Accept("royal")) {
            p.Kind = PatternKind::ToRoyalFlush;
            if (game_.DeucesWild)
                Accept("flush");  // "4 to a royal" is enough
            else if (!Expect("flush"))
                return false;
        } else if (Accept("straight")) {
            p.Kind = Accept("flush") ? PatternKind::ToStraightFlush : PatternKind::ToStraight;
        } else if (Accept("flush")) {
            p.Kind = PatternKind::ToFlush;
        } else {
            return Fail("expected \"royal flush\", \"straight flush\", \"flush\" or \"straight\"");
        }
        // The count is checked only after the kind is read, so a wrong kind is reported first;
        // countColumn points back at the digit.
        if (count < 2 || count > 4)
            return FailAt(countColumn, "a draw holds 2 to 4 cards");
        p.Cards = static_cast<std::int8_t>(count);
        // Only ToStraight and ToStraightFlush pass here, and then only with 4 cards.
        if (p.Ends != Spread::Any && (p.Kind == PatternKind::ToRoyalFlush || p.Kind == PatternKind::ToFlush))
            return FailAt(countColumn, "only straights are outside or inside");
        if (p.Ends != Spread::Any && count != 4)
            return FailAt(countColumn, "only 4 cards to a straight are outside or inside");
        if (!Accept("with"))
            return true;
        // Clauses are joined by "and", as in "with 1 high card and 0-1 gaps"; high cards and gaps
        // may each be given once.
        do {
            const int column = Column();
            CountRange range;
            if (!ParseCount(range))
                return false;
            // This is checked before "high" is consumed, so the error points at the number.
            if (Is("high") && game_.DeucesWild)
                return FailAt(column, NoHighCards);
            if (Accept("high")) {
                if (!Accept("card") && !Accept("cards"))
                    return Fail("expected \"cards\"");
                if (p.HighCards.Given())
                    return FailAt(column, "high cards are given twice");
                if (p.Kind == PatternKind::ToRoyalFlush)
                    return FailAt(column, "the high cards of a royal draw follow from its cards: leave them out");
                // The upper end of the range is compared: "3 to a flush with 0-4 high cards" fails
                // because 4 > 3.
                if (range.High > count)
                    return FailAt(column, "more high cards than cards held");
                p.HighCards = range;
            } else if (Accept("gap") || Accept("gaps")) {
                if (p.Gaps.Given())
                    return FailAt(column, "gaps are given twice");
                if (p.Kind != PatternKind::ToStraight && p.Kind != PatternKind::ToStraightFlush)
                    return FailAt(column, "only straight draws have gaps");
                if (p.Ends != Spread::Any)
                    return FailAt(column, "an outside or inside straight has its gaps already");
                p.Gaps = range;
            } else {
                return Fail("expected \"high cards\" or \"gaps\"");
            }
        } while (Accept("and"));
        return true;
    }

    // After "four", "three" or "pair of": a rank group of the game's four of a kind, and of four of
    // a kind, a kicker that raises the pay.
    bool ParseRankGroupPattern(Pattern &p, int cards)
    {
        if (game_.Quads.empty())
            return Fail(std::string("this game pays every four of a kind alike: expected ")
                + (cards == 4       ? "\"four of a kind\""
                        : cards == 3 ? "\"three of a kind\""
                                     : "\"high pair\", \"low pair\" or ranks such as \"AA\""));
        // Builds a list such as "\"x\", \"y\" or \"z\"" from the game's groups, to show what was
        // expected.
        auto expected = [](const std::vector<std::uint16_t> &groups, bool kicker) {
            std::string text;
            for (std::size_t i = 0; i < groups.size(); ++i) {
                text += i == 0 ? "" : i + 1 == groups.size() ? " or " : ", ";
                text += '"';
                text += kicker ? KickerText(groups[i]) : RankGroupText(groups[i]);
                text += '"';
            }
            return text;
        };
        std::vector<std::uint16_t> groups;
        for (const ChartQuads &quads : game_.Quads)
            groups.push_back(quads.Ranks);
        const Token *token = Peek();
        const std::uint16_t ranks = token ? RankGroupOfText(token->Text) : 0;
        const auto group = std::find(groups.begin(), groups.end(), ranks);
        if (group == groups.end())
            return Fail("this game pays four of a kind by rank: expected " + expected(groups, false));
        ++at_;
        p.Kind = cards == 4 ? PatternKind::QuadsOf : cards == 3 ? PatternKind::TripsOf : PatternKind::PairOf;
        p.GroupRanks = ranks;
        p.Cards = static_cast<std::int8_t>(cards);
        // For three and pair, a following "with" is left unread and reaches Parse as leftover
        // tokens.
        if (cards != 4 || !Accept("with"))
            return true;
        if (!ExpectArticle())
            return false;
        // groups was filled in the order of game_.Quads, so the matched position indexes the same
        // entry.
        const std::vector<std::uint16_t> &kickers = game_.Quads[static_cast<std::size_t>(group - groups.begin())].Kickers;
        const Token *kicker = Peek();
        const std::uint16_t kickerRanks = kicker ? RankGroupOfText(kicker->Text) : 0;
        if (kickers.empty())
            return Fail("four " + RankGroupText(ranks) + " pay alike with any fifth card: expected no kicker");
        if (std::find(kickers.begin(), kickers.end(), kickerRanks) == kickers.end())
            return Fail("expected a kicker that raises the pay of four " + RankGroupText(ranks) + ": "
                + expected(kickers, true));
        ++at_;
        p.KickerRanks = kickerRanks;
        // The four and the kicker fill the whole hand.
        p.Cards = 5;
        return true;
    }

    // "no", "2" or "1-2".
    bool ParseCount(CountRange &range)
    {
        const Token *token = Peek();
        if (!token)
            return Fail("expected a number");
        if (token->Text == "no") {
            ++at_;
            range = {0, 0};
            return true;
        }
        const std::string &t = token->Text;
        if (t.size() == 1 && t[0] >= '0' && t[0] <= '5') {
            ++at_;
            range = {static_cast<std::int8_t>(t[0] - '0'), static_cast<std::int8_t>(t[0] - '0')};
            return true;
        }
        if (t.size() == 3 && t[1] == '-' && t[0] >= '0' && t[0] <= '5' && t[2] >= '0' && t[2] <= '5' && t[0] < t[2]) {
            ++at_;
            range = {static_cast<std::int8_t>(t[0] - '0'), static_cast<std::int8_t>(t[2] - '0')};
            return true;
        }
        return Fail("expected a number 0 to 5 or a range such as 0-2");
    }

    // The cursor is past the count. "suited" or "unsuited" is optional, then "high card" or "high
    // cards".
    bool ParseHighCards(Pattern &p, int count, int countColumn)
    {
        p.Kind = PatternKind::HighCards;
        if (Accept("suited"))
            p.Suits = Suitedness::Suited;
        else if (Accept("unsuited"))
            p.Suits = Suitedness::Unsuited;
        if (!Expect("high"))
            return false;
        if (!Accept("card") && !Accept("cards"))
            return Fail("expected \"cards\"");
        // Ranks run from 1 to 13, so this counts the ranks from LowestHighRank through 13: with
        // LowestHighRank 10, "5 high cards" fails.
        const int highRanks = 14 - game_.LowestHighRank;
        if (count < 1 || count > highRanks)
            return FailAt(countColumn, "this game has 1 to " + std::to_string(highRanks) + " different high cards");
        if (count == 1 && p.Suits != Suitedness::Any)
            return FailAt(countColumn, "one card is neither suited nor unsuited");
        p.Cards = static_cast<std::int8_t>(count);
        return true;
    }

    // Each '/'-separated rank set becomes one word of 3-bit counts per rank, 13 ranks, in p.Ranks.
    // offset tracks the column of the current set: in "AKQ/KQJ" an error in the second set points
    // at Column + 4.
    bool ParseNamed(Pattern &p)
    {
        const Token &token = *Peek();
        p.Kind = PatternKind::Named;
        std::string_view raw = token.Raw;
        int offset = 0, cards = 0;
        bool paired = false;
        while (true) {
            const std::size_t slash = raw.find('/');
            const std::string_view group = raw.substr(0, slash);
            std::uint64_t counts = 0;
            if (!RanksOfText(group, counts, cards))
                return FailAt(token.Column + offset, "expected ranks such as \"KQJ\" (2-9, T, J, Q, K, A), found "
                        + QuotedShort(group));
            if (cards > 5)
                return FailAt(token.Column + offset, "a hold has at most 5 cards");
            // Set when any rank appears twice or more in any set; this forbids "suited".
            for (int r = 0; r < 13; ++r)
                paired |= (counts >> (3 * r) & 7u) > 1;
            p.Ranks.push_back(counts);
            if (slash == std::string_view::npos)
                break;
            raw.remove_prefix(slash + 1);
            offset += static_cast<int>(slash) + 1;
        }
        // The token is consumed only after every set has parsed.
        ++at_;
        const int column = Column();
        if (Accept("suited"))
            p.Suits = Suitedness::Suited;
        else if (Accept("unsuited"))
            p.Suits = Suitedness::Unsuited;
        if (p.Suits != Suitedness::Any && paired)
            return FailAt(column, "cards of one rank cannot all share a suit: leave out \"suited\"");
        // Only a single set of one card is refused; a '/' list of single cards passes this check.
        if (p.Suits != Suitedness::Any && cards == 1 && p.Ranks.size() == 1)
            return FailAt(column, "one card is neither suited nor unsuited");
        return true;
    }

    // Deuces wild --------------------------------------------------------------------------

    static constexpr const char *NoWildCards = "this game has no wild cards: expected a pattern without deuces";
    static constexpr const char *NoHighCards = "no pair pays in this game, so no card is high";

    // A word only a wild game has, at the parser's place, in a game without wild cards; moves to
    // the word that is wrong.
    bool IsWildWord()
    {
        const std::string &w = Peek()->Text;
        const bool deuces = Is("deuces", 1) || Is("deuce", 1);
        if (w == "natural" || w == "wild" || (w == "five" && Is("of", 1)))
            return true;
        if ((w == "no" || w == "four") && deuces) {
            ++at_;
            return true;
        }
        return false;
    }

    // "natural": the hand has no deuces.
    bool MakeNatural(Pattern &p, int column)
    {
        // "natural" conflicts only with a positive count of deuces given earlier; otherwise the
        // count is forced to none.
        if (p.Deuces.Given() && p.Deuces.Low > 0)
            return FailAt(column, "a natural hand has no deuces");
        p.Deuces = {0, 0};
        return true;
    }

    // A pattern of a wild game: "3 deuces", "2 deuces with 4 to a royal", "wild royal flush",
    // "a pair", "no deuces with 4 to an outside straight".
    bool ParseWildPattern(Pattern &p)
    {
        const Token &token = *Peek();
        const std::string &w = token.Text;
        const bool number = w.size() == 1 && w[0] >= '0' && w[0] <= '9';
        if (!((number || w == "no") && (Is("deuces", 1) || Is("deuce", 1))))
            return ParseWildHand(p);
        const int count = number ? w[0] - '0' : 0;
        if (count > 4)
            return FailAt(token.Column, "a hand has at most 4 deuces");
        at_ += 2;
        p.Deuces = {static_cast<std::int8_t>(count), static_cast<std::int8_t>(count)};
        if (!Accept("with")) {
            if (count == 0)
                return Fail("expected \"with\" and a pattern after \"no deuces\"");
            p.Kind = PatternKind::Deuces;
            p.Cards = static_cast<std::int8_t>(count);
            return true;
        }
        if (count == 4)
            return FailAt(token.Column, "with 4 deuces there is nothing else to hold");
        const int column = Column();
        // "a pair" is left whole for ParseWildHand, which matches it as a unit; any other article
        // is optional and skipped.
        if (!(Is("a") && Is("pair", 1)))
            Accept("a") || Accept("an");
        if (!ParseWildHand(p))
            return false;
        // A pair or two pairs is valid only with no deuces, since a deuce would make a higher
        // hand; a wild royal needs at least one.
        switch (p.Kind) {
        case PatternKind::Discard: return FailAt(column, "\"discard everything\" takes no deuces");
        case PatternKind::FourDeuces: return FailAt(column, "four deuces are counted already");
        case PatternKind::Pair:
            return count == 0 || FailAt(column, "a pair with a deuce is three of a kind");
        case PatternKind::TwoPairs:
            return count == 0 || FailAt(column, "two pairs with a deuce are a full house");
        case PatternKind::WildRoyalFlush:
            return count > 0 || FailAt(column, "a wild royal flush has a deuce");
        default: break;
        }
        // Outside named holds, Cards counts every card, deuces included, so it must exceed the
        // deuces: "3 deuces with three of a kind" fails while "2 deuces with 4 to a royal" passes.
        // A named hold's Cards counts only natural cards.
        if (p.Kind != PatternKind::Named && p.Cards <= count)
            return FailAt(column, std::to_string(count) + " deuces leave no natural card for this pattern");
        return true;
    }

    // The pattern after a count of deuces, or without one.
    bool ParseWildHand(Pattern &p)
    {
        const Token *token = Peek();
        if (!token)
            return Fail("expected a hand pattern such as \"a pair\" or \"4 to a flush\"");
        const std::string &w = token->Text;
        const int column = token->Column;
        auto made = [&](PatternKind kind, int cards, std::initializer_list<std::string_view> words) {
            ++at_;
            for (std::string_view word : words)
                if (!Expect(word))
                    return false;
            p.Kind = kind;
            p.Cards = static_cast<std::int8_t>(cards);
            return true;
        };
        if (w == "discard")
            return made(PatternKind::Discard, 0, {"everything"});
        // "flush" after "royal" is optional. Only the natural form zeroes the deuces, and its
        // error points at "natural".
        if (w == "natural" || w == "wild") {
            if (!made(w == "wild" ? PatternKind::WildRoyalFlush : PatternKind::RoyalFlush, 5, {"royal"}))
                return false;
            Accept("flush");
            return w == "wild" || MakeNatural(p, column);
        }
        if (w == "royal")
            return Fail("this game has wild cards: expected \"natural royal flush\" or \"wild royal flush\"");
        if (w == "five")
            return made(PatternKind::FiveOfAKind, 5, {"of", "a", "kind"});
        if (w == "four" && Is("deuces", 1))
            return made(PatternKind::FourDeuces, 4, {"deuces"});
        if (w == "four")
            return made(PatternKind::FourOfAKind, 4, {"of", "a", "kind"});
        if (w == "three")
            return made(PatternKind::ThreeOfAKind, 3, {"of", "a", "kind"});
        if (w == "full")
            return made(PatternKind::FullHouse, 5, {"house"});
        if (w == "straight" && Is("flush", 1))
            return made(PatternKind::StraightFlush, 5, {"flush"});
        if (w == "straight" || w == "flush")
            return made(w == "flush" ? PatternKind::Flush : PatternKind::Straight, 5, {});
        if (w == "a" && Is("pair", 1))
            return made(PatternKind::Pair, 2, {"pair"});
        if (w == "two") {
            // With no words made always succeeds; it consumes "two" and sets the kind before the
            // plural is checked.
            made(PatternKind::TwoPairs, 4, {});
            return Accept("pair") || Expect("pairs");
        }
        if ((w == "high" || w == "low") && Is("pair", 1))
            return Fail("no pair pays in this game: expected \"a pair\"");
        const bool number = w.size() == 1 && w[0] >= '0' && w[0] <= '9';
        if (number && Is("to", 1)) {
            ++at_;
            return ParseDraw(p, w[0] - '0', column);
        }
        if (number && (Is("high", 1) || Is("suited", 1) || Is("unsuited", 1)))
            return FailAt(column, NoHighCards);
        std::uint64_t counts = 0;
        int cards = 0;
        if (RanksOfText(token->Raw.substr(0, token->Raw.find('/')), counts, cards)) {
            if (!ParseNamed(p))
                return false;
            // The lowest 3 bits count rank 1, the deuces, which a wild chart counts with "N
            // deuces" and never names.
            for (std::uint64_t ranks : p.Ranks)
                if (ranks & 7u)
                    return FailAt(column, "deuces are wild: count them, as in \"1 deuce with KQ suited\"");
            // With a '/' list the smallest set counts: "AKQ/KQ" gives 2.
            int fewest = 5;
            for (std::uint64_t ranks : p.Ranks)
                fewest = std::min(fewest, CardsOf(ranks));
            p.Cards = static_cast<std::int8_t>(fewest);  // the natural cards, for the count of deuces
            return true;
        }
        return Fail("expected a hand pattern such as \"3 deuces\", \"a pair\" or \"4 to a flush\"");
    }

    static int CardsOf(std::uint64_t counts)
    {
        int cards = 0;
        for (int r = 0; r < 13; ++r)
            cards += static_cast<int>(counts >> (3 * r) & 7u);
        return cards;
    }

    // True for an explicit "suited" and for every kind whose cards must share a suit.
    bool Suited(const Pattern &p) const
    {
        return p.Suits == Suitedness::Suited || p.Kind == PatternKind::ToRoyalFlush
            || p.Kind == PatternKind::ToStraightFlush || p.Kind == PatternKind::ToFlush
            || p.Kind == PatternKind::RoyalFlush || p.Kind == PatternKind::StraightFlush
            || p.Kind == PatternKind::Flush;
    }
    // Lets ParseQualifiers accept a flush penalty or an unsuited-card condition when the pattern
    // holds a single card.
    bool OneCard(const Pattern &p) const
    {
        if (p.Kind == PatternKind::HighCards)
            return p.Cards == 1;
        if (p.Kind != PatternKind::Named)
            return false;
        for (std::uint64_t counts : p.Ranks)
            if (std::popcount(counts) != 1 || (counts & (counts - 1)) != 0)
                return false;
        return true;
    }
    // Named holds with a repeated rank cannot be part of a straight; every draw to a straight and
    // every high-card pattern may.
    bool MayStraighten(const Pattern &p) const
    {
        switch (p.Kind) {
        case PatternKind::ToRoyalFlush:
        case PatternKind::ToStraightFlush:
        case PatternKind::ToStraight:
        case PatternKind::HighCards: return true;
        case PatternKind::Named:
            for (std::uint64_t counts : p.Ranks)
                for (int r = 0; r < 13; ++r)
                    if ((counts >> (3 * r) & 7u) > 1)
                        return false;
            return true;
        default: return false;
        }
    }

    // Reads each ", ..." condition after a pattern, then checks it against the already parsed
    // pattern in alternative.What. Duplicates are matched on kind, rank and held card: the same
    // With is a repeat, and an opposite With is a contradiction.
    bool ParseQualifiers(Alternative &alternative, ChartLine &line)
    {
        const Pattern &p = alternative.What;
        while (Accept(",")) {
            const int column = Column();
            Qualifier q;
            if (Accept("the")) {
                if (!Expect("lowest"))
                    return false;
                q.Kind = QualifierKind::Lowest;
                // The flag is set on the whole line, not only on this alternative.
                line.TakesLowest = true;
            } else if (Accept("with")) {
                if (Accept("the")) {
                    if (!Expect("lowest") || !Expect("high") || !Expect("card"))
                        return false;
                    if (game_.DeucesWild)
                        return FailAt(column, NoHighCards);
                    q.Kind = QualifierKind::LowestHighCard;
                } else {
                    if (!ExpectArticle() || !ParsePenalty(q))
                        return false;
                }
            } else if (Accept("no")) {
                q.With = false;
                if (!ParsePenalty(q))
                    return false;
            } else {
                return Fail("expected \"with a ... penalty\", \"no ... penalty\", \"with an unsuited ...\", "
                            "\"with the lowest high card\" or \"the lowest\"");
            }
            if (p.Kind == PatternKind::Discard)
                return FailAt(column, "\"discard everything\" takes no conditions");
            // A condition tied to a held card must name a rank that each set of a named hold has
            // exactly once.
            if (q.On != 0 && !HoldsOneOf(p, q.On))
                return FailAt(column, "the card after \"on the\" or \"to the\" must be one of the named cards, once");
            // With a held card named, the suitedness checks are skipped.
            if (q.On == 0 && q.Kind == QualifierKind::FlushPenalty && !Suited(p) && !OneCard(p))
                return FailAt(column, "a flush penalty needs suited cards");
            if (q.On == 0 && q.Kind == QualifierKind::UnsuitedRank && !Suited(p) && !OneCard(p))
                return FailAt(column, "an unsuited card needs suited cards or one card held");
            if (q.Kind == QualifierKind::StraightPenalty && !MayStraighten(p))
                return FailAt(column, "a straight penalty needs cards of different ranks that can make a straight");
            for (const Qualifier &other : alternative.Conditions)
                if (other.Kind == q.Kind && other.Rank == q.Rank && other.On == q.On)
                    return FailAt(column, other.With == q.With ? "this condition is given twice"
                                                               : "this condition contradicts an earlier one");
            alternative.Conditions.push_back(q);
        }
        return true;
    }

    // After "with a" or "no": "flush penalty", "straight penalty", "9 penalty", "unsuited 10".
    bool ParsePenalty(Qualifier &q)
    {
        if (Accept("flush")) {
            q.Kind = QualifierKind::FlushPenalty;
            if (!Expect("penalty"))
                return false;
            // "on the" and a rank are optional.
            return !Accept("on") || ParseHeldCard(q);
        }
        if (Accept("straight")) {
            q.Kind = QualifierKind::StraightPenalty;
            return Expect("penalty");
        }
        if (Accept("unsuited")) {
            q.Kind = QualifierKind::UnsuitedRank;
            const Token *token = Peek();
            q.Rank = static_cast<std::int8_t>(token ? RankOfText(token->Text) : 0);
            if (q.Rank == 0)
                return Fail("expected a rank (2-9, 10, J, Q, K, A)");
            ++at_;
            return !Accept("to") || ParseHeldCard(q);
        }
        // Any other word must be a rank followed by "penalty", as in "9 penalty".
        const Token *token = Peek();
        q.Kind = QualifierKind::RankPenalty;
        q.Rank = static_cast<std::int8_t>(token ? RankOfText(token->Text) : 0);
        if (q.Rank == 0)
            return Fail("expected \"flush penalty\", \"straight penalty\", a rank and \"penalty\", or \"unsuited\" and a rank");
        ++at_;
        return Expect("penalty");
    }

    // After "flush penalty on" or "unsuited 10 to": "the" and the rank of a held card.
    bool ParseHeldCard(Qualifier &q)
    {
        if (!Expect("the"))
            return false;
        const Token *token = Peek();
        q.On = static_cast<std::int8_t>(token ? RankOfText(token->Text) : 0);
        if (q.On == 0)
            return Fail("expected the rank of a held card (2-9, 10, J, Q, K, A)");
        ++at_;
        return true;
    }

    // Whether every hold of the pattern has exactly one card of the rank: named cards.
    static bool HoldsOneOf(const Pattern &p, int rank)
    {
        if (p.Kind != PatternKind::Named)
            return false;
        for (std::uint64_t counts : p.Ranks)
            if ((counts >> (3 * (rank - 1)) & 7u) != 1u)
                return false;
        return true;
    }

    std::vector<Token> tokens_;
    // Index of the next unread token; it equals tokens_.size() at the end of the line.
    std::size_t at_ = 0;
    // line_ and end_ go into errors; words_ is summed by WithinLimits.
    int line_ = 0, end_ = 0, words_ = 0;
    // Held by reference, so the parser must not outlive the game passed in.
    const ChartGame &game_;
    // An empty Message means that no error has occurred.
    ChartError error_;
};

}  // namespace

namespace {

// A '#' anywhere starts the comment. Trailing spaces, tabs and carriage returns are removed, so
// CRLF text parses like LF; leading blanks stay so that columns match the raw line.
std::string_view WithoutComment(std::string_view line)
{
    line = line.substr(0, line.find('#'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// The word count is written even when parsing fails, so ParseChart can apply the chart-wide limit
// before reporting the line's error.
bool ParseOneLine(std::string_view text, int lineNumber, const ChartGame &game, ChartLine &line, ChartError &error,
    int *words = nullptr)
{
    const std::string_view content = WithoutComment(text);
    if (content.size() > MostLineCharacters) {
        error = {lineNumber, static_cast<int>(MostLineCharacters) + 1,
            "a line has at most " + std::to_string(MostLineCharacters) + " characters before its comment"};
        return false;
    }
    // end_ is the length plus 1, so an error at the end of the line points just past its last
    // character.
    LineParser parser(Tokenise(content), lineNumber, static_cast<int>(content.size()) + 1, game);
    // The line is reset before parsing, so nothing from a previous use survives.
    line = {};
    line.SourceLine = lineNumber;
    std::size_t start = content.find_first_not_of(" \t");
    // Text keeps the line without its leading blanks or comment, for display.
    line.Text = std::string(start == std::string_view::npos ? std::string_view{} : content.substr(start));
    const bool parsed = parser.Parse(line, error);
    if (words)
        *words = parser.Words();
    if (!parsed)
        return false;
    // Hold sizes are computed only for lines that parsed, by the function for wild or for plain
    // games.
    line.HoldSizes = game.DeucesWild ? WildHoldSizesOf(line) : HoldSizesOf(line);
    return true;
}

bool IsDiscard(const ChartLine &line)
{
    // True only for a line whose sole alternative is "discard everything".
    return line.Alternatives.size() == 1 && line.Alternatives[0].What.Kind == PatternKind::Discard;
}

}  // namespace

std::string ChartError::Text() const
{
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " + Message;
}

bool ParseChartLine(std::string_view text, const ChartGame &game, ChartLine &line, ChartError &error)
{
    if (WithoutComment(text).find_first_not_of(" \t") == std::string_view::npos) {
        error = {1, 1, "expected a hand pattern, found an empty line"};
        return false;
    }
    return ParseOneLine(text, 0, game, line, error);
}

// chart is reset first, and on failure it keeps the lines parsed so far.
bool ParseChart(std::string_view text, const ChartGame &game, Chart &chart, ChartError &error)
{
    chart = {};
    int number = 0;
    int discardLine = 0, words = 0;
    while (!text.empty() || number == 0) {
        const std::size_t newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        // Text after the last newline is the final line; a trailing newline adds no line.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++number;
        // Blank and comment-only lines count in the line numbers but not toward MostLines.
        if (WithoutComment(raw).find_first_not_of(" \t") == std::string_view::npos) {
            if (text.empty())
                break;
            continue;
        }
        // Checked before a line is parsed, so the error names the first non-blank line past the
        // limit.
        if (chart.Lines.size() == static_cast<std::size_t>(MostLines)) {
            error = {number, 1, "a chart has at most " + std::to_string(MostLines) + " lines"};
            return false;
        }
        ChartLine line;
        int lineWords = 0;
        const bool parsed = ParseOneLine(raw, number, game, line, error, &lineWords);
        // A line's words count even when it failed, and the word-limit error replaces that line's
        // own error.
        words += lineWords;
        if (words > MostChartWords) {
            error = {number, 1, "a chart has at most " + std::to_string(MostChartWords) + " words"};
            return false;
        }
        if (!parsed)
            return false;
        // Checked after parsing, so a malformed line after the discard reports its own error
        // first.
        if (discardLine) {
            error = {number, 1, "nothing may follow \"discard everything\" (line " + std::to_string(discardLine) + ")"};
            return false;
        }
        // "discard everything" joined to other alternatives by "or" is refused.
        for (const Alternative &alternative : line.Alternatives)
            if (alternative.What.Kind == PatternKind::Discard && !IsDiscard(line)) {
                error = {number, 1, "\"discard everything\" stands on a line of its own"};
                return false;
            }
        if (IsDiscard(line))
            discardLine = number;
        chart.Lines.push_back(std::move(line));
    }
    // number is the last line counted, trailing blank lines included.
    if (!discardLine) {
        error = {number, 1, "the last line must be \"discard everything\""};
        return false;
    }
    return true;
}
