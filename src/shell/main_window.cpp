/*
 * Carries out the main window's menu commands and keeps the menus, speed buttons and study windows
 * in step with the deck that is open. Each item's MenuCall reaches run(), which hands it to a
 * member. Most members first check that there is a Program and an open deck, and for study
 * commands that the editor is not showing. They then act through the shared Program, the
 * StudyWindows and the editor and help windows, which are made on first use. After anything that
 * changes what can be chosen, the window gathers MenuFacts from the Program, the speech engine and
 * the editor and passes them to MainMenus::apply. Opening a deck always goes through closeOpenDeck
 * first, which can refuse while a test is unfinished.
 */
#include "shell/main_window.h"

#include "platform/choice_dialogs.h"
#include "platform/help_window.h"
#include "platform/qt_user_interface.h"
#include "platform/read_aloud.h"
#include "platform/skins.h"
#include "platform/text_encoding.h"
#include "session/command_line.h"
#include "session/deck_closing.h"
#include "session/deck_files.h"
#include "session/deck_opening.h"
#include "session/recent_files.h"
#include "settings/app_settings_file.h"
#include "settings/font_style.h"
#include "shell/main_menus.h"
#include "shell/product_links.h"
#include "state/program.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"
#include "util/version.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/status_panel.h"
#include "windows/editor_window.h"
#include "windows/introduction_window.h"
#include "windows/options_dialog.h"
#include "windows/statistics_dialog.h"
#include "windows/study_look.h"
#include "windows/study_windows.h"
#include "windows/tips_dialog.h"
#include "editor/clipboard_text.h"
#include "session/outside_programs.h"
#include "session/pair_storing.h"
#include "session/search_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProcess>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QToolButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Turns deck bytes into a QString through the deck text decoding; used for the application title.
QString fromBytes(const std::string& s) { return fromDeckBytes(s); }

}  // namespace

