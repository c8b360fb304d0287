/*
 * Builds and fills the modal statistics dialog. The constructor builds the controls once, then
 * showFigures works the statistics out and puts each line into the label whose "line" property
 * matches that line's label; it runs again after either clear goes through. The history and
 * Leitner groups share one grid cell, and showFigures makes exactly one of them visible. The
 * advanced dialog can end this one: when it names a pair, the pair is kept in pairToShow_ and this
 * dialog accepts.
 */
#include "windows/statistics_dialog.h"

#include "platform/text_encoding.h"
#include "session/deck_statistics.h"
#include "state/program.h"
#include "windows/advanced_statistics_dialog.h"
#include "windows/dialog_parts.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

namespace {

// A figure: its caption on the left, its number on the right. The number
// label says to screen readers what it counts, and carries the caption as
// the line of the statistics it shows.
void figure(QGridLayout* grid, int row, int column, const char* name, const char* caption) {
    QWidget* parent = grid->parentWidget();
    const QString text = QString::fromLatin1(caption);
    auto* number = new QLabel(parent);
    number->setObjectName(QString::fromLatin1(name));
    number->setAccessibleName(text);
    // The "line" property is the key by which showFigures finds this label, so the caption must
    // match the label text that statisticsLines gives for this figure.
    number->setProperty("line", text);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for six digits, so the column does not jump as the numbers change.
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    grid->addWidget(new QLabel(text, parent), row, column);
    grid->addWidget(number, row, column + 1);
}

// Room between two columns of figures in one group.
constexpr int kColumnGap = 24;

}  // namespace

StatisticsDialog::StatisticsDialog(Program& program, StatisticsHost host, QWidget* parent)
    : QDialog(parent), p_(program), host_(std::move(host)) {
    setObjectName(QStringLiteral("StatisticsDialog"));
    setModal(true);
    // Takes the main window's font when there is one; showEvent takes it again at each showing.
    if (host_.mainWindow) setFont(host_.mainWindow->font());
    build();
    showFigures();
    // F1 opens the dialog's help topic, and does nothing when the host gave no showHelp.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] {
        if (host_.showHelp) host_.showHelp(kHelpTopic);
    });
}

StatisticsDialog::~StatisticsDialog() = default;

void StatisticsDialog::build() {
    auto* column = new QVBoxLayout(this);

    auto* path = new QLabel(this);
    path->setObjectName(QStringLiteral("pathLine"));
    path->setAccessibleName(QStringLiteral("Deck"));
    path->setFrameShape(QFrame::Panel);
    path->setFrameShadow(QFrame::Sunken);
    path->setAlignment(Qt::AlignCenter);
    path->setMargin(4);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(path);

    QGroupBox* deck = groupBox(this, "deckGroup", QString::fromLatin1(kDeckInformationTitle));
    auto* deckGrid = new QGridLayout(deck);
    figure(deckGrid, 0, 0, "pairCount", kNumberOfPairsLabel);
    figure(deckGrid, 1, 0, "categoryCount", kNumberOfCategoriesLabel);
    figure(deckGrid, 2, 0, "disabledCount", kDisabledPairsLabel);
    figure(deckGrid, 3, 0, "priorityCount", kPriorityPairsLabel);
    // The empty last row takes any spare height, so the figures stay at the top when the group is
    // taller than its rows.
    deckGrid->setRowStretch(4, 1);

    QGroupBox* history = groupBox(this, "historyGroup", QString::fromLatin1(kHistoryGroupTitle));
    auto* historyGrid = new QGridLayout(history);
    figure(historyGrid, 0, 0, "unlearnedCount", kUnlearnedLabel);
    figure(historyGrid, 1, 0, "shortTermCount", kShortTermLabel);
    figure(historyGrid, 2, 0, "longTermCount", kLongTermLabel);
    historyGrid->setRowStretch(3, 1);

    // The boxes in two columns: 1 to 5, 6 to 9.
    QGroupBox* leitner = groupBox(this, "leitnerGroup", QString::fromLatin1(kLeitnerGroupTitle));
    auto* leitnerGrid = new QGridLayout(leitner);
    leitnerGrid->setHorizontalSpacing(kColumnGap);
    for (int box = 1; box <= kStatisticsBoxes; ++box) {
        auto* line = new QLabel(leitner);
        line->setObjectName(QStringLiteral("box%1Line").arg(box));
        line->setProperty("line", QStringLiteral("Box %1").arg(box));
        // Five rows per column: box 7 goes to row (7-1)%5 = 1, column (7-1)/5 = 1, the second line
        // of the second column.
        leitnerGrid->addWidget(line, (box - 1) % 5, (box - 1) / 5);
    }
    leitnerGrid->setRowStretch(5, 1);

    auto* groups = new QGridLayout;
    groups->addWidget(deck, 0, 0);
    groups->addWidget(history, 0, 1);
    // Leitner shares history's cell on purpose; showFigures hides one of the two, so only one ever
    // takes the space.
    groups->addWidget(leitner, 0, 1);

    QGroupBox* answers = groupBox(this, "answersGroup", QString::fromLatin1(kOverTimeTitle));
    auto* answersGrid = new QGridLayout(answers);
    figure(answersGrid, 0, 0, "correctToday", kCorrectTodayLabel);
    figure(answersGrid, 1, 0, "incorrectToday", kIncorrectTodayLabel);
    figure(answersGrid, 0, 3, "correctSinceCleared", kCorrectSinceClearedLabel);
    figure(answersGrid, 1, 3, "incorrectSinceCleared", kIncorrectSinceClearedLabel);
    // Column 2 stays empty and keeps the two pairs of figures (columns 0-1 and 3-4) apart.
    answersGrid->setColumnMinimumWidth(2, kColumnGap);
    groups->addWidget(answers, 1, 0, 1, 2);
    column->addLayout(groups);

    QPushButton* clearToday = pushButton(this, "clearTodayButton", QStringLiteral("Clear &Today"), {},
                                         QStringLiteral("Clear Today's Statistics"));
    QPushButton* clearLongTerm = pushButton(this, "clearLongTermButton", QStringLiteral("Clear &Long Term"), {},
                                            QStringLiteral("Clear Long Term Statistics"));
    QPushButton* advanced = pushButton(this, "advancedButton", QStringLiteral("&Advanced..."), {},
                                       QStringLiteral("Open Advanced Statistics Dialog"));
    QPushButton* close = pushButton(this, "closeButton", QStringLiteral(" &Close"), QStringLiteral("Close"),
                                    QStringLiteral("Exit this dialog"));
    close->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(clearToday);
    row->addWidget(clearLongTerm);
    row->addWidget(advanced);
    row->addStretch(1);
    row->addWidget(close);
    column->addLayout(row);
    // Screen readers get each button's tool tip as its description.
    for (QPushButton* button : {clearToday, clearLongTerm, advanced, close})
        button->setAccessibleDescription(button->toolTip());

    connect(clearToday, &QPushButton::clicked, this, &StatisticsDialog::clearToday);
    connect(clearLongTerm, &QPushButton::clicked, this, &StatisticsDialog::clearLongTerm);
    connect(advanced, &QPushButton::clicked, this, &StatisticsDialog::openAdvanced);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    close->setFocus();
}

