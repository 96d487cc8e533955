/*
 * Provides two plot widgets that share a frame helper and an x-tick helper. SurvivalPlot draws the
 * chance of finishing against the bankroll in bets, from a vector indexed by bankroll, and marks
 * one chosen bankroll. ResultPlot draws a histogram of the final result in bets, from a
 * distribution that starts at the lowest result, with the broke share as a black bar. Each setter
 * stores the figures, derives the x range's end and calls update(); paintEvent reads only those
 * stored fields. clear empties the data, so that painting shows just the frame (and the note, for
 * ResultPlot).
 */
#include "risk_plot.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "fonts.h"
#include "plot_scale.h"
#include "text.h"

namespace {

const QColor Red(0xc0, 0, 0);  // as the cards of hearts and diamonds
const QColor Grey(200, 200, 200);

QString grouped(std::int64_t value)
{
    // The English locale groups thousands with commas whatever the system locale is, so 12345
    // shows as "12,345".
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(value));
}

// Paints the white box, its black border and the bold title on the first line, then leaves the
// normal font set for the caller.
void frame(QPainter &painter, const QWidget &widget, const QString &title)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(widget.rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
    QFont bold = widget.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(8, 4, widget.width() - 16, QFontMetrics(widget.font()).height()),
        Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(widget.font());
}

// Ticks along the x axis of an area: round steps from `from` to `to`.
void xTicks(QPainter &painter, const QRect &area, double from, double to, int line, const QString &unit)
{
    // The step is NiceCeiling of a sixth of the range, so about six ticks fit. Ticks start at the
    // first multiple of the step at or above `from`. The 1e-9 lets a tick that lands exactly on
    // `to` survive rounding in the repeated additions.
    const double step = NiceCeiling((to - from) / 6);
    for (double v = std::ceil(from / step) * step; v <= to + 1e-9; v += step) {
        const int x = area.left() + static_cast<int>(std::lround((v - from) / (to - from) * area.width()));
        painter.setPen(Grey);
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.setPen(Qt::black);
        painter.drawLine(x, area.bottom(), x, area.bottom() + 3);
        // Tick labels are rounded to whole bets.
        painter.drawText(QRect(x - 40, area.bottom() + 4, 80, line), Qt::AlignHCenter | Qt::AlignTop,
            grouped(static_cast<std::int64_t>(std::llround(v))));
    }
    painter.drawText(QRect(area.left(), area.bottom() + 4 + line, area.width(), line),
        Qt::AlignHCenter | Qt::AlignTop, unit);
}

}  // namespace

SurvivalPlot::SurvivalPlot(QWidget *parent) : QWidget(parent)
{
    setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    setMinimumSize(320, 180);
}

void SurvivalPlot::setSurvival(std::vector<double> survival, int hands, int marked)
{
    survival_ = std::move(survival);
    hands_ = hands;
    marked_ = marked;
    // Up to where nearly everyone finishes, and past the marked bankroll.
    int end = static_cast<int>(survival_.size()) - 1;
    for (int b = 1; b < static_cast<int>(survival_.size()); ++b)
        if (survival_[static_cast<std::size_t>(b)] >= 0.999) {
            end = b;
            break;
        }
    end_ = std::max({end, marked_ + marked_ / 5, 10});
    update();
}

void SurvivalPlot::clear()
{
    survival_.clear();
    // An end of 0 is never divided by, because paintEvent returns on an empty vector first.
    end_ = 0;
    update();
}

void SurvivalPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    // A hand count of 0 gives the title for a session without a fixed length.
    frame(painter, *this,
        hands_ ? QStringLiteral("Chance to finish %1 hands, by bankroll").arg(grouped(hands_))
               : QStringLiteral("Chance to finish the session, by bankroll"));
    if (survival_.empty())
        return;
    // The label column is as wide as the widest label, "100 %".
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("100 %")) + 10;
    const QRect area(8 + labelWidth, 4 + 2 * line, width() - 24 - labelWidth, height() - 12 - 4 * line);
    for (int t = 0; t <= 4; ++t) {
        const int y = area.bottom() - area.height() * t / 4;
        painter.setPen(t == 0 ? QPen(Qt::black) : QPen(Grey));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, y - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("%1 %").arg(25 * t));
    }
    xTicks(painter, area, 0, end_, line, QStringLiteral("bankroll (bets)"));
    painter.drawLine(area.bottomLeft(), area.topLeft());

    // The bankroll runs linearly from 0 to end_ across the area, and the chance runs from 0 to 1
    // up its height.
    auto at = [&](double bankroll, double chance) {
        return QPointF(area.left() + area.width() * bankroll / end_, area.bottom() - area.height() * chance);
    };
    QPainterPath curve;
    // The curve starts at bankroll 0 with chance 0; survival_[0] is never read. Past the vector's
    // end, the chance is taken as 1.
    curve.moveTo(at(0, 0));
    for (int b = 1; b <= end_; ++b)
        curve.lineTo(
            at(b, b < static_cast<int>(survival_.size()) ? survival_[static_cast<std::size_t>(b)] : 1.0));
    painter.setPen(QPen(Red, 2));
    painter.drawPath(curve);
    // The marker is drawn only inside the plotted range. Dashed lines run down to the x axis and
    // across to the value axis. The label is shifted left so it ends at the area's right edge, and
    // kept at least one line below the area's top.
    if (marked_ > 0 && marked_ <= end_) {
        const double chance =
            marked_ < static_cast<int>(survival_.size()) ? survival_[static_cast<std::size_t>(marked_)] : 1.0;
        const QPointF point = at(marked_, chance);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(point, QPointF(point.x(), area.bottom()));
        painter.drawLine(point, QPointF(area.left(), point.y()));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawEllipse(point, 3.5, 3.5);
        const QString text =
            QStringLiteral("%1 bets: %2 %").arg(grouped(marked_)).arg(100 * chance, 0, 'f', 1);
        const int w = metrics.horizontalAdvance(text);
        const double x = std::min(point.x() + 8, double(area.right() - w));
        painter.drawText(QPointF(x, std::max(point.y() + line + 2, double(area.top() + line))), text);
    }
}

