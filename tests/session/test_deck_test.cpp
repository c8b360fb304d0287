// Test decks (.KDT): opening (options, taker, where the results go), running
// the test (answers, moves, time limit) and storing the result file.
#include "deck/test_result.h"
#include "deck/zip_archive.h"
#include "session/deck_closing.h"
#include "session/test_opening.h"
#include "session/test_session.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "util/folders.h"
#include "util/version.h"

#include "support/deck_text.h"
#include "support/manual_monotonic_clock.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// The same password packs each test archive and reads back the result archive; it only needs to
// match.
const std::string kPassword = "%tkB39Q&";
// The three pairs are a single blank answered Paris, a three-choice question whose right choice is
// number 2, and a two-blank question answered red and green.
const std::string kDeck = DeckText()
                              .head()
                              .pair("<FIB>%Capital of France?", "<MC1>Paris")
                              .pair("<MC1>Paris<MC2>Rome<MC3>Berlin%Capital of Italy?", "<FIB>2")
                              .pair("<FCO>%Colours of the flag of Italy besides white?", "<MC1>red<MC2>green")
                              .str();
const std::string kIntroCaption = "Introductory Comments";
// The student ID also names the result file, ABC12026.KDR.
const TestTaker kTaker{"Ann", "Lee", "ABC12026"};

struct Fixture : TestProgram {
    ManualMonotonicClock monotonic;
    Fixture() : TestProgram({.shuffleSeed = 1}) {
        program.monotonicClock = &monotonic;
        // Both options start at 1 so tests can see them cleared while a test is open and restored
        // when it closes.
        program.app.MultiUser = 1;
        program.app.StoreLocal = 1;
        program.startNewRun = true;  // as the main window opens a deck
    }

    // Writes the test deck `name` (the deck and its options file) and returns its path.
    std::string packTest(const std::string& options, const std::string& deck = kDeck,
                         const std::string& name = "Geography.KDT") {
        // base is the name without its four-character extension. The archive holds base.KDS and
        // base.CFG, with the options under a [Test Options] heading.
        const std::string base = name.substr(0, name.size() - 4);
        const std::string path = dir.file(name);
        EXPECT_TRUE(writeZip(path, {{base + ".KDS", deck}, {base + ".CFG", "[Test Options]\r\n" + options}}, kPassword));
        return path;
    }
    // Opening counts only if open succeeds and the shell then shows a deck as open.
    bool openTest(const std::string& path) { return open(path, FirstPair::Selected) && program.shell.deckOpen; }
    std::string tempRoot() const { return dir.file("sys/TEMP/KM"); }
    bool nothingUnpacked() const {
        std::error_code error;
        // The error_code overload keeps a failed check from throwing.
        return !std::filesystem::exists(tempRoot()) || std::filesystem::is_empty(tempRoot(), error);
    }
    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string result() const { return readZipEntry(dir.file("ABC12026.KDR"), kResultEntryName, kPassword).bytes; }
};

// shown holds the values filled into the dialog when it is asked again after a refusal.
UiCall takerDialog(const TestTaker& shown = {}) {
    UiCall call;
    call.kind = UiCall::Kind::TestTaker;
    call.caption = "Please Enter Your Name And Student ID";
    call.text = kTestTakerHelp;
    call.shownTaker = shown;
    return call;
}

const char* const kIncomplete =
    "Please Enter Both Your First And Last Name AND An Eight-character Student ID. Press Help For More "
    "Information.";

// ---- Opening -------------------------------------------------------------------------------------------

