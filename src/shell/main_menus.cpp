/*
 * Builds the main window's menu bar, its hidden shortcut-only actions and a tool panel of speed
 * buttons from static tables, and turns them on and off from a MenuFacts snapshot. mainMenuItems()
 * is the one list that both the constructor and the apply methods walk, and enabledFor maps each
 * item's MenuRule to on, off or "leave as it is". The constructor fills the name-keyed maps of
 * menus, actions and buttons, and action, apply, showRecentFiles and showButtonTips look things up
 * in those maps. The constructor must therefore run before any of them. Speed buttons that stand
 * for a menu item are wired only after every action exists.
 */
#include "shell/main_menus.h"

#include "platform/text_encoding.h"
#include "session/recent_files.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>

namespace {

// One menu of the menu bar: the place its items name, the object name that keys menus_, the
// caption with its mnemonic, and the rule for enabling the menu as a whole.
struct MenuInfo {
    MenuPlace place;
    const char* name;
    const char* title;
    MenuRule rule;
};

// The menus of the menu bar, left to right.
constexpr MenuInfo kMenus[] = {
    {MenuPlace::File, "fileMenu", "&File", MenuRule::Always},
    {MenuPlace::Edit, "editMenu", "&Edit", MenuRule::Studying},
    {MenuPlace::Options, "optionsMenu", "&Options", MenuRule::Studying},
    {MenuPlace::Demos, "demosMenu", "&Demos", MenuRule::Always},
    {MenuPlace::Help, "helpMenu", "&Help  ", MenuRule::Always},
};

// One tool-panel button. `hint` becomes its tool tip and is also kept as a property, so
// showButtonTips can bring the tip back after clearing it.
struct SpeedButtonInfo {
    const char* name;
    const char* text;
    const char* hint;
    const char* acts;  // the menu item the button triggers; null: `call`
    MenuCall call;
    MenuRule rule;
};

// The speed buttons of the tool panel, left to right.
constexpr SpeedButtonInfo kSpeedButtons[] = {
    {"openDeckButton", "Open", "Open existing Kardomat file...", "openDeckAction", {}, MenuRule::Always},
    {"newDeckButton", "New", "Create new Kardomat source (.KDS) file...", "newDeckAction", {}, MenuRule::Always},
    {"saveAsButton", "Save As", "Save the open deck under a new name...", "saveAsAction", {}, MenuRule::SourceDeck},
    {"editPairButton", "Edit", "Edit current Kardomat file...", "editPairAction", {}, MenuRule::NotWhileEditing},
    {"insertPairButton", "Insert", "Insert pair after this pair...", "insertPairAction", {}, MenuRule::Studying},
    {"addPairAtEndButton", "Add At End", "Insert pair at end of deck...", "addPairAtEndAction", {},
     MenuRule::Studying},
    {"introductionButton", "Introduction", "Redisplay Introduction...", nullptr, {MenuCommand::ReplayIntroduction},
     MenuRule::Introduction},
};

// Builds a table entry from Latin-1 strings. A nonempty caption is what makes the constructor
// create an action rather than a separator.
MenuItem item(MenuPlace place, const char* name, const char* caption, MenuCall call, MenuRule rule = MenuRule::Always,
              const QKeySequence& key = {}) {
    return {place, QString::fromLatin1(name), QString::fromLatin1(caption), key, call, rule};
}

// An empty caption marks a separator. The name lets the recent-file separators be found and hidden
// along with the list.
MenuItem separator(MenuPlace place, const char* name = "", MenuRule rule = MenuRule::Always) {
    return {place, QString::fromLatin1(name), QString(), {}, {}, rule};
}

// Takes the entry by value and returns the changed copy, so it can wrap item(...) inside the
// initializer list.
MenuItem checkable(MenuItem entry) {
    entry.checkable = true;
    return entry;
}

// The menus the editor turns off while it shows.
bool offWhileEditing(MenuPlace place) {
    // Edit, Help, the hidden commands and the menu bar's own item are not in this set, so apply
    // leaves them to their rules alone.
    return place == MenuPlace::File || place == MenuPlace::Options || place == MenuPlace::Demos;
}

// Shortcut helpers: ctrl(Qt::Key_O) is Ctrl+O, and ctrlShift(Qt::Key_Z) is Ctrl+Shift+Z.
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence ctrlShift(Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); }

