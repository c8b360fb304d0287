#pragma once
// OptionsDialog: "Kardomat Options", the open deck's options and a few of the
// program's on six pages. It shows the options model's draft (session/
// options_model.h), hands every edit to it and shows what it reports: the
// enabling of the controls, the boxes that change together, the checks of OK
// with their messages and questions. The colour, font and skin buttons, the
// re-enabling of pairs and the study mode dialogs act at once; Cancel leaves
// what they did.
//
// The dialog knows nothing of the main window beyond OptionsHost: the caller
// pauses the study windows' clocks around it, shows the study window again
// afterwards, and closes and reopens the deck when the outcome says so.

#include "platform/choice_dialogs.h"
#include "session/options_model.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QTabWidget;
class SkinData;
struct DialogButtons;
struct Program;

/// What the options dialog asks of the windows around it. Every member may
/// be left empty or null.
struct OptionsHost {
    /// The window whose font the dialog takes: the main window.
    QWidget* mainWindow = nullptr;
    /// The skins: chosen in the skin list and used at once.
    SkinData* skins = nullptr;
    QString skinFolder;
    /// A colour, a font or the skin changed: the windows show it now.
    std::function<void()> lookChanged;
    /// The font of the menus and dialogs (the main window's) with its text
    /// colour, as chosen; the main window takes it and keeps it.
    std::function<void(const ColouredFont&)> setMenuFont;
    /// Opens a help topic.
    std::function<void(int topic)> showHelp;
};

/// How the dialog closed.
enum class OptionsOutcome {
    Applied,     // OK: the settings are in force
    Cancelled,   // Cancel: the draft is dropped
    ReopenDeck,  // OK with the larger pair size limit: close and reopen the deck on its pair
};

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    /// The page captions, in their order.
    static const QStringList& pageCaptions();
    /// The help topic of the page with that caption; the dialog's own topic
    /// (9) for a page without one.
    static int helpTopic(const QString& pageCaption);

    OptionsDialog(Program& program, OptionsHost host, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    OptionsModel& model() { return model_; }
    QTabWidget* pages() const { return pages_; }
    /// Shows the page with that caption; the "&Q&&A Modes" page for an
    /// empty or unknown caption.
    void openPage(const QString& caption);
    /// The caption of the page on show.
    QString pageCaption() const;
    OptionsOutcome outcome() const { return outcome_; }

    /// A control by object name.
    template <class Control>
    Control* control(const char* name) const {
        return findChild<Control*>(QString::fromLatin1(name));
    }

    /// The choice dialogs; tests replace them.
    std::function<std::optional<QColor>(const QColor& initial, CustomColours& custom)> askColour;
    std::function<std::optional<ColouredFont>(const ColouredFont& start, const QString& caption)> askFont;
    std::function<std::optional<QString>(const QString& start)> askFolder;
    std::function<std::optional<QString>(const QString& current, const QString& caption)> askProgram;

    /// OK and Cancel, as their buttons do.
    void pressOk();
    void pressCancel();

protected:
    void showEvent(QShowEvent* event) override;
    /// Escape and the window's close button are Cancel.
    void reject() override;

private:
    // options_dialog.cpp: the pages, the draft in the controls, OK and Cancel.
    void build();
    void connectControls();
    void connectButtons();
    /// Puts the draft into every control, without their handlers running,
    /// and the enabling after it.
    void showDraft();
    void showEnabling();
    // options_actions.cpp: what the buttons do at once.
    /// The colours and font samples beside their buttons.
    void showLook();
    void fillSkinList();
    void colourSkinList();
    void chooseColour(WindowColour window);
    void chooseStudyFont(StudyFont font);
    void chooseMenuFont();
    void chooseFolder(const char* boxName);
    void chooseProgram(const char* boxName, const QString& caption);
    void useSkin(const QString& name);
    void chooseRange(RangeKind kind);
    /// The category dialog over the draft's selection; true when it closed with OK.
    bool chooseCategories();
    void openModeDialog();

    Program& p_;
    OptionsModel model_;
    OptionsHost host_;
    QTabWidget* pages_ = nullptr;
    std::unique_ptr<DialogButtons> buttons_;
    OptionsOutcome outcome_ = OptionsOutcome::Cancelled;
    bool showing_ = false;  // showDraft() is filling the controls
};