TEST(TestDeckOpening, OpensAfterTheTakerAndWritesNothingNextToTheTest) {
    Fixture f;
    // The expected message shows that "^" in the option becomes a line break and "#$%#$%" becomes
    // a literal "^".
    const std::string path = f.packTest("TestName=Geography\r\nMessage=Line one^Line two#$%#$%3\r\n");
    // The stray CRLF and space are trimmed, and the name is stored last name first, with a comma.
    f.ui.answerTestTaker(TestTaker{"Ann\r\n", " Lee", "ABC12026"});
    ASSERT_TRUE(f.openTest(path));

    EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{messageBoxCall(kIntroCaption, "Line one\r\nLine two^3",
                                                                MessageIcon::Information),
                                                 takerDialog()}));
    Program& p = f.program;
    EXPECT_EQ(p.shell.deckKind, DeckKind::Test);
    EXPECT_EQ(p.settings.QOnly, 1);
    EXPECT_EQ(p.test.takerName, "Lee, Ann");
    EXPECT_EQ(p.test.studentId, "ABC12026");
    EXPECT_EQ(p.test.options.testName, "Geography");
    EXPECT_EQ(p.test.resultPath, f.dir.file("ABC12026.KDR"));
    EXPECT_EQ(p.test.start, f.monotonic.now());
    // There are four entries for three pairs, so indexes 1 to 3 are used and entry 0 is not
    // checked.
    ASSERT_EQ(p.deck.testAnswers.size(), 4u);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(p.deck.testAnswers[std::size_t(n)].status, TestAnswerStatus::Unanswered);
    EXPECT_EQ(p.currentPair, 1);
    // The options file and the working copy are gone; nothing was written beside the test.
    EXPECT_FALSE(findNoCase(p.deck.unpackFolder + "GEOGRAPHY.CFG"));
    EXPECT_EQ(f.namesInFolder(), std::vector<std::string>{"Geography.KDT"});
    EXPECT_EQ(p.app.MultiUser, 0);
    EXPECT_EQ(p.app.StoreLocal, 0);

    closeDeck(p);
    EXPECT_EQ(f.namesInFolder(), std::vector<std::string>{"Geography.KDT"});
    EXPECT_EQ(p.app.MultiUser, 1);  // put back when the test closes
    EXPECT_EQ(p.app.StoreLocal, 1);
}

TEST(TestDeckOpening, TheTakerIsAskedAgainWithWhatWasTypedUntilTheValuesDo) {
    const char* const unfit =
        "A Student ID Cannot Contain Any Of The Characters / \\ : * ? \" < > | Or A Control Character, And Cannot "
        "Begin With A Period, Because It Names Your Result File. Please Enter Another Student ID.";
    const struct {
        TestTaker typed;
        const char* message;
    } cases[] = {
        {{"Ann", "Lee", "ABC1202"}, kIncomplete},
        {{"Ann", "", "ABC12026"}, kIncomplete},
        {{"  ", "Lee", "ABC12026"}, kIncomplete},
        {{"Ann", "Lee", "ABC/2026"}, unfit},
        {{"Ann", "Lee", "ABC\\2026"}, unfit},
        {{"Ann", "Lee", ".BC12026"}, unfit},
        {{"Ann", "Lee", "AB:12026"}, unfit},
        {{"Ann", "Lee", "AB*1?026"}, unfit},
        {{"Ann", "Lee", "AB\"<>|26"}, unfit},
        {{"Ann", "Lee", std::string("ABC\t2026")}, unfit},
    };
    for (const auto& c : cases) {
        Fixture f;
        const std::string path = f.packTest("");
        // The first answer is refused and the second closes the dialog without OK, which ends the
        // open.
        f.ui.answerTestTaker(c.typed).answerTestTaker(std::nullopt);
        EXPECT_FALSE(f.openTest(path)) << c.typed.studentId;
        EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{takerDialog(), plainMessage(c.message), takerDialog(c.typed)}))
            << c.typed.studentId;
        // Closed without OK: the unpacked test is gone at once, nothing else changed.
        EXPECT_TRUE(f.nothingUnpacked());
        EXPECT_EQ(f.program.shell.deckKind, DeckKind::Source);
        EXPECT_EQ(f.program.app.MultiUser, 1);
    }
}

// A time limit of 0 or "ten", or a deck with no pairs, stops opening after a single message and
// before the taker dialog. The data error's text is not compared.
TEST(TestDeckOpening, TestsThatCannotBeGivenAreRefusedBeforeTheTakerIsAsked) {
    const char* const badLimit =
        "This Test Cannot Be Given: Its Time Limit Is Not A Whole Number Of Minutes Of At Least 1. Please Contact "
        "The Person Administering This Test To Let Them Know About The Problem.";
    const struct {
        std::string options, deck;
        UiCall message;
    } cases[] = {
        {"TimeLimitEnabled=1\r\nTimeLimit=0\r\n", kDeck, plainMessage(badLimit)},
        {"TimeLimitEnabled=1\r\nTimeLimit=ten\r\n", kDeck, plainMessage(badLimit)},
        {"Message=Welcome\r\n", DeckText().head().str(),
         messageBoxCall("Data Error", "", MessageIcon::Warning)},
    };
    for (const auto& c : cases) {
        Fixture f;
        const std::string path = f.packTest(c.options, c.deck);
        EXPECT_FALSE(f.openTest(path)) << c.options;
        ASSERT_EQ(f.ui.calls().size(), 1u) << c.options;
        EXPECT_EQ(f.ui.calls()[0].kind, c.message.kind);
        EXPECT_EQ(f.ui.calls()[0].caption, c.message.caption);
        if (!c.message.text.empty()) {
            EXPECT_EQ(f.ui.calls()[0].text, c.message.text);
        }
        EXPECT_TRUE(f.nothingUnpacked());
    }
}

