// What the four side windows (statistics, new game, simulation setup, about) have in common:
// a fixed-size dialog frame with a close box only, on top of the main window and centred over
// it, green, and a key preview that takes Esc away from the focused control and closes the
// window through CloseToMainWindow.
#pragma once

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <string>

#include "fonts.h"
#include "text.h"
#include "windows.h"

// The number typed into a field: a signed 32-bit decimal (blanks around it are ignored). Any
// other text gives the fallback, which is written back into the field so the player sees it.
inline std::int32_t numberOrDefault(QLineEdit *field, std::int32_t fallback)
{
    std::int32_t value = 0;
    if (ParseInt32(field->text().toStdString(), value))
        return value;
    field->setText(QString::number(fallback));
    return fallback;
}

// Green with black text in the designer's dialog font, as every window beside the table.
inline void useSideWindowLook(QWidget *window)
{
    QPalette green = window->palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    green.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(green);
    window->setAutoFillBackground(true);
    window->setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
}

// White with black text, as the table's message line: the memos and the trainer's boxes.
inline void useWhiteLook(QWidget *control)
{
    QPalette white = control->palette();
    for (QPalette::ColorRole background : {QPalette::Window, QPalette::Base})
        white.setColor(background, Qt::white);
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text})
        white.setColor(text, Qt::black);
    control->setPalette(white);
}

// A bold heading over a part of a trainer page.
inline QLabel *trainerHeading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(designFont(QStringLiteral("MS Sans Serif"), 12, true));
    label->setWordWrap(true);  // a narrow window wraps it rather than widening the page
    return label;
}

// Asks a question in the side windows' look before something is lost: the action's button or
// Cancel, which Esc and Enter choose. True for the action.
inline bool askToConfirm(QWidget *parent, const QString &question, const QString &detail, const QString &action)
{
    QMessageBox box(QMessageBox::Question, parent->window()->windowTitle(), question, QMessageBox::NoButton, parent);
    box.setInformativeText(detail);
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    useSideWindowLook(&box);
    QPushButton *confirm = box.addButton(action, QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == confirm;
}

template <class Control> Control *placeControl(Control *control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
    return control;
}

class SideWindow : public QDialog {
public:
    SideWindow(QWidget *parent, const QString &caption, int clientWidth, int clientHeight) : QDialog(parent)
    {
        setWindowTitle(caption);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint);
        setFixedSize(clientWidth, clientHeight);
        useSideWindowLook(this);
    }

protected:
    // Key preview: every key press aimed at one of the window's controls passes here first;
    // true consumes it. The default closes the window on Esc.
    virtual bool FormKeyPress(QKeyEvent *event)
    {
        if (event->key() != Qt::Key_Escape)
            return false;
        CloseToMainWindow(this);
        return true;
    }

    // Call once the controls exist. Installs the key preview on every control. Buttons answer
    // Enter only while they have the focus, as on the original desktop: Enter in a text field
    // presses no button. Captions grow where the stand-in font is wider than the designer's,
    // as labels sized to their text did there, instead of being cut off.
    void controlsCreated()
    {
        installEventFilter(this);
        for (QWidget *control : findChildren<QWidget *>()) {
            control->installEventFilter(this);
            if (auto *button = qobject_cast<QPushButton *>(control)) {
                button->setAutoDefault(false);
                button->setDefault(false);
            }
            if (qobject_cast<QLabel *>(control) || qobject_cast<QCheckBox *>(control)
                || qobject_cast<QRadioButton *>(control))
                control->resize(control->size().expandedTo(control->sizeHint()));
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (FormKeyPress(key))
            return true;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->click();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

    // QDialog's own Esc handling and anything else that rejects the dialog.
    void reject() override { CloseToMainWindow(this); }

    // Close box, system menu, Alt+F4.
    void FormClose() { CloseToMainWindow(this); }

    void closeEvent(QCloseEvent *event) override
    {
        if (isVisible())
            FormClose();
        event->accept();
    }

    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (event->spontaneous())
            return;
        CentreOverMainWindow();
        // The focused control shows its focus mark from the start, as after a Tab, so that
        // the player sees what Space or Enter would press.
        setAttribute(Qt::WA_KeyboardFocusChange);
    }

private:
    // Places the window's frame centred over the main window's frame. The client area is
    // placed, not the frame: before the first opening the window manager has not framed the
    // window yet, and the main window's frame margins stand in for its own.
    void CentreOverMainWindow()
    {
        QWidget *main = MainWindow();
        if (!main || main == this)
            return;
        QMargins margins = FrameMargins(this);
        if (margins.isNull())
            margins = FrameMargins(main);
        QRect frame(QPoint(), size().grownBy(margins));
        frame.moveCenter(main->geometry().marginsAdded(FrameMargins(main)).center());
        setGeometry(frame.marginsRemoved(margins));
    }

    static QMargins FrameMargins(QWidget *window)
    {
        return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    }
};

// The trainer's texts from the core.
inline QString fromText(const std::string &text)
{
    return QString::fromStdString(text);
}
