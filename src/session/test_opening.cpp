/*
 * Runs the test-only steps of opening a test deck and keeps their results in Program's test state.
 * prepareTest resets that state and reads the test options, refusing a bad time limit. It then
 * shows the introductory comments, asks for the test taker through askTaker and settles the result
 * file through chooseResultFile. Last, it saves MultiUser and StoreLocal before applying the test
 * settings. startTest runs after the deck is loaded, and restoreSettingsAfterTest puts the saved
 * values back once; each refusal returns false with a message, and the later steps do not run.
 */
#include "session/test_opening.h"

#include "deck/test_options.h"
#include "settings/deck_settings.h"
#include "state/program.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/profile_file.h"
#include "util/text.h"

#include <cstdio>

// Shown by the Help button of the test taker dialog; its student ID rule matches the
// eight-character check in askTaker.
const char* const kTestTakerHelp =
    "First Name and Last Name: type your names as your teacher knows them; both are written into the result "
    "file of this test.\r\n\r\n"
    "Student ID: exactly eight characters, which also name your result file. Unless your teacher gives you "
    "another, it is usually your three initials, a single digit and the four-digit current date (month and day). "
    "For example, Mary Ann Smith taking her first test on the 9th of March types MAS10309.";

namespace {

// The student ID length, counted in characters rather than bytes.
constexpr int kStudentIdLength = 8;

const char* const kTakerIncomplete =
    "Please Enter Both Your First And Last Name AND An Eight-character Student ID. Press Help For More "
    "Information.";
const char* const kIdUnfit =
    "A Student ID Cannot Contain Any Of The Characters / \\ : * ? \" < > | Or A Control Character, And Cannot "
    "Begin With A Period, Because It Names Your Result File. Please Enter Another Student ID.";
const char* const kBadTimeLimit =
    "This Test Cannot Be Given: Its Time Limit Is Not A Whole Number Of Minutes Of At Least 1. Please Contact "
    "The Person Administering This Test To Let Them Know About The Problem.";

// Characters of a UTF-8 (or single-byte) text.
std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte character
    // such as "é" counts once and single-byte text counts byte by byte.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A name as it goes into the result file: line breaks become blanks, blanks
// around it go.
std::string cleanName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    // A name made only of blanks and line breaks becomes empty, which askTaker refuses.
    return std::string(trimBlanks(out));
}

