// New decks and Save As: the checks and messages around the file dialog, and
// the file set that travels with a deck.
#include "session/deck_files.h"

#include "util/folders.h"

#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace {

// A file dialog that returns the given answers in turn, then cancels.
ChooseFile dialog(std::deque<std::optional<std::string>> answers) {
    // The queue sits behind a shared_ptr, so every copy of the returned callable pops from the
    // same answers instead of replaying them from the start.
    auto queue = std::make_shared<std::deque<std::optional<std::string>>>(std::move(answers));
    return [queue]() -> std::optional<std::string> {
        // Past the last answer each call returns nullopt, the dialog's Cancel, so a test scripts
        // only the choices it checks.
        if (queue->empty()) return std::nullopt;
        // Copied out before pop_front, which destroys the front element.
        std::optional<std::string> next = queue->front();
        queue->pop_front();
        return next;
    };
}

// A folder that is not writable even for root: below a file.
std::string unwritableFolder(const TempDir& dir) {
    // A folder whose mode bits forbid writing can still be written by root, but "plain/sub" asks
    // for a folder inside the regular file "plain", which no user can create.
    dir.write("plain", "x");
    return dir.file("plain/sub");
}

}  // namespace

// The dialog answers "Birds" without an extension and the deck is stored as Birds.kds, so .kds is
// appended to a bare name; the checks below probe the start, the middle and the last 23 bytes,
// which must be the third pair's answer line.
TEST(NewDeck, WritesTheSevenLineStarterDeck) {
    TempDir dir;
    ScriptedUi ui;
    const std::optional<std::string> made = createNewDeck(ui, dialog({dir.file("Birds")}));
    ASSERT_EQ(made, dir.file("Birds.kds"));
    const std::string text = dir.read("Birds.kds");
    EXPECT_EQ(text, newDeckText());
    // 14 bytes: the 10-byte section header, CR LF, and the first question's key.
    EXPECT_EQ(text.substr(0, 14), "[Kardomat]\r\nQ1");
    EXPECT_NE(text.find("to comply with internal Kardomat requirements.^ ^Simply overwrite"), std::string::npos);
    EXPECT_NE(text.find("using the Insert function. \r\nA1=First dummy answer\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 23), "A3=Third dummy answer\r\n");
    EXPECT_TRUE(ui.calls().empty());
}

TEST(NewDeck, ExistingNamesAndWrongExtensionsAreRefusedUntilAGoodChoice) {
    TempDir dir;
    dir.write("Old.kds", "keep");
    ScriptedUi ui;
    // One Ok for each refusal: Ok returns to the dialog for its next answer, so the third choice,
    // New.KDS, is taken; its upper-case extension passes, so the extension check ignores case.
    ui.answer(MessageResult::Ok).answer(MessageResult::Ok);
    const std::optional<std::string> made =
        createNewDeck(ui, dialog({dir.file("Old.kds"), dir.file("notes.txt"), dir.file("New.KDS")}));
    EXPECT_EQ(made, dir.file("New.KDS"));
    // The refused existing name keeps its bytes.
    EXPECT_EQ(dir.read("Old.kds"), "keep");
    const std::vector<UiCall> expected = {
        messageBoxCall("File Already Exists",
                       "Creating A New File With The Same Name And Path As An Existing File Is Not Allowed.",
                       MessageIcon::Error, MessageButtons::OkCancel),
        messageBoxCall("Invalid .KDS Extension", "Creating A New File With A Non-.KDS Extension Is Not Allowed.",
                       MessageIcon::Error, MessageButtons::OkCancel),
    };
    EXPECT_EQ(ui.calls(), expected);

    // Cancel on a refusal ends the command.
    ScriptedUi cancel;
    // A single Cancel answers the refusal of Old.kds, so the dialog's second answer is never read
    // and Other.kds is never made.
    cancel.answer(MessageResult::Cancel);
    EXPECT_EQ(createNewDeck(cancel, dialog({dir.file("Old.kds"), dir.file("Other.kds")})), std::nullopt);
    EXPECT_FALSE(fileExists(dir.file("Other.kds")));
}

TEST(NewDeck, AFolderThatCannotBeWrittenIsReportedAndNothingIsCreated) {
    TempDir dir;
    // The folder part lies under a regular file, so the write check fails and no file is made; the
    // Information box needs no scripted answer, and the command returns nullopt.
    const std::string path = unwritableFolder(dir) + "/Deck.kds";
    ScriptedUi ui;
    EXPECT_EQ(createNewDeck(ui, dialog({path})), std::nullopt);
    EXPECT_EQ(ui.calls(), std::vector<UiCall>{messageBoxCall(
                              "Write-Protected Disk Warning",
                              path + " Would Be Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM). New "
                                     "Files Cannot Be Written To Read-Only Media.",
                              MessageIcon::Information)});
    // A later choice in a writable folder works.
    ScriptedUi again;
    // A fresh call with a writable folder returns the chosen path.
    EXPECT_EQ(createNewDeck(again, dialog({dir.file("Deck.kds")})), dir.file("Deck.kds"));
}

TEST(NewDeck, ANameWithADotInItsFolderGetsNoExtension) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("my.decks"));
    ScriptedUi ui;
    ui.answer(MessageResult::Cancel);
    // The dot in "my.decks" is taken as the start of an extension, so .kds is not appended as it
    // is for a bare name; the path then fails the .kds check, and Cancel on that refusal ends the
    // command with nullopt.
    EXPECT_EQ(createNewDeck(ui, dialog({dir.file("my.decks/Birds")})), std::nullopt);
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls()[0].caption, "Invalid .KDS Extension");
}

