#include "new_game.h"

#include <cstdint>

#include "game.h"

TForm3::TForm3(QWidget *parent) : SideWindow(parent, QStringLiteral("Start New Game"), 231, 109)
{
    // Created in tab order: button, check box, field.
    Button1 = placeControl(new QPushButton(QStringLiteral("Start New Game"), this), 24, 72, 185, 25);
    CheckBox1 = placeControl(new QCheckBox(QStringLiteral("Reset Statistics"), this), 88, 48, 97, 17);
    Edit1 = placeControl(new QLineEdit(QStringLiteral("10000"), this), 88, 16, 121, 21);
    Label1 = placeControl(new QLabel(QStringLiteral("Money : "), this), 24, 21, 41, 13);
    setTabOrder(Button1, CheckBox1);
    setTabOrder(CheckBox1, Edit1);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    controlsCreated();
}

void TForm3::Button1Click()
{
    constexpr std::int32_t DefaultStake = 10000;
    constexpr std::int32_t HighestStake = 999999;

    // Blanks around the number are ignored (" 42 " is 42); anything else that is not a 32-bit
    // number falls back to the default, which is written back so the player sees it.
    std::int32_t credits = numberOrDefault(Edit1, DefaultStake);
    // Out-of-range stakes are corrected in Credits only; the field keeps what was typed.
    if (credits < 0)
        credits = DefaultStake;
    if (credits > HighestStake)
        credits = HighestStake;
    GameState.Credits = credits;

    if (CheckBox1->isChecked())
        ResetStatistics();
    GameState.RestartPending = 1;
    CloseToMainWindow(this);
}
