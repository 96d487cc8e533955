// The Bankroll tab's two plots, drawn in the trainer's look (a white box, black text and axes,
// the cards' red for the data): the chance to finish a session against the bankroll, and the
// distribution of the session's result.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "risk.h"

// Survival by bankroll: survival[b] for b = 0 .. hands bets (SurvivalByBankroll), with the
// answer's bankroll marked.
class SurvivalPlot : public QWidget {
public:
    explicit SurvivalPlot(QWidget *parent = nullptr);

    void setSurvival(std::vector<double> survival, int hands, int marked);
    void clear();
    // The right end of the bankroll axis, in bets (0 while empty).
    int axisEnd() const { return end_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<double> survival_;
    int hands_ = 0, marked_ = 0, end_ = 0;
};

// The result after a session, stopping when broke: bars of its chances in whole bets, the
// players who went broke in a bar of their own at minus the bankroll.
class ResultPlot : public QWidget {
public:
    explicit ResultPlot(QWidget *parent = nullptr);

    void setResult(const SessionFigures &figures);
    // "Working…" until the next result.
    void clear(const QString &note);
    bool shown() const { return !chances_.empty(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<double> chances_;        // by whole bets from lowest_
    std::int64_t lowest_ = 0, end_ = 0;  // the bars shown: lowest_ .. end_
    double broke_ = 0, beyond_ = 0;
    std::array<std::int64_t, 7> percentiles_{};
    int hands_ = 0;
    QString note_;
};
