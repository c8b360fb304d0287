#pragma once
// "Tip of the Day": one of the program's built-in tips (session/startup_tips.h)
// at a time, shown at start-up while the application setting
// EnableStartupTips is 1, and from the Help menu. The dialog is made for one
// showing. Each showing puts the main window's skin and font on it and shows
// the tip after the one shown last (LastStartupTip); "&Next Tip" moves on.
// "&Show Tips on Startup" sets EnableStartupTips at each click. Both settings
// reach the settings file when the main window closes.

#include <QDialog>

struct AppSettings;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class SkinData;
class UserInterface;

class TipsDialog : public QDialog {
    Q_OBJECT
public:
    /// `app` is read and changed (EnableStartupTips, LastStartupTip) while the
    /// dialog lives. `skins`: the main window's skinning, which each showing
    /// puts the skin named by MainSkin on (from `skinFolder`); may be null.
    TipsDialog(AppSettings& app, SkinData* skins, const QString& skinFolder, QWidget* parent = nullptr);

    /// The tip on show: its number, 1..18 (0 before the first showing).
    int tipShown() const { return tipShown_; }
    /// "&Next Tip": shows the tip after the one shown last.
    void showNextTip();

    QLabel* iconLabel() const { return icon_; }
    QLabel* welcomeLabel() const { return welcome_; }
    QTextEdit* tipView() const { return tipView_; }
    QPushButton* nextButton() const { return next_; }
    QCheckBox* startupBox() const { return startup_; }
    QPushButton* runButton() const { return run_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppSettings& app_;
    SkinData* skins_;
    QString skinFolder_;
    QLabel* icon_;
    QLabel* welcome_;
    QTextEdit* tipView_;
    QPushButton* next_;
    QCheckBox* startup_;
    QPushButton* run_;
    int tipShown_ = 0;
};

/// Opens the tips dialog modally over `parent`, as the Help menu and the
/// start-up do. While EnableStartupTips is 0 the user is first reminded, in a
/// plain message through `ui`, how to have the tips at start-up again.
void openTipsDialog(AppSettings& app, UserInterface& ui, SkinData* skins, const QString& skinFolder,
                    QWidget* parent);
