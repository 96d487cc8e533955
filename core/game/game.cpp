/*
 * Runs one video poker machine over the single GameState: BetOne moves coins from credits to the
 * bet, and DealOrDraw is called twice per hand, first to deal and then to draw. The holds live
 * only in the display's hold captions, so HeldPositions, DealToDiscards and ToggleHold all read or
 * write the captions rather than any field here. The deal stores its basic-strategy advice with
 * the cards, so the bottom lights and the simulation's holds share one computation. An attached
 * observer hears the deal, each change of holds and the draw, and may hold the draw back.
 * RunSimulation repeats bet, deal and draw with sound off and no pauses, then restores both.
 */
#include "game.h"

#include <charconv>
#include <string>
#include <utility>

#include "cards.h"
#include "display.h"
#include "observer.h"
#include "strategy.h"
#include "text.h"

TGameState GameState;
const char *const VersionText = "1.0.1";

namespace {

// Only stored and called here, never deleted: the caller keeps it alive while attached.
GameObserver *observer = nullptr;
// Set once the deal has put five cards on the table, until the draw begins or a new game clears
// the table: the hand awaits its draw. HandInPlay and CardsDealt say more: they are 1 during the
// deal and the draw too.
bool awaitingDraw = false;

constexpr std::int32_t DefaultCredits = 10000;
// Milliseconds of pause after each card is placed; InitialiseGame sets it back to this every time.
constexpr std::int32_t DefaultRevealDelay = 200;

// The advice for the hand dealt, worked out once for the bottom lights and asked for again by
// the simulation's holds: kept with the cards it was given for, so any other hand is advised anew.
struct DealtAdvice {
    THand hand;
    Advice advice;
    bool known = false;
} dealtAdvice;

// Positions run 1..5, so any element at index 0 is ignored by the comparison.
bool SameCards(const THand &a, const THand &b)
{
    for (int p = 1; p <= 5; ++p)
        if (a[p] != b[p])
            return false;
    return true;
}

// Recomputes only when nothing is stored or the cards differ. After a deal, DealOrDraw has already
// stored the advice for these cards, so ApplyAdvisedHolds reuses it.
Advice AdviceForHand()
{
    if (!dealtAdvice.known || !SameCards(dealtAdvice.hand, Hand)) {
        dealtAdvice.advice = AdviseHold();
        dealtAdvice.hand = Hand;
        dealtAdvice.known = true;
    }
    return dealtAdvice.advice;
}

// The hint's adviser; empty for the basic strategy.
HintAdviser hintAdviser;

// The hold the bottom lights show for the hand dealt.
CardMask DealtHint()
{
    // A simulation always uses the basic strategy, even with an adviser set. The adviser's bits
    // are cut to the five position bits, so a return of 0x3F becomes 0x1F, all five held.
    if (!hintAdviser || GameState.SimulationState == 2)
        return AdviceForHand().Mask;
    return MaskFromBits(hintAdviser(Hand, GameState.Bet) & 31u);
}

// The return display's text, rebuilt in place after every draw.
std::string returnText;

}  // namespace

// Replays the current situation to the new listener: the simulation flag first, then either the
// hand awaiting its draw with its holds, even when none are held, or a cleared table.
void AttachObserver(GameObserver *o)
{
    observer = o;
    if (!observer)
        return;
    observer->OnSimulation(GameState.SimulationState == 2);
    if (awaitingDraw) {
        observer->OnDeal(Hand, GameState.Bet);
        observer->OnHoldsChanged(HeldPositions());
    } else {
        observer->OnTableCleared();
    }
}

// For example, holds at positions 1 and 3 give bits 0 and 2, which is 5.
unsigned HeldPositions()
{
    const GameDisplay &d = TheDisplay();
    unsigned held = 0;
    for (int p = 1; p <= 5; ++p)
        if (d.HoldCaption(p) != DiscardText)
            held |= 1u << (p - 1);
    return held;
}