TEST(TestDeckOpening, WhereTheResultsGo) {
    {  // A result folder that can be written.
        Fixture f;
        forceFolders(f.dir.file("results"));
        // A lower-case ID still gives an upper-case result file name.
        f.ui.answerTestTaker(TestTaker{"Ann", "Lee", "abc12026"});
        ASSERT_TRUE(f.openTest(f.packTest("ResultDirectory=" + f.dir.file("results") + "\r\n")));
        EXPECT_EQ(f.program.test.resultPath, f.dir.file("results/ABC12026.KDR"));
    }
    {  // A result folder that does not exist: the test's own folder.
        Fixture f;
        const std::string missing = f.dir.file("gone");
        // When the result folder cannot be written to, a message names the fallback, and the
        // result goes beside the test.
        f.ui.answerTestTaker(kTaker);
        ASSERT_TRUE(f.openTest(f.packTest("ResultDirectory=" + missing + "\r\n")));
        EXPECT_EQ(f.ui.calls().back(),
                  messageBoxCall("Changing .KDR Destination",
                                 missing +
                                     " Is Stored In The .KDT File As The Location To Store The Results From The Test, "
                                     "But Your Computer Cannot Write To This Directory. Because Of This Problem, The "
                                     "Results (.KDR) File Will Be Stored In The Same Directory As Your Test File : " +
                                     f.dir.path() +
                                     "/. Make A Note Of This Directory So That You Can Retrieve Your Result File When "
                                     "You Are Done.  Your Result File Will Be Named ABC12026.KDR.  Check With The "
                                     "Person Administering This Test If You Are Unsure Of How To Proceed.",
                                 MessageIcon::Information));
        EXPECT_EQ(f.program.test.resultPath, f.dir.file("ABC12026.KDR"));
    }
    {  // A result there already: refused, the unpacked test removed.
        Fixture f;
        // An existing result with differently cased letters still counts, so the test is refused.
        f.dir.write("abc12026.kdr", "done before");
        f.ui.answerTestTaker(kTaker);
        EXPECT_FALSE(f.openTest(f.packTest("")));
        EXPECT_EQ(f.ui.calls().back(),
                  plainMessage("The Result File For Student ID ABC12026 Already Exists, Indicating That The Test Has "
                               "Already Been Completed Once.  Please See Your Test Administrator For Assistance If "
                               "This Is Not The Case."));
        EXPECT_TRUE(f.nothingUnpacked());
    }
    {  // The sample tests may be taken again, and their result is replaced.
        Fixture f;
        f.dir.write("ABC12026.KDR", "done before");
        f.ui.answerTestTaker(kTaker);
        // Under the name Capitals.KDT, an existing result does not block the test, and storing
        // replaces it.
        ASSERT_TRUE(f.openTest(f.packTest("", kDeck, "Capitals.KDT")));
        StudySession study(f.program);
        TestSession test(f.program, study);
        EXPECT_TRUE(test.saveResults());
        EXPECT_NE(f.result(), "");
    }
}

// ---- Running a test ------------------------------------------------------------------------------------

struct Running : Fixture {
    std::unique_ptr<StudySession> study;
    std::unique_ptr<TestSession> test;
    void start(const std::string& options) {
        ui.answerTestTaker(kTaker);
        ASSERT_TRUE(openTest(packTest(options)));
        ui.clearCalls();
        study = std::make_unique<StudySession>(program);
        test = std::make_unique<TestSession>(program, *study);
        test->setDateFormat([](int date) { return std::to_string(date); });
    }
    // Asks the pair and hands its text to the test session, which returns any stored answer to put
    // back on screen.
    AnswerToPutBack show() {
        EXPECT_TRUE(study->ask());
        return test->pairShown(study->shownQuestionText());
    }
};

// With no TestName option, the test is called "NoName Test".
const std::string kHeader =
    "[Fonts]\r\nQFontName=Arial\r\nAFontName=Arial\r\n[TestInfo]\r\nStudentName=Lee, Ann\r\nTestName=NoName "
    "Test\r\nTestDate=20261213\r\n";

