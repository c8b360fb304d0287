/*
 * Builds the four study mode dialogs on one base that puts a single tabbed page above an OK /
 * Cancel / Help row. Each subclass fills pageLayout() with controls seeded from the OptionsModel,
 * names the control the keyboard starts in, and implements applyValues, which the OK handler
 * calls; the dialog is accepted only when that returns true. Reset and clear buttons call the
 * model the moment they are pressed. The Leitner dialog recomputes its read-only interval fields
 * through OptionsModel::intervals whenever the box count, box 2's interval or the growth slider
 * changes. The first showEvent moves OK, Cancel and Help to the end of the Tab order.
 */
#include "windows/mode_dialogs.h"

#include "windows/dialog_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Help topics of the four dialogs.
constexpr int kPriorityListHelp = 12;
constexpr int kRangeHelp = 13;
constexpr int kHistoryHelp = 14;
// Each constant goes to the base constructor, which hands it to showHelp when Help is pressed.
constexpr int kLeitnerHelp = 82;

// A box for a whole number as typed; the model judges the text.
QLineEdit* numberText(QWidget* parent, const char* name, const QString& readerName, const std::string& value,
                      const QString& tip = {}) {
    QLineEdit* box = textBox(parent, name, readerName, tip);
    box->setText(QString::fromStdString(value));
    // Up to twelve characters can be typed, but the box is only wide enough for about six digits
    // plus frame, so longer entries scroll inside it; nothing here checks that the text is a
    // number.
    box->setMaxLength(12);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    return box;
}

}  // namespace

// ---------------------------------------------------------------------------
// What the four share.

ModeDialogBase::ModeDialogBase(OptionsModel& model, const QString& caption, const QString& pageCaption,
                               int helpTopic, QWidget* parent)
    : QDialog(parent), model_(model), helpTopic_(helpTopic) {
    setWindowTitle(caption);
    setModal(true);
    // The tab widget gets stretch factor 1, so it takes any height the dialog gains, and the
    // button row stays at its natural height below it.
    auto* column = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("modePages"));
    pages_->setAccessibleName(plainCaption(pageCaption));
    // One page: its tab is a caption, not a stop for Tab.
    pages_->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("modePage"));
    pageLayout_ = new QVBoxLayout(page);
    pages_->addTab(page, pageCaption);
    column->addWidget(pages_, 1);
    auto* row = new QHBoxLayout;
    // The header only forward-declares DialogButtons, so the struct returned by dialogButtons is
    // held through a unique_ptr.
    buttons_ = std::make_unique<DialogButtons>(dialogButtons(this, row));
    column->addLayout(row);
    // When applyValues returns false the dialog stays open; the subclass decides what the controls
    // show at that point.
    connect(buttons_->ok, &QPushButton::clicked, this, [this] {
        if (applyValues()) accept();
    });
    connect(buttons_->cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_->help, &QPushButton::clicked, this, [this] {
        // showHelp is read on each click, not at construction, so openModeDialog can assign it
        // after the dialog is built; if it is still empty, Help does nothing.
        if (showHelp) showHelp(helpTopic_);
    });
}

// Defined here rather than in the header because dialog_parts.h makes DialogButtons complete here,
// which the unique_ptr needs in order to delete it.
ModeDialogBase::~ModeDialogBase() = default;

// Applies to the whole dialog, so any control given a tip by textBox, radioButton or pushButton is
// covered.
void ModeDialogBase::showTips(bool on) { showControlTips(this, on); }

