// The one layout of a chart's printed card, for the trainer's Print... and Save as PDF... and for
// zintra-analyze chart --pdf: the game and the chart with its counts, the pays, the return and
// what the chart gives away, then the numbered lines, and at the foot the date.
//
// The lines take the largest type that lets the whole card fit the page, from LargestCardPoints
// down to SmallestCardPoints (readable at arm's length): in one column while that fits in type
// of OneColumnPoints or more, else in one column or two, whichever takes the larger type. A
// chart that does not fit even so is refused, never shrunk further.
#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include "chart_card.h"

class QPagedPaintDevice;
class QPaintDevice;

inline constexpr double LargestCardPoints = 20, OneColumnPoints = 14, SmallestCardPoints = 10;

struct CardFit {
    bool Fits = false;
    double Points = 0;  // the type of the lines
    int Columns = 0;
};

// How the card fits a page of the device (the whole of its painting area).
CardFit FitChartCard(const ChartCard &card, QPaintDevice &device);

// Draws the card on one page of the device (a printer, a PDF writer): false with the reason when
// it does not fit, and nothing drawn then.
bool PaintChartCard(QPagedPaintDevice &device, const ChartCard &card, QString &error);

// The card as a PDF file of one page of this size, with margins of 15 mm.
bool ChartCardPdf(const ChartCard &card, const QPageSize &size, QByteArray &pdf, QString &error);

// The margins the card is printed with.
QMarginsF CardMargins();
