#include "windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include "about.h"
#include "game.h"
#include "new_game.h"
#include "poker.h"
#include "simul.h"
#include "stats.h"
#include "text.h"
#include "trainer_window.h"

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
TForm4 *Form4 = nullptr;
TForm5 *Form5 = nullptr;

namespace {

TrainerWindow *trainerWindow = nullptr;

}  // namespace

void ApplyRegionalSettings()
{
    SetDecimalSeparator(QString(QLocale().decimalPoint()).toStdString());
}

void CreateWindows()
{
    ApplyRegionalSettings();
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5;
}

int RunWindows()
{
    const int code = QApplication::exec();
    DestroyTrainerWindow();
    return code;
}

QWidget *MainWindow()
{
    return Form1;
}

QWidget *ShownSideWindow()
{
    for (QWidget *side : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3),
             static_cast<QWidget *>(Form4), static_cast<QWidget *>(Form5)})
        if (side && side->isVisible())
            return side;
    return nullptr;
}

void OpenSideWindow(QWidget *side)
{
    Form1->enableTable(false);
    side->setVisible(true);
    side->setEnabled(true);
    side->raise();
    side->activateWindow();
}

void CloseToMainWindow(QWidget *side)
{
    side->hide();
    Form1->enableTable(true);
    Form1->show();
    Form1->raise();
    Form1->activateWindow();
    // During a run (the new game window opened when the credits ran out) the restart asked
    // for cannot wait for the activation: the run would play on at full speed with the new
    // credits until it next looks at its input. It is carried out now, inside the run's message
    // handling, as a nested activation would do it.
    if (GameState.SimulationState == 2) {
        Form1->FormActivate();
        return;
    }
    // Without a window manager the activation may come late or not at all.
    QTimer::singleShot(0, Form1, &TForm1::FormActivate);
}

TrainerWindow *TheTrainerWindow()
{
    return trainerWindow;
}

void OpenTrainerWindow()
{
    if (!trainerWindow)
        trainerWindow = new TrainerWindow(Form1);
    trainerWindow->open();
}

void DestroyTrainerWindow()
{
    delete trainerWindow;
    trainerWindow = nullptr;
}