void ModeDialogBase::showEvent(QShowEvent* event) {
    // Runs on every show; only the Tab order fix below is guarded to run once.
    fitCaption(this);
    if (!buttonsLast_) {
        // The dialog's buttons were made before its page: Tab reaches them last.
        buttonsLast_ = true;
        // Follows the focus chain from the dialog until the next widget would wrap back to it;
        // that widget is the last one Tab reaches.
        QWidget* last = this;
        while (last->nextInFocusChain() != this) last = last->nextInFocusChain();
        // If Help is already last, the order is left as it is; otherwise OK, Cancel and Help are
        // moved, in that order, to follow the last page control.
        if (last != buttons_->help) {
            setTabOrder(last, buttons_->ok);
            setTabOrder(buttons_->ok, buttons_->cancel);
            setTabOrder(buttons_->cancel, buttons_->help);
        }
    }
    QDialog::showEvent(event);
    // Every time the dialog is shown, focus goes to the control given to setFirstControl; with
    // none set, Qt's default focus is left as it is.
    if (firstControl_) firstControl_->setFocus(Qt::OtherFocusReason);
}

// Only the history and Leitner dialogs call this, and the promo_ buttons exist only after it has
// run, so showPromoChoice and promoChoice must be called after it.
QWidget* ModeDialogBase::buildPromoChoice(QWidget* parent) {
    QGroupBox* group = groupBox(parent, "promoGroup", QStringLiteral("Promo Messages"));
    // Never narrower than its title.
    group->setMinimumWidth(group->fontMetrics().horizontalAdvance(group->title()) + 40);
    auto* column = new QVBoxLayout(group);
    // The QButtonGroup makes the three buttons exclusive, and each button's id matches its index
    // in promo_ and the stored value.
    auto* choices = new QButtonGroup(group);
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } items[] = {
        {"promoRegularChoice", "Regular", "Promotion messages wait for OK"},
        {"promoTimedChoice", "Timed", "Promotion messages close by themselves"},
        {"promoNoneChoice", "None", "No promotion messages"},
    };
    // promo_ has three slots, and items has one entry per slot in the same order.
    for (std::size_t i = 0; i < promo_.size(); ++i) {
        promo_[i] = radioButton(group, items[i].name, QString::fromLatin1(items[i].caption),
                                QString::fromLatin1(items[i].tip));
        // Screen readers hear the group title with the choice, for example "Promo Messages:
        // Timed".
        promo_[i]->setAccessibleName(QStringLiteral("Promo Messages: %1").arg(QString::fromLatin1(items[i].caption)));
        choices->addButton(promo_[i], int(i));
        column->addWidget(promo_[i]);
    }
    return group;
}

void ModeDialogBase::showPromoChoice(int value) {
    // A value outside 0 to 2, such as 3 or -1, checks nothing; promoChoice then reads back 0
    // (Regular).
    if (value >= 0 && value < int(promo_.size())) promo_[std::size_t(value)]->setChecked(true);
}

int ModeDialogBase::promoChoice() const {
    // Returns the index of the first checked button, or 0 when none is checked.
    for (std::size_t i = 0; i < promo_.size(); ++i)
        if (promo_[i]->isChecked()) return int(i);
    return 0;
}

// ---------------------------------------------------------------------------
// The priority list and range dialogs.

