#pragma once
// The windows' side of the core's UserInterface: Qt message boxes, input boxes,
// the password dialog and the pair promotion dialog. Texts arrive from the
// core as deck bytes and are decoded with fromDeckBytes; answers go back to the
// core as UTF-8. Every dialog is application-modal, lives only while it is
// shown, and belongs to the window that was active when it was asked for.
// Also here: what the program's other dialogs share with them (their owner
// window, the size of a file dialog).

#include "util/user_interface.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <string>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

/// The window a dialog asked for now belongs to, for as long as the dialog
/// runs. It is the program's active window (a study window, the main window,
/// the editor, another dialog) or, when none is active and visible,
/// `fallback`. When the DialogOwner goes, the window that was active is
/// activated again and the control that had its keyboard focus gets it back,
/// so that its shortcuts and mnemonics act at once after the dialog has
/// closed; a fallback owner is left to the window manager.
class DialogOwner {
public:
    explicit DialogOwner(QWidget* fallback);
    ~DialogOwner();
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;

    /// The dialog's parent; may be null (no fallback).
    QWidget* window() const { return window_; }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;  // the control of window_ that had the keyboard focus
    bool reactivate_ = false;  // window_ was the active window
};

/// Widens Qt's own file dialog until its columns (name, size, type, date)
/// show whole, within the screen, and widens a column again when the folder
/// it shows holds longer entries. A desktop's native dialog is left alone.
void fitFileDialogColumns(QFileDialog& dialog);

/// The password dialog: a label, a masked field (each character shown as "*"),
/// OK and Cancel. Each time it is shown it takes the main window's font (see
/// setMainWindow), clears the field and the answer, and puts the focus in the
/// field.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    /// The window whose font the dialog takes; its parent's window until set,
    /// the application font when there is neither.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    void setLabelText(const QString& text);
    QLabel* promptLabel() const { return promptLabel_; }
    QLineEdit* passwordField() const { return passwordField_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    /// The field's text when OK closed the dialog; empty after Cancel.
    QString answer() const { return answer_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* promptLabel_;
    QLineEdit* passwordField_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QString answer_;
    QPointer<QWidget> mainWindow_;
};

/// The "Pair Promotion" dialog: the text centred and word-wrapped in a framed
/// label, in the main window's font (as PasswordDialog::setMainWindow), the
/// dialog centred on the screen. It
/// either waits for its OK button (the default and the Escape button) or,
/// without a button row and lower, closes itself on the third tick of a
/// one-second timer, about three seconds after each show.
class PromotionDialog : public QDialog {
    Q_OBJECT
public:
    /// Width in pixels; heights with and without the button row.
    static constexpr int kWidth = 330;
    static constexpr int kHeightWithButton = 115;
    static constexpr int kHeightClosingItself = 74;
    /// Ticks of the one-second timer after which the dialog closes itself.
    static constexpr int kTicksToClose = 3;

    explicit PromotionDialog(QWidget* parent = nullptr);

    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    void setText(const QString& text);
    /// true: no button row, closes itself; false: stays until OK is pressed.
    void setClosesItself(bool closesItself);
    bool closesItself() const { return closesItself_; }

    QLabel* textLabel() const { return textLabel_; }
    QPushButton* okButton() const { return okButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();

    QLabel* textLabel_;
    QWidget* buttonRow_;
    QPushButton* okButton_;
    QTimer timer_;
    int ticks_ = 0;  // ticks since the dialog was last shown
    bool closesItself_ = false;
    QPointer<QWidget> mainWindow_;
};

/// UserInterface over Qt dialogs. Each dialog belongs to the program's active
/// window (DialogOwner); `parent` (may be null, may go away), the main window,
/// is the owner when no window of the program is active, and its font is the
/// font of the password and promotion dialogs.
///
/// Message boxes are wide enough to show their whole caption in a title bar,
/// with room for the title bar's buttons, but never wider than the screen;
/// their text wraps as usual.
class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent) { parent_ = parent; }
    QWidget* parentWidget() const { return parent_; }

    /// Caption and text as given ("&&" kept). Closing a Yes/No/Cancel box gives Cancel,
    /// closing a Yes/No box No, closing an OK box Ok.
    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override;
    /// The program title as caption, the information icon, OK; "&&" shown as "&".
    void showMessage(const std::string& text) override;
    /// The program title as caption, question icon, Yes and No; "&&" shown as
    /// "&". Closing the box counts as No.
    bool confirm(const std::string& text) override;
    /// The text typed, as UTF-8; nothing after Cancel.
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initialText) override;
    /// PasswordDialog with the given caption and label; the password as UTF-8,
    /// nothing after Cancel.
    std::optional<std::string> passwordBox(const std::string& caption, const std::string& label) override;
    /// PromotionDialog as `mode` says; returns when the dialog has closed (at once
    /// for NotShown).
    void promotionMessage(const std::string& text, PromoMode mode) override;
    /// TestTakerDialog filled with `shown`, in the main window's font; Help
    /// shows `helpText` as showMessage does, over the dialog. The values as
    /// UTF-8; nothing when the dialog was closed without OK.
    std::optional<TestTaker> askTestTaker(const TestTaker& shown, const std::string& helpText) override;

private:
    QPointer<QWidget> parent_;
};
