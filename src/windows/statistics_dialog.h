#pragma once
// StatisticsDialog: "File Statistics For:", the counts over the open deck's
// pairs and their study records (session/deck_statistics.h works them out):
// the deck's pairs, categories, disabled and priority pairs; the pairs per
// learning category, or in Leitner mode per box; the answers right and wrong
// today and since the counters were last cleared. Its buttons clear today's
// or the long-term counters (each asks first; on Yes the figures are worked
// out again in place) and open the advanced statistics with the progress
// charts. Made for one showing; Escape and " &Close" close it.

#include <QDialog>

#include <functional>
#include <optional>

class AdvancedStatisticsDialog;
struct Program;

/// What the statistics dialogs ask of the windows around them. Every member
/// may be left empty or null.
struct StatisticsHost {
    /// The window whose font the dialogs take: the main window.
    QWidget* mainWindow = nullptr;
    /// Opens a help topic.
    std::function<void(int topic)> showHelp;
};

class StatisticsDialog : public QDialog {
    Q_OBJECT
public:
    /// The help topic of the dialog (F1).
    static constexpr int kHelpTopic = 7;

    StatisticsDialog(Program& program, StatisticsHost host, QWidget* parent = nullptr);
    ~StatisticsDialog() override;

    /// A control by object name.
    template <class Control>
    Control* control(const char* name) const {
        return findChild<Control*>(QString::fromLatin1(name));
    }

    /// The pair the advanced dialog asked to show; the dialogs closed for it.
    std::optional<int> pairToShow() const { return pairToShow_; }

    /// The buttons' actions, as pressing them does.
    void clearToday();
    void clearLongTerm();
    void openAdvanced();
    /// Runs on the advanced dialog once it shows (tests drive it from here).
    std::function<void(AdvancedStatisticsDialog&)> advancedShown;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    /// Works the figures out from the open deck and shows them.
    void showFigures();

    Program& p_;
    StatisticsHost host_;
    std::optional<int> pairToShow_;
};