// The ID names the result file: nothing that a file name of any system
// cannot hold, nothing that leads elsewhere, no hidden file.
bool fitsFileName(std::string_view id) {
    // An empty ID passes here, but askTaker has already refused it for its length.
    if (!id.empty() && id.front() == '.') return false;
    for (const char c : id) {
        const auto u = static_cast<unsigned char>(c);
        // Control characters, DEL and the characters reserved in file names, path separators
        // included, are refused.
        if (u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    return true;
}

// The test taker dialog until it gives usable values; false when closed.
bool askTaker(Program& p) {
    TestTaker shown;
    for (;;) {
        const std::optional<TestTaker> typed = p.ui.askTestTaker(shown, kTestTakerHelp);
        if (!typed) return false;
        // Each new showing of the dialog starts from the values just typed, so the user corrects
        // them instead of typing them again.
        shown = *typed;
        const std::string first = cleanName(typed->firstName);
        const std::string last = cleanName(typed->lastName);
        if (first.empty() || last.empty() || characterCount(typed->studentId) != kStudentIdLength) {
            p.ui.showMessage(kTakerIncomplete);
            continue;
        }
        if (!fitsFileName(typed->studentId)) {
            p.ui.showMessage(kIdUnfit);
            continue;
        }
        // Stored as "last, first" from the cleaned names; the ID is kept exactly as typed.
        p.test.takerName = last + ", " + first;
        p.test.studentId = typed->studentId;
        return true;
    }
}

bool reportExistingResult(Program& p) {
    p.ui.showMessage("The Result File For Student ID " + p.test.studentId +
                     " Already Exists, Indicating That The Test Has Already Been Completed Once.  Please See Your "
                     "Test Administrator For Assistance If This Is Not The Case.");
    // Always false, so callers can return it directly to refuse the test.
    return false;
}

// Where the results go, worked out and checked for writing now, so that no
// test is given whose results could not be stored.
bool chooseResultFile(Program& p, bool retakable) {
    const std::string testFolder = folderOf(p.deck.openedPath);
    // The result file is named after the ID in upper case, with the extension .KDR.
    const std::string fileName = upperCase(p.test.studentId) + ".KDR";
    std::string directory = p.test.options.resultDirectory;
    const auto resultIn = [&fileName](const std::string& folder) { return joinPath(folder, fileName); };
    const auto exists = [](const std::string& path) { return findNoCase(path).has_value(); };

    // Retake check: it looks in a ResultDirectory that exists as a folder, otherwise in the test's
    // own folder, and the lookup ignores case.
    if (!retakable && exists(resultIn(!directory.empty() && folderExists(directory) ? directory : testFolder)))
        return reportExistingResult(p);

    // An empty or unwritable ResultDirectory falls back to the test's folder, which must then be
    // writable.
    if (directory.empty() || !isFolderWritable(directory)) {
        if (!isFolderWritable(testFolder)) {
            p.ui.messageBox(
                "Exiting Test",
                " Your Computer Cannot Write To EITHER The Directory Specified In The .KDT File For Storing The Test "
                "Results OR To The .KDT Directory Itself. Because Of This Problem, The Results (.KDR) File Cannot Be "
                "Stored And The Test Will Not Be Administered. Please Contact The Person Administering This Test To "
                "Let Them Know About The Problem.",
                MessageIcon::Error, MessageButtons::Ok);
            return false;
        }
        if (!directory.empty()) {
            p.ui.messageBox(
                "Changing .KDR Destination",
                directory +
                    " Is Stored In The .KDT File As The Location To Store The Results From The Test, But Your "
                    "Computer Cannot Write To This Directory. Because Of This Problem, The Results (.KDR) File Will "
                    "Be Stored In The Same Directory As Your Test File : " +
                    testFolder +
                    ". Make A Note Of This Directory So That You Can Retrieve Your Result File When You Are Done.  "
                    "Your Result File Will Be Named " +
                    upperCase(p.test.studentId) +
                    ".KDR.  Check With The Person Administering This Test If You Are Unsure Of How To Proceed.",
                MessageIcon::Information, MessageButtons::Ok);
            directory.clear();
            // The results go elsewhere now: a result there stops the test as well.
            if (!retakable && exists(resultIn(testFolder))) return reportExistingResult(p);
        }
        directory = testFolder;
    }
    // A result directory equal to the test folder is stored as empty.
    p.test.options.resultDirectory = directory == testFolder ? std::string() : directory;
    p.test.resultPath = resultIn(directory);
    return true;
}

}  // namespace

bool prepareTest(Program& p, const std::string& sourceEntry) {
    p.test = TestRun{};
    const std::string optionsPath =
        findNoCase(p.deck.unpackFolder + testOptionsName(sourceEntry)).value_or(p.deck.unpackFolder + testOptionsName(sourceEntry));
    ProfileFile optionsFile(optionsPath);
    p.test.options = readTestOptions(optionsFile);
    const TestOptions& options = p.test.options;

    // A timed test needs a limit of at least one minute, and having no limit at all is refused as
    // well.
    if (options.timed && (!options.timeLimitMinutes || *options.timeLimitMinutes < 1)) {
        p.ui.showMessage(kBadTimeLimit);
        return false;
    }
    if (options.message != "No Message")
        p.ui.messageBox("Introductory Comments", introductoryText(options.message), MessageIcon::Information,
                        MessageButtons::Ok);
    if (!askTaker(p)) return false;
    // Set before the result file is chosen, since retakable tests skip the existing-result check.
    p.test.retakable = isRetakableSampleTest(sourceEntry);
    if (!chooseResultFile(p, p.test.retakable)) return false;

    // Saved before applyTestSettings changes them, so restoreSettingsAfterTest can put them back.
    p.test.settingsBefore = SettingsBeforeTest{p.app.MultiUser, p.app.StoreLocal};
    p.testGlossary = applyTestSettings(optionsFile, p.settings, p.app);
    p.glossarySet = p.testGlossary.UseGlossarySet;
    // Only a test that may be given deletes its options file; every refusal above leaves the file
    // in place.
    std::remove(optionsPath.c_str());
    return true;
}

void startTest(Program& p) {
    p.settings.QOnly = 1;
    p.test.start = p.monotonicClock->now();
    p.test.resultsStored = false;
    // One entry more than there are pairs, so pair n's answer sits at index n and index 0 is
    // unused.
    p.deck.testAnswers.assign(std::size_t(p.deck.pairCount) + 1, TestAnswer{});
}

void restoreSettingsAfterTest(Program& p) {
    if (!p.test.settingsBefore) return;
    p.app.MultiUser = p.test.settingsBefore->MultiUser;
    p.app.StoreLocal = p.test.settingsBefore->StoreLocal;
    // Cleared so that a second call changes nothing.
    p.test.settingsBefore.reset();
}
