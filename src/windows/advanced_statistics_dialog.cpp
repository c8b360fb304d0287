/*
 * Builds the modal Advanced Statistics dialog from one snapshot of advancedStatistics and the
 * progress history, both taken in the constructor. A summary group sits above a tab widget with a
 * category table, a most-missed table and two chart pages. The Leitner box count, fixed once,
 * decides both the group columns of the category table and which spread chart is made. Choosing a
 * most-missed row by button, double click or Enter stores its pair number and closes with accept;
 * the caller reads it through pairToShow. Font, tips and chart colours are set again each time the
 * dialog is shown.
 */
#include "windows/advanced_statistics_dialog.h"

#include "platform/text_encoding.h"
#include "session/deck_statistics.h"
#include "session/progress_history.h"
#include "state/program.h"
#include "windows/dialog_parts.h"
#include "windows/progress_charts.h"
#include "windows/statistics_dialog.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Says where the charts would be when there is no history to draw.
constexpr const char* kNoHistory =
    "No study history has been recorded for this deck yet. Each day the deck is studied is added "
    "when the deck is closed.";

// Makes a read-only table that selects whole rows, one at a time, with no row header. readerName
// becomes its accessible name, and the object name lets control<QTableWidget>() find it.
QTableWidget* table(QWidget* parent, const char* name, const QString& readerName, const QStringList& headers) {
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setAccessibleName(readerName);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false);  // Tab leaves the table
    t->verticalHeader()->hide();
    t->setWordWrap(false);
    return t;
}

QTableWidgetItem* cell(const QString& text) { return new QTableWidgetItem(text); }

// The three names are matched by position to the entries of learningCategories, both in
// buildCategoryPage and in the spread chart.
QStringList learningNames() {
    return {QString::fromLatin1(kUnlearnedLabel), QStringLiteral("Short Term"), QStringLiteral("Long Term")};
}

// For example, boxNames(3) gives "Box 1", "Box 2", "Box 3"; zero or fewer boxes give an empty
// list.
QStringList boxNames(int boxes) {
    QStringList names;
    for (int box = 1; box <= boxes; ++box) names << QStringLiteral("Box %1").arg(box);
    return names;
}

// The days as the charts take them: the boxes in use (`boxes`), or the
// learning categories.
std::vector<ChartDay> chartDays(const std::vector<ProgressDay>& history, int boxes) {
    // Each recorded day becomes one chart day with its right and wrong answers and its group
    // counts; the input order is kept.
    std::vector<ChartDay> days;
    for (const ProgressDay& d : history) {
        ChartDay day;
        // The date is read as a decimal yyyymmdd number: date / 10000 is the year, the middle two
        // digits are the month and the last two are the day.
        day.date = QDate(d.date / 10000, d.date / 100 % 100, d.date % 100);
        // A day whose number does not form a valid date, such as 0, is left out of the charts
        // instead of being plotted.
        if (!day.date.isValid()) continue;
        day.right = d.correct;
        day.wrong = d.incorrect;
        if (boxes > 0)
            day.groups.assign(d.boxes.begin(), d.boxes.begin() + std::min(boxes, kStatisticsBoxes));
        else
            day.groups.assign(d.learningCategories.begin(), d.learningCategories.end());
        days.push_back(std::move(day));
    }
    return days;
}