FrequencyDialog::FrequencyDialog(OptionsModel& model, ModeDialog which, QWidget* parent)
    : ModeDialogBase(model,
                     which == ModeDialog::Range ? QStringLiteral("Options For Frequency Based On Range Mode")
                                                : QStringLiteral("Options For Frequency Based On Priority List Mode"),
                     QStringLiteral("Options"), which == ModeDialog::Range ? kRangeHelp : kPriorityListHelp, parent),
      which_(which) {
    setObjectName(which == ModeDialog::Range ? QStringLiteral("RangeDialog") : QStringLiteral("PriorityListDialog"));
    // The two modes share everything except the captions, the help topic, the object name and the
    // clear button.
    const bool range = which == ModeDialog::Range;
    QWidget* page = pages()->widget(0);
    QGroupBox* group = groupBox(page, "frequencyGroup", QStringLiteral(" Relative Frequency "));
    auto* row = new QHBoxLayout(group);
    // Four caption lines joined by newlines into one label beside the box, for example "Percentage
    // Chance That Any / Given, In-Range, Pair Will Be / ...".
    const QStringList lines = {
        QStringLiteral("Percentage Chance That Any "),
        range ? QStringLiteral("Given, In-Range, Pair Will Be") : QStringLiteral("Given, Priority, Pair Will Be"),
        QStringLiteral("Selected, In Comparison To Any Given"),
        range ? QStringLiteral("Not-In-Range Pair") : QStringLiteral("Non-Priority Pair"),
    };
    // Seeded with the model's text for the key both modes share; the text is sent back unparsed
    // when OK is pressed.
    frequency_ = numberText(group, "frequencyBox",
                            range ? QStringLiteral("Percentage chance of an in-range pair")
                                  : QStringLiteral("Percentage chance of a priority pair"),
                            model.frequencyText());
    auto* words = label(group, lines.join(QLatin1Char('\n')), frequency_);
    row->addWidget(words, 1);
    row->addWidget(frequency_);
    row->addWidget(label(group, QStringLiteral(" % ")));
    pageLayout()->addWidget(group);
    // Only the priority list dialog gets the clear button.
    if (!range) {
        QPushButton* clear = pushButton(page, "clearPriorityListButton",
                                        QStringLiteral("Clear All Questions From &Priority List"));
        // Clears the list in the model at once, before and regardless of OK.
        connect(clear, &QPushButton::clicked, this, [this] { model_.clearPriorityList(); });
        pageLayout()->addWidget(clear);
    }
    pageLayout()->addStretch(1);
    setFirstControl(frequency_);
}

// The mode and the box text as typed go to the model, and its answer decides whether OK closes the
// dialog.
bool FrequencyDialog::applyValues() { return model_.applyFrequency(which_, frequency_->text().toStdString()); }

// ---------------------------------------------------------------------------
// The history dialog.

HistoryDialog::HistoryDialog(OptionsModel& model, QWidget* parent)
    : ModeDialogBase(model, QStringLiteral("Options For Frequency Based On History Mode"),
                     QStringLiteral("&Frequency/Threshold"), kHistoryHelp, parent) {
    setObjectName(QStringLiteral("HistoryDialog"));
    // A copy taken once, used only to seed the controls; OK builds a new draft from the boxes.
    const HistoryDraft d = model.historyDraft();
    QWidget* page = pages()->widget(0);

    QGroupBox* frequencies = groupBox(page, "frequencyGroup", QStringLiteral("Relative Frequency Of Each "));
    auto* grid = new QGridLayout(frequencies);
    // Each row's value is a reference into d's strings, and d outlives the loop that reads them.
    const struct {
        const char* name;
        const char* caption;
        const std::string& value;
        const char* tip;
    } rows[] = {
        {"unlearnedFrequencyBox", "Unlearned Pair", d.unlearnedFrequency, "Percent of the questions asked"},
        {"shortFrequencyBox", "Short-Term-Learned Pair", d.shortFrequency, "Percent of the questions asked"},
        {"longFrequencyBox", "Long-Term-Learned Pair", d.longFrequency, "Percent of the questions asked"},
    };
    // Each row takes grid columns 0 to 2: caption label, box and "%".
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::fromLatin1(rows[i].caption);
        QLineEdit* box = numberText(frequencies, rows[i].name, QStringLiteral("Relative frequency of each %1")
                                        .arg(caption), rows[i].value, QString::fromLatin1(rows[i].tip));
        grid->addWidget(label(frequencies, caption, box), i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(label(frequencies, QStringLiteral("%")), i, 2);
    }
    // The empty stretching column 3 takes the spare width, so the three columns stay at their
    // natural width on the left.
    grid->setColumnStretch(3, 1);
    pageLayout()->addWidget(frequencies);

    QGroupBox* thresholds = groupBox(page, "thresholdGroup", QStringLiteral("Learning Threshold Settings"));
    auto* steps = new QGridLayout(thresholds);
    // The "1 to 9" tips are text only; the boxes accept any characters, and the model judges them
    // on OK.
    QLineEdit* shortThreshold = numberText(thresholds, "shortThresholdBox",
                                           QStringLiteral("Correct answers that promote an unlearned pair"),
                                           d.shortThreshold, QStringLiteral("1 to 9"));
    QLineEdit* longAnswers = numberText(thresholds, "longAnswerThresholdBox",
                                        QStringLiteral("More correct answers that promote a short-term-learned pair"),
                                        d.longAnswerThreshold, QStringLiteral("1 to 9"));
    QLineEdit* longDays = numberText(thresholds, "longDayThresholdBox",
                                     QStringLiteral("More different days those answers fall on"), d.longDayThreshold,
                                     QStringLiteral("1 to 9"));
    // Read across the rows, the labels and boxes form one sentence: promote after N correct
    // answers, then after M more correct answers falling on at least K more different days.
    steps->addWidget(label(thresholds, QStringLiteral("Promote An Unlearned Pair After"), shortThreshold), 0, 0);
    steps->addWidget(shortThreshold, 0, 1);
    steps->addWidget(label(thresholds, QStringLiteral("Correct Answers")), 0, 2);
    steps->addWidget(label(thresholds, QStringLiteral("Promote A Short-Term-Learned Pair After"), longAnswers), 1, 0);
    steps->addWidget(longAnswers, 1, 1);
    steps->addWidget(label(thresholds, QStringLiteral("More ")), 1, 2);
    steps->addWidget(label(thresholds, QStringLiteral("   Correct Answers Occuring On At Least "), longDays), 2, 0);
    steps->addWidget(longDays, 2, 1);
    steps->addWidget(label(thresholds, QStringLiteral("More Different Days ")), 2, 2);
    steps->setColumnStretch(3, 1);
    pageLayout()->addWidget(thresholds);

    auto* lower = new QHBoxLayout;
    // The promo group sits left, and the reset button is aligned to the bottom of the same row.
    lower->addWidget(buildPromoChoice(page));
    QPushButton* reset = pushButton(page, "resetToUnlearnedButton",
                                    QStringLiteral("Reset All Questions In This File To &Unlearned"), {},
                                    QStringLiteral("Every pair starts again as unlearned"));
    // Resets every pair in the model at once; Cancel does not bring the old state back.
    connect(reset, &QPushButton::clicked, this, [this] { model_.resetAllToUnlearned(); });
    lower->addWidget(reset, 0, Qt::AlignBottom);
    pageLayout()->addLayout(lower);
    pageLayout()->addStretch(1);
    showPromoChoice(d.promoMessage);
    // Found by object name; the box is already a child of this dialog.
    setFirstControl(control<QLineEdit>("unlearnedFrequencyBox"));
}

