#pragma once
// The warning of a timed test that two minutes are left: a small window of a
// fixed size, centred on the screen, that does not block the test. The test
// clock shows it and hides it again; its "OK" button hides it too.

#include <QDialog>

class QLabel;
class QPushButton;

class TwoMinuteWarning : public QDialog {
    Q_OBJECT
public:
    explicit TwoMinuteWarning(QWidget* parent = nullptr);

    /// Shows the warning centred on the screen, in front, without blocking
    /// the other windows. The test clock hides it with hide().
    void showWarning();

    QLabel* panel() const { return panel_; }
    QPushButton* okButton() const { return ok_; }

private:
    QLabel* panel_;
    QPushButton* ok_;
};
