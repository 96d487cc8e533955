// The one door from the game to the screen and the platform. The Qt main window implements
// it; tests and headless runs use an in-memory one (headless.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cards.h"

// The main window's caption as designed; InitialiseGame appends VersionText to it.
inline constexpr std::string_view MainWindowCaption = "Zintra - 9/6 Jacks or Better - Orvane - Version ";

// The two captions of a hold button: the hold state of its position.
inline constexpr std::string_view HoldText = "Hold";
inline constexpr std::string_view DiscardText = "Discard";

class GameDisplay {
public:
    virtual ~GameDisplay() = default;

    // Main window: message line, lights, cards and holds. Positions are 1..5.
    virtual void SetMessageLine(std::string_view text) = 0;
    virtual void ResetTopLights() = 0;
    virtual void SetTopLights(const CardMask &mask) = 0;  // only while the top lights are on
    virtual void ResetBottomLights() = 0;
    virtual void SetBottomLights(const CardMask &mask) = 0;      // only while hint mode is on
    virtual void ShowCardFace(int position, CardCode code) = 0;  // drawn at the next repaint
    virtual void ClearCardFaces() = 0;
    // "Hold" or "Discard"; the text stays valid until the position's caption is set again.
    virtual std::string_view HoldCaption(int position) const = 0;
    virtual void SetHoldCaption(int position, std::string_view text) = 0;
    virtual bool HoldOverlayVisible(int position) const = 0;
    virtual void SetHoldOverlayVisible(int position, bool visible) = 0;
    virtual void ShowCreditsAndBet() = 0;  // reads GameState
    virtual void SetReturnDisplay(std::string_view text) = 0;
    virtual void SetPayTableCell(int column, int row, std::string_view text) = 0;
    // Everything changed so far is on screen on return (during a fast run: see below).
    virtual void RepaintMainWindow() = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view text) = 0;
    virtual void SetDrawCaption(std::string_view text) = 0;
    virtual void SetMainWindowEnabled(bool enabled) = 0;
    virtual void ShowMainWindow() = 0;  // show, bring to the front and activate

    // Sounds and the Setup menu's sound switch.
    virtual void PlayCardSound() = 0;  // returns when the click has finished
    virtual void PlayWinSound() = 0;   // returns at once
    virtual bool SoundMenuChecked() const = 0;

    // Side windows.
    virtual void OpenNewGameWindow() = 0;
    virtual int SimulationBetIndex() const = 0;  // bet list item of the setup window, -1 none

    // Platform services.
    virtual std::unique_ptr<Picture> LoadPicture(std::string_view name) = 0;
    virtual void SetHoldImage(const Picture &picture) = 0;  // for the five HOLD overlays
    virtual void Pause(int milliseconds) = 0;               // blocks the caller
    virtual void ProcessMessages() = 0;                     // handles what is queued, then returns
    virtual bool StopKeyDown() const = 0;  // Shift or Escape held, as message handling left it
    // True once the player has closed the main window, as message handling left it: the
    // program is ending. A run stops after the hand in play, as for a stop key, and leaves
    // the main window closed; Pause and PlayCardSound then return at once, so that the hand
    // in play is finished without delay.
    virtual bool MainWindowClosed() const = 0;

    // A fast run: RunSimulation plays all its hands between BeginFastRun and EndFastRun, with
    // the main window disabled. In between, a display may
    //  - leave what RepaintMainWindow would put on screen for later, painting at most as often
    //    as the screen can show it;
    //  - look into its input queue less often than at every ProcessMessages, as long as it
    //    looks at least every few milliseconds.
    // It must still
    //  - answer StopKeyDown after every hand from the keys as last seen, so that a held stop
    //    key ends the run between two hands;
    //  - open the new game window at once when OpenNewGameWindow is called (credits ran out),
    //    and carry out a new game started there (InitialiseGame) before the ProcessMessages in
    //    which the player started it returns: the run then ends the fast run (the restart
    //    gives RevealDelay back) and plays its remaining hands at the normal pace;
    //  - read back every caption and overlay exactly as last set.
    // EndFastRun returns with everything changed during the run on screen, the final hand
    // included; it is called once, at the end of the run or at such a restart. Outside a fast
    // run every operation does at once what it says.
    virtual void BeginFastRun() = 0;
    virtual void EndFastRun() = 0;
};

// The display the game talks to; set once at start-up (or by a test).
void AttachDisplay(GameDisplay &display);
GameDisplay &TheDisplay();
