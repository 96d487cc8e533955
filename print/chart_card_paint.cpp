/*
 * Lays a chart card out on a page and paints it with QTextLayout. arrange places the heading, a
 * rule, the foot with its date, and the numbered lines flowing down the columns at one type size,
 * and gives nothing when they do not fit. fit tries type sizes from LargestCardPoints down in half
 * points, in one column and then in two, and picks between them. PaintChartCard draws what fit
 * chose; ChartCardPdf does that into a PDF held in memory.
 */
#include "chart_card_paint.h"

#include <QBuffer>
#include <QFont>
#include <QMarginsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Uses the string's size rather than a terminator to read the UTF-8 bytes.
QString fromText(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont cardFont(double points, bool bold = false)
{
    // The first of these families found is used; the style hint picks some sans serif when neither
    // is.
    QFont font(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A paragraph laid out to a width, and where it goes on the page.
struct Block {
    // Held by pointer so a Block can be moved into vectors; a QTextLayout cannot be copied.
    std::unique_ptr<QTextLayout> layout;
    QPointF at;
    double height = 0;
};

Block paragraph(const QString &text, const QFont &font, QPaintDevice &device, double width,
    Qt::Alignment align = Qt::AlignLeft)
{
    Block block;
    // Laid out for the device, so line heights and widths come in the device's own units.
    block.layout = std::make_unique<QTextLayout>(text, font, &device);
    QTextOption option(align);
    // A word wider than the line is broken anywhere rather than running past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    block.layout->setTextOption(option);
    block.layout->setCacheEnabled(true);
    block.layout->beginLayout();
    // Each line goes at the height taken so far, so height ends as the sum of all line heights.
    for (QTextLine line = block.layout->createLine(); line.isValid(); line = block.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, block.height));
        block.height += line.height();
    }
    block.layout->endLayout();
    return block;
}

// The card arranged on a page at one type size and number of columns.
struct Arrangement {
    std::vector<Block> blocks;
    std::vector<QLineF> rules;  // thin lines under the heading and above the foot
};

std::optional<Arrangement> arrange(const ChartCard &card, QPaintDevice &device, double points, int columns)
{
    const QRectF page(0, 0, device.width(), device.height());
    // Turns points into device units: at 1200 dpi one point is about 16.7 units.
    const double unit = device.logicalDpiY() / 72.0;  // device units a point
    // The small type is three quarters of the size but never under 9 points: 10 gives 9, 14 gives
    // 10.5.
    const double small = std::max(0.75 * points, 9.0);
    Arrangement a;
    double y = 0;
    // Each block goes at the current y, and y then moves past its height plus a gap given in
    // points.
    auto add = [&](Block block, double x, double gapAfter) {
        block.at = QPointF(page.left() + x, page.top() + y);
        y += block.height + gapAfter * unit;
        a.blocks.push_back(std::move(block));
    };
    add(paragraph(fromText(card.Game), cardFont(1.5 * points, true), device, page.width()), 0, 0.15 * points);
    add(paragraph(fromText(card.Chart + ", " + card.Counts), cardFont(1.1 * points), device, page.width()), 0,
        0.4 * points);
    add(paragraph(fromText(card.Pays), cardFont(small), device, page.width()), 0, 0.2 * points);
    add(paragraph(fromText(card.Return + " " + card.GivenAway), cardFont(small), device, page.width()), 0,
        0.4 * points);
    a.rules.emplace_back(page.left(), page.top() + y, page.right(), page.top() + y);
    y += 0.6 * points * unit;

    // The foot: the date, right, at the bottom of the page.
    Block date = paragraph(fromText(card.Date), cardFont(small), device, page.width(), Qt::AlignRight);
    // The foot is placed up from the page's bottom, whatever the heading took.
    const double footTop = page.bottom() - date.height;
    date.at = QPointF(page.left(), footTop);
    a.blocks.push_back(std::move(date));
    // The lines stop 0.6 of the type size above the foot, and the rule goes halfway into that
    // space.
    const double bottom = footTop - 0.6 * points * unit;
    a.rules.emplace_back(
        page.left(), bottom + 0.3 * points * unit, page.right(), bottom + 0.3 * points * unit);

    // The lines, numbered, down one column and on into the next.
    const QFont numberFont = cardFont(points, true), lineFont = cardFont(points);
    const double columnGap = 1.5 * points * unit;
    // Columns share the width less the gaps between them: with 2 columns, each is (width - gap) /
    // 2.
    const double columnWidth = (page.width() - (columns - 1) * columnGap) / columns;
    // Wide enough for a two-digit number in bold plus a space; each number is right-aligned in the
    // gutter less that space.
    const double gutter =
        paragraph(QStringLiteral("00"), numberFont, device, page.width()).layout->lineAt(0).naturalTextWidth()
        + 0.6 * points * unit;
    const double lineGap = 0.35 * points * unit;
    const double top = y;
    int column = 0;
    for (const ChartCardLine &line : card.Lines) {
        Block number = paragraph(
            fromText(line.Number), numberFont, device, gutter - 0.6 * points * unit, Qt::AlignRight);
        Block text = paragraph(fromText(line.Text), lineFont, device, columnWidth - gutter);
        // A line goes on to the next column only when it does not fit and the column already holds
        // something; with no column left the size fails.
        if (y + text.height > bottom && y > top) {
            if (++column == columns)
                return std::nullopt;
            y = top;
        }
        // A single line taller than a whole column cannot fit at this size in any column.
        if (y + text.height > bottom)
            return std::nullopt;
        const double x = page.left() + column * (columnWidth + columnGap);
        number.at = QPointF(x, page.top() + y);
        text.at = QPointF(x + gutter, page.top() + y);
        y += text.height + lineGap;
        a.blocks.push_back(std::move(number));
        a.blocks.push_back(std::move(text));
    }
    return a;
}

// One column in the largest type that fits, down to OneColumnPoints; below that, whichever of
// one column or two takes the larger type (one column when they tie).
std::optional<Arrangement> fit(const ChartCard &card, QPaintDevice &device, CardFit &found)
{
    found = {};
    auto largest = [&](int columns, CardFit &fit) -> std::optional<Arrangement> {
        // Steps down from the largest size, so the first that fits is the largest in that many
        // columns.
        for (double points = LargestCardPoints; points >= SmallestCardPoints; points -= 0.5)
            if (auto a = arrange(card, device, points, columns)) {
                fit = {true, points, columns};
                return a;
            }
        return std::nullopt;
    };
    CardFit one, two;
    std::optional<Arrangement> inOne = largest(1, one);
    // One column wins outright once it fits at OneColumnPoints or more; two are tried only below
    // that.
    if (one.Fits && one.Points >= OneColumnPoints) {
        found = one;
        return inOne;
    }
    std::optional<Arrangement> inTwo = largest(2, two);
    // Two columns need strictly larger type than one; on a tie, or when two never fit, one
    // column's result is given, which is nothing when it too never fit.
    if (two.Fits && (!one.Fits || two.Points > one.Points)) {
        found = two;
        return inTwo;
    }
    found = one;
    return inOne;
}

}  // namespace

