/*
 * Draws a fixed-size grid of text columns, with a bold header row when any column has a title and
 * a vertical scroll bar that appears once there are more rows than fit. The constructor measures
 * each column once, in bold, from its title and its widest sample texts. widenTo and
 * setStretchColumn can later grow those widths, and placeScrollBar or resizeEvent then put the
 * scroll bar just right of the last column. setRows sets the scroll range, and paintEvent draws
 * the rows starting from the scroll bar's value. cutText and event use the same geometry to show a
 * cut-short cell's whole text as its tool tip.
 */
#include "card_grid.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Taken off both sides of every column, so a column's text room is its width less 2 * Padding;
// measuring, drawing and cutText must all use it alike.
constexpr int Padding = 4;  // between a cell's edge and its text
const QColor Red(192, 0, 0);
const QColor HeaderBackground(224, 224, 224);

// A text's width as drawRow draws it: word by word, a space between two words.
int paintedWidth(const QFontMetrics &metrics, const QString &text)
{
    // Splitting on single spaces keeps an empty word for each doubled space, so the width counts
    // every space that drawRow advances over. Empty text gives one empty word and a width of 0.
    const QStringList words = text.split(QLatin1Char(' '));
    int width = metrics.horizontalAdvance(QLatin1Char(' ')) * static_cast<int>(words.size() - 1);
    for (const QString &word : words)
        width += metrics.horizontalAdvance(word);
    return width;
}

}  // namespace

// Looks only for the heart or diamond sign anywhere in the text, so any word holding one is drawn
// red, whether or not it is a card.
bool isRedCard(const QString &card)
{
    return card.contains(QChar(0x2665)) || card.contains(QChar(0x2666));  // ♥ ♦
}

CardGrid::CardGrid(
    QWidget *parent, std::vector<Column> columns, int visibleRows, int maxRows, const QFont &font)
    : QWidget(parent), columns_(std::move(columns)), visibleRows_(visibleRows)
{
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every row, the header included, is three pixels taller than the font.
    rowHeight_ = fontMetrics().height() + 3;
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Measured in bold so that a bold row or the header never needs more room than the column
    // gives. For example, a widest text of 60 pixels gives a column of 68.
    for (const Column &column : columns_) {
        int widest = paintedWidth(metrics, column.title);
        for (const QString &text : column.widest)
            widest = std::max(widest, paintedWidth(metrics, text));
        widths_.push_back(widest + 2 * Padding);
        header_ = header_ || !column.title.isEmpty();
    }
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Room for the bar is kept whenever maxRows exceeds visibleRows, even while the bar is hidden,
    // so the widget's width stays the same as rows come and go; otherwise the bar is 0 wide.
    scrollWidth_ = maxRows > visibleRows ? scroll_->sizeHint().width() : 0;
    scroll_->setRange(0, 0);
    scroll_->hide();
    // paintEvent reads the value as the first row shown, so every scroll needs a repaint.
    connect(scroll_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    placeScrollBar();
}

// Sizes the widget from the widths and the rows, adding one pixel of frame on each side. For
// example, columns of 100 and 68, a header, five rows of 18 and a bar 16 wide give 186 by 110.
void CardGrid::placeScrollBar()
{
    int width = 0;
    for (int column : widths_)
        width += column;
    const int top = header_ ? rowHeight_ : 0;
    setFixedSize(width + scrollWidth_ + 2, top + visibleRows_ * rowHeight_ + 2);
    scroll_->setGeometry(width + 1, top + 1, scrollWidth_, visibleRows_ * rowHeight_);
}

// Spreads the shortfall over the columns, with the remainder going one pixel each to the first
// columns: widening by 10 over 3 columns adds 4, 3 and 3.
void CardGrid::widenTo(int width)
{
    const int extra = width - this->width();
    const int count = static_cast<int>(widths_.size());
    if (extra <= 0 || count == 0)
        return;
    for (int c = 0; c < count; ++c)
        widths_[c] += extra / count + (c < extra % count ? 1 : 0);
    placeScrollBar();
}

// Takes the widths at this moment as the base that resizeEvent adds to, so call it after any
// widenTo. The current width becomes the minimum, so the layout may only grow the grid.
void CardGrid::setStretchColumn(int column)
{
    base_ = widths_;
    stretch_ = column;
    setMinimumWidth(width());
    setMaximumWidth(QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Starts again from the base on each resize, so growth never piles up. For example, a minimum of
// 400 and a new width of 460 widen the stretch column by 60. The layout now sets the size, so only
// the bar is moved here.
void CardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (stretch_ < 0)
        return;
    widths_ = base_;
    // at() throws for a stretch column outside the columns.
    widths_.at(static_cast<std::size_t>(stretch_)) += std::max(0, width() - minimumWidth());
    int left = 0;
    for (int column : widths_)
        left += column;
    const int top = header_ ? rowHeight_ : 0;
    scroll_->setGeometry(left + 1, top + 1, scrollWidth_, visibleRows_ * rowHeight_);
}

QStringList CardGrid::titles() const
{
    QStringList titles;
    for (const Column &column : columns_)
        titles << column.title;
    return titles;
}

int CardGrid::textRoom(int column) const
{
    return widths_.at(column) - 2 * Padding;
}

// An equal list leaves the scroll position and the picture as they are. Otherwise the range is the
// count of rows beyond the visible ones: 12 rows with 5 visible allow values 0 to 7.
void CardGrid::setRows(std::vector<Row> rows)
{
    if (rows == rows_)
        return;
    rows_ = std::move(rows);
    const int hidden = std::max(0, static_cast<int>(rows_.size()) - visibleRows_);
    scroll_->setRange(0, hidden);
    scroll_->setPageStep(visibleRows_);
    scroll_->setVisible(hidden > 0);
    update();
}

// The widget is opaque, so everything is painted here: white, a dark grey frame, the header, and
// then only the rows that fit from the scroll value on. Bold is set per row because drawRow
// measures with the painter's font.
void CardGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::darkGray);
    // Adjusted so that the right and bottom frame lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    int top = 1;
    if (header_) {
        painter.fillRect(1, top, width() - 2, rowHeight_, HeaderBackground);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        drawRow(painter, titles(), top);
        top += rowHeight_;
    }
    const int first = scroll_->value();
    // Clamped by the row count so that a short last page reads no row past the end.
    const int last = std::min(static_cast<int>(rows_.size()), first + visibleRows_);
    for (int i = first; i < last; ++i, top += rowHeight_) {
        const Row &row = rows_[i];
        if (row.background.isValid())
            painter.fillRect(1, top, width() - 2, rowHeight_, row.background);
        QFont font = this->font();
        font.setBold(row.bold);
        painter.setFont(font);
        drawRow(painter, row.cells, top);
    }
}

