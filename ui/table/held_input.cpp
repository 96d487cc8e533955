#include "held_input.h"

#include <QCoreApplication>
#include <QWindow>

bool HeldInput::IsInput(const QObject *receiver, const QEvent *event)
{
    if (event->type() == QEvent::Shortcut)
        return true;  // to the menu item or shortcut object that the keys matched
    if (!receiver->isWindowType())
        return false;  // on its way from a window to its controls, or sent by the program
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Close: return true;
    default: return false;
    }
}

void HeldInput::hold(QObject *receiver, const QEvent &event)
{
    events_.push_back({receiver, std::unique_ptr<QEvent>(event.clone())});
}

void HeldInput::releaseOldest()
{
    Held oldest = std::move(events_.front());
    events_.pop_front();
    if (oldest.receiver)
        QCoreApplication::sendEvent(oldest.receiver, oldest.event.get());
}
