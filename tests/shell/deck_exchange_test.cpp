// File > Import and File > Export in the main window, over a real program in
// a temporary folder: when they can be chosen, the dialogs and questions in
// their order, the summary shown, the new deck opened, the file written.
#include "shell/deck_exchange.h"
#include "shell/main_window.h"

#include "session/deck_closing.h"
#include "state/program.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <QAction>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <deque>
#include <filesystem>

namespace {

struct DialogShown {
    QString title;
    QString start;
    bool mustExist = false;
};

// A test program with a main window whose file dialogs are answered from a queue instead of by a
// user, so each test fixes in advance the files "chosen" and then checks which dialogs appeared
// and with what.
struct Exchange : TestProgram {
    std::unique_ptr<MainWindow> main;
    std::deque<std::optional<ChosenFile>> chosen;  // what the file dialogs return, in turn
    std::vector<DialogShown> dialogs;              // the file dialogs shown, in order

    Exchange() {
        // Failures reported through the test program's ui hook are turned into QTest failures, so
        // they fail the running test function with this file's location.
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        main = std::make_unique<MainWindow>(&program);
        // Each dialog is recorded before it is answered, so a dialog shown after the queue runs
        // dry is still counted; it then returns no file.
        main->exchangeDialog = [this](const QString& title, const QStringList&, const QString& start,
                                      bool mustExist) -> std::optional<ChosenFile> {
            dialogs.push_back({title, start, mustExist});
            if (chosen.empty()) return std::nullopt;
            std::optional<ChosenFile> next = chosen.front();
            chosen.pop_front();
            return next;
        };
    }
    // A deck left open by a test is closed through closeDeck before the program is torn down.
    ~Exchange() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    // Actions are looked up by object name, so these helpers take the action's object name, not
    // its menu text.
    bool enabled(const char* name) { return main->action(QString::fromLatin1(name))->isEnabled(); }
    void trigger(const char* name) { main->action(QString::fromLatin1(name))->trigger(); }
    // A file the dialog returns, below the test's folder.
    ChosenFile file(const std::string& name, const char* filter = "") {
        return {dir.file(name), QString::fromLatin1(filter)};
    }
    // The second question holds a comma, which lets the export tests check how each format quotes
    // it; the deck's path is returned for later comparisons.
    std::string openBirds() {
        const std::string deck =
            dir.write("Birds.KDS", DeckText().head().pair("hola", "hello").pair("perro, the dog", "dog").str());
        main->openDeck(deck);
        return deck;
    }
};

// Three tab-separated lines, so a successful import reports 3 pairs.
const std::string kWords = "hola\thello\nperro\tdog\ngato\tcat\n";

}  // namespace

class DeckExchangeTest : public QObject {
    Q_OBJECT

private slots:
    // Import can always be chosen; Export only with a source deck open.
    void menuStatesFollowTheDeckKind() {
        Exchange s;
        QCOMPARE(s.main->action(QStringLiteral("importDeckAction"))->text(), QStringLiteral("&Import..."));
        QCOMPARE(s.main->action(QStringLiteral("exportDeckAction"))->text(), QStringLiteral("Expor&t..."));
        QVERIFY(s.enabled("importDeckAction") && !s.enabled("exportDeckAction"));
        s.openBirds();
        QVERIFY(s.enabled("importDeckAction") && s.enabled("exportDeckAction"));
        // Only a source deck can be exported; packaged and test decks keep Export disabled even
        // while open.
        const struct {
            DeckKind kind;
            bool exportable;
        } kinds[] = {{DeckKind::Packaged, false}, {DeckKind::Test, false}, {DeckKind::Source, true}};
        for (const auto& k : kinds) {
            // Changing the kind alone does not touch the menus; deckMenusChanged is called after
            // each change so the action states are recomputed from the new kind.
            s.program.shell.deckKind = k.kind;
            s.main->deckMenusChanged();
            QCOMPARE(s.enabled("exportDeckAction"), k.exportable);
        }
        s.main->closeDeckCommand();
        QVERIFY(s.enabled("importDeckAction") && !s.enabled("exportDeckAction"));
    }

