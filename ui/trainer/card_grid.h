// A white grid of text in aligned columns under an optional header row, as the trainer shows
// holds, its record and mistakes: cards of hearts and diamonds in red, a row may have its own
// background and be bold. With more rows than fit, the rows scroll under a fixed header. Each
// column is as wide as the widest text it is to hold, in bold; a longer text is cut short with
// an ellipsis, and shows whole as the cell's tool tip.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QScrollBar;

// True for the text of a card of hearts or diamonds ("A♥", "10♦"), which shows in red.
bool isRedCard(const QString &card);

class CardGrid : public QWidget {
public:
    struct Column {
        QString title;
        QStringList widest;  // the widest texts the column is to hold
        Qt::Alignment align = Qt::AlignLeft;
    };
    struct Row {
        QStringList cells;
        QColor background;  // invalid: white
        bool bold = false;

        bool operator==(const Row &other) const = default;
    };

    // A header row only when some column has a title; room for a scroll bar only when there
    // may be more rows than are visible.
    CardGrid(QWidget *parent, std::vector<Column> columns, int visibleRows, int maxRows, const QFont &font);

    const std::vector<Row> &rows() const { return rows_; }
    QStringList titles() const;
    void setRows(std::vector<Row> rows);
    // Widens the columns evenly until the grid is this wide (never narrows it).
    void widenTo(int width);
    // From now on the grid takes the width its layout gives, never less than now, the column
    // taking all of the extra (for a column that may hold long texts).
    void setStretchColumn(int column);
    // The width of a column less the room kept at its edges: its widest text fits in that.
    int textRoom(int column) const;
    // The whole text of the cell at the point when it is cut short there; "" otherwise.
    QString cutText(QPoint at) const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void placeScrollBar();
    void drawRow(QPainter &painter, const QStringList &cells, int top) const;

    std::vector<Column> columns_;
    std::vector<int> widths_;
    std::vector<int> base_;  // the widths without the stretch
    int stretch_ = -1;        // the column that takes the extra width; none
    std::vector<Row> rows_;
    int visibleRows_;
    int rowHeight_;
    int scrollWidth_;
    bool header_ = false;
    QScrollBar *scroll_;
};
