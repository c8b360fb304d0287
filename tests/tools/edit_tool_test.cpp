// The editor's commands of kardomat-deck (set, insert, add, delete, find,
// copy), run as a user runs them on a small deck of every question type.
#include "util/folders.h"

#include "support/deck_text.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace {

// Sorts the names so that comparisons don't depend on the order in which the file system lists
// entries.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The deck's text with the lines of pair `n` replaced.
std::string withPair(std::string text, int n, const std::string& question, const std::string& answer) {
    // Finds the first "\r\nQn=" or "\r\nAn=" and replaces the whole line, from its letter up to
    // the next CRLF, so `question` and `answer` must carry their own "Qn=" and "An=" prefixes. The
    // "=" in the key keeps n=1 from matching a "Q10=" line.
    for (const auto& [side, line] : {std::pair{"Q", question}, std::pair{"A", answer}}) {
        const std::string key = "\r\n" + std::string(side) + std::to_string(n) + "=";
        const auto at = text.find(key);
        text.replace(at + 2, text.find("\r\n", at + 2) - at - 2, line);
    }
    return text;
}

// A deck D.KDS of four pairs (standard, multiple choice, true/false, fill-in)
// in <dir>/decks, without a data file, and the system folder <dir>/system.
class EditTool : public ::testing::Test {
protected:
    // The system folder named in KARDOMAT_SYSTEM_DIR is not made here. The tool inherits the
    // variable because runTool forks and execs without changing the environment.
    void SetUp() override {
        ASSERT_EQ(forceFolders(dir.file("decks")), "");
        dir.write("decks/D.KDS", source);
        ::setenv("KARDOMAT_SYSTEM_DIR", dir.file("system").c_str(), 1);
    }
    // Unsetting it keeps the variable out of later tests that run in the same process.
    void TearDown() override { ::unsetenv("KARDOMAT_SYSTEM_DIR"); }

    // The command name and the deck path go ahead of the caller's arguments, so run("set", {"1"})
    // runs "kardomat-deck set <deck> 1".
    ToolRun run(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), {command, deck});
        return runTool(dir, args);
    }
    std::string deckText() const { return dir.read("decks/D.KDS"); }

    TempDir dir;
    // Declared after `dir`, so this initializer can use the folder's path.
    const std::string deck = dir.file("decks/D.KDS");
    const std::string source = DeckText()
                                   .head()
                                   .pair("What is the capital of France?", "Paris - on the Seine")
                                   .pair("<MC1>Madrid<MC2>Rome<MC3>Lisbon%Capital of Italy?", "<FIB>2")
                                   .pair("<MC1>TrueFalse Pair%The sky is green.", "<FIB>N")
                                   .pair("<FIB>%Name a colour of the flag of Italy.", "<MC1>green<MC2>white<MC3>red");
};

}  // namespace