void InitialiseGame()
{
    GameDisplay &d = TheDisplay();
    const std::string caption = d.Caption();
    // Appends the version only when the caption ends in a space, so a second call does not add it
    // again.
    if (!caption.empty() && caption.back() == ' ')
        d.SetCaption(caption + VersionText);
    InitPayTable();
    d.ResetTopLights();
    d.ResetBottomLights();
    LoadCardImages();
    SeedRandomFromClock();
    // A nonzero balance carries over; only an empty one is refilled.
    if (GameState.Credits == 0)
        GameState.Credits = DefaultCredits;
    GameState.Bet = 0;
    GameState.HandInPlay = 0;
    GameState.CardsDealt = 0;
    awaitingDraw = false;
    GameState.RevealDelay = DefaultRevealDelay;
    ResetDeck();
    d.SetMessageLine("");
    d.ClearCardFaces();
    ResetHolds();
    GameState.SoundEnabled = d.SoundMenuChecked() ? 1 : 0;
    d.ShowCreditsAndBet();
    if (observer)
        observer->OnTableCleared();
}

// Does nothing once a hand is in play, the bet is five or the credits are gone. Each coin accepted
// also clears the cards, lights and holds, so the first bet after a draw wipes the last hand.
void BetOne()
{
    if (!(GameState.Credits > 0 && GameState.HandInPlay == 0 && GameState.Bet < 5))
        return;
    GameDisplay &d = TheDisplay();
    d.ResetTopLights();
    d.ResetBottomLights();
    ResetDeck();
    d.SetMessageLine("");
    --GameState.Credits;
    ++GameState.Bet;
    d.ShowCreditsAndBet();
    d.ClearCardFaces();
    ResetHolds();
}

// Only positions captioned Discard get a card. After ResetHolds that is all five, which is how the
// deal fills the table, while the draw replaces only the unheld cards.
void DealToDiscards()
{
    GameDisplay &d = TheDisplay();
    for (int p = 1; p <= 5; ++p) {
        if (d.HoldCaption(p) != DiscardText)
            continue;
        const CardCode code = DrawCard();
        Hand[p] = static_cast<std::uint8_t>(code);
        d.ShowCardFace(p, code);
        d.Pause(GameState.RevealDelay);
        d.RepaintMainWindow();
        if (GameState.SoundEnabled == 1)
            d.PlayCardSound();
    }
}

// Which step runs depends on CardsDealt: 0 deals and sets it, and 1 draws and clears it along with
// HandInPlay. Nothing happens without a bet.
void DealOrDraw()
{
    if (GameState.Bet <= 0)
        return;
    GameDisplay &d = TheDisplay();
    GameState.HandInPlay = 1;

    if (GameState.CardsDealt == 0) {
        GameState.CardsDealt = 1;
        d.ResetTopLights();
        d.ResetBottomLights();
        DealToDiscards();
        const HandShape shape = ShapeOfHand();  // for both the evaluation and the advice
        const Evaluation made = EvaluateShape(shape);
        ShowMadeHand(made.Category);
        d.SetTopLights(made.Mask);
        // Stored with the dealt cards so that AdviceForHand can reuse it until Hand changes.
        dealtAdvice = {Hand, AdviseShape(shape), true};
        d.SetBottomLights(hintAdviser ? DealtHint() : dealtAdvice.advice.Mask);
        awaitingDraw = true;
        if (observer) {
            observer->OnDeal(Hand, GameState.Bet);
            if (const unsigned held = HeldPositions())  // holds changed during the deal
                observer->OnHoldsChanged(held);
        }
        return;
    }

    // A refusal returns before anything changes, so the hand still awaits its draw and a later
    // call tries again.
    if (observer && !observer->OnDraw(HeldPositions()))
        return;
    awaitingDraw = false;
    d.SetMessageLine("");
    d.ResetTopLights();
    d.ResetBottomLights();
    DealToDiscards();
    const Evaluation final = EvaluateHand();
    ShowWinText(final.Category);
    ++PayTable[final.Category].Count;
    d.SetTopLights(final.Mask);
    // Credits and CoinsWon get the payout, and CoinsInserted gets the bet, which is still set here
    // because Bet is cleared just below.
    const std::int32_t payout = PayoutFor(final.Category, GameState.Bet);
    GameState.Credits += payout;
    GameState.CoinsWon += payout;
    GameState.CoinsInserted += GameState.Bet;
    ++GameState.Runs;
    GameState.Bet = 0;
    d.ShowCreditsAndBet();
    d.RepaintMainWindow();
    if (final.Category != Nothing && GameState.SoundEnabled == 1)
        d.PlayWinSound();
    // For example, 990 coins won on 1,000 inserted gives "99.00%". CoinsInserted already includes
    // this hand's bet, so it is never zero here.
    returnText.clear();
    AppendFixed(returnText, Percent(GameState.CoinsWon, GameState.CoinsInserted), 2);
    returnText += '%';
    d.SetReturnDisplay(returnText);
    GameState.HandInPlay = 0;
    GameState.CardsDealt = 0;
    // Running out of credits opens the new game window, which is also what the simulation relies
    // on.
    if (GameState.Credits <= 0)
        d.OpenNewGameWindow();
}

