/*
 * Builds the two-minute warning as a non-modal dialog holding a red, bold message panel and an OK
 * button. showWarning shows it first, so that its frame is known, then centres it on the available
 * area of its screen, brings it to the front and puts focus on OK.
 */
#include "windows/two_minute_warning.h"

#include "windows/study_look.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TwoMinuteWarning::TwoMinuteWarning(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TwoMinuteWarning"));
    setWindowTitle(QStringLiteral("Two Minute Warning!"));
    setModal(false);
    auto* column = new QVBoxLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    panel_ = new QLabel(QStringLiteral("Two Minutes Left !!!"), this);
    panel_->setObjectName(QStringLiteral("warningPanel"));
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setMinimumSize(260, 80);
    QFont big = panel_->font();
    big.setBold(true);
    // QFontInfo gives the real point size even for a font set in pixels, where pointSizeF would
    // give -1.
    big.setPointSizeF(QFontInfo(big).pointSizeF() * 1.5);
    panel_->setFont(big);
    // In the label's own style sheet, so that a skin does not paint it over.
    panel_->setStyleSheet(QStringLiteral("QLabel { background-color: #ff0000; color: #ffffff; %1 }").arg(fontRule(big)));
    column->addWidget(panel_);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setDefault(true);
    column->addWidget(ok_, 0, Qt::AlignHCenter);
    nameForReaders(this, QStringLiteral("Two Minute Warning!"), QStringLiteral("Two Minutes Left !!!"));
    nameForReaders(panel_, QStringLiteral("Two Minutes Left !!!"));
    // OK only hides the dialog, so the same object can be shown again.
    connect(ok_, &QPushButton::clicked, this, &QWidget::hide);
}

void TwoMinuteWarning::showWarning() {
    show();
    // Centred with its frame, which is known once it is shown.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect place = frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    bringToFront(this);
    // With focus on OK, Enter or Space dismisses the warning at once.
    ok_->setFocus(Qt::OtherFocusReason);
}
