// What the game controller tells a listener (the trainer) about the player's hands: the deal,
// each change of holds and the draw, which the listener may hold back. Separate from the
// display: a listener hears about the game, not about the screen.
#pragma once

#include "cards.h"

// Holds are position sets: bit p - 1 marks position p (1..5) as held.
class GameObserver {
public:
    virtual ~GameObserver() = default;

    // Five cards are dealt and on the table (they are also in Hand), bet coins on them: the hand
    // awaits its draw from now until Draw goes ahead or a new game clears the table. Heard once
    // the last card is placed, never while the cards are being dealt or drawn.
    virtual void OnDeal(const THand &hand, int bet) = 0;
    // The player toggled a hold of the hand that awaits its draw (or holds were set while it was
    // being dealt: heard right after OnDeal); held is the new set of held positions.
    virtual void OnHoldsChanged(unsigned held) = 0;
    // Draw was pressed with these holds, before anything has changed: false holds the draw
    // back, and the hand stays on the table as it is.
    virtual bool OnDraw(unsigned held) = 0;
    // A simulation begins (true) or has ended (false), also when closing the table ended it; the
    // hands in between are simulated.
    virtual void OnSimulation(bool running) = 0;
    // No dealt hand awaits its draw any more (a new game cleared the table), or none did when
    // the listener was attached.
    virtual void OnTableCleared() = 0;
};

// At most one listener; nullptr detaches it. A listener hears at once how things stand: whether
// a simulation runs, and the dealt hand that awaits its draw with its holds, or that there is none.
void AttachObserver(GameObserver *observer);

// The positions whose cards the draw keeps: those whose hold caption is not "Discard".
unsigned HeldPositions();
