/*
 * Colours a label and puts a sign before its word according to a CostMark, so the label reads the
 * same without its colours.
 */
#include "distance_mark.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace {

struct Mark {
    QColor background, text;
    QString sign;
};

// Green nothing given away, yellow a little, red more.
Mark markOf(CostMark cost)
{
    // Any value that is neither Right nor Close, Costly included, falls through to red with white
    // text.
    switch (cost) {
    case CostMark::Right: return {QColor(144, 238, 144), Qt::black, QStringLiteral("\u2713")};
    case CostMark::Close: return {QColor(255, 255, 0), Qt::black, QStringLiteral("\u2248")};
    case CostMark::Costly: break;
    }
    return {QColor(0xc0, 0, 0), Qt::white, QStringLiteral("\u2717")};
}

}  // namespace

void showDistance(QLabel *label, CostMark cost, const QString &word)
{
    const Mark mark = markOf(cost);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, mark.background);
    palette.setColor(QPalette::WindowText, mark.text);
    label->setPalette(palette);
    label->setText(mark.sign + QLatin1Char(' ') + word);
}
