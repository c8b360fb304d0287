#pragma once
// AdvancedStatisticsDialog: "Advanced Statistics", opened from the file
// statistics dialog. Above its pages: how many pairs are due now and the
// share of right answers today and since the counters were last cleared.
// Its pages: the pairs and answers per category, the ten pairs answered
// wrong most often (each can be shown in the question window), and the
// progress charts of the deck's history: the answers per day, and the pairs
// per learning category (in Leitner mode per box) over time. Without any
// history yet the chart pages say so in a sentence.

#include "session/progress_history.h"
#include "windows/statistics_dialog.h"

#include <QDialog>

#include <optional>
#include <vector>

class QTabWidget;
class QTableWidget;
struct AdvancedStatistics;
struct Program;

class AdvancedStatisticsDialog : public QDialog {
    Q_OBJECT
public:
    AdvancedStatisticsDialog(Program& program, StatisticsHost host, QWidget* parent = nullptr);
    ~AdvancedStatisticsDialog() override;

    /// A control by object name.
    template <class Control>
    Control* control(const char* name) const {
        return findChild<Control*>(QString::fromLatin1(name));
    }
    QTabWidget* pages() const { return pages_; }

    /// The pair chosen to be shown; the dialog closed for it.
    std::optional<int> pairToShow() const { return pairToShow_; }
    /// "&Show Pair": the pair of the most-missed row selected (nothing
    /// without one).
    void showSelectedPair();

    /// The days the charts show: the deck's recorded history, its last day
    /// brought up to today with the figures as they stand now. Empty while
    /// nothing was recorded.
    const std::vector<ProgressDay>& history() const { return history_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSummary(const AdvancedStatistics& statistics);
    /// `boxes`: the Leitner boxes in use, or 0 for the learning categories.
    QWidget* buildCategoryPage(const AdvancedStatistics& statistics, int boxes);
    QWidget* buildMissedPage(const AdvancedStatistics& statistics);
    void buildChartPages(int boxes);
    /// The charts take the dialog's colours (the skin's, or the plain style's).
    void colourCharts();

    Program& p_;
    StatisticsHost host_;
    std::vector<ProgressDay> history_;
    QTabWidget* pages_ = nullptr;
    QTableWidget* missed_ = nullptr;
    std::optional<int> pairToShow_;
};
