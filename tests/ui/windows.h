// The program's five windows for the window tests. Sounds are only recorded, not played: a
// played card click would hold up every deal (the sound layer has its own test).
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QFile>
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

// Answers the file dialog that opens next with the file given.
inline void answerFileDialog(const QString &path)
{
    QTimer::singleShot(0, [path] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();  // the file dialog's own: it takes the file
        }
    });
}

// A pay table of Jacks or Better's lines with pays of no preset (a full house pays 7, a flush
// 6): no chart of it is made in advance.
inline const char *const OwnPayTable = R"({"family": "Jacks or Better", "deck": "standard", "lines": [
    {"id": "royal_flush", "name": "Royal Flush", "hand": "royal_flush"},
    {"id": "straight_flush", "name": "Straight Flush", "hand": "straight_flush"},
    {"id": "four_of_a_kind", "name": "Four of a Kind", "hand": "four_of_a_kind"},
    {"id": "full_house", "name": "Full House", "hand": "full_house"},
    {"id": "flush", "name": "Flush", "hand": "flush"},
    {"id": "straight", "name": "Straight", "hand": "straight"},
    {"id": "three_of_a_kind", "name": "Three of a Kind", "hand": "three_of_a_kind"},
    {"id": "two_pairs", "name": "Two Pairs", "hand": "two_pairs"},
    {"id": "jacks_or_better", "name": "Jacks or Better", "hand": "pair", "min_rank": "J"}],
  "games": [
    {"id": "mine-7-6", "name": "My 7/6 Jacks", "pays": {"royal_flush": [250, 800], "straight_flush": 50,
      "four_of_a_kind": 25, "full_house": 7, "flush": 6, "straight": 4, "three_of_a_kind": 3, "two_pairs": 2,
      "jacks_or_better": 1}}]})";

// Writes the pay table above into the folder; the file's path.
inline QString writeOwnPayTable(const QString &folder)
{
    QFile file(folder + QStringLiteral("/mine.json"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(OwnPayTable);
    return file.fileName();
}