// The menu at `place`; null for the hidden commands and the menu bar itself.
QMenu* menuAt(const std::map<QString, QMenu*>& menus, MenuPlace place) {
    // Only places listed in kMenus have a menu, so Hidden and MenuBar fall through to null.
    // menus.at throws if the constructor has not yet added that menu's name.
    for (const MenuInfo& m : kMenus)
        if (m.place == place) return menus.at(QString::fromLatin1(m.name));
    return nullptr;
}

}  // namespace

// The table is built once, on the first call, and shared by every later call. Its order is the
// order items appear in each menu.
const std::vector<MenuItem>& mainMenuItems() {
    using C = MenuCommand;
    using P = MenuPlace;
    using R = MenuRule;
    // An immediately invoked lambda, so the recent-file slots can be generated in a loop between
    // the fixed entries.
    static const std::vector<MenuItem> items = [] {
        std::vector<MenuItem> list = {
            item(P::File, "newDeckAction", "&New...", {C::NewDeck}),
            item(P::File, "openDeckAction", "&Open...", {C::OpenDeck}, R::Always, ctrl(Qt::Key_O)),
            item(P::File, "openInEditorAction", "Open In &Editor...", {C::OpenInEditor}),
            item(P::File, "saveAsAction", "Save &As...", {C::SaveDeckAs}, R::SourceDeck),
            item(P::File, "importDeckAction", "&Import...", {C::ImportDeck}),
            item(P::File, "exportDeckAction", "Expor&t...", {C::ExportDeck}, R::SourceDeck),
            item(P::File, "statisticsAction", "&File Statistics", {C::FileStatistics}, R::Studying),
            item(P::File, "exitDeckAction", "Exit This &Q&&A File", {C::ExitDeck}, R::Studying, ctrl(Qt::Key_Q)),
            separator(P::File, "recentFilesTopSeparator", R::WithRecentFiles),
        };
        // One item per recent-file slot. Slot 3, for example, gives the name "recentFile3Action"
        // and the caption "&3". The caption is only a placeholder that showRecentFiles replaces,
        // and the slot carried in the call is the index it uses.
        for (int slot = 1; slot <= RecentFileList::kSlots; ++slot) {
            // The QByteArray locals outlive the push_back, and item() copies their bytes into
            // QStrings, so constData stays valid for as long as it is needed.
            const QByteArray name = "recentFile" + QByteArray::number(slot) + "Action";
            const QByteArray caption = "&" + QByteArray::number(slot);
            list.push_back(item(P::File, name.constData(), caption.constData(), {C::OpenRecentFile, slot}));
        }
        // Appended after the slots, so "Clear Used File List" and the bottom separator come below
        // the recent files and above Exit.
        list.insert(list.end(), {
            item(P::File, "clearRecentFilesAction", "&Clear Used File List", {C::ClearRecentFiles}, R::WithRecentFiles),
            separator(P::File, "recentFilesBottomSeparator", R::WithRecentFiles),
            item(P::File, "exitProgramAction", "E&xit", {C::ExitProgram}),

            item(P::Edit, "copyQuestionAction", "Copy &Question To Clipboard", {C::CopyQuestion}, R::NotWhileEditing),
            item(P::Edit, "copyAnswerAction", "Copy &Answer To Clipboard", {C::CopyAnswer}, R::NotWhileEditing),
            item(P::Edit, "copyBothAction", "Copy &Both Question && Answer To Clipboard", {C::CopyBoth},
                 R::NotWhileEditing),
            item(P::Edit, "editDeckAction", "&Open Current Q&&A File In Kardomat Editor...", {C::EditDeck},
                 R::NotWhileEditing,
                 ctrl(Qt::Key_E)),
            item(P::Edit, "editDeckAsTextAction", "Open Current Q&&A File In &NotePad...", {C::EditDeckAsText},
                 R::NotWhileEditing,
                 ctrl(Qt::Key_T)),
            item(P::Edit, "editPairAction", "&Edit Current Q&&A Pair...", {C::EditPair}, R::NotWhileEditing,
                 ctrl(Qt::Key_A)),
            item(P::Edit, "deletePairAction", "&Delete Current Q&&A Pair", {C::DeletePair}, R::NotWhileEditing),
            item(P::Edit, "insertPairAction", "&Insert New Q&&A Pair...", {C::InsertPair}, R::Studying, ctrl(Qt::Key_I)),
            item(P::Edit, "addPairAtEndAction", "Add New Q&&A &Pair At End Of Deck...", {C::AddPairAtEnd}, R::Studying,
                 ctrl(Qt::Key_L)),
            item(P::Edit, "goToPairAction", "&GoTo Pair...", {C::GoToPair}, R::Studying, ctrl(Qt::Key_G)),
            // The editor's stores, newest first.
            separator(P::Edit, "editorChangesSeparator"),
            item(P::Edit, "undoPairChangeAction", "&Undo Pair Change", {C::UndoPairChange}, R::EditorUndo,
                 ctrl(Qt::Key_Z)),
            item(P::Edit, "redoPairChangeAction", "Redo Pair &Change", {C::RedoPairChange}, R::EditorRedo,
                 ctrlShift(Qt::Key_Z)),
            item(P::Edit, "revertPairAction", "Re&vert Pair", {C::RevertPair}, R::Editing),
            // Reading aloud; the shortcuts act from the study windows too.
            separator(P::Edit, "readAloudSeparator"),
            item(P::Edit, "readQuestionAction", "&Read Question Aloud", {C::ReadQuestionAloud}, R::ReadQuestion,
                 ctrlShift(Qt::Key_Q)),
            item(P::Edit, "readAnswerAction", "Read Ans&wer Aloud", {C::ReadAnswerAloud}, R::ReadAnswer,
                 ctrlShift(Qt::Key_A)),
            checkable(item(P::Edit, "readQuestionsOnShowAction", "Read Each Question Aloud When &Shown",
                           {C::ReadQuestionsOnShow}, R::Speech)),

            // Hidden commands: in no menu, only their shortcuts act.
            item(P::Hidden, "toggleBrowseAction", "&Toggle Browse Mode", {C::ToggleBrowse}, R::NotWhileEditing,
                 ctrl(Qt::Key_B)),
            item(P::Hidden, "showMyAnswerAction", "&Show My Answer", {C::ShowMyAnswer}, R::NotWhileEditing, ctrl(Qt::Key_S)),
            item(P::Hidden, "hintOrCommentAction", "Click &Hint or Comment Button", {C::HintOrComment},
                 R::NotWhileEditing,
                 ctrl(Qt::Key_H)),
            item(P::Hidden, "resetStatsAction", "&Reset Current Stats... ", {C::ResetStats}, R::Studying,
                 ctrl(Qt::Key_R)),
            item(P::Hidden, "editorNextPairAction", "Move To Next Pair In Editor", {C::EditorNextPair}, R::Editing,
                 ctrl(Qt::Key_N)),
            item(P::Hidden, "editorPreviousPairAction", "Move To Previous Pair In Editor", {C::EditorPreviousPair},
                 R::Editing, ctrl(Qt::Key_P)),
            item(P::Hidden, "moveToMemoAction", "&Move To Memo", {C::MoveToMemo}, R::Editing, ctrl(Qt::Key_M)),
            // The search commands act once the editor has shown in the run.
            item(P::Hidden, "findPairAction", "&Find Pair Containing...", {C::FindPair}, R::Search, ctrl(Qt::Key_F)),
            item(P::Hidden, "findNextPairAction", "Find &Next Pair Containing...", {C::FindNextPair}, R::Search,
                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)),
            // The pair copy command is not offered; its shortcut says so.
            item(P::Hidden, "copyPairAction", "&Copy Current Q&&A Pair...", {C::CopyPair}, R::Always,
                 ctrl(Qt::Key_D)),

            item(P::Options, "optionsAction", "&Options", {C::Options}, R::Studying),

            item(P::Demos, "quickTourAction", "&Quick Tour...", {C::QuickTour, 0, "Examples/Quick Tour.KDZ"},
                 R::DemoPresent),
            item(P::Demos, "multiplicationDemoAction", "&Multiplication Table Example...",
                 {C::OpenDemo, 0, "Examples/Multiplication.KDS"}, R::DemoPresent),
            item(P::Demos, "worldCapitalsDemoAction", "&World Capitals Example...",
                 {C::OpenDemo, 0, "Examples/WorldCapitals.KDS"}, R::DemoPresent),
            item(P::Demos, "spanishDemoAction", "&Spanish Vocabulary Example...",
                 {C::OpenDemo, 0, "Examples/Spanish.KDS"}, R::DemoPresent),
            item(P::Demos, "capitalsTestDemoAction", "Sample &Test On World Capitals...",
                 {C::OpenDemo, 0, "Examples/CAPITALS.KDT"}, R::DemoPresent),

            item(P::Help, "helpContentsAction", "&Contents", {C::HelpContents}, R::Always, QKeySequence(Qt::Key_F1)),
            item(P::Help, "tutorialAction", "&Tutorial", {C::HelpTutorial}),
            item(P::Help, "startupTipsAction", "Open &Startup Tips Dialog...", {C::StartupTips}),
            item(P::Help, "efficientStudyAction", "&Make Study More Efficient", {C::HelpEfficientStudy}),
            item(P::Help, "helpOnHelpAction", "&How To Use Help", {C::HelpOnHelp}),
            separator(P::Help),
            item(P::Help, "webSiteAction", "&Visit The Kardomat Web Site...", {C::VisitWebSite}),
            item(P::Help, "techSupportAction", "&E-mail Tech Support...", {C::EmailSupport}),
            item(P::Help, "studyDecksAction", "&Download Free Study Decks...", {C::DownloadStudyDecks}),
            item(P::Help, "skinsAction", "Download Additional S&kins...", {C::DownloadSkins}),
            item(P::Help, "checkVersionAction", "Check &For Latest Version...", {C::CheckVersion}),
            item(P::Help, "updateEmailAction", "&Update My Email Address...", {C::UpdateEmailAddress}),
            separator(P::Help),
            item(P::Help, "aboutAction", "&About...", {C::About}),

            item(P::MenuBar, "endTestAction", "Save Results && E&xit Test", {C::EndTest}, R::TestDeck),
        });
        return list;
    }();
    return items;
}

