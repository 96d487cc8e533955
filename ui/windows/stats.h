// The statistics window: hands played per category, coins bet and won, with percentages.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "side_window.h"

class TForm2 : public SideWindow {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QPushButton *BitBtn1;   // "Close"
    QPlainTextEdit *Memo1;  // the report; the player may type into it until it is rebuilt

    // Replaces the text of Memo1 with the 17-line report of the counters as they are now.
    void BuildStatisticsReport();

    void BitBtn1Click();
    void FormActivate();

protected:
    // Esc moves the focus on to the next control, as Tab would, and then closes.
    bool FormKeyPress(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    // The control that had the focus when the window was hidden has it again at the next
    // opening.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QWidget> focusedControl;
};