TEST(TestRunning, AnswersMovesAndTheResultFile) {
    Running r;
    r.start("");
    Program& p = r.program;

    r.show();
    // Spaces around " Paris " are trimmed, so pair 1 scores as right, and answering moves on to
    // pair 2.
    EXPECT_EQ(r.test->answerBlanks({" Paris "}), TestStep::ShowPair);
    EXPECT_EQ(p.currentPair, 2);
    r.show();
    ButtonSelection paris{};
    paris[0] = true;
    EXPECT_EQ(r.test->answerChoices(paris), TestStep::ShowPair);
    EXPECT_EQ(p.currentPair, 3);
    r.show();
    EXPECT_EQ(r.test->skip(), TestStep::ShowPair);

    TestPanelValues panel = r.test->panel();
    EXPECT_EQ(panel.ofPairs, "Of 3");
    EXPECT_EQ(panel.unanswered, 1);
    EXPECT_TRUE(panel.nextUnansweredEnabled);

    // Next Unanswered wraps from the last pair; Back wraps to the last; Forward from the last to pair 1.
    p.currentPair = 3;
    ASSERT_TRUE(r.test->nextUnanswered());
    EXPECT_EQ(p.currentPair, 3);
    ASSERT_TRUE(r.test->forward());
    EXPECT_EQ(p.currentPair, 1);
    // Moving forward from pair 3 to pair 1 marks pair 1 asked and leaves pair 3 not asked.
    EXPECT_EQ(p.deck.records.record(1).passState, PassState::Asked);
    EXPECT_EQ(p.deck.records.record(3).passState, PassState::NotAsked);
    ASSERT_TRUE(r.test->back());
    EXPECT_EQ(p.currentPair, 3);
    ASSERT_TRUE(r.test->back());
    EXPECT_EQ(p.currentPair, 2);

    // The stored answer is put back when its pair is shown again.
    const AnswerToPutBack back = r.show();
    EXPECT_TRUE(back.answered);
    EXPECT_EQ(back.selectedButtons, std::vector<int>{1});
    EXPECT_EQ(r.test->panel().storedAnswer, "Number 1\r\n\r\nParis\r\n\r\n");

    // No: the test stays open. Yes: stored.
    const UiCall done = messageBoxCall(kProgramTitle,
                                       "Are You Sure You're Done With The Test?  Clicking Yes Will Save Your Results "
                                       "And Close The Test.  Click No To Continue Reviewing Your Answers.",
                                       MessageIcon::Warning, MessageButtons::YesNo);
    // Two answers are queued, No and then Yes. No keeps the test open and writes nothing; Yes
    // stores the result.
    r.ui.answer(MessageResult::No).answer(MessageResult::Yes);
    EXPECT_FALSE(r.test->requestClose());
    EXPECT_EQ(r.namesInFolder(), std::vector<std::string>{"Geography.KDT"});
    EXPECT_TRUE(r.test->requestClose());
    EXPECT_EQ(r.ui.calls(), (std::vector<UiCall>{done, done}));
    // Each line is R, the pair number, "=", then 1 for right, 0 for wrong or 2 for skipped. The
    // question follows, then the given answer, "=%=%" and the right answer.
    EXPECT_EQ(r.result(), kHeader +
                              "R1=1Capital of France?\r\nParis=%=%Paris\r\n"
                              "R2=0Capital of Italy?  1. Paris 2. Rome 3. Berlin\r\n"
                              "Number 1  Paris  =%=%Number 2  Rome\r\n"
                              "R3=2Colours of the flag of Italy besides white?\r\n=%=%1. red 2. green\r\n");
    closeDeck(p);
    EXPECT_EQ(r.namesInFolder(), (std::vector<std::string>{"ABC12026.KDR", "Geography.KDT"}));
}

// An empty choice still counts as answered. Once every pair is answered, the completion message is
// shown a single time, even as pairs are shown again.
TEST(TestRunning, EveryQuestionAnsweredIsSaidOnce) {
    Running r;
    r.start("");
    r.show();
    r.test->answerBlanks({"Rome"});
    r.show();
    r.test->answerChoices({});
    r.show();
    r.test->answerBlanks({"red", "green"});
    r.show();  // pair 1 of the next pass
    r.test->forward();
    r.show();
    EXPECT_EQ(r.ui.calls(),
              std::vector<UiCall>{plainMessage(
                  "You've Completed Answering All Of The Questions. You May Exit The Test By Clicking On The \"x\" In "
                  "The Upper Right Hand Corner Of The Question Form, By Typing \"Alt-F4\" Or By Choosing \"Save "
                  "Results And Exit Test\" From The Main Menu. ")});
    EXPECT_FALSE(r.test->panel().nextUnansweredEnabled);
    EXPECT_FALSE(r.test->nextUnanswered());
    EXPECT_EQ(r.test->answer(3).givenAnswer, "1. red\r\n2. green\r\n");
    EXPECT_EQ(r.test->answer(3).status, TestAnswerStatus::Correct);
}