bool HistoryDialog::applyValues() {
    // Every field is read back from its box as text, with no trimming or parsing here.
    HistoryDraft d;
    const auto text = [this](const char* name) { return control<QLineEdit>(name)->text().toStdString(); };
    d.unlearnedFrequency = text("unlearnedFrequencyBox");
    d.shortFrequency = text("shortFrequencyBox");
    d.longFrequency = text("longFrequencyBox");
    d.shortThreshold = text("shortThresholdBox");
    d.longAnswerThreshold = text("longAnswerThresholdBox");
    d.longDayThreshold = text("longDayThresholdBox");
    d.promoMessage = promoChoice();
    return model_.applyHistory(d);
}

// ---------------------------------------------------------------------------
// The Leitner dialog.

LeitnerDialog::LeitnerDialog(OptionsModel& model, QWidget* parent)
    : ModeDialogBase(model, QStringLiteral("Options For Leitner Box System Mode"), QStringLiteral("&Leitner Settings"),
                     kLeitnerHelp, parent) {
    setObjectName(QStringLiteral("LeitnerDialog"));
    QWidget* page = pages()->widget(0);

    auto* boxRow = new QHBoxLayout;
    boxes_ = new QSpinBox(page);
    boxes_->setObjectName(QStringLiteral("boxCountBox"));
    // The spin box clamps to 3 through 9, so a draft value outside that range is shown at the
    // nearest end.
    boxes_->setRange(3, 9);
    boxes_->setAccessibleName(QStringLiteral("Number Of Boxes"));
    boxRow->addWidget(label(page, QStringLiteral("Number Of Boxes (3-9)"), boxes_));
    boxRow->addWidget(boxes_);
    boxRow->addStretch(1);
    pageLayout()->addLayout(boxRow);

    // The intervals: box 2's to set, those of boxes 3 to 9 as they follow.
    QGroupBox* intervals = groupBox(page, "intervalGroup", QStringLiteral(" Box Review Intervals (Days) "));
    auto* table = new QGridLayout(intervals);
    interval_ = new QSpinBox(intervals);
    interval_->setObjectName(QStringLiteral("box2IntervalBox"));
    interval_->setRange(1, 9);
    interval_->setAccessibleName(QStringLiteral("Review interval of box 2, days"));
    table->addWidget(label(intervals, QStringLiteral("2"), interval_), 0, 0, Qt::AlignCenter);
    table->addWidget(interval_, 1, 0);
    // Box 2 is in grid column 0, and boxes 3 to 9 in columns 1 to 7 (box - 2). Their widgets are
    // stored at index box - 3, so box 3 is at 0 and box 9 at 6.
    for (int box = 3; box <= 9; ++box) {
        auto* field = new QLineEdit(intervals);
        field->setObjectName(QStringLiteral("box%1IntervalField").arg(box));
        field->setReadOnly(true);
        // Shown, not edited: Tab passes them by.
        field->setFocusPolicy(Qt::NoFocus);
        field->setAlignment(Qt::AlignRight);
        field->setAccessibleName(QStringLiteral("Review interval of box %1, days").arg(box));
        // Fixed at the width of five digits plus 12 pixels, so the columns do not change width as
        // the numbers change.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        QLabel* heading = label(intervals, QString::number(box), field);
        heading->setAlignment(Qt::AlignCenter);
        table->addWidget(heading, 0, box - 2);
        table->addWidget(field, 1, box - 2);
        fields_[std::size_t(box - 3)] = field;
        columnLabels_[std::size_t(box - 3)] = heading;
    }
    // Column 8 is empty; stretching it keeps the eight fixed-width columns together at the left.
    table->setColumnStretch(8, 1);
    pageLayout()->addWidget(intervals);

    // The growth of the intervals, hard questions (they come back soon) to easy ones.
    auto* sliderRow = new QHBoxLayout;
    ratio_ = new QSlider(Qt::Horizontal, page);
    ratio_->setObjectName(QStringLiteral("ratioSlider"));
    // The slider's value goes into the draft's ratio unchanged; with single and page step both 1,
    // each key press moves one tick.
    ratio_->setRange(15, 25);
    ratio_->setSingleStep(1);
    ratio_->setPageStep(1);
    ratio_->setTickPosition(QSlider::TicksBelow);
    ratio_->setTickInterval(1);
    ratio_->setAccessibleName(QStringLiteral("Growth of the intervals, from hard to easy questions"));
    QLabel* hard = label(page, QStringLiteral("Hard\nQuestions"), ratio_);
    hard->setAlignment(Qt::AlignCenter);
    QLabel* easy = label(page, QStringLiteral("Easy\nQuestions"));
    easy->setAlignment(Qt::AlignCenter);
    sliderRow->addWidget(hard);
    sliderRow->addWidget(ratio_, 1);
    sliderRow->addWidget(easy);
    pageLayout()->addLayout(sliderRow);

    auto* lower = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    askBeforeDue_ = checkBox(page, "askBeforeDueBox", QStringLiteral("Allow Pairs To Be Asked Before Due"));
    promoteBeforeDue_ = checkBox(page, "promoteBeforeDueBox", QStringLiteral("Allow Pairs To Be Promoted Before Due"));
    // The check box caption goes on in the indented label below it; the accessible name joins both
    // halves so the whole sentence is read out.
    allowRetry_ = checkBox(page, "allowRetryBox", QStringLiteral("Allow Manual Override Of Demotion  "));
    QLabel* retryRest = label(page, QStringLiteral("Before Moving Pair Back To Box #1"));
    retryRest->setIndent(24);
    allowRetry_->setAccessibleName(
        QStringLiteral("Allow Manual Override Of Demotion Before Moving Pair Back To Box #1"));
    checks->addWidget(askBeforeDue_);
    checks->addWidget(promoteBeforeDue_);
    checks->addWidget(allowRetry_);
    checks->addWidget(retryRest);
    checks->addStretch(1);
    lower->addLayout(checks, 1);
    lower->addWidget(buildPromoChoice(page));
    pageLayout()->addLayout(lower);
    // Resets the model at once, as the history dialog's reset does.
    QPushButton* reset =
        pushButton(page, "resetToBoxOneButton", QStringLiteral("Reset All Questions In This File To &Box #1"));
    connect(reset, &QPushButton::clicked, this, [this] { model_.resetAllToBoxOne(); });
    pageLayout()->addWidget(reset, 0, Qt::AlignLeft);
    pageLayout()->addStretch(1);

    setFirstControl(boxes_);
    // Filled before the three connections below are made, and showDraft computes the intervals
    // itself.
    showDraft(model.leitnerDraft());
    connect(interval_, &QSpinBox::valueChanged, this, &LeitnerDialog::showIntervals);
    connect(ratio_, &QSlider::valueChanged, this, &LeitnerDialog::showIntervals);
    // From here on, any change to the box count, box 2's interval or the slider redraws the
    // interval fields from the controls' current values.
    connect(boxes_, &QSpinBox::valueChanged, this, &LeitnerDialog::showIntervals);
}

