#pragma once
// GlossaryRow: ten glossary buttons on a fill-in panel of the question window;
// the single-blank panel's row also shows the current set with its selector.
// A press puts the button's string on the clipboard and inserts it into the
// answer box that has the focus, or last had it. The buttons never take the
// focus, so the student types on where the string went in.

#include "study/glossary.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class AppProfile;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

class GlossaryRow : public QWidget {
    Q_OBJECT
public:
    /// A row of kind `kind` (Single or Several; None makes a Several row).
    /// Sets are read from, and their missing keys written to, `settingsFile`,
    /// which outlives the row. Object names start with `name`.
    GlossaryRow(GlossaryRowKind kind, AppProfile& settingsFile, const QString& name, QWidget* parent = nullptr);

    /// The answer boxes a press may insert into; the first is used until one
    /// of them has had the focus.
    void setAnswerBoxes(const QList<QLineEdit*>& boxes);

    /// Sets the row up for a question: loads set `set` (held to 1..9), shows
    /// it in the selector, and makes the faces by `useFirstCharacter` from the
    /// `faceSide` strings. Faces made of text take the family and style of
    /// `faceFont` at the row's own size; number faces keep the plain font.
    void setUp(int set, int useFirstCharacter, GlossarySide faceSide, const QFont& faceFont);

    GlossaryRowKind kind() const { return kind_; }
    /// The set on show (1..9).
    int set() const { return set_; }
    const GlossarySet& strings() const { return strings_; }
    /// Button `k` (1..10).
    QToolButton* button(int k) const { return buttons_[std::size_t(k - 1)]; }
    /// The set selector and its label; null on a Several row.
    QSpinBox* setSelector() const { return selector_; }
    QLabel* setLabel() const { return setLabel_; }
    /// The label and the selector together, at the end of the row unless the
    /// owner puts them into a layout of its own; shown and hidden with the
    /// row. Null on a Several row.
    QWidget* setPicker() const { return picker_; }

    void setVisible(bool visible) override;

    /// The press of button `k` (1..10).
    void press(int k);

signals:
    /// The user chose set `set` with the selector; the row shows it already.
    void setChosen(int set);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showSet(int set);
    void makeFaces();
    QLineEdit* target() const;

    GlossaryRowKind kind_;
    AppProfile& settingsFile_;
    std::array<QToolButton*, kGlossaryButtonCount> buttons_{};
    QSpinBox* selector_ = nullptr;
    QLabel* setLabel_ = nullptr;
    QWidget* picker_ = nullptr;
    QList<QPointer<QLineEdit>> boxes_;
    QPointer<QLineEdit> lastFocused_;

    GlossarySet strings_;
    int set_ = 1;
    int useFirstCharacter_ = 0;
    GlossarySide faceSide_ = GlossarySide::Answer;
    QFont faceFont_;
};
