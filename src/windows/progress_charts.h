#pragma once
// The progress charts of the advanced statistics, drawn with Qt Charts from
// the days of a deck's history: the answers per day, right and wrong, and
// how the pairs spread over groups (the learning categories, or the Leitner
// boxes) over time.

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class QChart;

/// One day of the history as the charts take it.
struct ChartDay {
    QDate date;
    int right = 0;
    int wrong = 0;
    /// Pairs per group, in the order of the chart's group names.
    std::vector<int> groups;
};

/// The answers per day: "Right" and "Wrong" stacked in one bar per day, days
/// in date order. Days without answers between two studied days show as gaps
/// on the time axis.
QChart* answersChart(const std::vector<ChartDay>& days);

/// The pairs per group over time: one stacked area per group (`groupNames`,
/// bottom first), from the first day to the last.
QChart* spreadChart(const std::vector<ChartDay>& days, const QStringList& groupNames);

/// Colours a chart for a dialog: no background of its own (the dialog's
/// shows), titles, labels and legend in `text`, grid lines in `grid`.
void colourChart(QChart& chart, const QColor& text, const QColor& grid);
