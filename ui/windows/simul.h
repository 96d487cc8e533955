// The simulation setup window: number of hands, strategy and bet of a simulation.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "side_window.h"

class TForm4 : public SideWindow {
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);

    QPushButton *Button1;        // "Go"
    QLineEdit *Edit1;            // number of hands
    QGroupBox *RadioGroup1;      // the frame behind the two strategy buttons
    QRadioButton *RadioButton1;  // "No Strategy (33.6%)"
    QRadioButton *RadioButton2;  // "Basic Strategy (99.2%)"
    QButtonGroup *Strategies;
    // Bet value "1".."5". The simulation runner reads currentIndex() for every hand it plays
    // (coins = index + 1); the list offers only the five items, so an index is always chosen.
    QComboBox *ComboBox1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;

    // Stores the number of hands (1000 for text that is no 32-bit number; 0 and negatives
    // as typed) and the strategy, requests the run and closes. The run starts when the main
    // window becomes active again.
    void Button1Click();
};
