#pragma once
// The parts the options dialog, the study mode dialogs and the category
// dialog are built from: controls with an object name (what the tests find
// them by) and a name for screen readers, group boxes, the OK / Cancel /
// Help row, and the tool tips that follow EnableTips.
//
// Captions keep their "&" mnemonics; "&&" shows one "&". A control whose
// caption does not say what it is (a number box, a text box, a "Browse"
// button among four) gets a name for readers of its own.

#include <QString>

class QCheckBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& tip = {});
QRadioButton* radioButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {});
/// A push button that never becomes the default button by taking the focus.
/// `readerName`: what screen readers say, when the caption does not say it.
QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, const QString& readerName = {},
                        const QString& tip = {});
/// A box for a whole number from `minimum` to `maximum`. The range only keeps
/// out what is no number at all: the checks of the settings judge the value.
QSpinBox* numberBox(QWidget* parent, const char* name, const QString& readerName, int minimum, int maximum,
                    const QString& tip = {});
QLineEdit* textBox(QWidget* parent, const char* name, const QString& readerName, const QString& tip = {});
/// A label for `buddy` (its mnemonic puts the focus there).
QLabel* label(QWidget* parent, const QString& text, QWidget* buddy = nullptr);
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title);

/// The caption as screen readers and messages show it: the "&" of the
/// mnemonic gone, "&&" as one "&".
QString plainCaption(const QString& caption);

/// The row of OK, Cancel and Help at the bottom of a dialog: OK is the
/// default button, Cancel the Escape button. Object names "okButton",
/// "cancelButton", "helpButton".
struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};
DialogButtons dialogButtons(QDialog* dialog, QHBoxLayout* row);

/// Keeps `dialog` wide enough for its caption to show whole in a title bar,
/// beside the title bar's buttons.
void fitCaption(QDialog* dialog);

/// Tool tips of every control of `dialog` on or off (EnableTips). The tips
/// are kept the first time, so that they come back when turned on again.
void showControlTips(QWidget* dialog, bool on);
