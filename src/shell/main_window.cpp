#include "shell/main_window.h"

#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "platform/help_window.h"
#include "platform/skins.h"
#include "platform/text_encoding.h"
#include "settings/app_settings_file.h"
#include "session/command_line.h"
#include "session/deck_files.h"
#include "shell/product_links.h"
#include "state/program.h"
#include "session/recent_files.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/version.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/status_panel.h"
#include "windows/study_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

QString fromBytes(const std::string& s) { return fromDeckBytes(s); }

}  // namespace

MainWindow::MainWindow(Program* program, QWidget* parent) : QMainWindow(parent), p_(program) {
    setObjectName("MainWindow");
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    // The default size of a fresh settings file (MainWidth 600, MainHeight 240).
    resize(600, 240);
    menuBar()->setNativeMenuBar(false);
    fileDialog = [this](const QString& title, const QString& filter, const QString& folder,
                        bool mustExist) -> std::optional<std::string> {
        QFileDialog dialog(this, title, folder, filter);
        dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setAcceptMode(mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Overwriting is the command's own question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = filter.split(QStringLiteral(";;"));
        dialog.selectNameFilter(filters.value(mustExist ? 3 : 0));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first().toStdString();
    };
    skins_ = std::make_unique<SkinData>();
    buildMenus();
    buildSpeedButtons();
    if (p_) {
        p_->view = this;
        study_ = std::make_unique<StudyWindows>(*p_);
        study_->closeDeck = [this] { closeDeckCommand(); };
        study_->enableExitDeck = [this](bool on) { action("exitDeckAction")->setEnabled(on); };
        // The main menu's shortcuts act from the study windows too.
        for (QWidget* window : {static_cast<QWidget*>(study_->question()), static_cast<QWidget*>(study_->answer())})
            for (const auto& [name, item] : actions_) window->addAction(item);
    }
    setNoDeckMenus();
    rebuildRecentMenu();
}

MainWindow::~MainWindow() {
    if (p_ && p_->view == this) p_->view = &p_->nullView;
}

QAction* MainWindow::action(const QString& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

QMenu* MainWindow::menu(const QString& name) const {
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

QToolButton* MainWindow::speedButton(const QString& name) const {
    const auto found = buttons_.find(name);
    return found == buttons_.end() ? nullptr : found->second;
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(key);
    // The menu's shortcuts act from every window of the program.
    item->setShortcutContext(Qt::ApplicationShortcut);
    if (menu)
        menu->addAction(item);
    else
        addAction(item);  // hidden: only its shortcut acts
    actions_[item->objectName()] = item;
    return item;
}

void MainWindow::buildMenus() {
    const auto addMenu = [this](const char* name, const QString& title) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        menus_[m->objectName()] = m;
        return m;
    };

    QMenu* file = addMenu("fileMenu", QStringLiteral("&File"));
    connect(addItem(file, "newDeckAction", QStringLiteral("&New...")), &QAction::triggered, this, &MainWindow::fileNew);
    connect(addItem(file, "openDeckAction", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainWindow::fileOpen);
    // The editor comes with its own window; until then its entries are disabled.
    addItem(file, "openInEditorAction", QStringLiteral("Open In &Editor..."))->setProperty("later", true);
    connect(addItem(file, "saveAsAction", QStringLiteral("Save &As...")), &QAction::triggered, this, &MainWindow::fileSaveAs);
    addItem(file, "statisticsAction", QStringLiteral("&File Statistics"))->setProperty("later", true);
    connect(addItem(file, "exitDeckAction", QStringLiteral("Exit This &Q&&A File"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &MainWindow::closeDeckCommand);
    file->addSeparator()->setObjectName(QStringLiteral("recentFilesTopSeparator"));
    for (int slot = 1; slot <= RecentFileList::kSlots; ++slot) {
        const QByteArray name = "recentFile" + QByteArray::number(slot) + "Action";
        connect(addItem(file, name.constData(), QStringLiteral("&%1").arg(slot)), &QAction::triggered, this,
                [this, slot] { chooseRecent(slot); });
    }
    connect(addItem(file, "clearRecentFilesAction", QStringLiteral("Clear Used File List")), &QAction::triggered, this,
            &MainWindow::clearRecent);
    file->addSeparator()->setObjectName(QStringLiteral("recentFilesBottomSeparator"));
    connect(addItem(file, "exitProgramAction", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = addMenu("editMenu", QStringLiteral("&Edit"));
    for (const auto& [name, caption, key] : std::initializer_list<std::tuple<const char*, const char*, QKeySequence>>{
             {"copyQuestionAction", "Copy &Question To Clipboard", {}},
             {"copyAnswerAction", "Copy &Answer To Clipboard", {}},
             {"copyBothAction", "Copy &Both Question && Answer To Clipboard", {}},
             {"editDeckAction", "&Open Current Q&&A File In Kardomat Editor...", QKeySequence(Qt::CTRL | Qt::Key_E)},
             {"editDeckAsTextAction", "Open Current Q&&A File In &NotePad...", QKeySequence(Qt::CTRL | Qt::Key_T)},
             {"editPairAction", "&Edit Current Q&&A Pair...", QKeySequence(Qt::CTRL | Qt::Key_A)},
             {"deletePairAction", "&Delete Current Q&&A Pair", {}},
             {"insertPairAction", "&Insert New Q&&A Pair...", QKeySequence(Qt::CTRL | Qt::Key_I)},
             {"addPairAtEndAction", "Add New Q&&A &Pair At End Of Deck...", QKeySequence(Qt::CTRL | Qt::Key_L)}})
        addItem(edit, name, QString::fromLatin1(caption), key)->setProperty("later", true);
    connect(addItem(edit, "goToPairAction", QStringLiteral("&GoTo Pair..."), QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &MainWindow::goToPair);

    // Hidden commands: not in any menu, their shortcuts act while a deck is open.
    connect(addItem(nullptr, "toggleBrowseAction", QStringLiteral("&Toggle Browse Mode"), QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, [this] {
                if (study_ && p_->shell.deckOpen) study_->toggleBrowse();
            });
    connect(addItem(nullptr, "showMyAnswerAction", QStringLiteral("&Show My Answer"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] {
                if (study_ && study_->answer()->isVisible() && study_->answer()->myAnswerButton()->isEnabled())
                    study_->answer()->myAnswerButton()->click();
            });
    connect(addItem(nullptr, "hintOrCommentAction", QStringLiteral("Click &Hint or Comment Button"),
                    QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, &MainWindow::clickHintOrComment);
    connect(addItem(nullptr, "resetStatsAction", QStringLiteral("&Reset Current Stats... "),
                    QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, &MainWindow::resetStats);
    for (const auto& [name, caption, key] : std::initializer_list<std::tuple<const char*, const char*, QKeySequence>>{
             {"editorNextPairAction", "Move To Next Pair In Editor", QKeySequence(Qt::CTRL | Qt::Key_N)},
             {"editorPreviousPairAction", "Move To Previous Pair In Editor", QKeySequence(Qt::CTRL | Qt::Key_P)},
             {"moveToMemoAction", "&Move To Memo", QKeySequence(Qt::CTRL | Qt::Key_M)}})
        addItem(nullptr, name, QString::fromLatin1(caption), key)->setEnabled(false);
    // The pair copy command is not offered; its shortcut says so.
    connect(addItem(nullptr, "copyPairAction", QStringLiteral("&Copy Current Q&&A Pair..."),
                    QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, [this] {
                if (p_) p_->ui.showMessage("The Copy Pair Function Is Not Available In Kardomat");
            });

    QMenu* options = addMenu("optionsMenu", QStringLiteral("&Options"));
    addItem(options, "optionsAction", QStringLiteral("&Options"))->setProperty("later", true);

    QMenu* demos = addMenu("demosMenu", QStringLiteral("&Demos"));
    connect(addItem(demos, "quickTourAction", QStringLiteral("Quick Tour...")), &QAction::triggered, this, [this] {
        openDemo(QStringLiteral("Examples/Quick Tour.KDZ"),
                 QStringLiteral("The opening screen of the Quick Tour plays a brief \"fanfare\" .wav audio file. Please "
                                "adjust your computer's sound level so that no one is startled when this occurs."),
                 false);
    });
    connect(addItem(demos, "multiplicationDemoAction", QStringLiteral("Multiplication Table Example...")),
            &QAction::triggered, this, [this] { openDemo(QStringLiteral("Examples/Multiplication.KDS"), {}, false); });
    connect(addItem(demos, "worldCapitalsDemoAction", QStringLiteral("World Capitals Example...")), &QAction::triggered,
            this, [this] { openDemo(QStringLiteral("Examples/WorldCapitals.KDS"), {}, false); });
    connect(addItem(demos, "spanishDemoAction", QStringLiteral("Spanish Vocabulary Example...")),
            &QAction::triggered, this, [this] { openDemo(QStringLiteral("Examples/Spanish.KDS"), {}, false); });
    addItem(demos, "capitalsTestDemoAction", QStringLiteral("Sample Test On World Capitals..."))->setProperty("later", true);

    QMenu* help = addMenu("helpMenu", QStringLiteral("&Help  "));
    connect(addItem(help, "helpContentsAction", QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1)), &QAction::triggered,
            this, [this] { helpWindow()->showContents(); });
    connect(addItem(help, "tutorialAction", QStringLiteral("&Tutorial")), &QAction::triggered, this,
            [this] { helpWindow()->showTopic(6); });
    addItem(help, "startupTipsAction", QStringLiteral("Open &Startup Tips Dialog..."))->setProperty("later", true);
    connect(addItem(help, "efficientStudyAction", QStringLiteral("&Make Study More Efficient")),
            &QAction::triggered, this, [this] { helpWindow()->showTopic(51); });
    connect(addItem(help, "helpOnHelpAction", QStringLiteral("&How To Use Help")), &QAction::triggered, this,
            [this] { helpWindow()->showHelpOnHelp(); });
    help->addSeparator();
    connect(addItem(help, "webSiteAction", QStringLiteral("&Visit The Kardomat Web Site...")), &QAction::triggered,
            this, [this] { openLink(kHomePage, webFailure()); });
    connect(addItem(help, "techSupportAction", QStringLiteral("&E-mail Tech Support...")), &QAction::triggered, this,
            [this] {
                openLink(std::string("mailto:") + kSupportAddress + "?subject=Support%20Request",
                         std::string("Kardomat Cannot Automatically Access Your E-mail Client.  Please E-mail Your "
                                     "Support Request To ") +
                             kSupportAddress + ".");
            });
    connect(addItem(help, "studyDecksAction", QStringLiteral("&Download Free Study Decks...")),
            &QAction::triggered, this, [this] { openLink(kStudyDecksPage, webFailure()); });
    connect(addItem(help, "skinsAction", QStringLiteral("Download Additional S&kins...")),
            &QAction::triggered, this, [this] { openLink(kSkinsPage, webFailure()); });
    connect(addItem(help, "checkVersionAction", QStringLiteral("Check &For Latest Version...")), &QAction::triggered,
            this, [this] { openLink(kVersionPage, webFailure()); });
    connect(addItem(help, "updateEmailAction", QStringLiteral("&Update My Email Address...")), &QAction::triggered,
            this, [this] {
                openLink(std::string("mailto:") + kSalesAddress + "?subject=E-mail%20Update%20Request",
                         std::string("Kardomat Cannot Automatically Access Your E-mail Client.  Please E-mail Your "
                                     "E-mail Update Request To ") +
                             kSalesAddress + ".");
            });
    help->addSeparator();
    connect(addItem(help, "aboutAction", QStringLiteral("&About...")), &QAction::triggered, this, &MainWindow::showAbout);

    // Shown only while a test deck is open.
    QAction* endTest = new QAction(QStringLiteral("Save Results && E&xit Test"), this);
    endTest->setObjectName(QStringLiteral("endTestAction"));
    menuBar()->addAction(endTest);
    actions_[endTest->objectName()] = endTest;
    connect(endTest, &QAction::triggered, this, [this] {
        action("exitDeckAction")->setEnabled(true);
        if (study_) study_->question()->close();
    });
}

void MainWindow::buildSpeedButtons() {
    // The tool panel runs along the top; the rest of the window is background.
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(area);
    panel->setObjectName(QStringLiteral("toolPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    column->addWidget(panel);
    column->addStretch(1);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    const struct {
        const char* name;
        const char* text;
        const char* hint;
        const char* acts;
    } buttons[] = {
        {"openDeckButton", "Open", "Open existing Kardomat file...", "openDeckAction"},
        {"newDeckButton", "New", "Create new Kardomat source (.KDS) file...", "newDeckAction"},
        {"saveAsButton", "Save As", "Save the open deck under a new name...", "saveAsAction"},
        {"editPairButton", "Edit", "Edit current Kardomat file...", "editPairAction"},
        {"insertPairButton", "Insert", "Insert pair after this pair...", "insertPairAction"},
        {"addPairAtEndButton", "Add At End", "Insert pair at end of deck...", "addPairAtEndAction"},
        {"introductionButton", "Introduction", "Redisplay Introduction...", nullptr},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setProperty("hint", QString::fromLatin1(b.hint));
        button->setAutoRaise(true);
        row->addWidget(button);
        buttons_[button->objectName()] = button;
        if (b.acts) {
            QAction* acts = action(QString::fromLatin1(b.acts));
            connect(button, &QToolButton::clicked, acts, &QAction::trigger);
        }
    }
    connect(speedButton(QStringLiteral("introductionButton")), &QToolButton::clicked, this, [this] {
        if (!p_ || !p_->shell.deckOpen) return;
        showDeckIntroduction(*p_);
        if (study_->answer()->isVisible())
            study_->answer()->activateWindow();
        else
            study_->showQuestion();
    });
    row->addStretch(1);
    setCentralWidget(area);
}

void MainWindow::setNoDeckMenus() {
    for (const char* name : {"saveAsAction", "statisticsAction", "exitDeckAction"}) action(QString::fromLatin1(name))->setEnabled(false);
    menu(QStringLiteral("editMenu"))->setEnabled(false);
    menu(QStringLiteral("optionsMenu"))->setEnabled(false);
    for (QMenu* m : {menu(QStringLiteral("fileMenu")), menu(QStringLiteral("editMenu")), menu(QStringLiteral("optionsMenu")),
                     menu(QStringLiteral("demosMenu")), menu(QStringLiteral("helpMenu"))})
        m->menuAction()->setVisible(true);
    action(QStringLiteral("endTestAction"))->setVisible(false);
    for (const auto& [name, button] : buttons_) button->setVisible(true);
    for (const char* name : {"saveAsButton", "editPairButton", "insertPairButton", "addPairAtEndButton", "introductionButton"})
        speedButton(QString::fromLatin1(name))->setEnabled(false);
    for (const char* name : {"openDeckButton", "newDeckButton"}) speedButton(QString::fromLatin1(name))->setEnabled(true);
    // Hidden commands act while a deck is open (their menu, Edit, is enabled).
    for (const char* name : {"toggleBrowseAction", "showMyAnswerAction", "hintOrCommentAction", "resetStatsAction", "goToPairAction"})
        action(QString::fromLatin1(name))->setEnabled(false);
    // Entries whose windows come later stay disabled.
    for (const auto& [name, item] : actions_)
        if (item->property("later").toBool()) item->setEnabled(false);
    // A demo whose deck is missing cannot be chosen.
    if (p_)
        for (const auto& [name, file] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"quickTourAction", "Examples/Quick Tour.KDZ"},
                 {"multiplicationDemoAction", "Examples/Multiplication.KDS"},
                 {"worldCapitalsDemoAction", "Examples/WorldCapitals.KDS"},
                 {"spanishDemoAction", "Examples/Spanish.KDS"}})
            action(QString::fromLatin1(name))
                ->setEnabled(findNoCase(joinPath(p_->folders.programDir, file)).has_value());
}

void MainWindow::deckMenusChanged() {
    // Called when a deck has been loaded (just before it counts as open).
    if (!p_ || !p_->deck.pairStore) {
        setNoDeckMenus();
        return;
    }
    const DeckKind kind = p_->shell.deckKind;
    setNoDeckMenus();
    if (kind == DeckKind::Test) {
        for (QMenu* m : {menu(QStringLiteral("fileMenu")), menu(QStringLiteral("editMenu")), menu(QStringLiteral("optionsMenu")),
                         menu(QStringLiteral("demosMenu")), menu(QStringLiteral("helpMenu"))})
            m->menuAction()->setVisible(false);
        action(QStringLiteral("endTestAction"))->setVisible(true);
        for (const auto& [name, button] : buttons_) button->setVisible(false);
        return;
    }
    const bool source = kind == DeckKind::Source;
    action(QStringLiteral("saveAsAction"))->setEnabled(source);
    action(QStringLiteral("exitDeckAction"))->setEnabled(true);
    menu(QStringLiteral("editMenu"))->setEnabled(true);
    for (const char* name : {"toggleBrowseAction", "showMyAnswerAction", "hintOrCommentAction", "resetStatsAction", "goToPairAction"})
        action(QString::fromLatin1(name))->setEnabled(true);
    speedButton(QStringLiteral("saveAsButton"))->setEnabled(source);
    const std::string intro = deckIntroPath(p_->deck.sourcePath);
    speedButton(QStringLiteral("introductionButton"))->setEnabled(!intro.empty() && findNoCase(intro).has_value());
}

void MainWindow::applyStartupSettings() {
    if (!p_) return;
    const AppSettings& app = p_->app;
    // The skin, unless there is none.
    if (QString::fromStdString(app.MainSkin) != kNoSkin)
        skins_->useSkin(skinFolder(QString::fromStdString(p_->folders.programDir)), QString::fromStdString(app.MainSkin));
    else
        skins_->deactivate();
    if (study_) study_->faceColour = skins_->isActive() ? skins_->faceColor() : QColor();
    for (const auto& [name, button] : buttons_) button->setToolTip(p_->settings.EnableTips == 1 ? button->property("hint").toString() : QString());
    // The main window's font.
    QFont font(QString::fromStdString(app.WFontName));
    font.setPointSize(std::max(1, app.WFontSize));
    const FontStyles styles = parseFontStyle(app.WFontStyle);
    font.setBold(styles.bold);
    font.setItalic(styles.italic);
    font.setUnderline(styles.underline);
    font.setStrikeOut(styles.strikeOut);
    setFont(font);
    setNoDeckMenus();
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    // Its place: a left edge or top stored beyond the screen comes back to 10.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    const int left = app.MainLeft > screen.width() - 50 ? 10 : app.MainLeft;
    const int top = app.MainTop > screen.height() - 50 ? 10 : app.MainTop;
    move(left, top);
    resize(app.MainWidth, app.MainHeight);
    rebuildRecentMenu();
}

void MainWindow::openCommandLineDecks(const std::vector<std::string>& params) {
    if (!p_) return;
    for (const std::string& param : deckParameters(params)) {
        const std::string path = resolveDeckParameter(param);
        if (!path.empty()) recentFileOpened(path);
        // A path that came out empty fails in the opening with its message.
        openDeck(path.empty() ? param : path);
    }
}

HelpWindow* MainWindow::helpWindow() {
    if (!help_) {
        const QString programDir = p_ ? QString::fromStdString(p_->folders.programDir) : QApplication::applicationDirPath();
        help_ = std::make_unique<HelpWindow>(helpFolder(programDir));
    }
    return help_.get();
}

bool MainWindow::isStudying() const {
    return study_ && (study_->question()->isVisible() || study_->answer()->isVisible());
}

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
    if (!p_) return;
    if (p_->shell.deckOpen) closeDeckCommand();
    p_->startNewRun = true;
    p_->deck.openedPath = path;
    ::openDeck(*p_);
}

void MainWindow::closeDeckCommand() {
    if (!p_ || !p_->shell.deckOpen) return;
    closeDeck(*p_);
    if (study_) study_->hideAll();
    setApplicationTitle({});
    setNoDeckMenus();
}

std::string MainWindow::startFolder(bool forOpen) const {
    if (!p_) return {};
    if (p_->app.UseLastOpenDIR == 1) {
        RecentFileList list(p_->appFile, p_->app.UsedFilePath);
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
    if (!chosen) return;
    openDeck(*chosen);
}

void MainWindow::fileNew() {
    if (!p_) return;
    closeDeckCommand();
    const QString folder = QString::fromStdString(startFolder(false));
    const std::optional<std::string> made = createNewDeck(p_->ui, [this, folder] {
        return fileDialog(QStringLiteral("Create New .KDS File"), QStringLiteral("Source files (*.kds *.KDS)"), folder,
                          false);
    });
    if (!made) return;
    recentFileOpened(*made);
    DeckSettings& s = p_->settings;
    s.LowRange = 1;
    s.HighRange = 3;
    s.RangeName.clear();
    s.SelectedRangeString.clear();
    s.UseNamedRange = 3;
    openDeck(*made);
    // Opening it in the editor comes with the editor.
}

void MainWindow::fileSaveAs() {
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
    if (target.action == SaveAsAction::SamePath) {
        openDeck(current);
        return;
    }
    const int pairs = p_->deck.pairCount;
    recentFileOpened(target.path);
    closeDeckCommand();
    copyDeckFileSet(p_->ui, current, target.path, pairs);
    openDeck(target.path);
}

void MainWindow::recentFileOpened(const std::string& path) {
    if (!p_) return;
    RecentFileList list(p_->appFile, p_->app.UsedFilePath);
    list.addToTop(path);
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu() {
    RecentMenu shown;
    if (p_) {
        RecentFileList list(p_->appFile, p_->app.UsedFilePath);
        shown = list.rebuild();
    }
    for (int slot = 1; slot <= RecentFileList::kSlots; ++slot) {
        QAction* item = action(QStringLiteral("recentFile%1Action").arg(slot));
        const RecentMenuItem& entry = shown.items[std::size_t(slot - 1)];
        item->setVisible(entry.visible);
        item->setText(fromBytes(entry.caption));
    }
    action(QStringLiteral("clearRecentFilesAction"))->setVisible(shown.showClear);
    for (QAction* separator : menu(QStringLiteral("fileMenu"))->actions())
        if (separator->objectName().startsWith(QStringLiteral("recentFiles"))) separator->setVisible(shown.showClear);
}

void MainWindow::chooseRecent(int slot) {
    if (!p_) return;
    closeDeckCommand();
    RecentFileList list(p_->appFile, p_->app.UsedFilePath);
    const std::optional<std::string> path = list.choose(slot, p_->ui);
    rebuildRecentMenu();
    if (path) openDeck(*path);
}

void MainWindow::clearRecent() {
    if (!p_) return;
    RecentFileList list(p_->appFile, p_->app.UsedFilePath);
    if (list.confirmClear(p_->ui)) rebuildRecentMenu();
}

void MainWindow::openDemo(const QString& file, const QString& notice, bool noticeOnlyWhenPresent) {
    if (!p_) return;
    closeDeckCommand();
    const std::optional<std::string> path = findNoCase(joinPath(p_->folders.programDir, file.toStdString()));
    if (!notice.isEmpty() && (path || !noticeOnlyWhenPresent)) p_->ui.showMessage(notice.toStdString());
    if (path) openDeck(*path);
}

void MainWindow::goToPair() {
    if (!study_ || !p_->shell.deckOpen) return;
    if (study_->answer()->isVisible()) study_->answer()->dismiss();
    study_->question()->goToPair();
    if (!study_->question()->isVisible()) study_->showQuestion();
}

void MainWindow::clickHintOrComment() {
    if (!study_ || !p_->shell.deckOpen) return;
    if (study_->answer()->isVisible())
        study_->answer()->nextComment();
    else if (study_->question()->hintButton()->isVisible())
        study_->question()->nextHint();
}

void MainWindow::resetStats() {
    if (!study_ || !p_->shell.deckOpen) return;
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
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(address))) && p_) p_->ui.showMessage(failure);
}

void MainWindow::setBusy(bool busy) {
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

void MainWindow::showIntroduction(const std::string&) {}

void MainWindow::loadCheersAndJeers() {}

void MainWindow::showQuestionWindow() {
    if (study_) study_->showQuestion();
}

void MainWindow::closeEditor() {}

void MainWindow::closeStudyWindows() {
    if (study_) study_->hideAll();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Restored from the task bar: the study window comes back with it.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) onRestore();
}

void MainWindow::onRestore() {
    if (!p_ || !p_->shell.deckOpen || !study_) return;
    QWidget* window = study_->answer()->isVisible() ? static_cast<QWidget*>(study_->answer())
                                                    : static_cast<QWidget*>(study_->question());
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (p_ && p_->shell.deckLoading) {
        event->ignore();
        return;
    }
    if (p_ && p_->shell.deckOpen && p_->shell.deckKind == DeckKind::Test) {
        // Closing the question window ends the test.
        if (study_) study_->question()->close();
        event->ignore();
        return;
    }
    if (p_) {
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
    if (p_ && p_->app.AllowMulti == 0) {
        deleteTree(systemTempFolder(p_->folders));
        deleteTree(programTempFolder(p_->folders));
    }
    event->accept();
    QApplication::quit();
}
