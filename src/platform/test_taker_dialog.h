#pragma once
// The test taker dialog: who takes a test. Three labelled fields (first name,
// last name, student ID), OK and Help. OK closes the dialog with the values as
// typed; the core checks them and shows the dialog again with them when they
// do not do. Help shows the help text in a plain message and leaves the
// dialog open.

#include "util/user_interface.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;
class QPushButton;

class TestTakerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TestTakerDialog(QWidget* parent = nullptr);

    /// The window whose font the dialog takes each time it shows; its
    /// parent's window until set, the application font when there is neither.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    /// The values the fields show (deck bytes, decoded for the screen).
    void setTaker(const TestTaker& taker);
    /// The values typed, as UTF-8.
    TestTaker taker() const;
    /// What Help does; it shows `helpText` (unset: nothing happens).
    void setHelp(std::function<void()> showHelp) { showHelp_ = std::move(showHelp); }

    QLineEdit* firstNameField() const { return firstName_; }
    QLineEdit* lastNameField() const { return lastName_; }
    QLineEdit* studentIdField() const { return studentId_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* helpButton() const { return helpButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* firstName_;
    QLineEdit* lastName_;
    QLineEdit* studentId_;
    QPushButton* okButton_;
    QPushButton* helpButton_;
    std::function<void()> showHelp_;
    QPointer<QWidget> mainWindow_;
};
