// Test doubles and fixtures for the game without a window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "card_text.h"
#include "cards.h"
#include "game.h"
#include "headless.h"
#include "text.h"

// Records what the game shows, as one line per call ("Message:Flush", "Pause:200", ...).
class RecordingDisplay : public HeadlessDisplay {
public:
    std::vector<std::string> log;
    std::string message, returnText, drawCaption = "Draw";
    std::string cells[6][9];
    std::string topLights = "-----", bottomLights = "-----";
    std::vector<std::string> pictureNames;
    int newGameWindowOpened = 0;
    bool enabled = true;
    int stopAfterHands = -1;    // StopKeyDown() turns true once this many hands were pumped
    int closedAfterHands = -1;  // MainWindowClosed() likewise
    int mainWindowShown = 0;
    int pumped = 0;
    std::function<void()> afterClearCards, onProcessMessages, onPause;

    void SetMessageLine(std::string_view text) override
    {
        message = text;
        add("Message:", text);
    }
    void ResetTopLights() override { topLights = "-----"; }
    void SetTopLights(const CardMask &mask) override { light(topLights, mask, 'Y'); }
    void ResetBottomLights() override { bottomLights = "-----"; }
    void SetBottomLights(const CardMask &mask) override { light(bottomLights, mask, 'R'); }
    void ShowCardFace(int position, CardCode code) override
    {
        add("Card:", std::to_string(position) + "=" + std::to_string(code));
    }
    void ClearCardFaces() override
    {
        add("ClearCards", "");
        if (afterClearCards)
            afterClearCards();  // BetOne has just reset the deck: a test may stack it here
    }
    void ShowCreditsAndBet() override
    {
        add("Credits:", std::to_string(GameState.Credits) + "/" + std::to_string(GameState.Bet));
    }
    void SetReturnDisplay(std::string_view text) override
    {
        returnText = text;
        add("Return:", text);
    }
    void SetPayTableCell(int column, int row, std::string_view text) override { cells[column][row] = text; }
    void RepaintMainWindow() override { add("Repaint", ""); }
    void SetDrawCaption(std::string_view text) override { drawCaption = text; }
    void SetMainWindowEnabled(bool on) override { enabled = on; }
    void PlayCardSound() override { add("Click", ""); }
    void PlayWinSound() override { add("Fanfare", ""); }
    void OpenNewGameWindow() override
    {
        ++newGameWindowOpened;
        add("NewGameWindow", "");
    }
    std::unique_ptr<Picture> LoadPicture(std::string_view name) override
    {
        pictureNames.emplace_back(name);
        return HeadlessDisplay::LoadPicture(name);
    }
    void Pause(int ms) override
    {
        add("Pause:", std::to_string(ms));
        if (onPause)
            onPause();  // as a window handles what is queued meanwhile
    }
    void ProcessMessages() override
    {
        ++pumped;
        if (onProcessMessages)
            onProcessMessages();
    }
    bool StopKeyDown() const override { return stopAfterHands >= 0 && pumped >= stopAfterHands; }
    bool MainWindowClosed() const override { return closedAfterHands >= 0 && pumped >= closedAfterHands; }
    void ShowMainWindow() override { ++mainWindowShown; }
    void BeginFastRun() override { add("BeginFastRun", ""); }
    void EndFastRun() override { add("EndFastRun", ""); }

    int count(const std::string &entry) const
    {
        int n = 0;
        for (const auto &line : log)
            n += line == entry;
        return n;
    }
    std::string holds() const
    {
        std::string s;
        for (int p = 1; p <= 5; ++p)
            s += HoldCaption(p) == "Hold" ? 'H' : '-';
        return s;
    }
    std::string overlays() const
    {
        std::string s;
        for (int p = 1; p <= 5; ++p)
            s += HoldOverlayVisible(p) ? 'O' : '-';
        return s;
    }

private:
    void add(const char *what, std::string_view text)
    {
        log.push_back(std::string(what) + std::string(text));
    }
    static void light(std::string &lights, const CardMask &mask, char on)
    {
        for (int p = 1; p <= 5; ++p)
            if (mask[p] == 1)
                lights[p - 1] = on;
    }
};

