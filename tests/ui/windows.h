// The program's five windows for the window tests. Sounds are only recorded, not played: a
// played card click would hold up every deal (the sound layer has its own test).
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// Clicks the trigger and answers the question it asks with the button of that text once it
// shows; returns the question and its detail, a line each ("" when none was asked).
inline QString answerQuestion(QAbstractButton *trigger, const QString &answer)
{
    QString question;
    QTimer::singleShot(0, [&question, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        question = box->text() + "\n" + box->informativeText();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    QTest::mouseClick(trigger, Qt::LeftButton);
    return question;
}
