// The program's five windows for the window tests: created once per test program, the main
// window shown and active.
#pragma once

#include <QTest>

#include "poker.h"

inline bool CreateWindowsOnce()
{
    if (!Form1) {
        CreateWindows();
        Form1->show();
        Form1->activateWindow();
    }
    return QTest::qWaitForWindowActive(Form1);
}