// Cards written as rank and suit: "Th Jh Qh Kh Ah", ranks 2-9 T J Q K A, suits d h s c.
inline CardCode ParseCard(const std::string &card)
{
    static const std::string ranks = "23456789TJQKA", suits = "dhsc";
    if (card.size() != 2)
        throw std::invalid_argument("bad card " + card);
    const auto rank = ranks.find(card.at(0));
    const auto suit = suits.find(card.at(1));
    if (rank == std::string::npos || suit == std::string::npos)
        throw std::invalid_argument("bad card " + card);
    return static_cast<CardCode>(13 * suit + rank + 1);
}

// Exactly five cards ("Th Jh Qh Kh Ah") as a hand; fewer or more is a mistake in the test.
inline THand Cards(const std::string &cards)
{
    std::istringstream in(cards);
    std::string card;
    THand hand;
    for (int p = 1; p <= 5; ++p) {
        if (!(in >> card))
            throw std::invalid_argument("fewer than five cards in \"" + cards + "\"");
        hand[p] = static_cast<std::uint8_t>(ParseCard(card));
    }
    if (in >> card)
        throw std::invalid_argument("more than five cards in \"" + cards + "\"");
    return hand;
}

// Puts exactly five cards in Hand.
inline void SetHand(const std::string &cards)
{
    Hand = Cards(cards);
}

// The five cards of a hand written as SetHand reads them, as a value.
inline THand HandOf(const std::string &cards)
{
    SetHand(cards);
    return Hand;
}

// Five different cards drawn at random.
inline THand RandomHand(std::mt19937 &random)
{
    int codes[52];
    std::iota(codes, codes + 52, 1);
    std::shuffle(codes, codes + 52, random);
    THand hand;
    for (int p = 1; p <= 5; ++p)
        hand[p] = static_cast<std::uint8_t>(codes[p - 1]);
    return hand;
}

// A hand for failure messages: "Ah Kh Qh Jh 9c ".
inline std::string Describe(const THand &hand)
{
    std::string text;
    for (int p = 1; p <= 5; ++p)
        text += CardText(hand[p]) + ' ';
    return text;
}

// A test name from a hand: "Th Jh Qh Kh Ah" -> "Th_Jh_Qh_Kh_Ah".
inline std::string CaseName(std::string hand)
{
    for (char &c : hand)
        if (c == ' ')
            c = '_';
    return hand;
}

// A mask as text: "11001" marks positions 1, 2 and 5.
inline std::string MaskText(const CardMask &mask)
{
    std::string s;
    for (int p = 1; p <= 5; ++p)
        s += mask[p] == 1 ? '1' : '0';
    return s;
}

// Leaves exactly these cards in the deck ("Th Jh Qh Kh Ah").
inline void StackDeck(const std::string &cards)
{
    Deck = ~std::uint64_t{0};
    DeckRemaining = 0;
    std::istringstream in(cards);
    std::string card;
    while (in >> card) {
        Deck &= ~(std::uint64_t{1} << ParseCard(card));
        ++DeckRemaining;
    }
}

// Puts these cards back into the deck ("2c 3d").
inline void ReturnToDeck(const std::string &cards)
{
    std::istringstream in(cards);
    std::string card;
    while (in >> card) {
        const std::uint64_t bit = std::uint64_t{1} << ParseCard(card);
        if (Deck & bit) {
            Deck &= ~bit;
            ++DeckRemaining;
        }
    }
}

// Only counts: for long runs, where a log line for every call would cost more than the game.
class CountingDisplay : public HeadlessDisplay {
public:
    long long cardsShown = 0, returnTexts = 0, pumped = 0;

    void ShowCardFace(int, CardCode) override { ++cardsShown; }
    void SetReturnDisplay(std::string_view) override { ++returnTexts; }
    void ProcessMessages() override { ++pumped; }
};

// A fresh game with this display: state, counters and separator as at start-up.
inline void StartFreshGame(GameDisplay &display)
{
    GameState = TGameState{};
    for (win &row : PayTable)
        row.Count = 0;
    SetDecimalSeparator(".");
    AttachDisplay(display);
    InitialiseGame();
}

// Fresh game state, counters and display before every test.
class GameTest : public ::testing::Test {
protected:
    RecordingDisplay display;

    void SetUp() override
    {
        display = RecordingDisplay();
        StartFreshGame(display);
        display.log.clear();
    }
};
