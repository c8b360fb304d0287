#pragma once
// The panel a test deck's question window shows in place of the status bar:
// the pair's number (red while unanswered, green once answered, with colour
// coding), "Of N", the number of pairs still unanswered, the answer stored
// for the pair, the time left of a timed test, the hint button, and the moves
// through the test (Skip, Next Unanswered, Back, Forward). A one-pass test
// shows its warning where the stored answer would be, and cannot move back
// or forward. The panel only shows what it is given and says what was
// pressed; the test's own rules are the core's.

#include "session/test_session.h"

#include <QFrame>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;

class TestPanel : public QFrame {
    Q_OBJECT
public:
    /// `hintButton`: the window's hint button, placed at the panel's right.
    explicit TestPanel(QAbstractButton* hintButton, QWidget* parent = nullptr);

    /// The fields' font and background (skin face or button colour) and
    /// whether colour coding is on.
    void setLook(const QFont& font, const QColor& face, bool colourCoding);
    /// The values of the pair on show (TestSession::panel()).
    void show(const TestPanelValues& values);
    /// The time left of a timed test, "hh:mm:ss".
    void showRemaining(const QString& text);

    QLabel* number() const { return number_; }
    QLabel* ofCount() const { return ofCount_; }
    QLabel* unanswered() const { return unanswered_; }
    QLabel* storedAnswer() const { return storedAnswer_; }
    QLabel* onePassWarning() const { return onePassWarning_; }
    QLabel* remaining() const { return remaining_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* nextUnansweredButton() const { return nextUnanswered_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }

signals:
    void skipPressed();
    void nextUnansweredPressed();
    void backPressed();
    void forwardPressed();

private:
    QLabel* field(const char* name, const QString& what, int minWidth);
    void colour(QLabel* label, const QColor& colour);
    void nameFields();

    QLabel* number_;
    QLabel* ofCount_;
    QLabel* unanswered_;
    QLabel* storedAnswer_;
    QLabel* onePassWarning_;
    QLabel* remainingLabel_;
    QLabel* remaining_;
    QPushButton* skip_;
    QPushButton* nextUnanswered_;
    QPushButton* back_;
    QPushButton* forward_;
    QColor face_;
    bool coding_ = false;
};
