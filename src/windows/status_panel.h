#pragma once
// The status bar of the question and answer windows (`StatusPanel`): the
// pair's category, number, pairs left in the pass, Leitner box, and the
// session's totals, with the window's own speed buttons at the right. Its
// right-click menu holds "Reset Status Bar Statistics".

#include "study/window_texts.h"

#include <QFrame>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    /// Adds a speed button at the right end.
    void addButton(QAbstractButton* button);
    /// The fields' background colour (skin face or button colour) and, with
    /// `colourCoding`, the fixed colours of the left, box and totals fields.
    void setLook(const QFont& font, const QColor& face, bool colourCoding);
    /// Puts `fields` on show.
    void show(const StatusFields& fields);
    /// Overwrites the category field (the time limit's countdown), in red when
    /// colour coding is on.
    void showCountdown(int secondsLeft);

    QLabel* category() const { return category_; }
    QLabel* number() const { return number_; }
    QLabel* left() const { return left_; }
    QLabel* box() const { return box_; }
    QLabel* total() const { return total_; }
    QLabel* correct() const { return correct_; }
    QLabel* incorrect() const { return incorrect_; }
    QLabel* percent() const { return percent_; }

signals:
    /// "Reset Status Bar Statistics" was chosen.
    void resetRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The fields' accessible names: what each counts, and its value.
    void nameFields();
    QLabel* field(const QString& name, const QString& tip, int minWidth);
    void colour(QLabel* label, const QColor& colour);

    QHBoxLayout* row_;
    QLabel* category_;
    QLabel* number_;
    QLabel* left_;
    QLabel* box_;
    QLabel* total_;
    QLabel* correct_;
    QLabel* incorrect_;
    QLabel* percent_;
    QColor face_;
    bool coding_ = false;
    FieldColour numberColour_ = FieldColour::Normal;
};
