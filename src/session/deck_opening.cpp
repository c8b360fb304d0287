#include "session/deck_opening.h"

#include "deck/deck_loader.h"
#include "deck/deck_writer.h"
#include "deck/packaged_deck.h"
#include "deck/source_check.h"
#include "session/deck_closing.h"
#include "session/outside_programs.h"
#include "session/study_session.h"
#include "session/test_opening.h"
#include "state/program.h"
#include "study/answer_choices.h"
#include "study/run_through.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/process.h"
#include "util/text.h"

#include <algorithm>

#include <unistd.h>

namespace {

const char* const kKMStatsNotice =
    " The File Will Operate Properly, But The Option Settings, File Statistics, Etc. Must Be Stored In The KMSTATS "
    "Subdirectory Of The Local Windows Directory.";

// The per-student records file of the deck at `path` for `id`; the program's
// "Data" folder is made when the records are kept there.
std::string recordsPathFor(const Program& p, const std::string& path, const std::string& id) {
    const std::string local = joinPath(p.folders.programDir, "Data");
    if (p.app.StoreLocal == 1) forceFolders(local);
    return studentRecordsPath(path, id, p.app.StoreLocal == 1, local);
}

// The student ID dialogue. False when the user abandoned the opening.
bool askStudentId(Program& p, const std::string& path) {
    Deck& deck = p.deck;
    for (;;) {
        const std::string id =
            upperCase(p.ui.inputBox("Student ID", "Please Enter Your 4-Character Student ID", "").value_or(""));
        if (id.empty()) {
            const MessageResult go = p.ui.messageBox(
                "No ID Entered",
                "You Have Not Entered A Valid Student ID. If You Wish To Continue Your Statistics Will Be Saved In "
                "The Regular .KDD File. Press Yes To Continue, No To Return To The Main Menu",
                MessageIcon::Information, MessageButtons::YesNo);
            if (go != MessageResult::Yes) return false;
            deck.recordsPath = deck.dataPath;
            p.studentId.clear();
            return true;
        }
        if (id.size() != 4) {
            p.ui.messageBox("Student ID Error", "Please Enter A Student ID That Is EXACTLY Four Characters Long.",
                            MessageIcon::Warning, MessageButtons::Ok);
            continue;
        }
        // The ID becomes part of a file name: it may not lead elsewhere.
        if (id.find_first_of(std::string("/\0", 2)) != std::string::npos) {
            p.ui.messageBox("Student ID Error", "A Student ID Cannot Contain The Character /.", MessageIcon::Warning,
                            MessageButtons::Ok);
            continue;
        }
        const std::string records = recordsPathFor(p, path, id);
        if (!fileExists(records)) {
            const MessageResult create = p.ui.messageBox(
                "New ID Entered",
                "No Personalized Statistics File Yet Exists Associated With The Study File " + path +
                    " For The Student ID " + id +
                    ". Click Yes If You Wish To Create A New Personalized Statistics File Under This Student ID or No "
                    "If You Wish To Reenter The Student ID.",
                MessageIcon::Information, MessageButtons::YesNo);
            if (create != MessageResult::Yes) continue;
        }
        deck.recordsPath = records;
        p.studentId = id;
        return true;
    }
}

void reportNoPairs(UserInterface& ui, const std::string& path) {
    ui.messageBox("Data Error",
                  path + " Does Not Appear To Contain Any Questions.  Please Check That The Data Format Is Correct.  "
                         "See The Help Topic \"Creating And Editing Q&A Files\" For Additional Information.",
                  MessageIcon::Warning, MessageButtons::Ok);
}

}  // namespace

bool checkSourceFile(Program& p, const std::string& path) {
    switch (inspectSourceFile(path)) {
        case SourceContents::Deck:
        case SourceContents::Unreadable:
            return true;
        case SourceContents::NotText:
            p.ui.messageBox("Data Error",
                            path + " Is Not A Kardomat Q&A File: It Does Not Contain Text.  Please Check That You "
                                   "Chose The Right File.",
                            MessageIcon::Warning, MessageButtons::Ok);
            p.deck.loadResult = DeckLoadResult::NotOpened;
            return false;
        case SourceContents::NoPairs:
            reportNoPairs(p.ui, path);
            p.deck.loadResult = DeckLoadResult::NoPairs;
            return false;
    }
    return true;
}