// Without a Program the window still builds its menus and tool panel but no study windows, search
// or hooks, and every command that needs p_ returns early.
MainWindow::MainWindow(Program* program, QWidget* parent) : QMainWindow(parent), p_(program) {
    setObjectName("MainWindow");
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    // The default size of a fresh settings file (MainWidth 600, MainHeight 240).
    resize(600, 240);
    // The menu bar is drawn by Qt inside the window rather than handed to a desktop-wide native
    // bar.
    menuBar()->setNativeMenuBar(false);
    // Called by fileOpen, fileNew, fileSaveAs and openInEditor; gives back the first file chosen,
    // or nothing when the dialog is cancelled or nothing is selected.
    fileDialog = [this](const QString& title, const QString& filter, const QString& folder,
                        bool mustExist) -> std::optional<std::string> {
        // The desktop's own dialog where it has one, else Qt's, which is sized
        // so that its columns show whole.
        const DialogOwner owner(this);
        // The dialog's parent comes from DialogOwner rather than from this window directly.
        QFileDialog dialog(owner.window(), title, folder, filter);
        dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setAcceptMode(mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Overwriting is the command's own question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = filter.split(QStringLiteral(";;"));
        // An open dialog starts on the fourth filter of the list, which in fileOpen's list is the
        // one for all three deck kinds; a save dialog starts on the first.
        dialog.selectNameFilter(filters.value(mustExist ? 3 : 0));
        fitFileDialogColumns(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first().toStdString();
    };
    // Unlike fileDialog, this one also returns the name filter the user ended on, so the caller
    // learns which of `filters` was chosen.
    exchangeDialog = [this](const QString& title, const QStringList& filters, const QString& start,
                            bool mustExist) -> std::optional<ChosenFile> {
        const DialogOwner owner(this);
        QFileDialog dialog(owner.window(), title);
        dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setAcceptMode(mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Overwriting is the command's own question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(0));
        const QFileInfo startInfo(start);
        // An empty start or a folder opens the dialog there; a file path opens its folder with the
        // name filled in, e.g. C:/decks/a.kds opens C:/decks with a.kds selected.
        if (start.isEmpty() || startInfo.isDir()) {
            dialog.setDirectory(start);
        } else {
            dialog.setDirectory(startInfo.absolutePath());
            dialog.selectFile(startInfo.fileName());
        }
        fitFileDialogColumns(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return ChosenFile{dialog.selectedFiles().first().toStdString(), dialog.selectedNameFilter()};
    };
    // The skin data has to exist before applyStartupSettings and the Options dialog use it.
    skins_ = std::make_unique<SkinData>();
    // Every menu item, hidden command and speed button reports back through run().
    menus_ = std::make_unique<MainMenus>(*this, [this](const MenuCall& call) { run(call); });
    // The tool panel runs along the top; the rest of the window is background.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("mainArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(menus_->toolPanel());
    column->addStretch(1);
    setCentralWidget(area);
    // Everything below needs the Program; without one study_ and search_ stay null, which the
    // commands test before use.
    if (p_) {
        // The Program reaches this window through view until the destructor puts nullView back.
        p_->view = this;
        study_ = std::make_unique<StudyWindows>(*p_);
        study_->closeDeck = [this] { closeDeckCommand(); };
        // The study windows turn Exit Deck off and on through this hook; endTest turns it on again
        // as well.
        study_->enableExitDeck = [this](bool on) { action("exitDeckAction")->setEnabled(on); };
        // The main menu's shortcuts act from the study windows too.
        for (QWidget* window : {static_cast<QWidget*>(study_->question()), static_cast<QWidget*>(study_->answer())})
            for (const auto& [name, item] : menus_->actions()) window->addAction(item);
        // The study windows' pop-up menus offer the reading items too.
        study_->readQuestionAction = action(QStringLiteral("readQuestionAction"));
        study_->readAnswerAction = action(QStringLiteral("readAnswerAction"));
        // When the speech engine's state changes, only the reading items are brought up to date.
        connect(study_.get(), &StudyWindows::readAloudChanged, this, &MainWindow::updateReadAloudItems);
        // The speech engine is looked up when its items are about to be seen.
        connect(menu(QStringLiteral("editMenu")), &QMenu::aboutToShow, this,
                [this] { study_->readAloud().available(); });
        // The checkbox starts from the setting; run() writes any later change back.
        action(QStringLiteral("readQuestionsOnShowAction"))->setChecked(p_->app.ReadQuestionsAloud == 1);
        // The study windows are handed these seven items directly instead of looking them up by
        // name.
        study_->pairCommands = {action(QStringLiteral("editPairAction")), action(QStringLiteral("deletePairAction")),
                                action(QStringLiteral("insertPairAction")),
                                action(QStringLiteral("addPairAtEndAction")), action(QStringLiteral("optionsAction")),
                                action(QStringLiteral("copyBothAction")), action(QStringLiteral("statisticsAction"))};
        // When a study window's preview ends, an editor that has been made is told through
        // previewEnded.
        study_->previewEnded = [this] {
            if (editor_) editor_->previewEnded();
        };
        search_ = std::make_unique<SearchCommands>();
    }
    // The menus start in their no-deck state and the recent files are read into the File menu.
    setNoDeckMenus();
    rebuildRecentMenu();
}

namespace {

// The help topic of the pair editor.
constexpr int kEditorHelpTopic = 8;

// Runs a program and waits for it to end while the windows keep painting; a
// command given meanwhile sees that the program still runs.
int runPainting(const std::vector<std::string>& command) {
    // A command with no program name fails at once with -1.
    if (command.empty()) return -1;
    QProcess process;
    QStringList arguments;
    // The first entry is the program and the rest are its arguments in order, e.g. {"ed", "a.kds"}
    // runs ed with the single argument a.kds.
    for (std::size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
    process.setProgram(QString::fromStdString(command[0]));
    process.setArguments(arguments);
    // The program's output goes to this program's own output channels.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // A local event loop keeps the windows painting and the menus answering while the program
    // runs.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a start failure quits the loop here; the finished signal covers the program ending.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) loop.quit();
    });
    process.start();
    // The loop is entered only if the program runs or has not failed to start, so a failure
    // reported during start() does not leave it waiting with nothing to quit it.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart) loop.exec();
    // The program is ending while the text editor still runs: it is waited
    // for, never killed with the user's typing in it.
    if (process.state() != QProcess::NotRunning) process.waitForFinished(-1);
    // -1 for a failed start or a crash; otherwise the program's own exit code, e.g. 0 for a normal
    // end.
    if (process.error() == QProcess::FailedToStart) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

MainWindow::~MainWindow() {
    // The Program's view is reset only if it still points here; a view set since is left as it is.
    if (p_ && p_->view == this) p_->view = &p_->nullView;
}

QAction* MainWindow::action(const QString& name) const { return menus_->action(name); }

QMenu* MainWindow::menu(const QString& name) const { return menus_->menu(name); }

QToolButton* MainWindow::speedButton(const QString& name) const { return menus_->speedButton(name); }

// Hands each MenuCall to the member that carries it out; None does nothing, and slot and file are
// read only by the commands that use them.
void MainWindow::run(const MenuCall& call) {
    switch (call.command) {
        case MenuCommand::None: break;
        case MenuCommand::NewDeck: fileNew(); break;
        case MenuCommand::OpenDeck: fileOpen(); break;
        case MenuCommand::SaveDeckAs: fileSaveAs(); break;
        case MenuCommand::ImportDeck: fileImport(); break;
        case MenuCommand::ExportDeck: fileExport(); break;
        case MenuCommand::ExitDeck: closeDeckCommand(); break;
        case MenuCommand::OpenRecentFile: chooseRecent(call.slot); break;
        case MenuCommand::ClearRecentFiles: clearRecent(); break;
        case MenuCommand::ExitProgram: close(); break;
        case MenuCommand::GoToPair: goToPair(); break;
        case MenuCommand::ToggleBrowse:
            // Browse needs the study windows and an open deck; otherwise the command is dropped.
            if (study_ && p_->shell.deckOpen) study_->toggleBrowse();
            break;
        case MenuCommand::ShowMyAnswer: showMyAnswer(); break;
        case MenuCommand::HintOrComment: clickHintOrComment(); break;
        case MenuCommand::ResetStats: resetStats(); break;
        case MenuCommand::CopyPair:
            // This item only answers with a message.
            if (p_) p_->ui.showMessage("The Copy Pair Function Is Not Available In Kardomat");
            break;
        case MenuCommand::QuickTour:
            // The Quick Tour shows its sound warning whether or not the demo deck is there,
            // because noticeOnlyWhenPresent is false.
            openDemo(QString::fromLatin1(call.file),
                     QStringLiteral("The opening screen of the Quick Tour plays a brief \"fanfare\" .wav audio file. "
                                    "Please adjust your computer's sound level so that no one is startled when this "
                                    "occurs."),
                     false);
            break;
        case MenuCommand::OpenDemo: openDemo(QString::fromLatin1(call.file), {}, false); break;
        case MenuCommand::HelpContents: helpWindow()->showContents(); break;
        case MenuCommand::HelpTutorial: helpWindow()->showTopic(6); break;
        case MenuCommand::HelpEfficientStudy: helpWindow()->showTopic(51); break;
        case MenuCommand::HelpOnHelp: helpWindow()->showHelpOnHelp(); break;
        case MenuCommand::StartupTips: openStartupTips(); break;
        case MenuCommand::VisitWebSite: openLink(kHomePage, webFailure()); break;
        // openMail turns the spaces of the subject into %20 before building the mailto address.
        case MenuCommand::EmailSupport: openMail(kSupportAddress, "Support Request"); break;
        case MenuCommand::DownloadStudyDecks: openLink(kStudyDecksPage, webFailure()); break;
        case MenuCommand::DownloadSkins: openLink(kSkinsPage, webFailure()); break;
        case MenuCommand::CheckVersion: openLink(kVersionPage, webFailure()); break;
        case MenuCommand::UpdateEmailAddress: openMail(kSalesAddress, "E-mail Update Request"); break;
        case MenuCommand::About: showAbout(); break;
        case MenuCommand::EndTest: endTest(); break;
        case MenuCommand::ReplayIntroduction: replayIntroduction(); break;
        case MenuCommand::ReadQuestionAloud:
            if (study_) study_->readQuestionAloud();
            break;
        case MenuCommand::ReadAnswerAloud:
            if (study_) study_->readAnswerAloud();
            break;
        case MenuCommand::OpenInEditor: openInEditor(); break;
        case MenuCommand::CopyQuestion: copyPair(int(ClipboardPart::Question)); break;
        case MenuCommand::CopyAnswer: copyPair(int(ClipboardPart::Answer)); break;
        case MenuCommand::CopyBoth: copyPair(int(ClipboardPart::Both)); break;
        case MenuCommand::EditDeck: openEditor(int(EditorEntry::WholeFile)); break;
        case MenuCommand::EditDeckAsText: editDeckAsText(); break;
        case MenuCommand::EditPair: openEditor(int(EditorEntry::EditCurrent)); break;
        case MenuCommand::DeletePair: deletePairCommand(); break;
        case MenuCommand::InsertPair: openEditor(int(EditorEntry::InsertNew)); break;
        case MenuCommand::AddPairAtEnd: openEditor(int(EditorEntry::AddAtEnd)); break;
        case MenuCommand::EditorNextPair: inEditor(&EditorWindow::next); break;
        case MenuCommand::EditorPreviousPair: inEditor(&EditorWindow::previous); break;
        case MenuCommand::MoveToMemo: inEditor(&EditorWindow::moveToMemo); break;
        case MenuCommand::FindPair: findPair(false); break;
        case MenuCommand::FindNextPair: findPair(true); break;
        case MenuCommand::UndoPairChange: inEditor(&EditorWindow::undo); break;
        case MenuCommand::RedoPairChange: inEditor(&EditorWindow::redo); break;
        case MenuCommand::RevertPair: inEditor(&EditorWindow::revert); break;
        case MenuCommand::Options: openOptions(); break;
        case MenuCommand::FileStatistics: openStatistics(); break;
        case MenuCommand::ReadQuestionsOnShow:
            // Written with the other settings when the program ends.
            if (p_) p_->app.ReadQuestionsAloud = action(QStringLiteral("readQuestionsOnShowAction"))->isChecked();
            break;
    }
}

// Gathers the state the menu rules read. Without a Program the facts keep their defaults: no deck,
// no speech, no editor. deckLoaded decides whether the deck kind, introduction and speech facts
// are filled in at all.
MenuFacts MainWindow::menuFacts(bool deckLoaded) const {
    MenuFacts facts;
    if (!p_) return facts;
    // Each DemoPresent rule calls this with its file, looked up under the program folder with
    // letter case ignored.
    facts.demoPresent = [this](const char* file) {
        return findNoCase(joinPath(p_->folders.programDir, file)).has_value();
    };
    if (deckLoaded) {
        facts.deck = p_->shell.deckKind;
        // The introduction counts only if a path can be made from the source path and a file is
        // found there.
        const std::string intro = deckIntroPath(p_->deck.sourcePath);
        facts.introduction = !intro.empty() && findNoCase(intro).has_value();
    }
    // The speech facts come from the same helper that updateReadAloudItems uses, so both set them
    // alike.
    addReadAloudFacts(facts, deckLoaded);
    facts.searchReady = searchReady_;
    // The editor facts are set only while it shows; a hidden or never made editor leaves them
    // false.
    if (editor_ && editor_->showing()) {
        facts.editorShown = true;
        facts.canUndo = editor_->session().canUndo();
        facts.canRedo = editor_->session().canRedo();
    }
    return facts;
}

// Fills in the deck kind and the speech facts only, leaving the rest to menuFacts; nothing is set
// without a Program, study windows or a loaded deck.
void MainWindow::addReadAloudFacts(MenuFacts& facts, bool deckLoaded) const {
    if (!p_ || !study_ || !deckLoaded) return;
    facts.deck = p_->shell.deckKind;
    // Until the engine has been looked up (a read, or a menu that offers
    // reading about to show) the items count on one: opening a deck never
    // waits for the look-up.
    facts.speech = facts.deck != DeckKind::Test && study_->readAloud().knownAvailable().value_or(true);
    facts.pairShown = study_->showsPair();
    facts.answerShown = study_->showsAnswer();
}

// Puts the menus in the no-deck state and clears the reading items' tooltips.
void MainWindow::setNoDeckMenus() {
    menus_->apply(menuFacts(false));
    showReadAloudNote(false);
}

void MainWindow::deckMenusChanged() {
    // Called when a deck has been loaded (just before it counts as open).
    const bool loaded = p_ && p_->deck.pairStore;
    menus_->apply(menuFacts(loaded));
    showReadAloudNote(loaded);
    if (loaded) showDeckBackground();
}

void MainWindow::showDeckBackground() {
    // From the first deck on, the window's background is the deck's colour
    // (before it, the style's or the skin's).
    const Rgb rgb = colourParts(p_->settings.MWCurBkGndColor);
    const QColor background(rgb.red, rgb.green, rgb.blue);
    centralWidget()->setStyleSheet(QStringLiteral("QWidget#mainArea { background-color: %1; }").arg(background.name()));
    // A plain QWidget paints a style sheet background only with WA_StyledBackground set.
    centralWidget()->setAttribute(Qt::WA_StyledBackground);
}

void MainWindow::applyMenuFont() {
    // With the text colour of the menus and the speed buttons.
    setMenuFont(*this, p_->app);
}

// Called back by the Options dialog when the look changes: the background is redrawn only with an
// open deck, and the study windows get the skin's face colour, or an invalid QColor when no skin
// is active.
void MainWindow::showOptionsLook() {
    if (p_->shell.deckOpen) showDeckBackground();
    if (!study_) return;
    study_->faceColour = skins_->isActive() ? skins_->faceColor() : QColor();
    study_->showTextLook();
}

void MainWindow::openOptions() {
    // Options need an open deck that is not a test, and are refused while the editor shows.
    if (!p_ || !study_ || !p_->shell.deckOpen || p_->shell.deckKind == DeckKind::Test) return;
    if (editor_ && editor_->showing()) return;
    // The study windows' clocks stand still while the dialog is open.
    const StudyWindows::PausedClocks paused = study_->pauseClocks();
    OptionsHost host;
    host.mainWindow = this;
    host.skins = skins_.get();
    host.skinFolder = skinFolder(QString::fromStdString(p_->folders.programDir));
    host.lookChanged = [this] { showOptionsLook(); };
    host.setMenuFont = [this](const ColouredFont& chosen) {
        AppSettings& app = p_->app;
        // The family name is cut to 32 characters; a font with no point size (pointSize 0 or
        // below, as for a font set in pixels) keeps the stored WFontSize.
        app.WFontName = chosen.font.family().toStdString().substr(0, 32);
        app.WFontSize = chosen.font.pointSize() > 0 ? chosen.font.pointSize() : app.WFontSize;
        app.WFontStyle = styleListText(
            {chosen.font.bold(), chosen.font.italic(), chosen.font.underline(), chosen.font.strikeOut()});
        // The colour is stored as the decimal text of the number colourNumber makes from its three
        // parts.
        app.WFontColor =
            std::to_string(colourNumber({chosen.colour.red(), chosen.colour.green(), chosen.colour.blue()}));
        applyMenuFont();
    };
    host.showHelp = [this](int topic) { helpWindow()->showTopic(topic); };
    const DialogOwner owner(this);
    OptionsDialog dialog(*p_, std::move(host), owner.window());
    // The dialog opens on the page shown last time, kept in optionsPage_ between openings.
    dialog.openPage(optionsPage_);
    // The optionsShown hook runs once exec() has started the dialog's event loop; the zero-time
    // timer belongs to the dialog, so it cannot fire after the dialog is gone.
    if (optionsShown) QTimer::singleShot(0, &dialog, [this, &dialog] { optionsShown(dialog); });
    dialog.exec();
    optionsPage_ = dialog.pageCaption();
    // Reopening the deck replaces the rest of this method: the study windows are hidden, and if
    // the deck cannot be reopened and none is open, the study windows, title and menus return to
    // the no-deck state. The clocks are not resumed on this path.
    if (dialog.outcome() == OptionsOutcome::ReopenDeck) {
        study_->hideAll();
        if (!reopenDeckKeepingPair(*p_) && !p_->shell.deckOpen) {
            study_->deckClosed();
            setApplicationTitle({});
            setNoDeckMenus();
        }
        return;
    }
    // Tooltips follow the EnableTips setting as the dialog left it.
    menus_->showButtonTips(p_->settings.EnableTips == 1);
    // The clocks that ran run on; the study window on show takes up the
    // settings, which sets its clocks as they say.
    study_->resumeClocks(paused);
    study_->showAgain();
}

void MainWindow::openStatistics() {
    // Same guards as openOptions: an open deck that is not a test, and no editor showing.
    if (!p_ || !study_ || !p_->shell.deckOpen || p_->shell.deckKind == DeckKind::Test) return;
    if (editor_ && editor_->showing()) return;
    const StudyWindows::PausedClocks paused = study_->pauseClocks();
    StatisticsHost host;
    host.mainWindow = this;
    host.showHelp = [this](int topic) { helpWindow()->showTopic(topic); };
    std::optional<int> jump;
    {
        const DialogOwner owner(this);
        StatisticsDialog dialog(*p_, std::move(host), owner.window());
        if (statisticsShown) QTimer::singleShot(0, &dialog, [this, &dialog] { statisticsShown(dialog); });
        dialog.exec();
        jump = dialog.pairToShow();
    }
    study_->resumeClocks(paused);
    // A pair chosen in the dialog is jumped to; otherwise the study window on show is brought
    // forward.
    if (jump)
        jumpToPair(*jump);
    else
        raiseStudyWindow();
}

// Applies only the three reading rules, so every other item keeps the state the last full apply
// gave it.
void MainWindow::updateReadAloudItems() {
    const bool loaded = p_ && p_->shell.deckOpen;
    MenuFacts facts;
    addReadAloudFacts(facts, loaded);
    menus_->apply(facts, {MenuRule::Speech, MenuRule::ReadQuestion, MenuRule::ReadAnswer});
    showReadAloudNote(loaded);
}

void MainWindow::showReadAloudNote(bool deckLoaded) {
    // Without a deck the items are off anyway, and the engine is not looked up.
    const QString note = deckLoaded && study_ ? study_->readAloud().note() : QString();
    // The same note, which may be empty, becomes the tooltip of all three reading items.
    for (const char* name : {"readQuestionAction", "readAnswerAction", "readQuestionsOnShowAction"})
        action(QString::fromLatin1(name))->setToolTip(note);
}

// Applies the named skin through a local SkinData that is discarded on return; only what useSkin
// does outside that object lasts, and kNoSkin skips it.
void MainWindow::applySkinEarly(const Program& program) {
    const QString name = QString::fromStdString(program.app.MainSkin);
    if (name == kNoSkin) return;
    SkinData skin;
    skin.useSkin(skinFolder(QString::fromStdString(program.folders.programDir)), name);
}

// Applies the settings read at start: skin and face colour, tooltips, menu font, the reading
// checkbox, no-deck menus, title, place and size, and the recent files.
void MainWindow::applyStartupSettings() {
    if (!p_) return;
    const AppSettings& app = p_->app;
    // The skin, unless there is none.
    if (QString::fromStdString(app.MainSkin) != kNoSkin)
        skins_->useSkin(skinFolder(QString::fromStdString(p_->folders.programDir)), QString::fromStdString(app.MainSkin));
    else
        skins_->deactivate();
    if (study_) study_->faceColour = skins_->isActive() ? skins_->faceColor() : QColor();
    menus_->showButtonTips(p_->settings.EnableTips == 1);
    applyMenuFont();
    action(QStringLiteral("readQuestionsOnShowAction"))->setChecked(app.ReadQuestionsAloud == 1);
    setNoDeckMenus();
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    // Its place: a left edge or top stored beyond the screen comes back to 10.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    // E.g. on a 1280-wide screen a stored MainLeft of 1250 is beyond 1230 and becomes 10, while
    // 1200 stays; width and height are taken as stored.
    const int left = app.MainLeft > screen.width() - 50 ? 10 : app.MainLeft;
    const int top = app.MainTop > screen.height() - 50 ? 10 : app.MainTop;
    move(left, top);
    resize(app.MainWidth, app.MainHeight);
    rebuildRecentMenu();
}

void MainWindow::openCommandLineDecks(const std::vector<std::string>& params) {
    if (!p_) return;
    // Each deck opening closes the one before, so of several parameters the last deck that opens
    // is the one left open.
    for (const std::string& param : deckParameters(params)) {
        const std::string path = resolveDeckParameter(param);
        // A path that came out empty fails in the opening with its message.
        // The opening puts the deck at the top of the recent files list once
        // it knows the file is a deck: a picture named on the command line
        // must not land there.
        openDeck(path.empty() ? param : path);
    }
}

void MainWindow::finishStartup(const std::vector<std::string>& params) {
    // Runs once the window is set up: the tips, an optional debug message, then the decks named on
    // the command line.
    if (!p_) return;
    // The tips come before any deck opens.
    if (p_->app.EnableStartupTips == 1) openStartupTips();
    // Its wording is kept as it was.
    if (p_->shell.switches.debugMessages) p_->ui.showMessage("End Of TFMain.FormCreate");
    openCommandLineDecks(params);
}

void MainWindow::openStartupTips() {
    if (!p_) return;
    const DialogOwner owner(this);
    openTipsDialog(p_->app, p_->ui, skins_.get(), skinFolder(QString::fromStdString(p_->folders.programDir)),
                   owner.window());
}

// Made on first use from the help folder under the program folder, or under the application's
// folder without a Program, and kept for the window's life.
HelpWindow* MainWindow::helpWindow() {
    if (!help_) {
        const QString programDir = p_ ? QString::fromStdString(p_->folders.programDir) : QApplication::applicationDirPath();
        help_ = std::make_unique<HelpWindow>(helpFolder(programDir));
    }
    return help_.get();
}

// True while either study window is visible.
bool MainWindow::isStudying() const {
    return study_ && (study_->question()->isVisible() || study_->answer()->isVisible());
}

// The answer window comes forward before the question window, and the main window only when
// neither shows; a minimized one is restored first.
void MainWindow::bringToFront() {
    QWidget* front = this;
    if (study_ && study_->answer()->isVisible())
        front = study_->answer();
    else if (study_ && study_->question()->isVisible())
        front = study_->question();
    if (front->isMinimized()) front->showNormal();
    front->raise();
    front->activateWindow();
}

void MainWindow::openDeck(const std::string& path) {
    // Nothing opens if the current deck will not close, e.g. an unfinished test.
    if (!p_ || !closeOpenDeck()) return;
    p_->startNewRun = true;
    p_->deck.openedPath = path;
    ::openDeck(*p_);
}

// Closes in order: the editor, the deck itself, the study windows, then the title and menus. Does
// nothing without an open deck.
void MainWindow::closeDeckCommand() {
    if (!p_ || !p_->shell.deckOpen) return;
    // A test closes once its results are stored.
    if (study_ && !study_->mayCloseDeck()) return;
    if (editor_ && editor_->showing()) editor_->closeWithDeck(true);
    closeDeck(*p_);
    if (study_) study_->deckClosed();
    setApplicationTitle({});
    setNoDeckMenus();
}

// Returns whether no deck is open afterwards, so callers stop when a test refused to close;
// callers check p_ before calling.
bool MainWindow::closeOpenDeck() {
    closeDeckCommand();
    return !p_->shell.deckOpen;
}

// With UseLastOpenDIR the folder of recent entry 0 is used; an open dialog falls back to the
// Examples folder when that folder is empty or missing, while a save dialog takes it as it is.
// With UseStartDIR the stored StartDIR is used, otherwise an empty folder.
std::string MainWindow::startFolder(bool forOpen) const {
    if (!p_) return {};
    if (p_->app.UseLastOpenDIR == 1) {
        RecentFileList list(p_->appFile, p_->app.UsedFilePath);
        // The list is loaded before entry 0 is read.
        list.load();
        const std::string folder = folderOf(p_->app.UsedFilePath[0]);
        if (!forOpen || (!folder.empty() && folderExists(folder))) return folder;
    } else if (p_->app.UseStartDIR == 1) {
        return p_->app.StartDIR;
    } else {
        return {};
    }
    return joinPath(p_->folders.programDir, "Examples");
}

void MainWindow::fileOpen() {
    if (!p_) return;
    const std::optional<std::string> chosen = fileDialog(
        QStringLiteral("Open Kardomat File"),
        QStringLiteral("Source files (*.kds *.KDS);;Study files (*.kdz *.KDZ);;Test files (*.kdt *.KDT);;"
                       "All Kardomat files (*.kds *.kdt *.kdz *.KDS *.KDT *.KDZ)"),
        QString::fromStdString(startFolder(true)), true);
    // A cancelled dialog leaves the open deck alone.
    if (!chosen) return;
    openDeck(*chosen);
}

// Closes any deck, lets createNewDeck ask for a path and make the file, records it as recent,
// resets the range settings, opens it and, if that worked, opens the editor on the whole file.
void MainWindow::fileNew() {
    if (!p_) return;
    if (!closeOpenDeck()) return;
    const QString folder = QString::fromStdString(startFolder(false));
    const std::optional<std::string> made = createNewDeck(p_->ui, [this, folder] {
        return fileDialog(QStringLiteral("Create New .KDS File"), QStringLiteral("Source files (*.kds *.KDS)"), folder,
                          false);
    });
    if (!made) return;
    recentFileOpened(*made);
    // The range settings are written before the opening: low 1, high 3, no range name or selection
    // string, UseNamedRange 3.
    DeckSettings& s = p_->settings;
    s.LowRange = 1;
    s.HighRange = 3;
    s.RangeName.clear();
    s.SelectedRangeString.clear();
    s.UseNamedRange = 3;
    openDeck(*made);
    // A new deck goes on in the editor.
    if (p_->shell.deckOpen) openEditor(int(EditorEntry::WholeFile));
}

void MainWindow::fileSaveAs() {
    // Only an open source deck can be saved under a new name.
    if (!p_ || !p_->shell.deckOpen || p_->shell.deckKind != DeckKind::Source) return;
    const std::string current = p_->deck.openedPath;
    const QString folder = QString::fromStdString(startFolder(false));
    const SaveAsTarget target = chooseSaveAsTarget(
        p_->ui,
        [this, folder] {
            return fileDialog(QStringLiteral("Save Current File To New .KDS File"),
                              QStringLiteral("Source files (*.kds *.KDS)"), folder, false);
        },
        current);
    if (target.action == SaveAsAction::Cancel) return;
    // Choosing the same path just reopens the current deck.
    if (target.action == SaveAsAction::SamePath) {
        openDeck(current);
        return;
    }
    // The pair count is read while the deck is still open and passed to the copy.
    const int pairs = p_->deck.pairCount;
    // The new path goes to the top of the recent files before the old deck closes; a refused close
    // stops before anything is copied.
    recentFileOpened(target.path);
    if (!closeOpenDeck()) return;
    // The current deck's files are copied to the new path, and the copy is what opens.
    copyDeckFileSet(p_->ui, current, target.path, pairs);
    openDeck(target.path);
}

void MainWindow::recentFileOpened(const std::string& path) {
    if (!p_) return;
    // Each RecentFileList works on the settings' UsedFilePath array, so a fresh one made per call
    // sees the latest entries.
    RecentFileList list(p_->appFile, p_->app.UsedFilePath);
    list.addToTop(path);
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu() {
    // Without a Program an empty RecentMenu is shown, with no recent files and no Clear item or
    // separators.
    RecentMenu shown;
    if (p_) {
        RecentFileList list(p_->appFile, p_->app.UsedFilePath);
        shown = list.rebuild();
    }
    menus_->showRecentFiles(shown);
}

void MainWindow::chooseRecent(int slot) {
    if (!p_) return;
    // The deck closes before the slot is chosen; the menu is rebuilt whatever choose returns.
    if (!closeOpenDeck()) return;
    RecentFileList list(p_->appFile, p_->app.UsedFilePath);
    const std::optional<std::string> path = list.choose(slot, p_->ui);
    rebuildRecentMenu();
    if (path) openDeck(*path);
}

void MainWindow::clearRecent() {
    if (!p_) return;
    RecentFileList list(p_->appFile, p_->app.UsedFilePath);
    // The menu is rebuilt only when the user confirms the clearing.
    if (list.confirmClear(p_->ui)) rebuildRecentMenu();
}

// Closes the deck, finds the demo under the program folder with letter case ignored, shows a
// non-empty notice (only when the file is found if noticeOnlyWhenPresent is set) and opens the
// file if found.
void MainWindow::openDemo(const QString& file, const QString& notice, bool noticeOnlyWhenPresent) {
    if (!p_) return;
    if (!closeOpenDeck()) return;
    const std::optional<std::string> path = findNoCase(joinPath(p_->folders.programDir, file.toStdString()));
    if (!notice.isEmpty() && (path || !noticeOnlyWhenPresent)) p_->ui.showMessage(notice.toStdString());
    if (path) openDeck(*path);
}

void MainWindow::goToPair() {
    if (!study_ || !p_->shell.deckOpen) return;
    // While the editor shows, Go To Pair puts the focus in its go-to box instead.
    if (editor_ && editor_->showing()) {
        editor_->focusGoToBox();
        return;
    }
    // The answer on show is scored as its window hides; the next question
    // comes, and the jump starts from there.
    if (study_->answer()->isVisible()) study_->answer()->leave();
    // Checked again after leave(), since the answer is scored as it hides.
    if (!p_->shell.deckOpen) return;
    study_->question()->goToPair();
    // The question window is shown only if it is not already visible after the jump.
    if (!study_->question()->isVisible()) study_->showQuestion();
}

// Moves straight to pair n; the question shows only when goTo accepts n.
void MainWindow::jumpToPair(int n) {
    if (!study_ || !p_->shell.deckOpen) return;
    if (study_->answer()->isVisible()) study_->answer()->leave();
    if (!p_->shell.deckOpen) return;
    if (study_->session().goTo(n)) study_->showQuestion();
}

void MainWindow::raiseStudyWindow() {
    if (!study_ || !p_->shell.deckOpen) return;
    // The answer window if visible, else the question window; when that is hidden too, the
    // question is shown instead of raised.
    QWidget* window = study_->answer()->isVisible() ? static_cast<QWidget*>(study_->answer())
                                                    : static_cast<QWidget*>(study_->question());
    if (!window->isVisible()) {
        study_->showQuestion();
        return;
    }
    window->raise();
    window->activateWindow();
}

void MainWindow::clickHintOrComment() {
    if (!study_ || !p_->shell.deckOpen) return;
    // The same command steps the answer's comments or, while the question shows its hint button,
    // the hints; otherwise nothing happens.
    if (study_->answer()->isVisible())
        study_->answer()->nextComment();
    else if (study_->question()->hintButton()->isVisible())
        study_->question()->nextHint();
}

void MainWindow::resetStats() {
    if (!study_ || !p_->shell.deckOpen) return;
    // Both status panels get the reset signal, the question's first.
    emit study_->question()->statusPanel()->resetRequested();
    emit study_->answer()->statusPanel()->resetRequested();
}

void MainWindow::showAbout() {
    QMessageBox::about(this, QStringLiteral("About Kardomat"),
                       QStringLiteral("%1\n\nA flash-card study program: decks of question and answer pairs, seven "
                                      "study modes, pictures, sounds and rich-text pages.")
                           .arg(QString::fromUtf8(kProgramTitle)));
}

void MainWindow::openLink(const std::string& address, const std::string& failure) {
    // The failure text is shown only when the desktop cannot open the address and there is a
    // Program to show it.
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(address))) && p_) p_->ui.showMessage(failure);
}

void MainWindow::openMail(const char* address, const std::string& request) {
    std::string subject = request;
    // Only spaces are encoded: "Support Request" becomes "Support%20Request"; the search resumes
    // at the '%' just written, so each space is replaced once.
    for (std::size_t at = subject.find(' '); at != std::string::npos; at = subject.find(' ', at))
        subject.replace(at, 1, "%20");
    openLink(std::string("mailto:") + address + "?subject=" + subject,
             "Kardomat Cannot Automatically Access Your E-mail Client.  Please E-mail Your " + request + " To " +
                 address + ".");
}

void MainWindow::replayIntroduction() {
    if (!p_ || !p_->shell.deckOpen) return;
    showDeckIntroduction(*p_);
    // After the introduction the answer window gets the focus back if it shows; otherwise the
    // question shows.
    if (study_->answer()->isVisible())
        study_->answer()->activateWindow();
    else
        study_->showQuestion();
}

void MainWindow::showMyAnswer() {
    // Clicks My Answer only when the answer window shows and its button is enabled.
    if (study_ && study_->answer()->isVisible() && study_->answer()->myAnswerButton()->isEnabled())
        study_->answer()->myAnswerButton()->click();
}

void MainWindow::endTest() {
    // Exit Deck is turned on again before the question window closes, which ends the test.
    action(QStringLiteral("exitDeckAction"))->setEnabled(true);
    if (study_) study_->question()->close();
}

void MainWindow::setBusy(bool busy) {
    // The guard keeps calls paired: Qt stacks override cursors, so setting one twice would need
    // two restores.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::setApplicationTitle(const std::string& title) {
    // The application's title: the deck's file name, "Kardomat" without a
    // deck. The main window's caption stays the program title.
    applicationTitle_ = title.empty() ? QString::fromUtf8(kProgramName) : fromBytes(title);
    setWindowIconText(applicationTitle_);
}

void MainWindow::showIntroduction(const std::string& introPath) {
    if (!p_) return;
    const DialogOwner owner(this);
    // The introduction path is turned from local file-name bytes into a QString with decodeName,
    // and the window runs modally.
    IntroductionWindow window(*p_, QFile::decodeName(QByteArray::fromStdString(introPath)), study_.get(),
                              owner.window());
    window.exec();
}

void MainWindow::loadCheersAndJeers() {
    if (study_) study_->loadCheersAndJeers();
}

void MainWindow::showQuestionWindow() {
    if (study_) study_->showQuestion();
}

void MainWindow::closeEditor() {
    // Closes the editor only while it shows.
    if (editor_ && editor_->showing()) editor_->closeWithDeck(true);
}

EditorWindow* MainWindow::editorWindow() {
    // Made on first use, and only with a Program and study windows; otherwise null, which
    // openEditor and deletePairCommand test.
    if (!editor_ && p_ && study_) {
        editor_ = std::make_unique<EditorWindow>(*p_, *study_);
        editor_->stateChanged = [this] { editorStateChanged(); };
        // The editor's request to show the study windows shows the question, only with an open
        // deck; its flag is not read.
        editor_->showStudy = [this](bool) {
            if (study_ && p_->shell.deckOpen) study_->showQuestion();
        };
        editor_->showHelp = [this] { helpWindow()->showTopic(kEditorHelpTopic); };
        editor_->startCharacterMap = [this] { ::startCharacterMap(p_->ui); };
        // The main menu's shortcuts act from the editor too.
        for (const auto& [name, item] : menus_->actions()) editor_->addAction(item);
    }
    return editor_.get();
}

void MainWindow::inEditor(void (EditorWindow::*command)()) {
    // Runs an editor member only while the editor shows; otherwise the shortcut does nothing.
    if (editor_ && editor_->showing()) (editor_.get()->*command)();
}

// Called through the editor's stateChanged hook and after openEditor and deletePairCommand.
// searchReady_ turns true the first time the editor shows and stays true, and all menus are
// applied again.
void MainWindow::editorStateChanged() {
    if (!p_) return;
    if (editor_ && editor_->showing()) searchReady_ = true;
    menus_->apply(menuFacts(p_->shell.deckOpen && p_->deck.pairStore));
}

void MainWindow::openEditor(int entry) {
    if (!p_ || !p_->shell.deckOpen || !study_) return;
    // The editor hides the study windows as it shows; while it shows, Insert
    // and Add At End are its own buttons.
    if (EditorWindow* editor = editorWindow()) editor->open(EditorEntry(entry));
    editorStateChanged();
}

void MainWindow::deletePairCommand() {
    if (!p_ || !p_->shell.deckOpen || !study_) return;
    // Deleting goes through the editor's session, so the editor is made if needed even when it is
    // not showing.
    if (EditorWindow* editor = editorWindow()) editor->session().deleteShown(true);
    editorStateChanged();
}

// Opens a source deck chosen in a dialog and, once it is open, the editor on the whole file; a
// refused or failed opening stops before the editor.
void MainWindow::openInEditor() {
    if (!p_) return;
    const std::optional<std::string> chosen =
        fileDialog(QStringLiteral("Open Kardomat Source File In Editor"), QStringLiteral("Source files (*.kds *.KDS)"),
                   QString::fromStdString(startFolder(true)), true);
    if (!chosen) return;
    openDeck(*chosen);
    if (p_->shell.deckOpen) openEditor(int(EditorEntry::WholeFile));
}

void MainWindow::editDeckAsText() {
    if (!p_ || !p_->shell.deckOpen) return;
    // The text editor runs through runPainting, so the windows keep painting while it is open.
    openDeckInTextEditor(*p_, runPainting);
}

void MainWindow::findPair(bool next) {
    if (!p_ || !p_->shell.deckOpen || !study_) return;
    // As in goToPair, the editor's go-to box gets the focus while the editor shows.
    if (editor_ && editor_->showing()) {
        editor_->focusGoToBox();
        return;
    }
    // `next` picks findNext over findPair; nothing moves without a match, or if the deck closed
    // meanwhile.
    const std::optional<int> found = next ? search_->findNext(*p_) : search_->findPair(*p_);
    if (!found || !p_->shell.deckOpen) return;
    // The windows move to the pair found as Go To Pair moves them.
    if (study_->answer()->isVisible()) study_->answer()->dismiss();
    // Unlike goToPair, the answer is dismissed rather than left before the jump.
    if (study_->session().goTo(*found)) study_->showQuestion();
}

void MainWindow::copyPair(int part) {
    if (!p_ || !p_->shell.deckOpen) return;
    // The text is built in deck bytes from the current pair and goes on the clipboard only when
    // some comes back.
    const std::optional<std::string> text = deckClipboardText(*p_, p_->currentPair, ClipboardPart(part));
    if (text) QApplication::clipboard()->setText(fromDeckBytes(*text));
}

void MainWindow::closeStudyWindows() {
    if (study_) study_->deckClosed();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only window state changes are looked at, and onRestore runs only on the step out of
    // minimized.
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Restored from the task bar: the study window comes back with it.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) onRestore();
}

void MainWindow::onRestore() {
    if (!p_ || !p_->shell.deckOpen || !study_) return;
    // The answer window if visible, else the question window, is restored if minimized, shown and
    // brought forward.
    QWidget* window = study_->answer()->isVisible() ? static_cast<QWidget*>(study_->answer())
                                                    : static_cast<QWidget*>(study_->question());
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

// A deck still loading blocks the close; an editor on show asks about its edits; a test deck ends
// the test instead; otherwise the place and size are written, the deck closes, the temp folders
// may be deleted and the application quits.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (p_ && p_->shell.deckLoading) {
        event->ignore();
        return;
    }
    if (p_ && p_->shell.deckOpen && editor_ && editor_->showing()) {
        // The editor may hold edits: the user closes it first, or lets them go.
        if (p_->ui.messageBox(kProgramTitle,
                              "Do You Wish To Save The Current Edit Made To Your Kardomat Deck?  If So, Please Press "
                              "Yes.  Then Close The Editor By Clicking On Its Close Button.",
                              MessageIcon::Warning, MessageButtons::YesNo) == MessageResult::Yes) {
            // Yes keeps the program running and brings the editor forward so the user can close it
            // there.
            event->ignore();
            editor_->raise();
            editor_->activateWindow();
            return;
        }
        // No drops the edits and closes the editor along with the deck.
        editor_->closeWithDeck(false);
    }
    if (p_ && p_->shell.deckOpen && p_->shell.deckKind == DeckKind::Test) {
        // Closing the question window ends the test.
        if (study_) study_->question()->close();
        // The close is ignored so the main window stays while the test ends.
        event->ignore();
        return;
    }
    if (p_) {
        // The whole screen's size, 1280 by 1024 without a screen, is stored along with the place.
        const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1280, 1024);
        MainWindowPlace place;
        place.left = x();
        place.top = y();
        place.width = width();
        place.height = height();
        place.screenWidth = screen.width();
        place.screenHeight = screen.height();
        writeAppSettingsOnClose(p_->appFile, p_->app, place);
    }
    closeDeckCommand();
    // The system and program temp folders are deleted only when AllowMulti is 0.
    if (p_ && p_->app.AllowMulti == 0) {
        deleteTree(systemTempFolder(p_->folders));
        deleteTree(programTempFolder(p_->folders));
    }
    event->accept();
    // quit() ends the application's event loop as well as accepting the close, so other open
    // windows do not keep the program running.
    QApplication::quit();
}