// Returns nullopt for "leave the enabled state alone", otherwise the state to set. `studying`
// means a deck is open and it is not a test deck. For example, with a source deck open and the
// editor showing, NotWhileEditing gives false and Editing gives true. `file` matters only for
// DemoPresent.
std::optional<bool> enabledFor(MenuRule rule, const MenuFacts& facts, const char* file) {
    const bool studying = facts.deck && *facts.deck != DeckKind::Test;
    switch (rule) {
        case MenuRule::Always:
        case MenuRule::TestDeck:
        // These rules control visibility, not enabling (apply and showRecentFiles handle that), so
        // they never change the enabled state.
        case MenuRule::WithRecentFiles: return std::nullopt;
        case MenuRule::Later: return false;
        case MenuRule::Studying: return studying;
        // Compares the optional deck with a value, which is false when no deck is open.
        case MenuRule::SourceDeck: return facts.deck == DeckKind::Source;
        case MenuRule::DemoPresent:
            // Without a callback or a demo path the item is left as it is. Otherwise the demo
            // file's presence decides.
            if (!facts.demoPresent || !file) return std::nullopt;
            return facts.demoPresent(file);
        case MenuRule::Introduction: return studying && facts.introduction;
        case MenuRule::Speech: return studying && facts.speech;
        case MenuRule::ReadQuestion: return studying && facts.speech && facts.pairShown;
        case MenuRule::ReadAnswer: return studying && facts.speech && facts.answerShown;
        case MenuRule::NotWhileEditing: return studying && !facts.editorShown;
        case MenuRule::Editing: return studying && facts.editorShown;
        case MenuRule::EditorUndo: return studying && facts.editorShown && facts.canUndo;
        case MenuRule::EditorRedo: return studying && facts.editorShown && facts.canRedo;
        case MenuRule::Search: return studying && facts.searchReady;
    }
    // Reached only for a value outside the listed rules.
    return std::nullopt;
}

