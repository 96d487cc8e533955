// The new game window: a new stake, optionally with the statistics cleared.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "side_window.h"

class TForm3 : public SideWindow {
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);

    QPushButton *Button1;  // "Start New Game"
    QCheckBox *CheckBox1;  // "Reset Statistics"
    QLineEdit *Edit1;      // the stake
    QLabel *Label1;

    // Stores the stake in Credits (10000 for text that is no number or is negative, at most
    // 999999), clears the statistics when asked, requests the restart and closes. The restart
    // itself happens when the main window becomes active again.
    void Button1Click();
};
