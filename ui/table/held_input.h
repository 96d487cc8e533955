// The player's input that arrives while the table pauses in a deal: held back and handed on
// afterwards, in the order it came, so that no command starts in the middle of a deal while
// the pause itself still handles everything else (painting, and the table being closed).
#pragma once

#include <QEvent>
#include <QPointer>

#include <deque>
#include <memory>

class HeldInput {
public:
    // Whether the event is the player's input as the window system hands it to one of the
    // program's windows (mouse, keys, wheel, touch, tablet, context menu, enter and leave, a
    // close request), or a menu shortcut that the keys matched.
    static bool IsInput(const QObject *receiver, const QEvent *event);

    // Keeps a copy of the event for its receiver; the caller drops the original.
    void hold(QObject *receiver, const QEvent &event);
    bool empty() const { return events_.empty(); }
    // Hands on the oldest event held (to a receiver still alive), and forgets it. It may start
    // a deal whose pause holds more: those come after the ones held before.
    void releaseOldest();
    void clear() { events_.clear(); }

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::deque<Held> events_;
};
