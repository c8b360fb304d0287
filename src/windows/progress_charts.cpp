/*
 * Builds Qt Charts pictures of study progress from per-day ChartDay records: a line chart of right
 * and wrong answers and a stacked-area chart of how the pairs spread over groups. Both builders
 * start from emptyChart, take their axes from timeAxis and countAxis, add those axes to the chart
 * and then hang each series on them through attach. colourChart recolours a finished chart's axes,
 * so it is applied after a builder has returned.
 */
#include "windows/progress_charts.h"

#include <QAreaSeries>
#include <QChart>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace {

const QColor kRight(0x2E, 0x8B, 0x57);
const QColor kWrong(0xC0, 0x39, 0x2B);

// QDateTimeAxis takes x values as milliseconds since the epoch; each day is placed at its local
// midnight.
qreal when(const QDate& date) { return qreal(date.startOfDay().toMSecsSinceEpoch()); }

// The time axis from the first day to the last (a single day stands in the
// middle of three), with its ticks on whole days while there are few.
QDateTimeAxis* timeAxis(const std::vector<ChartDay>& days) {
    // Needs a non-empty `days`, since front() and back() on an empty vector are undefined; both
    // builders return before calling it in that case.
    auto* axis = new QDateTimeAxis;
    QDate first = days.front().date;
    QDate last = days.back().date;
    if (first == last) {
        first = first.addDays(-1);
        last = last.addDays(1);
    }
    axis->setRange(first.startOfDay(), last.startOfDay());
    // One tick per day up to six. For example, three days give three ticks, one on each day, and a
    // single day, widened above to three days, does too.
    axis->setTickCount(int(std::min<qint64>(6, first.daysTo(last) + 1)));
    axis->setFormat(QStringLiteral("d MMM"));
    return axis;
}

QValueAxis* countAxis(const QString& title, int highest) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%d"));
    // The floor of 4 keeps a scale on the axis even when every count is zero.
    axis->setRange(0, std::max(highest, 4));
    axis->applyNiceNumbers();
    // Whole numbers only: no more ticks than units.
    const int top = int(axis->max());
    // When the rounded top is 4 or less, there is one tick per unit, so 0..4 gives five ticks.
    // Above that, five ticks are set and the range is rounded again to fit them.
    axis->setTickCount(std::min(top, 4) + 1);
    if (top > 4) axis->applyNiceNumbers();
    return axis;
}

QChart* emptyChart() {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

// The colour of group `index` of `count`: for three groups the learning
// categories (unlearned, short term, long term), else the boxes from red
// (box 1) to green (the last box).
QColor groupColour(int index, int count) {
    if (count == 3) {
        static const QColor categories[] = {QColor(0xD9, 0x53, 0x4F), QColor(0xF0, 0xAD, 0x4E),
                                            QColor(0x3C, 0x9A, 0x5F)};
        // With three groups, `index` must be 0, 1 or 2.
        return categories[index];
    }
    // Hues run evenly from 0 (red) to 150 (green) with integer division. For example, five boxes
    // give 0, 37, 75, 112 and 150, and a single group is green.
    const int hue = count > 1 ? 150 * index / (count - 1) : 150;
    // Neighbours differ in brightness too, so that the greens stay apart.
    return QColor::fromHsv(hue, 170, index % 2 ? 185 : 225);
}

}  // namespace

QChart* answersChart(const std::vector<ChartDay>& days) {
    QChart* chart = emptyChart();
    if (days.empty()) return chart;
    auto* right = new QLineSeries;
    right->setName(QStringLiteral("Right"));
    auto* wrong = new QLineSeries;
    wrong->setName(QStringLiteral("Wrong"));
    int highest = 0;
    QDate previous;
    for (const ChartDay& day : days) {
        // A day without study between two studied days counts no answers.
        const qint64 gap = previous.isValid() ? previous.daysTo(day.date) : 0;
        if (gap > 1) {
            right->append(when(previous.addDays(1)), 0);
            wrong->append(when(previous.addDays(1)), 0);
        }
        if (gap > 2) {
            right->append(when(day.date.addDays(-1)), 0);
            wrong->append(when(day.date.addDays(-1)), 0);
        }
        right->append(when(day.date), day.right);
        wrong->append(when(day.date), day.wrong);
        highest = std::max({highest, day.right, day.wrong});
        previous = day.date;
    }
    for (auto [series, colour] : {std::pair{right, kRight}, std::pair{wrong, kWrong}}) {
        QPen pen(colour);
        pen.setWidth(2);
        series->setPen(pen);
        // Point markers are shown only up to 31 days, where they stay readable.
        series->setPointsVisible(days.size() <= 31);
    }
    QDateTimeAxis* x = timeAxis(days);
    QValueAxis* y = countAxis(QStringLiteral("Answers"), highest);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, right, x, y);
    attach(chart, wrong, x, y);
    return chart;
}

QChart* spreadChart(const std::vector<ChartDay>& days, const QStringList& groupNames) {
    QChart* chart = emptyChart();
    if (days.empty() || groupNames.isEmpty()) return chart;
    const int count = int(groupNames.size());
    QDateTimeAxis* x = timeAxis(days);
    int highest = 0;
    for (const ChartDay& day : days) {
        int total = 0;
        // Only the named groups count. Extra entries in a day are ignored, and missing ones count
        // as none.
        for (int i = 0; i < count && i < int(day.groups.size()); ++i) total += day.groups[std::size_t(i)];
        highest = std::max(highest, total);
    }
    QValueAxis* y = countAxis(QStringLiteral("Pairs"), highest);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Each group's area lies on the sum of the groups below it.
    QLineSeries* below = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* area = new QAreaSeries;
        // The area is the parent of its line series, so they are freed with it.
        auto* upper = new QLineSeries(area);
        for (const ChartDay& day : days) {
            int sum = 0;
            for (int j = 0; j <= i && j < int(day.groups.size()); ++j) sum += day.groups[std::size_t(j)];
            upper->append(when(day.date), sum);
        }
        // A single day is drawn as a band across the axis.
        if (days.size() == 1) {
            // Replaces the single point by two, one day on either side, matching the three-day
            // range that timeAxis gives one day.
            const qreal y1 = upper->at(0).y();
            upper->clear();
            upper->append(when(days.front().date.addDays(-1)), y1);
            upper->append(when(days.front().date.addDays(1)), y1);
        }
        area->setUpperSeries(upper);
        if (below) {
            auto* lower = new QLineSeries(area);
            // Copies the previous upper line's points into a new series owned by this area,
            // because the earlier series already belongs to the area below.
            lower->replace(below->points());
            area->setLowerSeries(lower);
        }
        area->setName(groupNames[i]);
        const QColor colour = groupColour(i, count);
        area->setColor(colour);
        area->setBorderColor(colour.darker(130));
        attach(chart, area, x, y);
        below = upper;
    }
    return chart;
}

// Clears both backgrounds so the widget behind shows through. Only axes already on the chart are
// recoloured, so axes added later keep their default colours.
void colourChart(QChart& chart, const QColor& text, const QColor& grid) {
    chart.setBackgroundVisible(false);
    chart.setPlotAreaBackgroundVisible(false);
    chart.setTitleBrush(text);
    chart.legend()->setLabelColor(text);
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setGridLineColor(grid);
        axis->setLinePenColor(grid.darker(130));
        axis->setMinorGridLineColor(grid);
    }
}