// Caption and overlay flip together only while a hand is in play and dealt, which includes the
// deal's pauses between cards. The observer hears only once the deal is finished; toggles made
// during the deal are reported by DealOrDraw.
void ToggleHold(int position)
{
    GameDisplay &d = TheDisplay();
    if (GameState.HandInPlay == 1 && GameState.CardsDealt == 1)
        d.SetHoldCaption(position, d.HoldCaption(position) == DiscardText ? HoldText : DiscardText);
    if (GameState.HandInPlay == 1 && GameState.CardsDealt == 1)
        d.SetHoldOverlayVisible(position, !d.HoldOverlayVisible(position));
    if (observer && awaitingDraw)
        observer->OnHoldsChanged(HeldPositions());
}

void ResetHolds()
{
    GameDisplay &d = TheDisplay();
    for (int p = 1; p <= 5; ++p)
        d.SetHoldCaption(p, DiscardText);
    for (int p = 1; p <= 5; ++p)
        d.SetHoldOverlayVisible(p, false);
}

void ResetStatistics()
{
    GameState.CoinsInserted = 0;
    GameState.Runs = 0;
    GameState.CoinsWon = 0;
    TheDisplay().SetReturnDisplay("");
    for (win &row : PayTable)
        row.Count = 0;
}

// --- Cards and pay table on the main window -----------------------------------------------

void LoadCardImages()
{
    GameDisplay &display = TheDisplay();
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            // Indices run 1..52; for example, suit 2, rank 1 gives 14.
            TCard &card = CardTable[13 * (suit - 1) + rank];
            card.Suit = suit;
            card.Rank = rank;
            card.Face = display.LoadPicture(CardResourceName(suit, rank));
        }
    }
    HoldImage = display.LoadPicture("hold");
    display.SetHoldImage(*HoldImage);
}

void InitPayTable()
{
    for (HandCategory category = Nothing; category <= RoyalFlush; ++category) {
        PayTable[category].Name = CategoryName(category);
        PayTable[category].Payout = TablePayout(category, 1);
    }
    GameDisplay &display = TheDisplay();
    char text[16];
    for (int row = 0; row < 9; ++row) {
        // Row 0 shows category 9 and row 8 shows category 1. Column 0 holds the names, and columns
        // 1..5 hold the payout for that many coins.
        const HandCategory category = 9 - row;
        display.SetPayTableCell(0, row, PayTable[category].Name);
        for (int coins = 1; coins <= 5; ++coins) {
            const char *end = std::to_chars(text, text + sizeof text, PayoutFor(category, coins)).ptr;
            display.SetPayTableCell(coins, row, std::string_view(text, end - text));
        }
    }
}

