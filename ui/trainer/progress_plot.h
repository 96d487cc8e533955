// The progress plot: coins given away per coin bet (the decisions' average), a dot for each session and the smoothed
// line through them (SmoothedProgress), drawn in the trainer's look: a white box, black text and
// axes, the cards' red for the line. The History tab and the Exam result show it.
#pragma once

#include <QWidget>

#include <vector>

#include "history.h"

class ProgressPlot : public QWidget {
public:
    // Sessions pooled into each point of the smoothed line.
    static constexpr int SmoothedSessions = 5;

    explicit ProgressPlot(QWidget *parent = nullptr);

    void setProgress(std::vector<SessionPoint> sessions);
    const std::vector<SessionPoint> &progress() const { return sessions_; }
    // The top of the value axis, in coins per coin bet: 1, 2 or 5 times a power of ten.
    double axisTop() const { return top_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<SessionPoint> sessions_;
    std::vector<double> values_, smoothed_;
    double top_ = 1;
};
