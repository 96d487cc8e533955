/*
 * Keeps the table's state (message, lights, cards, hold captions, overlays, credits, bet, return
 * text, Draw caption) and writes it into the controls given to attach. flush shows the parts
 * marked pending and clears the marks, and show writes only the parts named in its bit set. attach
 * must come before any flush or show, since both read the stored controls.
 */
#include "table_model.h"

#include <QLineEdit>
#include <QPushButton>

#include "controls.h"
#include "picture.h"

namespace {

// Shown from its first character, as text set by the program is.
void setTextIfChanged(QLineEdit *edit, const QString &text)
{
    // Unchanged text is left alone, so the cursor is not moved back to the start.
    if (edit->text() == text)
        return;
    edit->setText(text);
    edit->setCursorPosition(0);
}

void setCaptionIfChanged(QPushButton *button, const QString &caption)
{
    if (button->text() != caption)
        button->setText(caption);
}

}  // namespace

void TableModel::attach(const Controls &controls)
{
    controls_ = controls;
    // The design's font is kept as the base for FontToFit, so each size is worked out from it and
    // not from a font already shrunk.
    creditsFont_ = controls.credits->font();
}

void TableModel::endFastRun()
{
    fastRun_ = false;
    flush();
}

void TableModel::flush()
{
    show(pending_);
    // Cleared after showing, so each marked part is written once per flush.
    pending_ = 0;
}

void TableModel::show(unsigned parts)
{
    static const QString hold = QString::fromUtf8(HoldText), discard = QString::fromUtf8(DiscardText);
    const Controls &c = controls_;
    if (parts & MessagePart)
        setTextIfChanged(c.message, QString::fromUtf8(message_));
    for (int k = 0; k < 5; ++k) {
        if (parts & TopLightsPart)
            c.topLights[k]->setColor(topLit_ >> k & 1u ? TopLightOn : TopLightOff);
        if (parts & BottomLightsPart)
            c.bottomLights[k]->setColor(bottomLit_ >> k & 1u ? BottomLightOn : BottomLightOff);
        if (parts & CardsPart) {
            const QtPicture &face = cardFace(cards_[k]);
            c.cards[k]->setPicture(face.Pixmap, face.Sharp);
        }
        if (parts & HoldsPart)
            setCaptionIfChanged(c.holdButtons[k], held_[k] ? hold : discard);
        // isHidden() equal to the wanted visibility means the two disagree, so only overlays that
        // need it change.
        if ((parts & OverlaysPart) && c.overlays[k]->isHidden() == overlays_[k])
            c.overlays[k]->setVisible(overlays_[k]);
    }
    if (parts & CreditsPart) {
        QString credits = QString::number(credits_);
        // Padded to six digits: 42 shows as "000042", while 1234567 keeps its seven digits.
        if (credits.size() < 6)
            credits.prepend(QString(6 - credits.size(), '0'));
        // Credits of a million or more are wider than the field in its font: a smaller size
        // of it shows every digit. Six digits fit and keep the design's font.
        if (c.credits->text() != credits) {
            const QFont font = FontToFit(*c.credits, creditsFont_, credits);
            if (c.credits->font() != font)
                c.credits->setFont(font);
        }
        setTextIfChanged(c.credits, credits);
        setTextIfChanged(c.bet, QString::number(bet_));
    }
    if (parts & ReturnPart)
        setTextIfChanged(c.returnDisplay, QString::fromUtf8(returnText_));
    if (parts & DrawPart)
        setCaptionIfChanged(c.draw, QString::fromUtf8(drawCaption_));
}