MainMenus::MainMenus(QMainWindow& window, std::function<void(const MenuCall&)> run) {
    for (const MenuInfo& m : kMenus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(m.title));
        menu->setObjectName(QString::fromLatin1(m.name));
        // Only the tool tips an item sets show (the reading items say why they are off).
        menu->setToolTipsVisible(true);
        // Kept by object name, which is how menuAt and menu() find the menu again.
        menus_[menu->objectName()] = menu;
    }
    for (const MenuItem& entry : mainMenuItems()) {
        // Null for Hidden and MenuBar entries. Every separator in the table is placed in File,
        // Edit or Help.
        QMenu* menu = menuAt(menus_, entry.place);
        if (entry.caption.isEmpty()) {
            QAction* line = menu->addSeparator();
            line->setObjectName(entry.name);
            // The recent-file separators are kept so showRecentFiles can hide them with the list.
            if (entry.rule == MenuRule::WithRecentFiles) recentFileExtras_.push_back(line);
            continue;
        }
        auto* action = new QAction(entry.caption, &window);
        action->setObjectName(entry.name);
        action->setCheckable(entry.checkable);
        // The menu-bar entry gets neither a shortcut nor the application-wide shortcut context.
        if (entry.place == MenuPlace::MenuBar) {
            window.menuBar()->addAction(action);
        } else {
            action->setShortcut(entry.key);
            // The menu's shortcuts act from every window of the program.
            action->setShortcutContext(Qt::ApplicationShortcut);
            if (menu)
                menu->addAction(action);
            else
                window.addAction(action);  // hidden: only its shortcut acts
        }
        actions_[entry.name] = action;
        if (entry.rule == MenuRule::WithRecentFiles) recentFileExtras_.push_back(action);
        // Entries with no command get no connection. The lambda holds copies of `run` and the
        // call, so it does not depend on the table entry's lifetime.
        if (entry.call.command != MenuCommand::None)
            QObject::connect(action, &QAction::triggered, &window, [run, call = entry.call] { run(call); });
    }
    // Runs last because buttons that stand for menu items look those actions up by name.
    buildSpeedButtons(window, run);
}

