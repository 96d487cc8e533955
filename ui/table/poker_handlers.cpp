// The table's handlers: its controls, its menu and its window events.
#include "poker.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

#include "about.h"
#include "controls.h"
#include "new_game.h"
#include "simul.h"
#include "stats.h"
#include "strategy.h"

void TForm1::FormCreate()
{
    AttachDisplay(*this);
    InitialiseGame();
}

// Carries out what the side windows have asked for; each request is cleared before it runs,
// so a second activation (or the queued call of CloseToMainWindow) finds nothing to do.
void TForm1::FormActivate()
{
    // A pause only paints and watches for the table being closed: a restart or a run never
    // starts in the middle of a deal or a draw.
    if (pausing_) {
        activationWaiting_ = true;
        return;
    }
    if (GameState.RestartPending == 1) {
        GameState.RestartPending = 0;
        InitialiseGame();
    }
    if (GameState.SimulationState == 1) {
        GameState.SimulationState = 0;
        RunSimulation(GameState.SimulationRuns);
    }
}

void TForm1::Button6Click()
{
    DealOrDraw();
}
void TForm1::Button7Click()
{
    BetOne();
}
void TForm1::Button8Click()
{
    ShowHint();
}

void TForm1::ShowHint()
{
    if (GameState.CardsDealt != 1)
        return;
    table_.lightBottom(BitsFromMask(HintHold()));
}

void TForm1::StringGrid1DrawCell(QPainter &canvas, int column, int row, const QRect &rect)
{
    canvas.setFont(StringGrid1->font());
    canvas.setPen(Qt::white);
    const QString &text = StringGrid1->cell(column, row);
    if (column == 0)
        canvas.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, "   " + text);
    else
        canvas.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void TForm1::SoundOn1Click()
{
    GameState.SoundEnabled = SoundOn1->isChecked() ? 1 : 0;
}

void TForm1::Play1Click()
{
    if (GameState.SimulationState == 0 && isEnabled())
        OpenNewGameWindow();
}

void TForm1::Simulate1Click()
{
    if (GameState.SimulationState == 0 && GameState.HandInPlay == 0 && GameState.Bet == 0 && isEnabled())
        OpenSideWindow(Form4);
}

void TForm1::Statistics1Click()
{
    if (GameState.SimulationState == 0 && isEnabled())
        OpenSideWindow(Form2);
}

// The trainer opens beside the table and leaves it enabled.
void TForm1::Trainer1Click()
{
    if (GameState.SimulationState == 0 && isEnabled())
        OpenTrainerWindow();
}

void TForm1::About1Click()
{
    if (GameState.SimulationState == 0 && isEnabled())
        OpenSideWindow(Form5);
}

// Ends the process at once, also from inside a deal or a simulation's message handling.
void TForm1::Exit1Click()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // A window system may activate the disabled table under an open side window; the side
    // window keeps the keyboard then, and comes back if the player has minimised it (a window
    // manager may offer that although the side windows ask for a close box only).
    if (!isEnabled()) {
        if (QWidget *side = ShownSideWindow()) {
            if (side->isMinimized())
                side->showNormal();
            side->raise();
            side->activateWindow();
            return;
        }
    }
    FormActivate();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Refused while a side window is open over the table. Otherwise the program ends, also
    // during a run or a deal: they learn of it through MainWindowClosed and finish at once.
    if (ShownSideWindow()) {
        event->ignore();
        return;
    }
    event->accept();
    closed_ = true;
    QCoreApplication::quit();
}

// Disabling a window takes the focus from its controls: the focused control is remembered and
// gets the focus back when the table is enabled again.
void TForm1::enableTable(bool enabled)
{
    if (!enabled && isEnabled())
        focusBeforeDisabled_ = focusWidget();
    setEnabled(enabled);
    if (enabled && focusBeforeDisabled_)
        focusBeforeDisabled_->setFocus(Qt::OtherFocusReason);
}
