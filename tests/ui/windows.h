// The program's five windows for the window tests. Sounds are only recorded, not played: a
// played card click would hold up every deal (the sound layer has its own test).
#pragma once

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "poker.h"

// The trainer's history goes to a data folder of the test program's own (removed at its end),
// never to the account's.
inline QString TestDataFolder()
{
    static const QTemporaryDir folder;
    return folder.path();
}

inline void CreateTestWindows()
{
    qputenv("XDG_DATA_HOME", TestDataFolder().toUtf8());
    CreateWindows();
    Form1->Sound.SkipPlayback = true;
}

// The hold button under card position 1..5.
inline QPushButton *holdButton(int position)
{
    QPushButton *const buttons[] = {
        Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button5};
    return buttons[position - 1];
}

// Created once per test program, the main window shown and active.
inline bool CreateWindowsOnce()
{
    if (!Form1) {
        CreateTestWindows();
        Form1->show();
        Form1->activateWindow();
    }
    return QTest::qWaitForWindowActive(Form1);
}
