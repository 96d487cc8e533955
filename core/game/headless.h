// A display without a screen: keeps the state the game reads back (hold captions, overlays,
// caption, Setup switches) and ignores everything else. For headless runs and benchmarks;
// tests derive recording fakes from it.
#pragma once

#include <string>

#include "display.h"

class HeadlessDisplay : public GameDisplay {
public:
    void SetMessageLine(std::string_view) override {}
    void ResetTopLights() override {}
    void SetTopLights(const CardMask &) override {}
    void ResetBottomLights() override {}
    void SetBottomLights(const CardMask &) override {}
    void ShowCardFace(int, CardCode) override {}
    void ClearCardFaces() override {}
    std::string_view HoldCaption(int position) const override
    {
        // Only a hold or not is stored, so any caption set other than HoldText reads back as
        // DiscardText.
        return held_[position - 1] ? HoldText : DiscardText;
    }
    void SetHoldCaption(int position, std::string_view text) override
    {
        held_[position - 1] = text == HoldText;
    }
    bool HoldOverlayVisible(int position) const override { return overlay_[position - 1]; }
    void SetHoldOverlayVisible(int position, bool visible) override { overlay_[position - 1] = visible; }
    void ShowCreditsAndBet() override {}
    void SetReturnDisplay(std::string_view) override {}
    void SetPayTableCell(int, int, std::string_view) override {}
    void RepaintMainWindow() override {}
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view text) override { caption_ = text; }
    void SetDrawCaption(std::string_view) override {}
    void SetMainWindowEnabled(bool) override {}
    void ShowMainWindow() override {}
    void PlayCardSound() override {}
    void PlayWinSound() override {}
    bool SoundMenuChecked() const override { return soundMenu_; }
    void OpenNewGameWindow() override {}
    int SimulationBetIndex() const override { return betIndex_; }
    // Each call returns a new empty Picture, whatever the name.
    std::unique_ptr<Picture> LoadPicture(std::string_view) override { return std::make_unique<Picture>(); }
    void SetHoldImage(const Picture &) override {}
    void Pause(int) override {}
    void ProcessMessages() override {}
    // Neither a stop key nor a closed window ever ends a simulation, so RunSimulation plays every
    // hand it is asked for.
    bool StopKeyDown() const override { return false; }
    bool MainWindowClosed() const override { return false; }
    void BeginFastRun() override {}
    void EndFastRun() override {}

    void setSoundMenu(bool on) { soundMenu_ = on; }
    void setBetIndex(int index) { betIndex_ = index; }

private:
    bool held_[5] = {false, false, false, false, false};
    bool overlay_[5] = {false, false, false, false, false};
    // InitialiseGame appends the version only if this caption ends in a space.
    std::string caption_{MainWindowCaption};
    // With this on, InitialiseGame turns sound on, though the sound calls here do nothing.
    bool soundMenu_ = true;
    // Index 4 makes the simulation bet five coins a hand.
    int betIndex_ = 4;
};