// Millimetres on each side, as ChartCardPdf gives them to the writer.
QMarginsF CardMargins()
{
    return QMarginsF(15, 15, 15, 15);
}

CardFit FitChartCard(const ChartCard &card, QPaintDevice &device)
{
    CardFit found;
    // Only the size and columns are kept; the arrangement is dropped.
    fit(card, device, found);
    return found;
}

bool PaintChartCard(QPagedPaintDevice &device, const ChartCard &card, QString &error)
{
    CardFit found;
    const std::optional<Arrangement> a = fit(card, device, found);
    // Reached only when neither one nor two columns fit down to SmallestCardPoints.
    if (!a) {
        error = QStringLiteral("The chart does not fit one page in type of %1 points: %2 lines.")
                    .arg(SmallestCardPoints)
                    .arg(card.Lines.size());
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("The page could not be drawn.");
        return false;
    }
    // Rules are drawn half a point thick in device units.
    painter.setPen(QPen(Qt::black, device.logicalDpiY() / 72.0 * 0.5));
    for (const QLineF &rule : a->rules)
        painter.drawLine(rule);
    for (const Block &block : a->blocks)
        block.layout->draw(&painter, block.at);
    // The painter's end result is returned, so a failure to finish drawing also gives false.
    return painter.end();
}

bool ChartCardPdf(const ChartCard &card, const QPageSize &size, QByteArray &pdf, QString &error)
{
    // The buffer writes straight into pdf, so its earlier contents go first.
    pdf.clear();
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(size);
        writer.setPageMargins(CardMargins(), QPageLayout::Millimeter);
        writer.setTitle(fromText(card.Game + ", " + card.Chart));
        writer.setCreator(QStringLiteral("Zintra"));
        if (!PaintChartCard(writer, card, error)) {
            // Cleared on failure, so the caller never gets a part of a PDF.
            pdf.clear();
            return false;
        }
    }
    return true;
}
