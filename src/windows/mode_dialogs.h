#pragma once
// The study mode dialogs the options dialog's "Mode-Specific Settin&gs"
// buttons open, modally: the priority list and range dialogs (one box, the
// same Frequency key), the history dialog and the Leitner dialog. Each shows
// what the options model gives it and hands OK and the reset buttons to the
// model; OK closes the dialog only when the model took the values. The
// reset buttons act at once, and Cancel does not undo them.

#include "session/options_model.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
struct DialogButtons;

/// What the four dialogs share: one page in a tab, OK / Cancel / Help, the
/// help topic, and the "Promo Messages" choice of two of them.
class ModeDialogBase : public QDialog {
    Q_OBJECT
public:
    /// Opens a help topic; nothing happens while unset.
    std::function<void(int topic)> showHelp;
    /// Tool tips on or off (the deck's EnableTips); only the history dialog has some.
    void showTips(bool on);
    int helpTopic() const { return helpTopic_; }
    QTabWidget* pages() const { return pages_; }

    /// A control by object name.
    template <class Control>
    Control* control(const char* name) const {
        return findChild<Control*>(QString::fromLatin1(name));
    }

protected:
    ModeDialogBase(OptionsModel& model, const QString& caption, const QString& pageCaption, int helpTopic,
                   QWidget* parent);
    ~ModeDialogBase() override;
    /// The page's layout, to put the controls in.
    QVBoxLayout* pageLayout() const { return pageLayout_; }
    /// The "Promo Messages" group: "Regular" (0), "Timed" (1), "None" (2).
    QWidget* buildPromoChoice(QWidget* parent);
    void showPromoChoice(int value);
    int promoChoice() const;
    /// OK: true when the values were taken (the dialog then closes).
    virtual bool applyValues() = 0;
    /// The control the keyboard starts in.
    void setFirstControl(QWidget* control) { firstControl_ = control; }
    void showEvent(QShowEvent* event) override;

    OptionsModel& model_;

private:
    QTabWidget* pages_;
    QVBoxLayout* pageLayout_;
    std::unique_ptr<DialogButtons> buttons_;
    std::array<QRadioButton*, 3> promo_{};
    QWidget* firstControl_ = nullptr;
    bool buttonsLast_ = false;  // Tab reaches OK, Cancel and Help after the page
    int helpTopic_;
};

/// "Options For Frequency Based On Priority List Mode" (`which`
/// PriorityList) or "... On Range Mode" (Range): the Frequency box; the
/// priority list's dialog also clears the list.
class FrequencyDialog : public ModeDialogBase {
    Q_OBJECT
public:
    FrequencyDialog(OptionsModel& model, ModeDialog which, QWidget* parent = nullptr);

private:
    bool applyValues() override;

    ModeDialog which_;
    QLineEdit* frequency_;
};

/// "Options For Frequency Based On History Mode": the three frequencies, the
/// three thresholds, the promotion messages, the reset to unlearned.
class HistoryDialog : public ModeDialogBase {
    Q_OBJECT
public:
    explicit HistoryDialog(OptionsModel& model, QWidget* parent = nullptr);

private:
    bool applyValues() override;
};

/// "Options For Leitner Box System Mode": the number of boxes, box 2's
/// interval and the growth slider with the intervals of boxes 3 to 9 they
/// give (the fields of boxes beyond the number of boxes hidden), the three
/// check boxes, the promotion messages, the reset to box 1.
class LeitnerDialog : public ModeDialogBase {
    Q_OBJECT
public:
    explicit LeitnerDialog(OptionsModel& model, QWidget* parent = nullptr);

    QSpinBox* boxesBox() const { return boxes_; }
    QSpinBox* intervalBox() const { return interval_; }
    QSlider* ratioSlider() const { return ratio_; }
    /// The read-only field of box `box` (3 to 9).
    QLineEdit* intervalField(int box) const { return fields_[std::size_t(box - 3)]; }

private:
    bool applyValues() override;
    LeitnerDraft draft() const;
    void showDraft(const LeitnerDraft& draft);
    void showIntervals();

    QSpinBox* boxes_;
    QSpinBox* interval_;
    QSlider* ratio_;
    std::array<QLineEdit*, 7> fields_{};
    std::array<QWidget*, 7> columnLabels_{};
    QCheckBox* askBeforeDue_;
    QCheckBox* promoteBeforeDue_;
    QCheckBox* allowRetry_;
};
