#include "poker.h"

#include "about.h"
#include "game.h"
#include "new_game.h"
#include "simul.h"
#include "stats.h"

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
TForm4 *Form4 = nullptr;
TForm5 *Form5 = nullptr;

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    AttachDisplay(*this);
    InitialiseGame();
}

void CreateWindows()
{
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5;
}

void OpenSideWindow(QWidget *side)
{
    Form1->setEnabled(false);
    side->show();
}

void CloseToMainWindow(QWidget *side)
{
    side->hide();
    Form1->setEnabled(true);
}