// In a one-pass test, navigation is off and back is refused. Answering the last pair ends the
// test; "blue" makes it score 0.
TEST(TestRunning, AOnePassTestEndsAtItsLastPairWithTheResultsStored) {
    Running r;
    r.start("OnePassTest=1\r\n");
    EXPECT_FALSE(r.test->panel().navigationEnabled);
    EXPECT_FALSE(r.test->back());
    r.show();
    r.test->skip();
    r.show();
    r.test->skip();
    r.show();
    EXPECT_EQ(r.test->answerBlanks({"red", "blue"}), TestStep::TestEnded);
    EXPECT_EQ(r.ui.calls(), std::vector<UiCall>{plainMessage("That Completes This Test. Your Answers Have Been Stored.")});
    EXPECT_NE(r.result().find("R3=0"), std::string::npos);
    EXPECT_TRUE(r.test->requestClose());  // stored: nothing asked
}

TEST(TestRunning, ResultsThatCannotBeStoredAreKeptForASecondTry) {
    Running r;
    r.start("OnePassTest=1\r\n");
    r.program.currentPair = 3;
    r.show();
    // While the hook is set, every write fails, so the result cannot be stored. It is cleared
    // right after so later writes succeed.
    setFileFaultHook([](FileOperation operation, const std::string&) { return operation == FileOperation::Write; });
    EXPECT_EQ(r.test->answerBlanks({"red", "green"}), TestStep::NotStored);
    setFileFaultHook({});
    EXPECT_EQ(r.ui.calls(),
              std::vector<UiCall>{messageBoxCall(
                  "Results Not Stored",
                  "Your Answers Could Not Be Stored In " + r.dir.file("ABC12026.KDR") +
                      ".  Your Answers Are Kept And The Test Stays Open.  Please Ask The Person Administering This "
                      "Test For Help, Then Choose \"Save Results And Exit Test\" Again.",
                  MessageIcon::Error)});
    EXPECT_EQ(r.namesInFolder(), std::vector<std::string>{"Geography.KDT"});
    // At the last pair of a one-pass test closing stores without asking.
    EXPECT_TRUE(r.test->requestClose());
    EXPECT_NE(r.result().find("R3=1"), std::string::npos);
}

// The limit is 5 minutes, or 300 seconds. After 61 monotonic seconds, 239 remain, shown as
// 00:03:59. After 4 more minutes, 301 seconds have passed and the time has run out.
TEST(TestRunning, ATimedTestKeepsItsTimeWhateverTheWallClockSaysAndEndsOnce) {
    Running r;
    r.start("TimeLimitEnabled=1\r\nTimeLimit=5\r\n");
    ASSERT_TRUE(r.test->timed());
    EXPECT_TRUE(r.test->panel().timed);
    r.clock.set(20261214, 1);  // past midnight, and the system clock set back
    r.monotonic.advance(seconds(61));
    EXPECT_EQ(r.test->tick().remaining, "00:03:59");
    r.monotonic.advance(minutes(4));
    const TestClock::Tick end = r.test->tick();
    EXPECT_TRUE(end.expired);
    EXPECT_TRUE(r.test->timeRanOut());
    // The window shows the message once its own dialog is closed, then the results are stored.
    EXPECT_EQ(r.test->timeUp(), TestStep::TestEnded);
    // A second timeUp still returns TestEnded, but the expiry message is recorded only once.
    EXPECT_EQ(r.test->timeUp(), TestStep::TestEnded);
    EXPECT_EQ(r.ui.calls(), std::vector<UiCall>{plainMessage(
                                "Time Has Expired.  Your Answers Will Now Be Saved And The Test Closed.")});
    EXPECT_TRUE(r.test->requestClose());
    // The stored date is the one the wall clock gave, even though the timing ignored that clock.
    EXPECT_NE(r.result().find("TestDate=20261214"), std::string::npos);
}

}  // namespace
