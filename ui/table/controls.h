// Small controls of the table that Qt has no exact match for: a flat coloured panel, an
// image that draws its picture transparently and a grid whose cells the owner draws.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;

// A flat panel in one colour; the lights, the card frames and the background.
class TPanel : public QWidget {
public:
    TPanel(QWidget *parent, QColor colour);
    QColor color() const { return colour_; }
    void setColor(QColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour_;
};

// Draws its picture at the top left; where the picture is transparent, what lies below shows.
// On a screen with more than one device pixel to a pixel it draws the sharp version instead,
// when there is one: the same picture at a higher device pixel ratio, so at the same size.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent);
    const QPixmap &picture() const { return picture_; }
    void setPicture(const QPixmap &picture, const QPixmap &sharp = {});

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap picture_;
    QPixmap sharp_;
    bool pressed_ = false;
};

// A black grid of fixed-size cells without lines; each cell is drawn by drawCell.
class TStringGrid : public QWidget {
public:
    static constexpr int ColCount = 6;
    static constexpr int RowCount = 9;

    TStringGrid(QWidget *parent, int cellWidth, int cellHeight);
    const QString &cell(int column, int row) const { return cells_[column][row]; }
    void setCell(int column, int row, const QString &text);
    QRect cellRect(int column, int row) const;

    std::function<void(QPainter &, int column, int row, const QRect &rect)> drawCell;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int cellWidth_;
    int cellHeight_;
    QString cells_[ColCount][RowCount];
};

// The font in which `text` shows whole in `field`, which is left-aligned: `design` when the text
// fits in it, else the largest smaller pixel size of the same face that fits (at least 1).
QFont FontToFit(const QLineEdit &field, const QFont &design, const QString &text);

// A push button whose caption is centred on the whole face, so large captions fit small buttons.
class TButton : public QPushButton {
public:
    TButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
