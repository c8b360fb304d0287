/*
 * Builds the status panel a test deck shows in the question window: the question number and count,
 * the questions not yet answered, the time remaining, and either the stored answer or the one-pass
 * warning, with buttons to move through the questions. The constructor lays the widgets out once
 * and passes each button's click on as a panel signal. setLook sets fonts and the face colour, and
 * show fills every field for a pair. showRemaining updates only the time field on each second of
 * the test clock.
 */
#include "windows/test_panel.h"

#include "platform/text_encoding.h"
#include "windows/study_look.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton* moveButton(QWidget* parent, const char* name, const QString& caption, const QString& readerName) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(readerName);
    // With auto-default off, a focused move button does not become the default button in a dialog.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TestPanel::TestPanel(QAbstractButton* hintButton, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("TestPanel"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(3);
    number_ = field("testNumberField", QStringLiteral("Question Number"), 40);
    ofCount_ = new QLabel(this);
    ofCount_->setObjectName(QStringLiteral("testCountLabel"));
    unanswered_ = field("unansweredField", QStringLiteral("Questions Not Yet Answered"), 40);
    fields->addWidget(number_);
    fields->addWidget(ofCount_);
    fields->addWidget(unanswered_);
    remainingLabel_ = new QLabel(QStringLiteral("Remaining:"), this);
    remainingLabel_->setObjectName(QStringLiteral("remainingLabel"));
    remaining_ = field("remainingField", QStringLiteral("Time Remaining"), 64);
    fields->addWidget(remainingLabel_);
    fields->addWidget(remaining_);
    fields->addStretch(1);
    // The caller's hint button, when given, joins the panel's top row at its right end.
    if (hintButton) fields->addWidget(hintButton);
    grid->addLayout(fields, 0, 0, 1, 2);

    storedAnswer_ = new QLabel(this);
    storedAnswer_->setObjectName(QStringLiteral("storedAnswerField"));
    storedAnswer_->setToolTip(QStringLiteral("Your Stored Answer"));
    storedAnswer_->setFrameShape(QFrame::Panel);
    storedAnswer_->setFrameShadow(QFrame::Sunken);
    storedAnswer_->setTextFormat(Qt::PlainText);
    storedAnswer_->setWordWrap(true);
    storedAnswer_->setMinimumWidth(120);
    onePassWarning_ = new QLabel(
        QStringLiteral("!!WARNING!!\nThis Test Only Allows ONE Pass Through The Questions.  "), this);
    onePassWarning_->setObjectName(QStringLiteral("onePassWarning"));
    onePassWarning_->setAccessibleName(onePassWarning_->text());
    onePassWarning_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    onePassWarning_->setWordWrap(true);
    // Both labels share cell (1, 0); show() makes exactly one of them visible.
    grid->addWidget(storedAnswer_, 1, 0);
    grid->addWidget(onePassWarning_, 1, 0);

    auto* moves = new QHBoxLayout;
    moves->setSpacing(3);
    skip_ = moveButton(this, "skipButton", QStringLiteral("&Skip"), QStringLiteral("Skip this question"));
    nextUnanswered_ = moveButton(this, "nextUnansweredButton", QStringLiteral("&Next Unanswered"),
                                 QStringLiteral("Next unanswered question"));
    back_ = moveButton(this, "backButton", QStringLiteral("&Back"), QStringLiteral("Previous question"));
    forward_ = moveButton(this, "forwardButton", QStringLiteral("&Forward"), QStringLiteral("Next question"));
    for (QPushButton* b : {skip_, nextUnanswered_, back_, forward_}) moves->addWidget(b);
    // Column 0 stretches, so the move buttons stay right-aligned in column 1.
    grid->addLayout(moves, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);

    connect(skip_, &QPushButton::clicked, this, &TestPanel::skipPressed);
    connect(nextUnanswered_, &QPushButton::clicked, this, &TestPanel::nextUnansweredPressed);
    connect(back_, &QPushButton::clicked, this, &TestPanel::backPressed);
    connect(forward_, &QPushButton::clicked, this, &TestPanel::forwardPressed);
    // Used as the field colour until setLook gives the skin's face colour.
    face_ = palette().color(QPalette::Button);
}

QLabel* TestPanel::field(const char* name, const QString& what, int minWidth) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(what);
    // The plain field name is kept as a property so that nameFields can prefix it to the text, as
    // in "Question Number: 5".
    label->setProperty("fieldName", what);
    label->setAccessibleName(what);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minWidth);
    // The field needs its background filled for the Window colour that colour() sets to show.
    label->setAutoFillBackground(true);
    return label;
}

void TestPanel::colour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    label->setPalette(pal);
}

void TestPanel::setLook(const QFont& font, const QColor& face, bool colourCoding) {
    face_ = face;
    coding_ = colourCoding;
    for (QLabel* label : {number_, unanswered_, remaining_, storedAnswer_}) {
        label->setFont(font);
        colour(label, face);
    }
    for (QLabel* label : {ofCount_, remainingLabel_}) label->setFont(font);
    // With colour coding on, the unanswered field is painted sky blue over the face colour.
    if (colourCoding) colour(unanswered_, skyBlue());
}

void TestPanel::show(const TestPanelValues& v) {
    number_->setText(QString::number(v.pair));
    // With coding on, an answered question's number shows green and an unanswered one red; with
    // coding off it keeps the face colour.
    colour(number_, !coding_ ? face_ : v.answered ? moneyGreen() : codingRed());
    ofCount_->setText(QString::fromStdString(v.ofPairs));
    unanswered_->setText(QString::number(v.unanswered));
    storedAnswer_->setText(fromDeckBytes(v.storedAnswer));
    storedAnswer_->setVisible(!v.onePass);
    onePassWarning_->setVisible(v.onePass);
    for (QPushButton* b : {back_, forward_}) b->setEnabled(v.navigationEnabled);
    nextUnanswered_->setEnabled(v.nextUnansweredEnabled);
    remainingLabel_->setVisible(v.timed);
    remaining_->setVisible(v.timed);
    // Called last, after all the texts are set, so the names read by screen readers match what is
    // shown.
    nameFields();
}

void TestPanel::showRemaining(const QString& text) {
    remaining_->setText(text);
    // The accessible name is updated on every tick, since nameFields does not cover this field.
    remaining_->setAccessibleName(QStringLiteral("Time Remaining: ") + text);
}

void TestPanel::nameFields() {
    for (QLabel* label : {number_, unanswered_}) {
        const QString what = label->property("fieldName").toString();
        label->setAccessibleName(what + QStringLiteral(": ") + label->text());
    }
    storedAnswer_->setAccessibleName(QStringLiteral("Your Stored Answer: ") + storedAnswer_->text());
    ofCount_->setAccessibleName(ofCount_->text());
}
