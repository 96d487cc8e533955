// The main window (the table), start-up and the switching between windows.
#pragma once

#include <QWidget>

#include "headless.h"

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The five windows, created once by CreateWindows and kept for the life of the process.
extern TForm1 *Form1;
extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm4 *Form4;
extern TForm5 *Form5;

// Creates the windows in the order main, statistics, new game, simulation setup, about.
void CreateWindows();

// Shows a side window over the disabled main window / hides it and hands control back.
void OpenSideWindow(QWidget *side);
void CloseToMainWindow(QWidget *side);

// Placeholder until the real table exists.
class TForm1 : public QWidget, public HeadlessDisplay {
public:
    explicit TForm1(QWidget *parent = nullptr);
};
