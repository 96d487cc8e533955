// The table's key preview and the stop keys of a simulation.
#include "poker.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

// Sees every event of the program: keeps track of the stop keys and previews the characters
// typed in this window before its focused control gets them.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    trackStopKeys(event);
    // A pause holds the player's input back until the deal is over, all but the table's own
    // close request: closing the table ends the program at once, also in the middle of a deal.
    // Once the table is closing nothing is held: the close requests that ending the program
    // sends the other windows go through (held, they would be asked again and again).
    if (pausing_ && !closed_ && HeldInput::IsInput(watched, event)
        && !(event->type() == QEvent::Close && watched == static_cast<QObject *>(windowHandle()))) {
        heldInput_.hold(watched, *event);
        return true;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this || !isEnabled())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter clicks the focused button, as Space does.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            button->click();
            return true;
        }
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
        || key->text().size() != 1)
        return false;
    return FormKeyPress(key->text().front());
}

void TForm1::trackStopKeys(QEvent *event)
{
    // A key released while another program has the keyboard never reports its release here.
    if (event->type() == QEvent::ApplicationDeactivate) {
        shiftDown_ = escapeDown_ = false;
        return;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool down = event->type() == QEvent::KeyPress;
    if (!down && key->isAutoRepeat())
        return;
    if (key->key() == Qt::Key_Shift)
        shiftDown_ = down;
    else if (key->key() == Qt::Key_Escape)
        escapeDown_ = down;
}

bool TForm1::FormKeyPress(QChar key)
{
    switch (key.unicode()) {
    case 'a':
    case 'A':
    case 'h':
    case 'H': ToggleHold(1); return true;
    case 's':
    case 'S':
    case 'j':
    case 'J': ToggleHold(2); return true;
    case 'd':
    case 'D':
    case 'k':
    case 'K': ToggleHold(3); return true;
    case 'f':
    case 'F':
    case 'l':
    case 'L': ToggleHold(4); return true;
    case 'g':
    case 'G':
    case ';': ToggleHold(5); return true;
    case 'z':
    case 'Z':
    case ',': BetOne(); return true;
    case 'x':
    case 'X':
    case '.': DealOrDraw(); return true;
    default: return false;
    }
}

bool TForm1::StopKeyDown() const
{
    return shiftDown_ || escapeDown_;
}
