#include "simul.h"

#include <cstdint>

#include "game.h"

TForm4::TForm4(QWidget *parent) : SideWindow(parent, QStringLiteral("Simulate"), 255, 201)
{
    // Created in tab order; the frame first so that the radio buttons, which belong to the
    // window and not to the frame, lie on top of it.
    RadioGroup1 = placeControl(new QGroupBox(this), 24, 8, 209, 65);
    RadioGroup1->setFocusPolicy(Qt::NoFocus);
    // An etched frame, as a caption-less radio group is drawn on the original desktop.
    RadioGroup1->setStyleSheet(QStringLiteral("QGroupBox { border: 2px groove #c0c0c0; }"));
    Button1 = placeControl(new QPushButton(QStringLiteral("Go"), this), 24, 144, 209, 25);
    Edit1 = placeControl(new QLineEdit(QStringLiteral("1000"), this), 112, 80, 121, 21);
    RadioButton1 =
        placeControl(new QRadioButton(QStringLiteral("No Strategy (33.6%)"), this), 32, 24, 113, 17);
    RadioButton2 =
        placeControl(new QRadioButton(QStringLiteral("Basic Strategy (99.2%)"), this), 32, 48, 153, 17);
    ComboBox1 = placeControl(new QComboBox(this), 112, 112, 121, 21);
    Label1 = placeControl(new QLabel(QStringLiteral("Number of runs :"), this), 23, 83, 78, 13);
    Label3 = placeControl(new QLabel(QStringLiteral("Bet value"), this), 26, 116, 45, 13);
    Label2 = placeControl(
        new QLabel(QStringLiteral("! Press ESC/SHIFT to stop simulation !"), this), 17, 179, 221, 13);

    Strategies = new QButtonGroup(this);
    Strategies->setExclusive(true);
    Strategies->addButton(RadioButton1, 1);
    Strategies->addButton(RadioButton2, 2);
    // Only the checked strategy is a tab stop; the arrow keys move between the two and check
    // the one they reach. A click still gives the focus.
    for (QAbstractButton *button : Strategies->buttons()) {
        button->setFocusPolicy(Qt::ClickFocus);
        connect(button, &QAbstractButton::toggled, button,
            [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
    }
    RadioButton2->setChecked(true);

    ComboBox1->setEditable(false);
    ComboBox1->addItems({"1", "2", "3", "4", "5"});
    ComboBox1->setCurrentIndex(0);

    QFont bold = font();
    bold.setBold(true);
    Label2->setFont(bold);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);

    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, ComboBox1);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    controlsCreated();
}

void TForm4::Button1Click()
{
    constexpr std::int32_t DefaultRuns = 1000;

    GameState.SimulationStrategy = 0;
    // No range check: 0 and negative numbers are stored as typed (the runner plays at least
    // one hand). Text that is no 32-bit number falls back to the default, written back.
    const std::int32_t runs = numberOrDefault(Edit1, DefaultRuns);
    GameState.SimulationRuns = runs;

    if (RadioButton1->isChecked())
        GameState.SimulationStrategy = 1;
    if (RadioButton2->isChecked())
        GameState.SimulationStrategy = 2;
    if (GameState.SimulationStrategy > 0)
        GameState.SimulationState = 1;
    CloseToMainWindow(this);
}