void MainMenus::buildSpeedButtons(QMainWindow& window, const std::function<void(const MenuCall&)>& run) {
    toolPanel_ = new QFrame(&window);
    toolPanel_->setObjectName(QStringLiteral("toolPanel"));
    toolPanel_->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(toolPanel_);
    row->setContentsMargins(4, 4, 4, 4);
    for (const SpeedButtonInfo& b : kSpeedButtons) {
        auto* button = new QToolButton(toolPanel_);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setProperty("hint", QString::fromLatin1(b.hint));
        button->setAutoRaise(true);
        row->addWidget(button);
        buttons_[button->objectName()] = button;
        // Such a button triggers the menu action, so it runs the same command. The Introduction
        // button, which has no menu item, calls `run` directly.
        if (b.acts)
            QObject::connect(button, &QToolButton::clicked, action(QString::fromLatin1(b.acts)), &QAction::trigger);
        else
            QObject::connect(button, &QToolButton::clicked, &window, [run, call = b.call] { run(call); });
    }
    // The stretch keeps the buttons packed at the left of the panel.
    row->addStretch(1);
}

// Returns null for unknown names. Separators are never stored here, which is how apply skips them.
QAction* MainMenus::action(const QString& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

QMenu* MainMenus::menu(const QString& name) const {
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

QToolButton* MainMenus::speedButton(const QString& name) const {
    const auto found = buttons_.find(name);
    return found == buttons_.end() ? nullptr : found->second;
}

// Full refresh. Three steps follow. First, items: test-deck visibility, then the rule. Second,
// menus: the editor override, then hiding every menu when a test deck is open. Third, speed
// buttons: the same editor and test-deck handling.
void MainMenus::apply(const MenuFacts& facts) {
    const bool test = facts.deck == DeckKind::Test;
    for (const MenuItem& entry : mainMenuItems()) {
        QAction* item = action(entry.name);
        if (!item) continue;  // a separator
        if (entry.rule == MenuRule::TestDeck) item->setVisible(test);
        std::optional<bool> on = enabledFor(entry.rule, facts, entry.call.file);
        // While the editor shows, the File, Options and Demos menus are off
        // and so are their shortcuts; afterwards they come back.
        if (offWhileEditing(entry.place)) {
            // In File, Options and Demos the editor forces items off. Once it is gone, a "leave as
            // is" result becomes true, so items turned off during editing come back. An explicit
            // false stays false. For example, Save As with a test deck open stays off, while Open
            // turns back on.
            if (facts.editorShown)
                on = false;
            else if (!on)
                on = true;
        }
        if (on) item->setEnabled(*on);
    }
    // A test deck leaves nothing but its own command on the menu bar.
    for (const MenuInfo& m : kMenus) {
        QMenu* shown = menu(QString::fromLatin1(m.name));
        std::optional<bool> on = enabledFor(m.rule, facts);
        // File and Demos have rule Always, so nullopt becomes true unless the editor shows.
        // Options follows its Studying result, and it is also off while editing.
        if (offWhileEditing(m.place)) on = on.value_or(true) && !facts.editorShown;
        if (on) shown->setEnabled(*on);
        // Only the menu-bar item endTestAction stays visible for a test deck.
        shown->menuAction()->setVisible(!test);
    }
    for (const SpeedButtonInfo& b : kSpeedButtons) {
        QToolButton* button = speedButton(QString::fromLatin1(b.name));
        std::optional<bool> on = enabledFor(b.rule, facts);
        // The editor turns every button off. After editing, only Always buttons fall back to on,
        // and the others take their rule's explicit value.
        if (facts.editorShown) on = false;
        else if (!on && b.rule == MenuRule::Always) on = true;
        if (on) button->setEnabled(*on);
        button->setVisible(!test);
    }
}

// Partial refresh of just the items whose rule is in `rules`, for example {EditorUndo,
// EditorRedo}. It applies none of the editor override, visibility or menu and button handling done
// by the full apply.
void MainMenus::apply(const MenuFacts& facts, std::initializer_list<MenuRule> rules) {
    for (const MenuItem& entry : mainMenuItems()) {
        if (std::find(rules.begin(), rules.end(), entry.rule) == rules.end()) continue;
        QAction* item = action(entry.name);
        if (!item) continue;
        // A nullopt result leaves that item's current state unchanged.
        if (const std::optional<bool> on = enabledFor(entry.rule, facts, entry.call.file)) item->setEnabled(*on);
    }
}

void MainMenus::showRecentFiles(const RecentMenu& shown) {
    for (const MenuItem& entry : mainMenuItems()) {
        if (entry.call.command != MenuCommand::OpenRecentFile) continue;
        // Slot N reads shown.items[N-1], so `shown` must hold at least kSlots entries.
        const RecentMenuItem& file = shown.items[std::size_t(entry.call.slot - 1)];
        QAction* item = action(entry.name);
        item->setVisible(file.visible);
        // The caption is stored as deck bytes and converted through the deck's text encoding.
        item->setText(fromDeckBytes(file.caption));
    }
    // The two separators and the Clear item show together, according to showClear rather than any
    // single slot.
    for (QAction* extra : recentFileExtras_) extra->setVisible(shown.showClear);
}

void MainMenus::showButtonTips(bool on) {
    // Turning tips off sets an empty tip. Turning them on restores the text saved in the "hint"
    // property.
    for (const auto& [name, button] : buttons_)
        button->setToolTip(on ? button->property("hint").toString() : QString());
}
