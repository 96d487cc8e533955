// Start-up and the switching between the program's five windows: the table and the four side
// windows that open over it. Side windows include this instead of the table's own header.
#pragma once

class QWidget;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TrainerWindow;

// The five windows, created once by CreateWindows and kept for the life of the process.
extern TForm1 *Form1;
extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm4 *Form4;
extern TForm5 *Form5;

// Creates the windows in the order main, statistics, new game, simulation setup, about, after
// taking the decimal separator from the user's regional settings (ApplyRegionalSettings).
void CreateWindows();
// Runs the message loop until the table is closed, then ends the trainer window
// (DestroyTrainerWindow); returns the loop's exit code.
int RunWindows();
void ApplyRegionalSettings();

// The table as a plain widget, for code that needs no more of it; null before CreateWindows.
QWidget *MainWindow();

// The side window on screen, if any (at most one is open at a time); null when none is.
QWidget *ShownSideWindow();

// Shows a side window over the disabled main window / hides it and hands control back.
void OpenSideWindow(QWidget *side);
void CloseToMainWindow(QWidget *side);

// The trainer window beside the table, created at its first opening (null until then). Opening
// it leaves the table enabled and keeping the keyboard.
TrainerWindow *TheTrainerWindow();
void OpenTrainerWindow();
// Destroys the trainer window: the work its tabs run in the background is stopped and waited
// for. Called when the message loop is over, before the program's static data goes (the work
// reads it); the next opening makes a new one.
void DestroyTrainerWindow();
