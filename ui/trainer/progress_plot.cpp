/*
 * Plots, per session, the coins given away per coin bet. setProgress turns the sessions into two
 * value lists (each session's own figure and the SmoothedProgress figure), takes the axis top as
 * NiceCeiling of the largest own figure, and asks for a repaint. paintEvent draws only from those
 * stored lists: the title, the legend, the grid, the red smoothed line and the dots. It reads
 * smoothed_ at every session's index, so it relies on SmoothedProgress giving one value per
 * session.
 */
#include "progress_plot.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "fonts.h"
#include "plot_scale.h"
#include "text.h"

namespace {

const QColor Red(0xc0, 0, 0);  // as the cards of hearts and diamonds

QString number(double value, double top)
{
    // Every tick label uses the top's decimals, so the labels line up. A top of 50 gives 0
    // decimals, 2 gives 1, 0.5 gives 2, 0.05 gives 3, and anything smaller gives 4.
    const int decimals = top >= 10 ? 0 : top >= 1 ? 1 : top >= 0.1 ? 2 : top >= 0.01 ? 3 : 4;
    return QString::fromStdString(FormatFixed(value, decimals));
}

QString dateOf(std::int64_t ms)
{
    // Milliseconds since the epoch, shown as the local date.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

ProgressPlot::ProgressPlot(QWidget *parent) : QWidget(parent)
{
    setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    setMinimumSize(320, 180);
}

QSize ProgressPlot::sizeHint() const
{
    return {520, 220};
}

void ProgressPlot::setProgress(std::vector<SessionPoint> sessions)
{
    sessions_ = std::move(sessions);
    values_.clear();
    smoothed_.clear();
    for (const SessionPoint &session : sessions_)
        values_.push_back(session.GivenAwayPerCoinBet().Value());
    for (const Fraction &value : SmoothedProgress(sessions_, SmoothedSessions))
        smoothed_.push_back(value.Value());
    // Starting at 0 keeps the axis from going below zero, even when every figure is negative.
    double most = 0;
    for (double value : values_)
        most = std::max(most, value);
    top_ = NiceCeiling(most);
    update();
}

void ProgressPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QFontMetrics metrics(font());
    const int line = metrics.height();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(8, 4, width() - 16, line), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Given away per coin bet, by session"));
    painter.setFont(font());
    // With no sessions, only the frame, the title and this note are drawn.
    if (sessions_.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No decisions stored yet"));
        return;
    }

    // The legend, top right: a session's dot, the smoothed line.
    const QString dotText = QStringLiteral("a session");
    const QString lineText = QStringLiteral("last %1 sessions").arg(SmoothedSessions);
    // The legend is laid out from right to left. The line's text ends 8 px from the right edge,
    // with an 18 px red sample just before it. The dot's text ends 34 px before the line's text,
    // and its dot is centred 9 px before the dot's text.
    int x = width() - 8 - metrics.horizontalAdvance(lineText);
    const int legendY = 4 + line / 2;
    painter.drawText(QRect(x, 4, width(), line), Qt::AlignLeft | Qt::AlignVCenter, lineText);
    painter.setPen(QPen(Red, 2));
    painter.drawLine(x - 24, legendY, x - 6, legendY);
    x -= 34 + metrics.horizontalAdvance(dotText);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, 4, width(), line), Qt::AlignLeft | Qt::AlignVCenter, dotText);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(x - 9, legendY), 3, 3);

    // The plot area, with the values' labels on the left and the dates below.
    // Round steps: a fifth of 1 or 5 times a power of ten, a quarter of 2 times one.
    const double mantissa = top_ / std::pow(10.0, std::floor(std::log10(top_)));
    const int Ticks = std::abs(mantissa - 2) < 1e-9 ? 4 : 5;
    const int labelWidth = metrics.horizontalAdvance(number(top_, top_)) + 10;
    // The area leaves a label column on the left, two lines at the top for the title and legend,
    // and two lines below for the dates and the count.
    const QRect area(8 + labelWidth, 4 + 2 * line, width() - 24 - labelWidth, height() - 12 - 4 * line);
    painter.setBrush(Qt::NoBrush);
    for (int t = 0; t <= Ticks; ++t) {
        const double value = top_ * t / Ticks;
        const int y = area.bottom() - area.height() * t / Ticks;
        painter.setPen(t == 0 ? QPen(Qt::black) : QPen(QColor(200, 200, 200)));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, y - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter,
            number(value, top_));
    }
    painter.drawLine(area.bottomLeft(), area.topLeft());

    const std::size_t count = sessions_.size();
    // Sessions are spread evenly with a 6 px inset at each side, and a single session is centred.
    // Values above top_ are drawn at the top edge.
    auto at = [&](std::size_t i, double value) {
        const double px = count == 1 ? area.center().x()
                                     : area.left() + 6 + (area.width() - 12) * double(i) / double(count - 1);
        const double py = area.bottom() - area.height() * std::min(value, top_) / top_;
        return QPointF(px, py);
    };
    QPainterPath smoothed;
    for (std::size_t i = 0; i < count; ++i)
        i == 0 ? smoothed.moveTo(at(i, smoothed_[i])) : smoothed.lineTo(at(i, smoothed_[i]));
    painter.setPen(QPen(Red, 2));
    painter.drawPath(smoothed);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    // Dots shrink past 60 sessions so that they crowd less.
    const double radius = count > 60 ? 2 : 3;
    for (std::size_t i = 0; i < count; ++i)
        painter.drawEllipse(at(i, values_[i]), radius, radius);

    // The first and the last session's dates, and how many sessions lie between.
    const int dateY = area.bottom() + 4;
    // The first date sits at the left and the last at the right. The last is drawn only when it
    // belongs to a different session.
    painter.drawText(QRect(area.left(), dateY, area.width(), line), Qt::AlignLeft | Qt::AlignTop,
        dateOf(sessions_.front().Started));
    if (count > 1)
        painter.drawText(QRect(area.left(), dateY, area.width(), line), Qt::AlignRight | Qt::AlignTop,
            dateOf(sessions_.back().Started));
    painter.drawText(QRect(area.left(), dateY + line, area.width(), line), Qt::AlignHCenter | Qt::AlignTop,
        count == 1 ? QStringLiteral("1 session") : QStringLiteral("%1 sessions").arg(count));
}
