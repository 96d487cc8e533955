/*
 * Builds the About side window: the fixed help text in a read-only, scrolling text box with a
 * Close button below it. The constructor places both controls at fixed positions in a window of
 * set size, fills the box from HelpText, and calls controlsCreated last so that SideWindow's key
 * preview and Enter handling reach both controls. Every way out, whether the Close button, Esc or
 * the close box, ends in CloseToMainWindow, which hides this window and gives the enabled table
 * back. The window is created once and kept, so the text and the focus set here carry over to
 * every later opening.
 */
#include "about.h"

// Broken by hand into lines of at most 62 characters so that they fit the text box.
const char *const HelpText = R"HELP((9/6) Jacks or better Zintra
Version 1.0.1
December 2026


1) Author
2) About the game
3) Video poker rules and strategy
4) Options
5) Future plans
6) License & disclaimer


1) Author

Orvane
E-mail: orvane@example.org
Web:    https://www.example.org/zintra


2) About the game

Zintra is an ordinary video poker game with the popular
"9/6 Jacks or Better" pay table. You can simply play it, use
it as a trainer to learn the game, or let it work as a
simulator that automatically plays a chosen number of games
with a chosen strategy. As a trainer it shows, with lights
above and below the cards, which hand you already hold and
which cards a good player would keep. Each of these aids
can be switched off, so that you play on your own.

Only a basic strategy is offered. With five coins bet it
returns about 99.2% on average, a little below the 99.5% of
perfect play, but it is much easier to learn and remember.
In the long run the game cannot be beaten: every strategy
returns less than the coins bet. A player who stops after a
lucky streak can still come out ahead, though.

The simulation plays the chosen number of games with the
chosen strategy and bet value. Afterwards you can read its
results in the statistics window. The more games it plays,
the closer the return comes to the figures above.


3) Video poker rules and strategy

A game goes like this: place a bet of one to five coins and
you receive five cards. Mark each card you want to keep
(Hold) or to throw away (Discard), then press Draw. The
discarded cards are replaced by new ones from the same deck.
If the final hand is a winning combination, it pays
according to your bet and the pay table on the screen; any
other hand pays nothing. A royal flush pays 250 coins per
coin bet, but 4000 coins with five coins bet, so it is best
to bet five coins every time. Every game is dealt from a
full deck of 52 playing cards, so a card you discarded
cannot come back in the same game.

The cards are ranked from low to high as follows (the ace
counts low or high in a straight):

Ace,2,3,4,5,6,7,8,9,10,Jack,Queen,King,Ace

Jack, queen, king and ace are the high cards.

The combinations you want to create are (best to worst):

1. Royal flush: ten, jack, queen, king and ace of one suit
2. Straight flush: a straight of five cards of one suit
3. Four of a kind: four cards of the same rank
4. Full house: three of one rank and two of another rank
5. Flush: five cards of one suit, not in sequence
6. Straight: five cards of mixed suits in sequence
7. Three of a kind: three cards of the same rank
8. Two pair: two pairs of different ranks
9. Jacks or better: one pair of high cards


4) Options

Everything can be done with the mouse. The keys and menu
commands below make playing faster or switch the training
aids on and off; all three Setup switches are on when the
program starts. New game, Simulate, Statistics and
About/Help cannot be opened while a simulation is running.

Speed keys:
- Hold or release card 1 to 5: a, s, d, f, g
  or h, j, k, l and ; (semicolon)
- Bet 1: z or , (comma)
- Draw: x or . (full stop)

File menu:
- New game: starts a new game with the credits entered.
  Tick "Reset Statistics" to clear the statistics as well.
- Simulate: plays a chosen number of games with a chosen
  bet value and strategy. "No Strategy" draws five new
  cards every time without holding any and returns 33.6%
  on average. Press Shift or Escape to interrupt a running
  simulation.
- Statistics: shows the money and the results of the
  winning hands.

Setup menu:
- Hand indication on (Top lights): switches on the yellow
  lights above the cards. They show the best winning hand
  already on the table.
- Hint mode on (Bottom lights): switches on the red lights
  below the cards. They show a good choice of cards to
  hold. Playing with the hints is a good first step in
  learning. As a second step, switch them off, make your
  own choices and check them with the Hint button. The
  coins won percentage in the statistics window measures
  how well you play.
- Sound on: switches the sound on and off.

About:
- About/Help: opens this window with the help text.


5) Future plans

Zintra will grow step by step. Some ideas for later
versions:
- a better graphical interface
- more strategy options
- a scripting language to write your own strategies
- a strategy learned by a neural network
- other video poker variants

None of these is part of this version, and no date is
promised. Your opinions and wishes are welcome: please send
them by e-mail to the address in section 1.


6) License & disclaimer

Zintra is free to use and to pass on to others, as long
as it is passed on unchanged and free of charge. Selling it
or passing it on as part of a paid product is not allowed
without the author's written permission.

The program is provided "as is", without any warranty of
any kind, express or implied. The author is not liable for
any damage or loss, direct or indirect, that results from
using or being unable to use it.

The card faces, the sounds and this help text belong to
the program and may only be passed on together with it.

Zintra is a game and a trainer. It involves no real money.
Its results say nothing certain about any real game of
chance, and it is not meant to encourage gambling. If
gambling has become a problem for you or someone close to
you, please seek help.

Should any part of these terms be invalid, the remaining
parts stay in force.

By using Zintra you accept these terms. If you do not
accept them, please do not use the program.)HELP";

// SideWindow fixes the client area at 559 by 374 and gives the window its green look; the controls
// below are positioned inside that fixed size.
TForm5::TForm5(QWidget *parent) : SideWindow(parent, QStringLiteral("About"), 559, 374)
{
    Memo1 = placeControl(new QPlainTextEdit(this), 24, 24, 513, 289);
    // A monospaced font keeps the hand-broken lines and the indented list items lined up as they
    // were laid out.
    Memo1->setFont(designFont(QStringLiteral("Courier"), 11));
    // HelpText holds only ASCII, so decoding it as Latin-1 maps each byte to the same character.
    Memo1->setPlainText(QString::fromLatin1(HelpText));
    Memo1->setReadOnly(true);
    // Read-only, but with a caret and keyboard selection, so the arrow and page keys move
    // through the text.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A permanent vertical bar keeps the usable width the same whether or not the text overflows,
    // so the line breaks never shift.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no horizontal bar, any line too wide for the box is wrapped by the editor's default
    // line wrapping instead of being scrolled sideways.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Gives the box a white background with black text, replacing the green it would otherwise
    // take from the window.
    useWhiteLook(Memo1);
    Button1 = placeControl(new QPushButton(QStringLiteral("Close"), this), 248, 328, 81, 25);
    // Tab goes from the text to Close and back, so the keyboard alone can reach both controls.
    setTabOrder(Memo1, Button1);
    // Starting in the text lets the arrow and page keys scroll it at once, without a click first.
    Memo1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    // Must come after every control exists: it walks the window's children once, so a control
    // added later would miss the key preview (Esc closing the window) and the rule that Enter
    // presses only the focused button.
    controlsCreated();
}

// Runs on a click, or when Enter or Space is pressed while Close has the focus.
void TForm5::Button1Click()
{
    // Hides the help and re-enables, shows and activates the table; the text and its scroll
    // position stay as they are for the next opening.
    CloseToMainWindow(this);
}
