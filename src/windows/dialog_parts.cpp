/*
 * Small builders that create dialog controls with an object name, an optional tooltip and an
 * accessible name, so dialogs and tests can find them by name. The two helpers at the end work on
 * a finished dialog. `fitCaption` widens it so the title fits. `showControlTips` switches every
 * tooltip on or off, keeping each original text in a "tip" property so that switching tips off and
 * on again brings the same text back.
 */
#include "windows/dialog_parts.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// An empty tip sets no tooltip at all, so `showControlTips` skips that control.
template <class Control>
Control* named(Control* control, const char* name, const QString& tip) {
    control->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) control->setToolTip(tip);
    return control;
}

}  // namespace

// The caption loses its mnemonic marks. For example, "Save && &Exit" becomes "Save & Exit": the
// doubled ampersand keeps one "&", and the single one before "E" is dropped. A trailing lone "&"
// is dropped too, and `simplified()` trims and collapses whitespace.
QString plainCaption(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const bool ampersand = caption.at(i) == QLatin1Char('&');
        if (ampersand && i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
            ++i;  // "&&" is one "&"
        else if (ampersand)
            continue;  // the mnemonic's mark
        plain += caption.at(i);
    }
    return plain.simplified();
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    return named(new QCheckBox(caption, parent), name, tip);
}

QRadioButton* radioButton(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    return named(new QRadioButton(caption, parent), name, tip);
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, const QString& readerName,
                        const QString& tip) {
    auto* button = named(new QPushButton(caption, parent), name, tip);
    // Without auto-default, a focused push button does not grab Enter away from the dialog's
    // default button.
    button->setAutoDefault(false);
    // With no reader name given, screen readers get the caption without its ampersands, for
    // example "&Exclude >>" becomes "Exclude >>".
    button->setAccessibleName(readerName.isEmpty() ? plainCaption(caption) : readerName);
    return button;
}

QSpinBox* numberBox(QWidget* parent, const char* name, const QString& readerName, int minimum, int maximum,
                    const QString& tip) {
    auto* box = named(new QSpinBox(parent), name, tip);
    box->setRange(minimum, maximum);
    box->setAccessibleName(readerName);
    // Wide enough for the largest number it takes, whatever the font.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString::number(maximum)) + 40);
    return box;
}

QLineEdit* textBox(QWidget* parent, const char* name, const QString& readerName, const QString& tip) {
    auto* box = named(new QLineEdit(parent), name, tip);
    box->setAccessibleName(readerName);
    return box;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    if (buddy) l->setBuddy(buddy);
    return l;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

DialogButtons dialogButtons(QDialog* dialog, QHBoxLayout* row) {
    DialogButtons b;
    b.ok = new QPushButton(QStringLiteral("OK"), dialog);
    b.ok->setObjectName(QStringLiteral("okButton"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.cancel->setObjectName(QStringLiteral("cancelButton"));
    b.cancel->setAutoDefault(false);
    b.help = new QPushButton(QStringLiteral("Help"), dialog);
    b.help->setObjectName(QStringLiteral("helpButton"));
    b.help->setAutoDefault(false);
    // Each button's reader name is its own text. The stretch added next pushes all three buttons
    // to the right of the row.
    for (QPushButton* button : {b.ok, b.cancel, b.help}) button->setAccessibleName(button->text());
    row->addStretch(1);
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    row->addWidget(b.help);
    return b;
}

void fitCaption(QDialog* dialog) {
    // Title bars write the caption bold, most of them a little larger.
    QFont bold = dialog->font();
    bold.setBold(true);
    // For example, a title 200 pixels wide in bold gives 200*5/4+120 = 370, and the dialog never
    // goes narrower than that or than its own size hint.
    const int captionWidth = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) * 5 / 4 + 120;
    dialog->setMinimumWidth(std::max(dialog->minimumSizeHint().width(), captionWidth));
}

// The first call copies each control's tooltip into "tip". Later calls read only "tip", so a
// tooltip changed after that first call is replaced by the saved text whenever tips are on.
void showControlTips(QWidget* dialog, bool on) {
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        if (!control->property("tip").isValid()) {
            if (control->toolTip().isEmpty()) continue;
            control->setProperty("tip", control->toolTip());
        }
        control->setToolTip(on ? control->property("tip").toString() : QString());
    }
}