void ShowMadeHand(HandCategory category)
{
    TheDisplay().SetMessageLine(PayTable[category].Name);
}

void ShowWinText(HandCategory category)
{
    TheDisplay().SetMessageLine(WinText(PayTable[category], category, GameState.Bet).View());
}

// --- Simulation -----------------------------------------------------------------------------

void ApplyAdvisedHolds()
{
    // Works only between deal and draw. It sets captions but not overlays, and it never clears a
    // hold the player set.
    if (GameState.CardsDealt != 1)
        return;
    const Advice advice = AdviceForHand();
    for (int p = 1; p <= 5; ++p)
        if (advice.Mask[p] == 1)
            TheDisplay().SetHoldCaption(p, HoldText);
}

void SetHintAdviser(HintAdviser adviser)
{
    hintAdviser = std::move(adviser);
}

void RelightHint()
{
    // Leaves the lights alone when no hand awaits its draw or a simulation is running.
    if (!awaitingDraw || GameState.SimulationState == 2)
        return;
    GameDisplay &d = TheDisplay();
    d.ResetBottomLights();
    d.SetBottomLights(DealtHint());
}

CardMask HintHold()
{
    return DealtHint();
}

void RunSimulation(std::int32_t runs)
{
    GameDisplay &d = TheDisplay();
    GameState.SimulationState = 2;
    if (observer)
        observer->OnSimulation(true);
    d.SetMainWindowEnabled(false);
    d.BeginFastRun();
    // A count below one still plays one hand.
    if (runs < 1)
        runs = 1;
    const std::int32_t savedDelay = GameState.RevealDelay;
    const std::int32_t savedSound = GameState.SoundEnabled;
    GameState.SoundEnabled = 0;
    GameState.RevealDelay = 0;

    // The run is fast until the player starts a new game during it (the new game window,
    // opened when the credits ran out): the restart gives back the pause after every card, and
    // the remaining hands are played on screen at that pace.
    bool fast = true;
    // 64-bit so that a run of 2,147,483,647 hands ends instead of wrapping.
    for (std::int64_t hand = 1; hand <= runs; ++hand) {
        char number[24];
        const char *end = std::to_chars(number, number + sizeof number, hand).ptr;
        d.SetDrawCaption(std::string_view(number, end - number));
        // For example, index 4 makes five BetOne calls. BetOne stops once credits run out, so a
        // hand may be played with fewer coins.
        const int coins = d.SimulationBetIndex() + 1;
        for (int i = 0; i < coins; ++i)
            BetOne();
        DealOrDraw();
        // Without strategy 2, nothing is held and the draw replaces all five cards.
        if (GameState.SimulationStrategy == 2)
            ApplyAdvisedHolds();
        DealOrDraw();
        // Zero while the run is fast.
        d.Pause(8 * GameState.RevealDelay);
        d.RepaintMainWindow();
        d.ProcessMessages();
        if (fast && GameState.RevealDelay != 0) {
            d.EndFastRun();
            fast = false;
        }
        if (d.StopKeyDown() || d.MainWindowClosed())
            break;
    }
    if (fast)
        d.EndFastRun();

    // The values saved at the start are restored even if a restart during the run changed them.
    GameState.RevealDelay = savedDelay;
    GameState.SoundEnabled = savedSound;
    // A closed window ends the run without re-enabling or showing the main window.
    if (d.MainWindowClosed()) {
        GameState.SimulationState = 0;
        if (observer)
            observer->OnSimulation(false);
        return;
    }
    d.SetDrawCaption("Draw");
    d.SetMainWindowEnabled(true);
    d.ShowMainWindow();
    GameState.SimulationState = 0;
    if (observer)
        observer->OnSimulation(false);
}
