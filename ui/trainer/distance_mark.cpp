#include "distance_mark.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace {

struct Mark {
    QColor background, text;
    QString sign;
};

// Green the chart's play (or better), yellow a near miss, red further off.
Mark markOf(RuleDistance kind)
{
    switch (kind) {
    case RuleDistance::ChartPlay:
    case RuleDistance::BeatsChart: return {QColor(144, 238, 144), Qt::black, QStringLiteral("\u2713")};
    case RuleDistance::OtherCards:
    case RuleDistance::NextLine: return {QColor(255, 255, 0), Qt::black, QStringLiteral("\u2248")};
    case RuleDistance::OffChart: break;
    }
    return {QColor(0xc0, 0, 0), Qt::white, QStringLiteral("\u2717")};
}

}  // namespace

void showDistance(QLabel *label, RuleDistance kind, const QString &word)
{
    const Mark mark = markOf(kind);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, mark.background);
    palette.setColor(QPalette::WindowText, mark.text);
    label->setPalette(palette);
    label->setText(mark.sign + QLatin1Char(' ') + word);
}