ResultPlot::ResultPlot(QWidget *parent) : QWidget(parent)
{
    setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    setMinimumSize(320, 180);
}

void ResultPlot::setResult(const SessionFigures &figures)
{
    note_.clear();
    hands_ = figures.Hands;
    lowest_ = figures.Lowest;
    chances_ = figures.Distribution;
    broke_ = chances_.empty() ? 0 : chances_[0];
    percentiles_ = figures.Stopped.Percentiles;
    // Bars up to the 99th percentile, and some room past the 95th: a royal flush's long tail
    // is summed up as a share beyond.
    end_ = std::max(percentiles_[6], lowest_ + 10);
    beyond_ = 0;
    for (std::size_t i = 0; i < chances_.size(); ++i)
        if (lowest_ + static_cast<std::int64_t>(i) > end_)
            beyond_ += chances_[i];
    update();
}

void ResultPlot::clear(const QString &note)
{
    chances_.clear();
    note_ = note;
    update();
}

void ResultPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    frame(painter, *this,
        hands_ ? QStringLiteral("Result after %1 hands, stopping when broke").arg(grouped(hands_))
               : QStringLiteral("Result of the session"));
    if (chances_.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, note_);
        return;
    }
    // Bars of whole bets pooled so that about 60 fit; the broke bar on its own at the left.
    const std::int64_t span = end_ - lowest_ + 1;
    // The span counts both ends. Lowest -100 and end 250 give a span of 351, a pool of (351 + 59)
    // / 60 = 6 results per bar, and (351 + 5) / 6 = 59 bars.
    const std::int64_t pool = std::max<std::int64_t>(1, (span + 59) / 60);
    const std::int64_t bars = (span + pool - 1) / pool;
    std::vector<double> heights(static_cast<std::size_t>(bars), 0.0);
    // Index 0, broke, is left out here and drawn on its own later. Results past end_ are already
    // counted in beyond_.
    for (std::size_t i = 1; i < chances_.size(); ++i) {
        const std::int64_t result = lowest_ + static_cast<std::int64_t>(i);
        if (result <= end_)
            heights[static_cast<std::size_t>((result - lowest_) / pool)] += chances_[i];
    }
    double most = broke_;
    for (double h : heights)
        most = std::max(most, h);
    // The top is rounded in percent, so the round steps apply to the percent labels. A highest bar
    // of 0.037 rounds as 3.7, then is turned back into a share.
    const double top = NiceCeiling(most * 100) / 100;

    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("100 %")) + 10;
    const QRect area(8 + labelWidth, 4 + 2 * line, width() - 24 - labelWidth, height() - 12 - 4 * line);
    for (int t = 0; t <= 4; ++t) {
        const int y = area.bottom() - area.height() * t / 4;
        painter.setPen(t == 0 ? QPen(Qt::black) : QPen(Grey));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(Qt::black);
        const double value = 100 * top * t / 4;
        painter.drawText(QRect(4, y - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("%1 %").arg(value, 0, 'f',
                value >= 10 || value == 0 ? 0
                    : value >= 1          ? 1
                                          : 2));
    }
    // The range ends at end_ + 1, so that the bar for end_ has room up to the right edge.
    xTicks(painter, area, double(lowest_), double(end_ + 1), line, QStringLiteral("result (bets)"));
    painter.drawLine(area.bottomLeft(), area.topLeft());

    const double barWidth = double(area.width()) / double(bars);
    painter.setPen(Qt::NoPen);
    for (std::int64_t b = 0; b < bars; ++b) {
        const double h = area.height() * heights[static_cast<std::size_t>(b)] / top;
        painter.setBrush(Red);
        painter.drawRect(QRectF(
            area.left() + barWidth * double(b) + 0.5, area.bottom() - h, std::max(barWidth - 1, 1.0), h));
    }
    // The broke: a black bar at minus the bankroll.
    const double brokeHeight = area.height() * broke_ / top;
    painter.setBrush(Qt::black);
    // The broke bar is drawn after the red bars, in the first bar's place and over it. It is kept
    // at least 2 px wide so that it still shows when bars are thin.
    painter.drawRect(
        QRectF(area.left() + 0.5, area.bottom() - brokeHeight, std::max(barWidth - 1, 2.0), brokeHeight));

    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // For example: "broke (black): 4.2 %   median 15   beyond 250: 0.8 %".
    const QString legend = QStringLiteral("broke (black): %1 %   median %2   beyond %3: %4 %")
                               .arg(100 * broke_, 0, 'f', 1)
                               .arg(grouped(percentiles_[3]))
                               .arg(grouped(end_))
                               .arg(100 * beyond_, 0, 'f', 1);
    painter.drawText(QRect(area.left() + 4, area.top(), area.width() - 8, line),
        Qt::AlignRight | Qt::AlignVCenter, legend);
}