// Word by word, so that each card takes its suit's colour.
void CardGrid::drawRow(QPainter &painter, const QStringList &cells, int top) const
{
    // The painter's current font decides both the width test and the drawing.
    const QFontMetrics metrics = painter.fontMetrics();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    int left = 1;
    for (std::size_t c = 0; c < columns_.size(); left += widths_[c], ++c) {
        // Cells beyond the columns are ignored, and missing cells leave their columns blank.
        if (static_cast<qsizetype>(c) >= cells.size())
            break;
        const QString &text = cells[static_cast<qsizetype>(c)];
        const QRect cell(left + Padding, top, widths_[c] - 2 * Padding, rowHeight_);
        const int textWidth = paintedWidth(metrics, text);
        // Cut-short text is drawn in one black pass, so its cards lose their red.
        if (textWidth > cell.width()) {
            // Cut short with an ellipsis; the whole text shows as the cell's tool tip.
            painter.setPen(Qt::black);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                metrics.elidedText(text, Qt::ElideRight, cell.width()));
            continue;
        }
        int x = cell.left();
        // Right alignment ends the text at the cell's last pixel, and centring halves the slack:
        // 20 pixels of text in a 60-pixel cell start 20 in.
        if (columns_[c].align & Qt::AlignRight)
            x = cell.right() + 1 - textWidth;
        else if (columns_[c].align & Qt::AlignHCenter)
            x = cell.left() + (cell.width() - textWidth) / 2;
        painter.save();
        // The clip stops any word from running into the next column.
        painter.setClipRect(cell);
        for (const QString &word : text.split(QLatin1Char(' '))) {
            painter.setPen(isRedCard(word) ? Red : Qt::black);
            painter.drawText(QRect(x, top, metrics.horizontalAdvance(word) + 1, rowHeight_),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, word);
            x += metrics.horizontalAdvance(word) + space;
        }
        painter.restore();
    }
}

// Maps the point back to a cell the way paintEvent lays rows out, using the row's font to measure.
// With a header of 18, rows of 18 and a scroll value of 3, y = 60 is row 3 + (60 - 19) / 18 = 5.
QString CardGrid::cutText(QPoint at) const
{
    const int top = header_ ? rowHeight_ + 1 : 1;
    if (at.y() < top)
        return {};
    const int row = scroll_->value() + (at.y() - top) / rowHeight_;
    if (row >= std::min(static_cast<int>(rows_.size()), scroll_->value() + visibleRows_))
        return {};
    const Row &shown = rows_[static_cast<std::size_t>(row)];
    QFont font = this->font();
    font.setBold(shown.bold);
    const QFontMetrics metrics(font);
    int left = 1;
    for (std::size_t c = 0; c < columns_.size() && static_cast<qsizetype>(c) < shown.cells.size(); left += widths_[c], ++c) {
        // A point on the frame or on the scroll bar falls in no column and gives "".
        if (at.x() < left || at.x() >= left + widths_[c])
            continue;
        const QString &text = shown.cells[static_cast<qsizetype>(c)];
        return paintedWidth(metrics, text) > widths_[c] - 2 * Padding ? text : QString();
    }
    return {};
}

// Tool tips are answered here. Hiding the tip off a cut cell stops an earlier cell's tip from
// lingering, and returning true marks the event handled either way.
bool CardGrid::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = cutText(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

void CardGrid::wheelEvent(QWheelEvent *event)
{
    // Ignored when there is nothing to scroll, so that the parent gets the wheel.
    if (!scroll_->isVisible()) {
        event->ignore();
        return;
    }
    // One row per 120 units of angle, a standard wheel notch; the scroll bar clamps the value to
    // its range.
    scroll_->setValue(scroll_->value() - event->angleDelta().y() / 120);
    event->accept();
}