TEST(SaveAs, TheTargetIsCheckedAndAnotherDeckReplacedOnlyAfterYes) {
    TempDir dir;
    const std::string current = dir.write("Birds.KDS", "deck");
    dir.write("Old.KDS", "old");
    dir.write("Old.KDD", "old data");
    dir.write("OLDQ7.RTF", "old page");

    ScriptedUi own;
    // Picking the current deck's own path yields SamePath, kept apart from copying over another
    // deck.
    EXPECT_EQ(chooseSaveAsTarget(own, dialog({current}), current).action, SaveAsAction::SamePath);

    ScriptedUi no;
    // No to the replace question returns to the dialog, which offers Old.KDS again; Cancel on the
    // second question ends with Cancel, and the two calls checked below show that both questions
    // were asked.
    no.answer(MessageResult::No).answer(MessageResult::Cancel);
    EXPECT_EQ(chooseSaveAsTarget(no, dialog({dir.file("Old.KDS"), dir.file("Old.KDS")}), current).action,
              SaveAsAction::Cancel);
    // Until Yes, none of the target's companion files is removed.
    EXPECT_TRUE(fileExists(dir.file("OLDQ7.RTF")));
    ASSERT_EQ(no.calls().size(), 2u);
    EXPECT_EQ(no.calls()[0],
              messageBoxCall("Replace Existing File?",
                             "The .KDS File " + dir.file("Old.KDS") +
                                 " Already Exists.  Replace The Contents Of This File (And Update Its Companion .KDD, "
                                 ".INT And .RTF Files) With The Current File - " +
                                 current + "??",
                             MessageIcon::Question, MessageButtons::YesNoCancel));

    ScriptedUi yes;
    yes.answer(MessageResult::Yes);
    // With Yes, the choice itself already deletes the target's companion files, Old.KDD and the
    // page OLDQ7.RTF named with the upper-cased base, before any copy is made.
    const SaveAsTarget target = chooseSaveAsTarget(yes, dialog({dir.file("Old.KDS")}), current);
    EXPECT_EQ(target.action, SaveAsAction::Copy);
    EXPECT_FALSE(fileExists(dir.file("Old.KDD")));
    EXPECT_FALSE(fileExists(dir.file("OLDQ7.RTF")));

    ScriptedUi ro;
    const std::string blocked = unwritableFolder(dir) + "/Copy.kds";
    // A folder that cannot be written ends with Cancel after one Information box, worded for
    // saving rather than for creating.
    EXPECT_EQ(chooseSaveAsTarget(ro, dialog({blocked}), current).action, SaveAsAction::Cancel);
    EXPECT_EQ(ro.calls(), std::vector<UiCall>{messageBoxCall(
                              "Write-Protected Disk Warning",
                              blocked + " Would Be Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM). "
                                        "Files Cannot Be Saved To Read-Only Media.",
                              MessageIcon::Information)});
}

TEST(SaveAs, CopiesTheWholeFileSetAndClearsStaleFilesOfTheTarget) {
    TempDir dir;
    const std::string current = dir.write("Birds.KDS", "deck");
    dir.write("Birds.KDD", "data");
    dir.write("BIRDS.INT", "intro");
    dir.write("BIRDSQ1.RTF", "page 1");
    dir.write("BIRDSA2.WAV", "sound 2");
    dir.write("BirdsANNA.KDD", "anna");
    dir.write("BirdsBOB1.kdd", "bob");
    dir.write("NEWQ2.JPG", "stale picture");  // no such file in the current set
    dir.write("NEWQ9.RTF", "beyond the pairs");

    ScriptedUi ui;
    ui.answer(MessageResult::Yes);
    // 3 is the pair count: only pair files numbered 1 to 3 are copied or cleared, and the one Yes
    // answers the single question about the students' data files.
    copyDeckFileSet(ui, current, dir.file("New.KDS"), 3);
    EXPECT_EQ(dir.read("New.KDS"), "deck");
    // The .KDD keeps the target's case (New.KDD), while the .INT and pair files use the
    // upper-cased base plus Q or A and the pair number (NEW.INT, NEWQ1.RTF, NEWA2.WAV).
    EXPECT_EQ(dir.read("New.KDD"), "data");
    EXPECT_EQ(dir.read("NEW.INT"), "intro");
    EXPECT_EQ(dir.read("NEWQ1.RTF"), "page 1");
    EXPECT_EQ(dir.read("NEWA2.WAV"), "sound 2");
    // The source set has no picture for pair 2's question, so the target's stale NEWQ2.JPG is
    // deleted rather than left beside the copy.
    EXPECT_FALSE(fileExists(dir.file("NEWQ2.JPG")));
    EXPECT_TRUE(fileExists(dir.file("NEWQ9.RTF")));  // only pairs 1..3 are looked at
    // Student data files, base plus suffix, keep their suffix under the new base; BirdsBOB1's
    // lower-case .kdd is written as .KDD.
    EXPECT_EQ(dir.read("NewANNA.KDD"), "anna");
    EXPECT_EQ(dir.read("NewBOB1.KDD"), "bob");
    ASSERT_EQ(ui.calls().size(), 1u);  // asked once for both students
    EXPECT_EQ(ui.calls()[0].caption, "Copy Multi-user .KDD Files?");

    ScriptedUi no;
    // No skips only the student files; the deck's own data file is still copied.
    no.answer(MessageResult::No);
    copyDeckFileSet(no, current, dir.file("Other.KDS"), 3);
    EXPECT_FALSE(fileExists(dir.file("OtherANNA.KDD")));
    EXPECT_EQ(dir.read("Other.KDD"), "data");
}