// Built from the controls alone; a check box becomes 1 when checked and 0 otherwise.
LeitnerDraft LeitnerDialog::draft() const {
    LeitnerDraft d;
    d.boxes = boxes_->value();
    d.interval = interval_->value();
    d.ratio = ratio_->value();
    d.askBeforeDue = askBeforeDue_->isChecked() ? 1 : 0;
    d.promoteBeforeDue = promoteBeforeDue_->isChecked() ? 1 : 0;
    d.allowRetry = allowRetry_->isChecked() ? 1 : 0;
    d.promoMessage = promoChoice();
    return d;
}

void LeitnerDialog::showDraft(const LeitnerDraft& d) {
    // The blockers stop each setValue from redrawing the intervals from a half-set draft; they are
    // released at the end of the function, after the single showIntervals call.
    const QSignalBlocker quietBoxes(boxes_);
    const QSignalBlocker quietInterval(interval_);
    const QSignalBlocker quietRatio(ratio_);
    boxes_->setValue(d.boxes);
    ratio_->setValue(d.ratio);
    interval_->setValue(d.interval);
    // Only the value 1 checks a box; 0 or any other value leaves it unchecked.
    askBeforeDue_->setChecked(d.askBeforeDue == 1);
    promoteBeforeDue_->setChecked(d.promoteBeforeDue == 1);
    allowRetry_->setChecked(d.allowRetry == 1);
    showPromoChoice(d.promoMessage);
    showIntervals();
}

void LeitnerDialog::showIntervals() {
    // The draft is read back from the controls, so the intervals reflect the values after spin box
    // and slider clamping.
    const LeitnerDraft d = draft();
    const LeitnerIntervals table = OptionsModel::intervals(d);
    for (int box = 3; box <= 9; ++box) {
        QLineEdit* field = fields_[std::size_t(box - 3)];
        // The table is indexed by box number, and only entries 3 to 9 are shown here.
        field->setText(QString::number(table[std::size_t(box)]));
        // Box 3's field always shows; the others up to the number of boxes.
        const bool shown = box == 3 || d.boxes >= box;
        field->setVisible(shown);
        columnLabels_[std::size_t(box - 3)]->setVisible(shown);
    }
}

bool LeitnerDialog::applyValues() {
    LeitnerDraft d = draft();
    // The draft from the controls goes to the model; only the Applied result closes the dialog.
    if (model_.applyLeitner(d) == LeitnerApplyResult::Applied) return true;
    // Kept open: the number of boxes went back.
    showDraft(d);
    return false;
}