TEST_F(EditTool, SetStoresWhatTheEditorShowsWithTheGivenBoxesReplaced) {
    // Each case names a pair, the options that follow it, and the full expected Q and A lines. The
    // first case, for example, expects a newline in the question to be stored as "^" and the "<"
    // in a hint to be doubled to "<<".
    const struct {
        int pair;
        std::vector<std::string> args;
        std::string question, answer;
    } cases[] = {
        {1, {"--question", "Two\nlines", "--hint", "2=h<2", "--category", "Asia"},
         "Q1=<NAM>Asia<HC2>h<<2%Two^lines", "A1=Paris - on the Seine"},
        {2, {"--choice", "3=", "--choice", "4=Athens", "--correct", "1,4"},
         "Q2=<MC1>Madrid<MC2>Rome<MC4>Athens%Capital of Italy?", "A2=<FIB>50"},
        {2, {"--type", "standard"}, "Q2=Capital of Italy?", "A2="},
        {3, {"--correct", "true"}, "Q3=<MC1>TrueFalse Pair%The sky is green.", "A3=<FIB>A"},
        // A new type sets the correct answer as its button does; the type the
        // pair has already keeps it.
        {3, {"--type", "yes-no", "--answer", "Look up."}, "Q3=<MC1>YesNo Pair%The sky is green.",
         "A3=<FIB>A%Look up."},
        {3, {"--type", "true-false", "--hint", "1=Look up."}, "Q3=<MC1>TrueFalse Pair<HC1>Look up.%The sky is green.",
         "A3=<FIB>N"},
        {4, {"--type", "multiple-fill-in", "--fill-in", "2=bianco", "--comment", "1=Tricolore"},
         "Q4=<FCO>%Name a colour of the flag of Italy.", "A4=<MC1>green<MC2>bianco<MC3>red<HC1>Tricolore"},
        {1,
         {"--type", "multiple-choice", "--choice", "1=Paris", "--choice", "2=Lyon", "--correct", "1", "--answer", ""},
         "Q1=<MC1>Paris<MC2>Lyon%What is the capital of France?", "A1=<FIB>1"},
        {1,
         {"--type", "fill-in", "--fill-in", "1=Paris", "--question-picture", "eiffel.jpg", "--answer-media",
          "paris.wav"},
         "Q1=<FIB><BMP>eiffel.jpg%What is the capital of France?", "A1=<MC1>Paris<WAV>paris.wav%Paris - on the Seine"},
    };
    // Rewrites the source before each case, so every case starts from the four original pairs and
    // not from the result of the case before.
    for (const auto& c : cases) {
        dir.write("decks/D.KDS", source);
        std::vector<std::string> args{std::to_string(c.pair)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun set = run("set", args);
        EXPECT_EQ(set.exitCode, 0) << c.question << "\n" << set.err;
        // A successful store prints "<deck>: stored pair N" on standard output.
        EXPECT_EQ(set.out, deck + ": stored pair " + std::to_string(c.pair) + "\n");
        // Only pair N's two lines may differ from the source.
        EXPECT_EQ(deckText(), withPair(source, c.pair, c.question, c.answer));
    }
}

TEST_F(EditTool, SetStoresANewPairPastTheEndAfterBackingTheDeckUp) {
    const ToolRun set = run("set", {"5", "--answer", "Europe", "--category", "Geography"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, deck + ": stored pair 5\n");
    // The question placeholder is stored as no text at all.
    EXPECT_EQ(deckText(), source + "Q5=<NAM>Geography\r\nA5=Europe\r\n");
    // The data file did not exist before, and it now holds a study record line for pair 5.
    EXPECT_NE(dir.read("decks/D.KDD").find("\r\nQ&A5="), std::string::npos);

    // The deck as it was, before the store: one set, the source and the data file.
    const std::vector<std::string> backups = entries(dir.file("system/Backups"));
    // Sorted, the two backup entries are a data file and then a ".KDS" file, and the latter must
    // equal the deck as it was before the store.
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[1].substr(backups[1].size() - 4), ".KDS");
    EXPECT_EQ(dir.read("system/Backups/" + backups[1]), source);
}

// Inserting after pair 2 makes a new pair 3. The old pair 3's picture, DQ3.JPG, moves with its
// pair to DQ4.JPG.
TEST_F(EditTool, InsertAddAndDeleteMoveTheStudyRecordsAndPairFiles) {
    dir.write("decks/DQ3.JPG", "picture of pair 3");
    const std::string placeholder = "Insert Your New Question Text Here";
    const ToolRun insert = run("insert", {"2"});
    ASSERT_EQ(insert.exitCode, 0) << insert.err;
    EXPECT_EQ(insert.out, deck + ": inserted pair 3\n");
    EXPECT_NE(deckText().find("\r\nQ3=" + placeholder + "\r\nA3=Insert Your New Answer Text Here\r\nQ4=<MC1>TrueFalse"),
              std::string::npos)
        << deckText();
    EXPECT_EQ(dir.read("decks/DQ4.JPG"), "picture of pair 3");
    EXPECT_FALSE(fileExists(dir.file("decks/DQ3.JPG")));

    const ToolRun add = run("add", {});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    // Four pairs plus the inserted one make five, so add appends pair 6.
    EXPECT_EQ(add.out, deck + ": added pair 6\n");
    EXPECT_NE(deckText().find("\r\nQ6=" + placeholder + "\r\n"), std::string::npos);

    // After the last pair: the placeholder that Add At End stores.
    const ToolRun afterLast = run("insert", {"6"});
    ASSERT_EQ(afterLast.exitCode, 0) << afterLast.err;
    // Inserting after the last pair, 6, gives pair 7, which holds the same placeholder that add
    // stores.
    EXPECT_EQ(afterLast.out, deck + ": inserted pair 7\n");
    const std::string seven = deckText();
    EXPECT_NE(seven.find("\r\nQ7=" + placeholder + "\r\n"), std::string::npos);

    // Delete asks first (ConfirmDelete is 1 in a new data file).
    const ToolRun declined = run("delete", {"4"});
    // Without --yes the confirmation is answered with its default, No, so the tool exits with 1
    // and the deck keeps all seven pairs.
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_NE(declined.err.find("Kardomat v9.1: Are You Sure You Want To Delete The Current Pair? [No]\n"),
              std::string::npos)
        << declined.err;
    EXPECT_EQ(deckText(), seven);
    const ToolRun deleted = run("delete", {"--yes", "4"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_EQ(deleted.out, deck + ": deleted pair 4\n");
    // Deleting pair 4, the true/false pair moved there by the insert, shifts the fill-in pair down
    // from 5 to 4. Pair 4's picture goes with the deleted pair, and the data file's last record
    // becomes Q&A6.
    EXPECT_NE(deckText().find("\r\nQ4=<FIB>%Name a colour"), std::string::npos) << deckText();
    EXPECT_FALSE(fileExists(dir.file("decks/DQ4.JPG")));
    const std::string data = dir.read("decks/D.KDD");
    EXPECT_NE(data.find("\r\nQ&A6="), std::string::npos);
    EXPECT_EQ(data.find("\r\nQ&A7="), std::string::npos);
}

TEST_F(EditTool, RefusesWhatTheEditorRefuses) {
    // A deck of three pairs keeps them.
    const std::string three = DeckText().head().pairs(3);
    dir.write("decks/D.KDS", three);
    const ToolRun small = run("delete", {"--yes", "2"});
    EXPECT_EQ(small.exitCode, 1);
    EXPECT_NE(small.err.find("Pairs Cannot Be Deleted If Less Than Three Pairs Will Remain."), std::string::npos)
        << small.err;
    EXPECT_EQ(deckText(), three);

    // A deck the user may not write is not edited.
    ::chmod(deck.c_str(), 0444);
    const ToolRun readOnly = run("set", {"1", "--question", "changed"});
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_NE(readOnly.err.find("Write-Protected Disk Warning: " + deck +
                                " Is Located On A Write-Protected Or Read-Only Disk (Perhaps a CDROM). It Cannot Be "
                                "Directly Edited.\n"),
              std::string::npos)
        << readOnly.err;
    EXPECT_EQ(deckText(), three);
}

TEST_F(EditTool, UsageErrorsExitWithTwoAndChangeNothing) {
    // These argument lists include the command and the deck because runTool is called directly,
    // not through run(). Every case must exit with 2, print nothing on standard output, say
    // something on standard error and leave the source as it was.
    const std::vector<std::vector<std::string>> usages = {
        {"set", deck, "6"},  // the pair count is 4: 5 is a new pair, 6 is none
        {"set", deck, "0"},
        {"set", deck, "x1"},
        {"set", deck},
        {"set", deck, "1", "--bogus"},
        {"set", deck, "1", "--question"},
        {"set", deck, "1", "--question", "caf\xe9"},
        {"set", deck, "1", "--type", "essay"},
        {"set", deck, "1", "--hint", "4=four"},
        {"set", deck, "2", "--choice", "7=seven"},
        {"set", deck, "2", "--choice", "Athens"},
        {"set", deck, "2", "--correct", "1,7"},
        {"set", deck, "2", "--correct", "yes"},
        {"set", deck, "3", "--correct", "1"},
        {"set", deck, "1", "--correct", "all"},
        {"set", deck, "1", "--fill-in", "1=Paris"},
        {"set", deck, "1", "--choice", "1=Paris"},
        {"set", deck, "1", "--from", "2"},
        {"insert", deck, "0"},
        {"insert", deck, "5"},
        {"delete", deck, "5"},
        {"add", deck, "4"},
        {"find", deck},
        {"find", deck, "Rome", "--from", "5"},
        {"find", deck, "Rome", "--question"},
        {"copy", deck, "1"},
        {"copy", deck, "1", "--question", "--answer"},
        {"copy", deck, "5", "--both"},
        {"dump", deck, "--up"},
    };
    for (const std::vector<std::string>& args : usages) {
        const ToolRun usage = runTool(dir, args);
        // The command and the last argument tell apart the cases whose expectations fail.
        EXPECT_EQ(usage.exitCode, 2) << args[0] << " " << args.back() << ": " << usage.err;
        EXPECT_EQ(usage.out, "") << args.back();
        EXPECT_NE(usage.err, "") << args.back();
        EXPECT_EQ(deckText(), source) << args.back();
    }
}

TEST_F(EditTool, FindsAsTheSearchCommandsDoWithoutWritingAnything) {
    // Each case gives the search arguments that follow the deck, together with the expected exit
    // code and output. A match exits with 0 and prints "pair N", and no match exits with 1 and
    // prints nothing. The "--" case ends the options so that "- on" is searched as text. The
    // --from cases start at pair 2 and reach pair 1 only when --yes answers "Continue Search?".
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } cases[] = {
        {{"capital"}, 0, "pair 1\n"},
        {{"Capital", "--match-case"}, 0, "pair 2\n"},
        {{"capital", "--up"}, 0, "pair 2\n"},
        {{"rom"}, 0, "pair 2\n"},
        {{"rom", "--whole-words"}, 1, ""},
        {{"--", "- on"}, 0, "pair 1\n"},
        {{"capital", "--from", "2"}, 1, ""},  // "Continue Search?" answered No
        {{"capital", "--from", "2", "--yes"}, 0, "pair 1\n"},
        {{"Capital of Italy", "--from", "2", "--yes"}, 1, ""},  // only in the pair it starts from
        {{"zebra"}, 1, ""},
    };
    for (const auto& c : cases) {
        const ToolRun find = run("find", c.args);
        EXPECT_EQ(find.exitCode, c.exitCode) << c.args[0] << " " << c.args.back() << ": " << find.err;
        EXPECT_EQ(find.out, c.out) << c.args[0] << " " << c.args.back();
    }
    EXPECT_NE(run("find", {"zebra"}).err.find("String Not Found: The Search String zebra Was Not Found.\n"),
              std::string::npos);
    EXPECT_NE(run("find", {"capital", "--from", "2"}).err.find("Continue Search?: The Search String \"capital\" Was "
                                                               "Not Found Searching To The End Of The File."),
              std::string::npos);
    // Searching leaves no data file or backup behind, so the decks folder still holds only the
    // source.
    EXPECT_EQ(entries(dir.file("decks")), std::vector<std::string>{"D.KDS"});
}

TEST_F(EditTool, CopyPrintsTheClipboardTextExactly) {
    const struct {
        std::string pair, part, text;
    } cases[] = {
        {"1", "--both", "Question 1\r\n\r\nWhat is the capital of France?\r\n\r\nAnswer 1\r\n\r\nParis - on the Seine"},
        {"2", "--question", "Question 2\r\n\r\nCapital of Italy?\r\n\r\n1. Madrid\r\n2. Rome\r\n3. Lisbon"},
        {"3", "--answer", "Answer 3\r\n\r\nThe correct answer is:\r\n\r\nFalse"},
        {"4", "--answer",
         "Answer 4\r\n\r\nYou could have answered with any of the following:\r\n\r\n1. green\r\n2. white\r\n3. red"},
    };
    // The text must match exactly: CRLF line breaks and no trailing newline. The true/false answer
    // "<FIB>N" is expected to copy as "False".
    for (const auto& c : cases) {
        const ToolRun copy = run("copy", {c.pair, c.part});
        EXPECT_EQ(copy.exitCode, 0) << copy.err;
        EXPECT_EQ(copy.out, c.text);
    }
    // Copying writes nothing into the decks folder.
    EXPECT_EQ(entries(dir.file("decks")), std::vector<std::string>{"D.KDS"});
}

TEST_F(EditTool, AWindows1252DeckTakesAndGivesUtf8) {
    const std::string old = DeckText().head().pair("caf\xe9", "a1").pairs(3);
    dir.write("decks/D.KDS", old);
    // The answer is given in UTF-8 and must be stored in the deck's single-byte form, as
    // withPair's expected line shows.
    const ToolRun set = run("set", {"2", "--answer", "th\xc3\xa9"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(deckText(), withPair(old, 2, "Q2=q2", "A2=th\xe9"));
    // Copy turns the stored byte back into UTF-8, and find matches a UTF-8 search string against
    // pair 1's single-byte text.
    EXPECT_EQ(run("copy", {"2", "--both"}).out, "Question 2\r\n\r\nq2\r\n\r\nAnswer 2\r\n\r\nth\xc3\xa9");
    EXPECT_EQ(run("find", {"caf\xc3\xa9"}).out, "pair 1\n");
}
