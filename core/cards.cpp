#include "cards.h"

#include "display.h"

TCard CardTable[53];
std::unique_ptr<Picture> HoldImage;
std::int32_t Deck[53];
std::int32_t DeckRemaining = 0;
THand Hand;
win PayTable[10];

bool CardMask::operator==(const CardMask &other) const
{
    for (int i = 0; i < 5; ++i)
        if (Pos[i] != other.Pos[i])
            return false;
    return true;
}

std::string CardResourceName(int, int) { return {}; }
void LoadCardImages() {}
void ResetDeck() {}
CardCode DrawCard() { return 0; }
CardCode TakeCard(int) { return 0; }
void SeedRandomFromClock() {}
void SeedRandom(std::uint64_t) {}
std::uint32_t RandomBelow(std::uint32_t) { return 0; }
std::int32_t PayoutFor(HandCategory, std::int32_t) { return 0; }
void InitPayTable() {}
Evaluation EvaluateHand() { return {}; }
void ShowMadeHand(HandCategory) {}
void ShowWinText(HandCategory) {}