bool prepareDataFile(Program& p) {
    ProfileFile dataFile(p.deck.dataPath);
    // Read once here: a file that cannot be read now must not pass for one
    // without settings, whose records would all start afresh.
    if (dataFile.unreadable()) {
        reportUnreadableFile(p.ui, dataFile.path(), dataFile.readError());
        return false;
    }
    if (hasDeckSettings(dataFile)) return true;
    p.resetRecordsOnOpen = true;
    if (p.shell.deckKind != DeckKind::Test) p.settings.QOnly = 0;
    SettingsContext ctx = settingsContext(p, dataFile, nullptr);
    writeSettingsIntoDataFile(p.settings, ctx);
    return true;
}

bool loadDeck(Program& p) {
    DeckLoadRequest request;
    request.kind = p.shell.deckKind;
    request.reopenAfterEdit = p.reopenAfterEdit;
    request.resetRecordsOnOpen = p.resetRecordsOnOpen;
    request.today = p.shell.todayNumber;
    request.currentPair = p.currentPair;
    SettingsScope scope = p.settingsScope();

    const bool test = p.shell.deckKind == DeckKind::Test;
    if (p.shell.deckKind == DeckKind::Packaged || test) {
        UnpackRequest unpack;
        unpack.systemTemp = systemTempFolder(p.folders);
        unpack.programTemp = programTempFolder(p.folders);
        unpack.packagePassword = p.app.PackagePassword;
        unpack.resetRecordsOnOpen = p.resetRecordsOnOpen;
        unpack.takeRecords = !test;
        // The unpacked deck source file is looked at as a source deck is: a
        // test without questions is refused before its taker is asked for.
        bool recordsTaken = false;
        const bool ready = unpackDeck(p.deck, p.settings, unpack, p.ui, recordsTaken) &&
                           checkSourceFile(p, p.deck.sourcePath) &&
                           (!test || prepareTest(p, p.deck.sourcePath.substr(p.deck.unpackFolder.size())));
        if (!ready) {
            p.deck.loadResult = p.deck.loadResult == DeckLoadResult::Ok ? DeckLoadResult::NotOpened : p.deck.loadResult;
            releaseDeck(p);  // the unpacked files go at once
            p.shell.deckKind = DeckKind::Source;
            return false;
        }
        // The packaged records came with their settings: kept, not started afresh.
        if (recordsTaken) p.resetRecordsOnOpen = request.resetRecordsOnOpen = false;
    }

    p.shell.deckLoading = true;
    const bool loaded = ::loadDeck(p.deck, scope, request, p.ui, p.clock, p.shuffle);
    p.shell.deckLoading = false;
    // The working copy of a packaged deck's source file goes once it is read;
    // its pictures, sounds and pages stay until the deck is closed.
    if (p.shell.deckKind != DeckKind::Source && !p.deck.unpackFolder.empty()) std::remove(p.deck.sourcePath.c_str());
    if (!loaded) {
        releaseDeck(p);  // nothing half-built stays behind
        // A deck that could not be unpacked leaves the program as for a source deck.
        if (p.deck.loadResult == DeckLoadResult::NotOpened) p.shell.deckKind = DeckKind::Source;
        return false;
    }
    // Automatic multiple choice draws its choices from the deck's standard pairs.
    if (p.deck.loadResult == DeckLoadResult::Ok)
        p.standardPairs = p.derived.pseudoMC == 1 ? buildStandardPairTable(p) : StandardPairTable{};
    if (test && p.deck.loadResult == DeckLoadResult::Ok) startTest(p);
    return true;
}

