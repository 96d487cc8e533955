#include "strategy_tab.h"

#include <QLabel>
#include <QVBoxLayout>

#include "fonts.h"

StrategyTab::StrategyTab()
{
    auto *note = new QLabel(QStringLiteral("The chart the trainer judges by comes here."));
    note->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->addWidget(note);
    layout->addStretch();
}
