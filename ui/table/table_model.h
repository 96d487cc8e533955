// What the table shows: the message line, the lights, the cards with their hold captions and
// overlays, credits and bet, the return display and the Draw button's caption. Outside a fast
// run every change reaches its controls at once; during one, a change only updates the model
// (no text is converted, nothing is allocated) and reaches the controls at the next flush, so
// that the run is not held up by the controls.
#pragma once

#include <QColor>
#include <QFont>

#include <cstdint>
#include <string>
#include <string_view>

#include "cards.h"
#include "display.h"

class QLineEdit;
class QPushButton;
class TImage;
class TPanel;

// The colours of the lights, off and lit.
inline const QColor TopLightOff(128, 128, 0);
inline const QColor TopLightOn(255, 255, 0);
inline const QColor BottomLightOff(128, 0, 0);
inline const QColor BottomLightOn(255, 0, 0);

// The setters are inline: during a fast run each is called many times a hand and is no more
// than a store and an or.
class TableModel {
public:
    // The controls the model is shown on; arrays by position 1..5 from left to right.
    struct Controls {
        QLineEdit *message = nullptr, *credits = nullptr, *bet = nullptr, *returnDisplay = nullptr;
        QPushButton *draw = nullptr;
        TPanel *topLights[5] = {}, *bottomLights[5] = {};
        TImage *cards[5] = {}, *overlays[5] = {};
        QPushButton *holdButtons[5] = {};
    };

    // The credits display's font at attaching is its design font, which six digits fit.
    void attach(const Controls &controls);

    void setMessage(std::string_view text) { record(message_, text, MessagePart); }
    void resetTopLights() { record(topLit_, 0u, TopLightsPart); }
    void lightTop(unsigned bits) { record(topLit_, topLit_ | bits, TopLightsPart); }  // bit p - 1 for p
    void resetBottomLights() { record(bottomLit_, 0u, BottomLightsPart); }
    void lightBottom(unsigned bits) { record(bottomLit_, bottomLit_ | bits, BottomLightsPart); }
    // A dealt card waits for the next flush (the table's repaint) also outside a fast run: the
    // pause between placing a card and the repaint may paint the table, and the card must not
    // show before its click.
    void setCard(int position, CardCode code)
    {
        cards_[position - 1] = code;
        pending_ |= CardsPart;
    }
    void clearCards()
    {
        for (CardCode &card : cards_)
            card = 0;
        changed(CardsPart);
    }
    // HoldText or DiscardText: a caption set to any other text reads back as DiscardText.
    std::string_view holdCaption(int position) const { return held_[position - 1] ? HoldText : DiscardText; }
    void setHoldCaption(int position, std::string_view text)
    {
        record(held_[position - 1], text == HoldText, HoldsPart);
    }
    bool overlayVisible(int position) const { return overlays_[position - 1]; }
    void setOverlayVisible(int position, bool visible)
    {
        record(overlays_[position - 1], visible, OverlaysPart);
    }
    void setCreditsAndBet(std::int32_t credits, std::int32_t bet)
    {
        credits_ = credits;
        record(bet_, bet, CreditsPart);
    }
    void setReturnText(std::string_view text) { record(returnText_, text, ReturnPart); }
    void setDrawCaption(std::string_view text) { record(drawCaption_, text, DrawPart); }

    // Between the two, changes wait for flush(); endFastRun() flushes.
    void beginFastRun() { fastRun_ = true; }
    void endFastRun();
    bool fastRun() const { return fastRun_; }
    // Puts every change not yet shown onto the controls.
    void flush();

private:
    enum Part : unsigned {
        MessagePart = 1,
        TopLightsPart = 2,
        BottomLightsPart = 4,
        CardsPart = 8,
        HoldsPart = 16,
        OverlaysPart = 32,
        CreditsPart = 64,
        ReturnPart = 128,
        DrawPart = 256,
    };
    void record(auto &field, const auto &value, Part part)
    {
        field = value;
        changed(part);
    }
    void changed(Part part)
    {
        if (fastRun_)
            pending_ |= part;
        else
            show(part);
    }
    void show(unsigned parts);

    Controls controls_;
    QFont creditsFont_;
    std::string message_, returnText_, drawCaption_ = "Draw";
    unsigned topLit_ = 0, bottomLit_ = 0;  // bit p - 1 for position p
    CardCode cards_[5] = {};
    bool held_[5] = {};
    bool overlays_[5] = {};
    std::int32_t credits_ = 0, bet_ = 0;
    unsigned pending_ = 0;  // parts not yet on the controls
    bool fastRun_ = false;
};