// Counts are right-aligned so that digits line up down a column.
QTableWidgetItem* number(int value) {
    auto* item = new QTableWidgetItem(QString::number(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A chart page: the chart, or the sentence when there is nothing to draw.
QWidget* chartPage(QWidget* parent, const char* name, const QString& readerName, QChart* chart, bool empty) {
    // The chart view and the note are both put in the stack, and the flag only picks which one is
    // shown. The "View" and "Note" suffixes give each a findable object name.
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName(QString::fromLatin1(name));
    auto* view = new QChartView(chart, stack);
    view->setObjectName(QString::fromLatin1(name) + QStringLiteral("View"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(readerName);
    view->setFocusPolicy(Qt::NoFocus);  // nothing in it to act on
    view->setMinimumSize(360, 200);
    auto* note = new QLabel(QString::fromLatin1(kNoHistory), stack);
    note->setObjectName(QString::fromLatin1(name) + QStringLiteral("Note"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setMargin(16);
    stack->addWidget(view);
    stack->addWidget(note);
    // The cast gives both operands of the conditional one type, because QLabel* and QChartView*
    // have no common type of their own.
    stack->setCurrentWidget(empty ? static_cast<QWidget*>(note) : view);
    return stack;
}

}  // namespace

// The order matters here. The statistics and history are read before any page is built, and pages_
// must exist before the page builders, which use it as the parent of their widgets.
AdvancedStatisticsDialog::AdvancedStatisticsDialog(Program& program, StatisticsHost host, QWidget* parent)
    : QDialog(parent), p_(program), host_(std::move(host)) {
    setObjectName(QStringLiteral("AdvancedStatisticsDialog"));
    setWindowTitle(QStringLiteral("Advanced Statistics"));
    setModal(true);
    // Takes the main window's font when a host window is given; showEvent repeats this so later
    // font changes are picked up.
    if (host_.mainWindow) setFont(host_.mainWindow->font());

    const AdvancedStatistics statistics = advancedStatistics(p_);
    // A box count of 0 outside Leitner grouping makes every later step use the learning categories
    // instead of boxes.
    const int boxes = statistics.group == StatisticsGroup::Leitner ? deckStatistics(p_).shownBoxes : 0;
    // history_ must be filled here, before buildChartPages reads it.
    history_ = progressUpToNow(p_.folders, p_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(buildSummary(statistics));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("advancedPages"));
    pages_->setAccessibleName(QStringLiteral("Advanced statistics pages"));
    pages_->addTab(buildCategoryPage(statistics, boxes), QStringLiteral("C&ategories"));
    pages_->addTab(buildMissedPage(statistics), QStringLiteral("&Most Missed"));
    buildChartPages(boxes);
    column->addWidget(pages_, 1);

    // Close is the default button, but Enter inside the most-missed table is taken by eventFilter
    // first.
    QPushButton* close = pushButton(this, "closeButton", QStringLiteral(" &Close"), QStringLiteral("Close"),
                                    QStringLiteral("Exit this dialog"));
    close->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    column->addLayout(row);
    // Close rejects, so pairToShow_ stays empty; only showSelectedPair accepts.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // The platform's help key opens the shared statistics help topic, and only when the host
    // supplies showHelp.
    connect(help, &QShortcut::activated, this, [this] {
        if (host_.showHelp) host_.showHelp(StatisticsDialog::kHelpTopic);
    });
    setMinimumSize(520, 440);
    resize(640, 520);
}

AdvancedStatisticsDialog::~AdvancedStatisticsDialog() = default;

// The grid holds captions in columns 0 and 3 and values in columns 1 and 4; the cell at row 1,
// column 0 stays empty.
QWidget* AdvancedStatisticsDialog::buildSummary(const AdvancedStatistics& s) {
    auto* box = groupBox(this, "summaryGroup", QStringLiteral("Summary"));
    auto* grid = new QGridLayout(box);
    // Each value label carries its caption as accessible name, so a screen reader says what the
    // number means.
    const auto figure = [box, grid](int row, int col, const char* name, const QString& caption, const QString& value) {
        auto* shown = new QLabel(value, box);
        shown->setObjectName(QString::fromLatin1(name));
        shown->setAccessibleName(caption);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(new QLabel(caption, box), row, col);
        grid->addWidget(shown, row, col + 1);
    };
    figure(0, 0, "dueNow", QStringLiteral("Pairs Due Now"), QString::number(s.dueNow));
    figure(0, 3, "percentToday", QStringLiteral("Percent Correct Today"),
           QString::fromStdString(s.percentCorrectToday));
    figure(1, 3, "percentSinceCleared", QStringLiteral("Percent Correct Since Last Cleared"),
           QString::fromStdString(s.percentCorrectTotal));
    // Column 2 is the empty gap between the two caption-value pairs: at least 24 pixels wide, and
    // it takes up any spare width.
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* AdvancedStatisticsDialog::buildCategoryPage(const AdvancedStatistics& s, int boxes) {
    // The learning categories, or in Leitner mode the boxes in use.
    QStringList groups = boxes > 0 ? boxNames(boxes) : learningNames();
    QStringList headers = {QStringLiteral("Category"), QStringLiteral("Pairs")};
    // For example, Leitner mode with 3 boxes gives seven columns: Category, Pairs, Box 1, Box 2,
    // Box 3, Correct, Incorrect.
    headers << groups << QStringLiteral("Correct") << QStringLiteral("Incorrect");
    QTableWidget* t = table(pages_, "categoryTable", QStringLiteral("Pairs per category"), headers);
    t->setRowCount(int(s.categories.size()));
    for (int r = 0; r < int(s.categories.size()); ++r) {
        const CategoryFigures& c = s.categories[std::size_t(r)];
        int col = 0;
        t->setItem(r, col++, cell(QString::fromStdString(c.name)));
        t->setItem(r, col++, number(c.pairs));
        for (int g = 0; g < int(groups.size()); ++g)
            t->setItem(r, col++, number(boxes > 0 ? c.boxes[std::size_t(g)] : c.learningCategories[std::size_t(g)]));
        t->setItem(r, col++, number(c.correctTotal));
        t->setItem(r, col++, number(c.incorrectTotal));
    }
    // Every column first fits its contents; the category name column then takes the remaining
    // width.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return t;
}

QWidget* AdvancedStatisticsDialog::buildMissedPage(const AdvancedStatistics& s) {
    auto* page = new QWidget(pages_);
    auto* column = new QVBoxLayout(page);
    missed_ = table(page, "missedTable", QStringLiteral("Pairs answered wrong most often"),
                    {QStringLiteral("Pair"), QStringLiteral("Question"), QStringLiteral("Incorrect"),
                     QStringLiteral("Correct")});
    missed_->setRowCount(int(s.mostMissed.size()));
    for (int r = 0; r < int(s.mostMissed.size()); ++r) {
        const MissedPair& m = s.mostMissed[std::size_t(r)];
        QTableWidgetItem* pair = number(m.pair);
        // The pair number is also stored as UserRole data, and showSelectedPair reads it from
        // there as an int.
        pair->setData(Qt::UserRole, m.pair);
        missed_->setItem(r, 0, pair);
        QTableWidgetItem* question = cell(QString::fromStdString(m.question));
        // The tooltip puts the category in front of the question when the pair has one.
        question->setToolTip(QString::fromStdString(m.category.empty() ? m.question
                                                                        : m.category + ": " + m.question));
        missed_->setItem(r, 1, question);
        missed_->setItem(r, 2, number(m.incorrectTotal));
        missed_->setItem(r, 3, number(m.correctTotal));
    }
    missed_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    missed_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The first row is selected at once, so Show Pair and Enter work without a click.
    if (missed_->rowCount() > 0) missed_->selectRow(0);
    column->addWidget(missed_, 1);

    QPushButton* show = pushButton(page, "showPairButton", QStringLiteral("&Show Pair"), {},
                                   QStringLiteral("Close the statistics and show this pair in the question window"));
    // With no rows there is nothing to show, so the button starts disabled.
    show->setEnabled(missed_->rowCount() > 0);
    auto* row = new QHBoxLayout;
    row->addWidget(show);
    row->addStretch(1);
    column->addLayout(row);
    connect(show, &QPushButton::clicked, this, &AdvancedStatisticsDialog::showSelectedPair);
    // The row and column arguments of the double-click signal are dropped, because
    // showSelectedPair takes none and reads the selection itself.
    connect(missed_, &QTableWidget::cellDoubleClicked, this, &AdvancedStatisticsDialog::showSelectedPair);
    // Enter on a row shows its pair (not the dialog's Close).
    missed_->installEventFilter(this);
    return page;
}

void AdvancedStatisticsDialog::buildChartPages(int boxes) {
    // The days are built once, and both chart pages share the same empty flag.
    const std::vector<ChartDay> days = chartDays(history_, boxes);
    const bool empty = days.empty();
    pages_->addTab(chartPage(pages_, "answersChart", QStringLiteral("Answers right and wrong per day"),
                             answersChart(days), empty),
                   QStringLiteral("Answers &Per Day"));
    // The spread chart gets the same group names as the category table, so its series line up with
    // those columns.
    if (boxes > 0)
        pages_->addTab(chartPage(pages_, "spreadChart", QStringLiteral("Pairs per Leitner box over time"),
                                 spreadChart(days, boxNames(boxes)), empty),
                       QStringLiteral("&Boxes Over Time"));
    else
        pages_->addTab(chartPage(pages_, "spreadChart", QStringLiteral("Pairs per learning category over time"),
                                 spreadChart(days, learningNames()), empty),
                       QStringLiteral("&Learning Over Time"));
}

void AdvancedStatisticsDialog::showSelectedPair() {
    const QList<QTableWidgetItem*> chosen = missed_->selectedItems();
    // With no selection nothing happens and the dialog stays open.
    if (chosen.isEmpty()) return;
    // The pair number always comes from column 0 of the selected row, whichever cell of that row
    // was picked.
    pairToShow_ = missed_->item(chosen.front()->row(), 0)->data(Qt::UserRole).toInt();
    accept();
}

bool AdvancedStatisticsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only Return and Enter pressed in the most-missed table are consumed here; every other key or
    // watched object goes to the base filter.
    if (watched == missed_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showSelectedPair();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AdvancedStatisticsDialog::showEvent(QShowEvent* event) {
    if (host_.mainWindow) setFont(host_.mainWindow->font());
    // Control tips are shown only when the deck setting EnableTips is 1.
    showControlTips(this, p_.settings.EnableTips == 1);
    colourCharts();
    QDialog::showEvent(event);
}

void AdvancedStatisticsDialog::colourCharts() {
    // The colours are taken from the palette at show time. The views are made transparent so the
    // dialog's own background shows behind the charts.
    const QColor text = palette().color(QPalette::WindowText);
    QColor grid = palette().color(QPalette::Mid);
    for (QChartView* view : findChildren<QChartView*>()) {
        view->setBackgroundBrush(Qt::NoBrush);
        view->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        colourChart(*view->chart(), text, grid);
    }
}