void StatisticsDialog::showFigures() {
    const DeckStatistics statistics = deckStatistics(p_);
    setWindowTitle(QString::fromStdString(statistics.caption));
    control<QLabel>("pathLine")->setText(fromDeckBytes(statistics.pathLine));
    // Every line the statistics give goes to the label that shows it; the
    // boxes given no line are hidden.
    std::map<QString, QLabel*> labels;
    // Collects every label that carries a "line" property, the figures' captions and "Box N"
    // alike, keyed by that text.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("line").isValid()) labels[label->property("line").toString()] = label;
    // All box lines start hidden; only those the statistics give a line for are shown again below.
    for (int box = 1; box <= kStatisticsBoxes; ++box)
        control<QLabel>(QStringLiteral("box%1Line").arg(box).toLatin1().constData())->hide();
    for (const StatisticsLine& line : statisticsLines(statistics)) {
        const auto found = labels.find(QString::fromStdString(line.label));
        // A line with no label of the same name is skipped.
        if (found == labels.end()) continue;
        found->second->setText(QString::fromStdString(line.text));
        found->second->show();
    }
    // Exactly one of the two groups is visible: the boxes in Leitner mode, the learning categories
    // otherwise.
    const bool leitner = statistics.group == StatisticsGroup::Leitner;
    control<QGroupBox>("historyGroup")->setVisible(!leitner);
    control<QGroupBox>("leitnerGroup")->setVisible(leitner);
}

void StatisticsDialog::showEvent(QShowEvent* event) {
    if (host_.mainWindow) setFont(host_.mainWindow->font());
    // Tool tips follow the EnableTips setting as it is at each showing.
    showControlTips(this, p_.settings.EnableTips == 1);
    fitCaption(this);
    QDialog::showEvent(event);
}

void StatisticsDialog::clearToday() {
    // The records ask before clearing and return true only when they cleared, so the figures are
    // worked out again only then.
    if (p_.deck.records.clearToday(p_.ui)) showFigures();
}

void StatisticsDialog::clearLongTerm() {
    if (p_.deck.records.clearLongTerm(p_.ui)) showFigures();
}

void StatisticsDialog::openAdvanced() {
    AdvancedStatisticsDialog dialog(p_, host_, this);
    // Deferred with the advanced dialog as context, so the hook runs once that dialog's exec loop
    // is going and it is on screen; it is dropped if the dialog is gone first.
    if (advancedShown) QTimer::singleShot(0, &dialog, [this, &dialog] { advancedShown(dialog); });
    dialog.exec();
    // When the advanced dialog names a pair, this dialog keeps it and closes with accept so the
    // caller can read pairToShow.
    if (const std::optional<int> pair = dialog.pairToShow()) {
        pairToShow_ = pair;
        accept();
    }
}
