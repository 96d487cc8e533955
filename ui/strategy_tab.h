// The trainer's "Strategy" tab: the chart the trainer judges by, line by line.
#pragma once

#include <QWidget>

class StrategyTab : public QWidget {
    Q_OBJECT

public:
    StrategyTab();
};