    // The file to import, the new deck's name (".kds" added), the summary,
    // and the new deck open for study and first among the recent files.
    void anImportedDeckOpens() {
        Exchange s;
        s.openBirds();
        const std::string words = s.dir.write("Words.tsv", kWords);
        // The first answer is the file to import; the second is a bare name, to which ".kds" is
        // added, giving Spanish.kds.
        s.chosen = {s.file("Words.tsv"), s.file("Spanish")};
        s.trigger("importDeckAction");

        QCOMPARE(s.dialogs.size(), std::size_t(2));
        QCOMPARE(s.dialogs[0].title, QStringLiteral("Import Cards"));
        QVERIFY(s.dialogs[0].mustExist);
        QCOMPARE(s.dialogs[1].title, QStringLiteral("Save Imported Cards As New .KDS File"));
        // The suggested name comes from the imported file: Words.tsv is offered as Words.kds.
        QVERIFY(s.dialogs[1].start.endsWith(QStringLiteral("/Words.kds")));
        QVERIFY(!s.dialogs[1].mustExist);
        const std::string deck = s.dir.file("Spanish.kds");
        // Exactly one message box is expected, the summary; any extra question would make this
        // count 2.
        QCOMPARE(s.ui.calls().size(), std::size_t(1));
        QCOMPARE(s.ui.calls()[0], messageBoxCall("Import",
                                                 "Imported 3 pairs (0 pictures, 0 sounds) into " + deck +
                                                     "; 0 notes skipped.",
                                                 MessageIcon::Information));
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, deck);
        QCOMPARE(s.program.deck.pairCount, 3);
        // The new deck becomes the first recent file.
        QCOMPARE(s.program.app.UsedFilePath[0], deck);
        // The third line of kWords is stored as the third pair, written with CRLF line ends.
        QVERIFY(s.dir.read("Spanish.kds").find("Q3=gato\r\nA3=cat\r\n") != std::string::npos);
    }

    // A deck of the chosen name exists: No asks for another name, Yes
    // replaces it, Cancel stops with the open deck still open.
    void anExistingDeckIsReplacedOnlyOnYes() {
        // One row per answer to the replace question: which deck ends up open and whether Old.kds
        // keeps its old text.
        const struct {
            MessageResult answer;
            const char* opened;  // the deck open afterwards
            bool oldKept;
        } cases[] = {
            {MessageResult::No, "Other.kds", true},
            {MessageResult::Yes, "Old.kds", false},
            {MessageResult::Cancel, "Birds.KDS", true},
        };
        for (const auto& c : cases) {
            Exchange s;
            s.openBirds();
            s.dir.write("Words.tsv", kWords);
            const std::string old = DeckText().head().pair("old", "deck").str();
            s.dir.write("Old.kds", old);
            // Other.kds is only taken from the queue when No sends the user back to the file
            // dialog; Yes and Cancel leave it unused.
            s.chosen = {s.file("Words.tsv"), s.file("Old.kds"), s.file("Other.kds")};
            // Every question asked in this case gets this reply.
            s.ui.answer(c.answer);
            s.trigger("importDeckAction");
            QCOMPARE(s.ui.calls().front(),
                     messageBoxCall("Replace Existing File?",
                                    "The .KDS File " + s.dir.file("Old.kds") +
                                        " Already Exists.  Replace It With The Imported Cards?",
                                    MessageIcon::Question, MessageButtons::YesNoCancel));
            QVERIFY(s.program.shell.deckOpen);
            QCOMPARE(s.program.deck.openedPath, s.dir.file(c.opened));
            QCOMPARE(s.dir.read("Old.kds") == old, c.oldKept);
            // Only the No answer leads to a deck written under the second name.
            QCOMPARE(std::filesystem::exists(s.dir.file("Other.kds")), c.answer == MessageResult::No);
        }
    }

    // What the core refuses is shown as it says it, and no deck is made.
    void aFileThatGivesNoDeckIsReported() {
        // One row per kind of refusal, each with the exact text the warning must show.
        const struct {
            const char* name;
            std::string text;
            const char* filter;
            std::string error;  // with "<file>" for the file imported
        } cases[] = {
            {"Empty.tsv", "\t\n\t\n", "",
             "No card of <file> could be made a pair, so no deck was made.\n"
             "Skipped: Line 1 has neither a question nor an answer.\n"
             "Skipped: Line 2 has neither a question nor an answer."},
            {"Words.kvtml", "<kvtml/>", "", "This is a KVTML 1 file; only version 2 files can be imported."},
            // The filter chosen names the format, whatever the extension.
            {"Cards.txt", kWords, "Flash-card packages (*.apkg)",
             "The file <file> is not a flash-card package (it is not a ZIP archive), so nothing was imported."},
        };
        for (const auto& c : cases) {
            Exchange s;
            const std::string file = s.dir.write(c.name, c.text);
            // New.kds is queued as the save name, but none of these cases should ever reach
            // writing it.
            s.chosen = {s.file(c.name, c.filter), s.file("New.kds")};
            s.trigger("importDeckAction");
            std::string error = c.error;
            if (const std::size_t at = error.find("<file>"); at != std::string::npos) error.replace(at, 6, file);
            QCOMPARE(s.ui.calls().size(), std::size_t(1));
            QCOMPARE(s.ui.calls()[0].caption, std::string("Import Failed"));
            QCOMPARE(s.ui.calls()[0].icon, MessageIcon::Warning);
            // On a mismatch QVERIFY2 prints the text actually shown, which is easier to read than
            // a plain failure.
            QVERIFY2(s.ui.calls()[0].text == error, s.ui.calls()[0].text.c_str());
            QVERIFY(!s.program.shell.deckOpen);
            QVERIFY(!std::filesystem::exists(s.dir.file("New.kds")));
            // Neither New.kds nor New.kdd may be left behind by a refused import.
            QVERIFY(!std::filesystem::exists(s.dir.file("New.kdd")));
        }
    }

    // The progress dialog is named for the screen reader, and its Cancel
    // stops the import before anything is written.
    void cancellingTheProgressDialogStopsTheImport() {
        Exchange s;
        s.dir.write("Words.tsv", kWords);
        s.chosen = {s.file("Words.tsv"), s.file("New.kds")};
        QString label;
        // The hook runs while the progress dialog is up, so its checks and the Cancel click happen
        // in the middle of the import, before anything is written.
        s.main->importProgressShown = [&label](ImportProgressDialog& progress) {
            QProgressDialog* dialog = progress.dialog();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Importing"));
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            QVERIFY(!dialog->accessibleName().isEmpty());
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelImportButton"));
            QVERIFY(cancel && !cancel->accessibleName().isEmpty());
            QVERIFY(!dialog->findChild<QProgressBar*>()->accessibleName().isEmpty());
            // The label is copied out so it can be checked after trigger returns.
            label = dialog->labelText();
            cancel->click();
        };
        s.trigger("importDeckAction");
        QCOMPARE(label, QStringLiteral("Reading Words.tsv..."));
        QCOMPARE(s.ui.calls().size(), std::size_t(1));
        QCOMPARE(s.ui.calls()[0], messageBoxCall("Import Failed", "The import was cancelled; no deck was made.",
                                                 MessageIcon::Warning));
        QVERIFY(!std::filesystem::exists(s.dir.file("New.kds")));
    }

    // The open deck's pairs as comma-separated text (the filter's extension
    // added to a bare name); the deck stays open.
    void anExportWritesTheOpenDeck() {
        Exchange s;
        const std::string deck = s.openBirds();
        // A bare name with the CSV filter gets the filter's extension, giving Birds.csv.
        s.chosen = {s.file("Birds", "Comma-separated text (*.csv)")};
        s.trigger("exportDeckAction");
        QCOMPARE(s.dialogs.size(), std::size_t(1));
        QCOMPARE(s.dialogs[0].title, QStringLiteral("Export Cards"));
        // The suggested export name is the deck's name with .tsv, even though a CSV filter is then
        // chosen.
        QVERIFY(s.dialogs[0].start.endsWith(QStringLiteral("/Birds.tsv")));
        const std::string out = s.dir.file("Birds.csv");
        QCOMPARE(s.ui.calls().size(), std::size_t(1));
        QCOMPARE(s.ui.calls()[0],
                 messageBoxCall("Export", "Exported 2 pairs to " + out + ".", MessageIcon::Information));
        // Two header lines come first; the question containing a comma is quoted so it stays one
        // field.
        QCOMPARE(s.dir.read("Birds.csv"), std::string("#separator:comma\n#html:false\nhola,hello\n\"perro, the dog\",dog\n"));
        QVERIFY(s.program.shell.deckOpen);
        QCOMPARE(s.program.deck.openedPath, deck);
    }

    // An existing file: No asks for another name, Yes replaces it.
    void anExportAsksBeforeReplacingAFile() {
        // Each answer is run in a fresh program and folder, so the two cases cannot see each
        // other's files.
        for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
            Exchange s;
            s.openBirds();
            s.dir.write("Out.tsv", "kept");
            s.chosen = {s.file("Out.tsv"), s.file("Other.tsv")};
            s.ui.answer(answer);
            s.trigger("exportDeckAction");
            QCOMPARE(s.ui.calls().front(),
                     messageBoxCall("Replace Existing File?",
                                    "The File " + s.dir.file("Out.tsv") +
                                        " Already Exists.  Replace It With The Exported Cards?",
                                    MessageIcon::Question, MessageButtons::YesNo));
            // Yes writes over Out.tsv; No leads to a second dialog, whose answer is Other.tsv.
            const std::string written = answer == MessageResult::Yes ? "Out.tsv" : "Other.tsv";
            QCOMPARE(s.ui.calls().back().text, "Exported 2 pairs to " + s.dir.file(written) + ".");
            QCOMPARE(s.dir.read("Out.tsv") == "kept", answer == MessageResult::No);
            // In tab-separated output the comma needs no quoting, so "perro, the dog" is written
            // as it stands.
            QCOMPARE(s.dir.read(written), std::string("#separator:tab\n#html:false\nhola\thello\nperro, the dog\tdog\n"));
        }
    }

    // The deck's own files are refused and another name is asked for.
    void anExportNeverWritesOverTheDecksOwnFiles() {
        Exchange s;
        const std::string deck = s.openBirds();
        const std::string before = s.dir.read("Birds.KDS");
        // The first choice is the open deck's own path; after the warning the dialog is shown
        // again and Other.tsv is used.
        s.chosen = {ChosenFile{deck, QString()}, s.file("Other.tsv")};
        s.trigger("exportDeckAction");
        QCOMPARE(s.ui.calls().front(),
                 messageBoxCall("Export", "The file " + deck + " belongs to the deck " + deck +
                                              "; the cards were not written over it.",
                                MessageIcon::Warning));
        // The deck file is byte-for-byte unchanged after the refusal.
        QCOMPARE(s.dir.read("Birds.KDS"), before);
        QCOMPARE(s.ui.calls().back().text, "Exported 2 pairs to " + s.dir.file("Other.tsv") + ".");
    }

    // A long summary is cut to its first lines and says how many are left.
    void aLongSummaryIsCut() {
        const auto lines = [](int count) {
            std::string text;
            for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
            return text;
        };
        // The trailing newline is dropped from a short summary, which is otherwise kept whole.
        QCOMPARE(summaryForMessage("One.\nTwo.\n", "import"), std::string("One.\nTwo."));
        // kSummaryMessageLines lines fit exactly, so that summary ends with its last line and no
        // note.
        const int most = kSummaryMessageLines;
        const std::string full = summaryForMessage(lines(most), "import");
        QVERIFY(full.ends_with("\nline " + std::to_string(most)));
        // With 3 lines over the limit, the result is the same first lines followed by a note
        // counting the 3 left out.
        QCOMPARE(summaryForMessage(lines(most + 3), "export"),
                 full + "\n... and 3 more (see the list with kardomat-deck export)");
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(DeckExchangeTest)
#include "deck_exchange_test.moc"
