// The about window: the built-in help.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>

#include "side_window.h"

// The help text: plain ASCII lines of at most 62 characters, no line break after the last.
extern const char *const HelpText;

class TForm5 : public SideWindow {
    Q_OBJECT

public:
    explicit TForm5(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;  // the help text, read-only; has the focus at the first opening
    QPushButton *Button1;   // "Close"

    void Button1Click();
};