bool openDeck(Program& p, FirstPair first) {
    Deck& deck = p.deck;
    p.quietJump = false;
    p.retrying = false;
    p.resetRecordsOnOpen = false;
    if (!p.reopenAfterEdit) p.statusCorrect = p.statusIncorrect = 0;

    // The deck's folder; a bare file name is taken from the program's folder.
    // A relative path is made whole first: the opening changes the current
    // folder, and the deck's files must still be found after that.
    std::string path = deck.openedPath;
    const auto slash = path.rfind('/');
    std::string folder;
    if (slash == std::string::npos) {
        deck.deckFolder.clear();
        folder = p.folders.programDir;
        path = absolutePath(joinPath(folder, path));
    } else {
        path = absolutePath(path);
        folder = folderOf(path);
        deck.deckFolder = folder;
    }
    deck.openedPath = path;

    if (!fileExists(path)) {
        p.ui.messageBox("No .KDS File", path + " No Longer Exists.  It Was Probably Deleted Since Its Entry Onto The List.",
                        MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // Relative attachment paths are found from the deck's folder.
    if (::chdir(folder.c_str()) != 0) { /* the folder exists: the deck was just found in it */ }

    const std::optional<DeckKind> kind = deckKindOf(path);
    if (!kind) {
        p.ui.messageBox("Q&A File Extension Error",
                        path + " Does Not Have A .KDS, .KDT or .KDZ Extension.  All Q&A Files Must Use One Of These "
                               "Extensions.",
                        MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // A file that is no deck is refused before anything is asked, warned about
    // or written: no student ID, no data file, no entry in the recent files list.
    if (*kind == DeckKind::Source && !checkSourceFile(p, path)) return false;

    deck.loadResult = DeckLoadResult::Ok;
    p.pass.clearOptionChanges();
    deck.readOnly = false;
    p.shell.deckKind = *kind;
    if (p.shell.deckKind == DeckKind::Test) p.allAnsweredNoticeShown = false;
    deck.sourcePath = path;
    deck.dataPath = deckDataPath(path);

    // A test keeps nothing next to it: no records to claim or to ask a
    // student ID for, no data file; where its results go is its own rule.
    const bool test = p.shell.deckKind == DeckKind::Test;
    if (test) {
        deck.recordsPath = deck.dataPath;
    } else if (!p.reopenAfterEdit) {
        if (p.app.MultiUser == 1) {
            if (!askStudentId(p, path)) return false;
        } else {
            deck.recordsPath = deck.dataPath;
        }
    }

    if (!test && isReadOnlyFile(path)) {
        p.ui.messageBox("Q&A Read-Only Warning", path + " Is A Read-Only File." + kKMStatsNotice,
                        MessageIcon::Information, MessageButtons::Ok);
        deck.readOnly = true;
    } else if (!test && !isFolderWritable(folder)) {
        deck.readOnly = true;
        p.ui.messageBox("Q&A Write-Protected Disk Warning",
                        path + " Is Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM)." + kKMStatsNotice,
                        MessageIcon::Information, MessageButtons::Ok);
    }

    if (!test && !claimDeckFiles(deck, p.folders.systemDir + "KMStats", p.ui)) return false;

    p.view->setBusy(true);
    p.view->recentFileOpened(deck.openedPath);
    if (!test && !prepareDataFile(p)) {
        p.view->setBusy(false);
        releaseDeck(p);
        return false;
    }

    if (!loadDeck(p)) {
        p.view->setBusy(false);
        return false;
    }

    switch (deck.loadResult) {
        case DeckLoadResult::Ok:
            p.view->deckMenusChanged();
            p.shuffle.requestReseed();
            p.shell.deckOpen = true;
            p.view->setBusy(false);
            if (!p.reopenAfterEdit) {
                showDeckIntroduction(p);
                // Cheers and jeers play only in extended mode, and never in a
                // test, which has no answer window.
                if (p.shell.switches.extendedMode && p.shell.deckKind != DeckKind::Test &&
                    (p.settings.EnableC == 1 || p.settings.EnableJ == 1))
                    p.view->loadCheersAndJeers();
            }
            p.view->setApplicationTitle(fileNameOf(deck.sourcePath));
            startStudying(p, first);
            return true;
        case DeckLoadResult::DataError:
            p.view->setBusy(false);
            p.ui.messageBox("Q&A SetUp Data Error",
                            path + " Has Invalid Or Corrupted Entries In The Data Stored In Its Associated .KDD File.  "
                                   "This File Cannot Be Used In Its Current State.  NotePad (Or The Specified Text "
                                   "Editor) Will Now Be Opened With " +
                                deck.dataPath +
                                " Loaded To Allow You To Correct The Indicated Error.  After Correcting The Error, "
                                "Reopen The File To Continue.",
                            MessageIcon::Error, MessageButtons::Ok);
            openDataFileInEditor(p);
            releaseDeck(p);
            return false;
        case DeckLoadResult::NoPairs:  // a source deck was looked at first: a file changed meanwhile
            p.view->setBusy(false);
            reportNoPairs(p.ui, path);
            releaseDeck(p);
            return false;
        case DeckLoadResult::NotOpened:
        case DeckLoadResult::PairTooLong:  // the loader said so and returned false
            releaseDeck(p);
            return false;
    }
    return false;
}

bool reopenDeckKeepingPair(Program& p) {
    const int pair = p.currentPair;
    // The marks of changed options outlive the reopen: the next selection
    // still restarts or reorders the pass they concern.
    const PassControl marks = p.pass;
    // Written and read back as the editor's reopen does: the pass, the
    // records file and the answer counts stay as they are.
    p.reopenAfterEdit = true;
    closeDeck(p);
    p.startNewRun = false;
    p.returnPair = pair;
    const bool opened = openDeck(p) && p.shell.deckOpen;
    p.reopenAfterEdit = false;
    if (!opened) return false;
    p.pass.onePassSwitchedOn = marks.onePassSwitchedOn;
    p.pass.numericalSwitchedOn = marks.numericalSwitchedOn;
    p.pass.randomSwitchedOn = marks.randomSwitchedOn;
    p.pass.reverseChanged = marks.reverseChanged;
    p.pass.rangeKindChanged = marks.rangeKindChanged;
    p.pass.modeChanged = marks.modeChanged;
    p.currentPair = std::clamp(pair, 1, std::max(1, p.deck.pairCount));
    p.view->showQuestionWindow();
    return true;
}

void showDeckIntroduction(Program& p) {
    const std::string intro = deckIntroPath(p.deck.sourcePath);
    if (intro.empty()) return;
    if (const auto found = findNoCase(intro); found && fileExists(*found)) p.view->showIntroduction(*found);
}

void startStudying(Program& p, FirstPair first) {
    p.view->setBusy(true);
    p.pass = PassControl{};
    if (!p.reopenAfterEdit) p.pass.deckStarting = true;
    if (p.shell.deckKind == DeckKind::Test) p.settings.Resume = 0;

    const StudyMode mode = p.settings.NoPriority;
    if (mode == StudyMode::Browse) {
        // Browse mode resumes where it was left; the selection runs once in
        // the mode browsing came from, so the pools are ready on leaving it.
        p.settings.NoPriority = p.settings.PriorityFromBrowse;
        const SelectionEnd end = first == FirstPair::Selected ? selectNext(p) : SelectionEnd::Chosen;
        p.settings.NoPriority = StudyMode::Browse;
        if (end == SelectionEnd::CloseDeck) {
            // Closed in browse mode, so that it opens in browse mode again.
            closeDeck(p);
            p.currentPair = 0;
        } else {
            p.currentPair = p.settings.ExitBrowseQNumber;
            if (p.currentPair <= 0 || p.currentPair > p.deck.pairCount) p.currentPair = 1;
        }
    } else if (mode == StudyMode::FastTimed) {
        p.currentPair = 1;
    } else if (!p.startNewRun) {
        p.currentPair = p.returnPair;
    } else if (!p.reopenAfterEdit) {
        if (first == FirstPair::Selected)
            selectNextOrClose(p);
        else
            p.currentPair = p.deck.pairCount > 0 ? 1 : 0;
    }

    p.pass.deckStarting = false;
    p.view->setBusy(false);
    if (!p.reopenAfterEdit && p.currentPair != 0) p.view->showQuestionWindow();
}

void openDataFileInEditor(Program& p) {
    if (refuseWhileTextEditorRuns(p, ".KDD")) return;
    if (!runTextEditorOn(p, p.deck.dataPath, runAndWait)) return;

    ProfileFile dataFile(p.deck.dataPath);
    std::unique_ptr<ProfileFile> records;
    if (p.deck.recordsPath != p.deck.dataPath) records = std::make_unique<ProfileFile>(p.deck.recordsPath);
    SettingsContext ctx = settingsContext(p, dataFile, records.get());
    p.deck.loadResult = readDeckSettings(p.settings, ctx).loadResult;
    flushDeckFiles(dataFile, records ? *records : dataFile);
}
