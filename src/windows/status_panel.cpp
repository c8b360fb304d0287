/*
 * Builds and drives a row of sunken labels showing one pair's status, with the window's own
 * buttons added at the right. setLook fixes the font and background colours; show puts in the
 * texts and visibility for a pair and then renames the fields for screen readers; showCountdown
 * overwrites only the category field until the next show. The right-click menu emits
 * resetRequested.
 */
#include "windows/status_panel.h"

#include "platform/text_encoding.h"
#include "windows/study_look.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("StatusPanel"));
    setFrameShape(QFrame::StyledPanel);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(3, 2, 3, 2);
    row_->setSpacing(3);
    category_ = field(QStringLiteral("categoryField"), QStringLiteral("Category"), 110);
    number_ = field(QStringLiteral("numberField"), QStringLiteral("Pair Number"), 40);
    left_ = field(QStringLiteral("leftField"), QStringLiteral("Questions Remaining In This Pass"), 40);
    box_ = field(QStringLiteral("boxField"), QStringLiteral("Box # Prior To Promotion/Demotion"), 30);
    total_ = field(QStringLiteral("totalField"), QStringLiteral("Total Answered"), 36);
    correct_ = field(QStringLiteral("correctField"), QStringLiteral("Number Correct"), 36);
    incorrect_ = field(QStringLiteral("incorrectField"), QStringLiteral("Number Incorrect"), 36);
    percent_ = field(QStringLiteral("percentField"), QStringLiteral("Percent Correct"), 48);
    row_->addStretch(1);
    // Until setLook is called, the fields' face colour is the palette's button colour.
    face_ = palette().color(QPalette::Button);
}

QLabel* StatusPanel::field(const QString& name, const QString& tip, int minWidth) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setToolTip(tip);
    // The plain name is kept apart, because nameFields replaces the accessible name with the name
    // plus the value.
    label->setProperty("fieldName", tip);
    label->setAccessibleName(tip);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minWidth);
    // Without this the label would not paint the Window colour that colour() sets.
    label->setAutoFillBackground(true);
    row_->addWidget(label);
    return label;
}

void StatusPanel::addButton(QAbstractButton* button) { row_->addWidget(button); }

void StatusPanel::colour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    label->setPalette(pal);
}

void StatusPanel::setLook(const QFont& font, const QColor& face, bool colourCoding) {
    face_ = face;
    coding_ = colourCoding;
    for (QLabel* label : {category_, number_, left_, box_, total_, correct_, incorrect_, percent_}) {
        label->setFont(font);
        colour(label, face);
    }
    // Colour coding overrides the face on six fields; the category and number fields keep the face
    // here and are coloured in show and showCountdown.
    if (colourCoding) {
        colour(left_, skyBlue());
        colour(box_, skyBlue());
        colour(total_, skyBlue());
        colour(correct_, moneyGreen());
        colour(percent_, moneyGreen());
        colour(incorrect_, codingRed());
    }
}

void StatusPanel::show(const StatusFields& f) {
    category_->setText(fromDeckBytes(f.category));
    // Puts the face back on the category field, undoing the red a countdown may have left.
    colour(category_, face_);
    number_->setText(QString::fromStdString(f.number));
    // The number field is coloured from the pair's numberColour only when coding is on; otherwise
    // it keeps the face.
    colour(number_, coding_ ? fieldColour(f.numberColour, face_) : face_);
    left_->setText(QString::fromStdString(f.left));
    left_->setVisible(f.showLeft);
    box_->setText(QString::fromStdString(f.box));
    box_->setVisible(f.showBox);
    total_->setText(QString::fromStdString(f.total));
    correct_->setText(QString::fromStdString(f.correct));
    incorrect_->setText(QString::fromStdString(f.incorrect));
    percent_->setText(QString::fromStdString(f.percent));
    // The four totals are shown or hidden together.
    for (QLabel* label : {total_, correct_, incorrect_, percent_}) label->setVisible(f.showTotals);
    nameFields();
}

void StatusPanel::nameFields() {
    // A screen reader reads a field as what it counts and its value.
    for (QLabel* label : {category_, number_, left_, box_, total_, correct_, incorrect_, percent_}) {
        const QString what = label->property("fieldName").toString();
        // For example "Pair Number: 12"; a field with no text is read by its name alone.
        label->setAccessibleName(label->text().isEmpty() ? what : what + QStringLiteral(": ") + label->text());
    }
}

void StatusPanel::showCountdown(int secondsLeft) {
    category_->setText(QString::number(secondsLeft));
    if (coding_) colour(category_, codingRed());
    // The countdown's accessible name replaces the field's name until the next show calls
    // nameFields again.
    category_->setAccessibleName(QStringLiteral("Seconds Left: ") + category_->text());
}

void StatusPanel::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* reset = menu.addAction(QStringLiteral("Reset Status Bar Statistics"));
    // exec blocks until the menu closes and returns null when nothing was chosen, so the signal is
    // emitted only when the reset entry is picked.
    if (menu.exec(event->globalPos()) == reset) emit resetRequested();
}
