#include "controls.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>

TPanel::TPanel(QWidget *parent, QColor colour) : QWidget(parent), colour_(colour)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::setColor(QColor colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void TPanel::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(event->rect(), colour_);
}

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap &picture, const QPixmap &sharp)
{
    if (picture.cacheKey() == picture_.cacheKey() && sharp.cacheKey() == sharp_.cacheKey())
        return;
    picture_ = picture;
    sharp_ = sharp;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    const QPixmap &shown = devicePixelRatioF() > 1 && !sharp_.isNull() ? sharp_ : picture_;
    if (shown.isNull())
        return;
    QPainter painter(this);
    // Between ratios 1 and 2 the sharp picture is scaled down: smoothly, not by dropping pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, shown);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

TStringGrid::TStringGrid(QWidget *parent, int cellWidth, int cellHeight)
    : QWidget(parent), cellWidth_(cellWidth), cellHeight_(cellHeight)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStringGrid::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= ColCount || row < 0 || row >= RowCount || cells_[column][row] == text)
        return;
    cells_[column][row] = text;
    update(cellRect(column, row));
}

QRect TStringGrid::cellRect(int column, int row) const
{
    return {column * cellWidth_, row * cellHeight_, cellWidth_, cellHeight_};
}

void TStringGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (!drawCell)
        return;
    for (int row = 0; row < RowCount; ++row)
        for (int column = 0; column < ColCount; ++column) {
            const QRect rect = cellRect(column, row);
            if (!rect.intersects(event->rect()))
                continue;
            painter.save();
            painter.setClipRect(rect);
            drawCell(painter, column, row, rect);
            painter.restore();
        }
}

void TButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 3, -4, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

namespace {

// The width that a line edit gives its text: its contents less the text margins and the edit's
// own margin of 2 pixels on either side.
int TextWidthOf(const QLineEdit &field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    option.state |= QStyle::State_Sunken;
    if (field.isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    constexpr int EditMargin = 2;
    return contents.marginsRemoved(field.textMargins()).width() - 2 * EditMargin;
}

// Whether the line edit shows the whole text from its start: as it judges it, with room for
// the glyphs' overhangs and for the cursor.
bool Fits(const QFont &font, const QString &text, int width)
{
    const QFontMetrics metrics(font);
    const int overhang = std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    return overhang + metrics.horizontalAdvance(text) + 1 <= width;
}

}  // namespace

QFont FontToFit(const QLineEdit &field, const QFont &design, const QString &text)
{
    const int width = TextWidthOf(field);
    if (Fits(design, text, width))
        return design;
    QFont font = design;
    for (int size = design.pixelSize() - 1; size > 1; --size) {
        font.setPixelSize(size);
        if (Fits(font, text, width))
            return font;
    }
    font.setPixelSize(1);
    return font;
}
