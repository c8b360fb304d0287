// kardomat-deck make-test: a test deck (.KDT) from a deck source file.

#include "tools/test_commands.h"

#include "deck/deck_paths.h"
#include "deck/source_lines.h"
#include "deck/test_options_writer.h"
#include "deck/zip_archive.h"
#include "settings/app_settings.h"
#include "tools/package_commands.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/profile_file.h"

#include <charconv>
#include <memory>
#include <optional>

namespace {

// A whole number lo..hi written with digits only.
std::optional<int> wholeNumber(const std::string& text, int lo, int hi) {
    int value = 0;
    // std::from_chars would accept a leading minus, so the first character must be a digit. This
    // also turns away an empty text, "+5" and " 5".
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used and must lie in lo..hi. With lo 1 and hi 9, "7" gives 7, "7x"
    // stops early and fails, and "10" fails as above hi. A number too large for int sets an error
    // rather than wrapping.
    if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

// Either a carriage return or a line feed counts, so both kinds of line end are caught.
bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Pairs as the loader counts them: the question lines among the pair lines.
int pairCountOf(const std::string& sourceText) {
    // One is counted for each line that is classed as a pair line and is also a question line. A
    // source with no such line gives 0, which the command turns down as having nothing to ask.
    int count = 0;
    SourceLineReader reader(sourceText);
    for (std::string_view line; reader.next(line);)
        if (classifySourceLine(line) == SourceLineClass::Pair && isQuestionLine(line)) ++count;
    return count;
}

// The longest time limit taken, in minutes: a week of days would still be a
// typing slip, and the program counts it in milliseconds.
constexpr int kMaxTimeLimit = 9999;

}  // namespace

// Every option and limit is checked before the disk is touched. Then the file kinds are checked,
// the source is read and its pairs counted, and the deck's files are packed with a generated
// options entry. The result is 2 for a usage error, 1 for a file or content failure and 0 on
// success.
int runMakeTestCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::vector<std::string> files;
    TestOptionsToWrite options;
    std::optional<std::string> name, password;
    bool force = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Everything after "--" is a file, and so is any argument not starting with '-', including
        // an empty one. A lone "-" goes on to the option checks and is refused there.
        if (optionsEnded || a.empty() || a[0] != '-') {
            files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "--one-pass") {
            options.onePass = true;
            continue;
        }
        if (a == "--force") {
            force = true;
            continue;
        }
        // Only these six options take a value. Any other dash argument is refused here, before a
        // following argument could be taken as its value.
        if (a != "--name" && a != "--message" && a != "--result-folder" && a != "--time-limit" &&
            a != "--glossary-set" && a != "--password") {
            std::fprintf(err, "kardomat-deck: make-test does not take the option '%s'\n", a.c_str());
            return 2;
        }
        // The value is the next argument, so a value option given last fails here instead of
        // reading past the end.
        if (i + 1 == args.size()) {
            std::fprintf(err, "kardomat-deck: %s needs a value\n", a.c_str());
            return 2;
        }
        // Taking the value with ++i means a value that starts with '-', as in "--message -x", is
        // kept as the value. A repeated option keeps its last value.
        const std::string& value = args[++i];
        if (a == "--name") {
            name = value;
        } else if (a == "--message") {
            options.message = value;
        } else if (a == "--result-folder") {
            options.resultDirectory = value;
        } else if (a == "--password") {
            password = value;
        } else if (a == "--time-limit") {
            // A bad value leaves timeLimit empty, and the next line turns that into the usage
            // error.
            options.timeLimit = wholeNumber(value, 1, kMaxTimeLimit);
            if (!options.timeLimit) {
                std::fprintf(err, "kardomat-deck: --time-limit takes whole minutes, 1 to %d, not '%s'\n",
                             kMaxTimeLimit, value.c_str());
                return 2;
            }
        } else {
            // Only --glossary-set can reach this branch, because the list above admits no other
            // option.
            const std::optional<int> set = wholeNumber(value, 1, 9);
            if (!set) {
                std::fprintf(err, "kardomat-deck: --glossary-set takes a set 1 to 9, not '%s'\n", value.c_str());
                return 2;
            }
            options.glossarySet = *set;
        }
    }
    // Both a missing file name and a third one are usage errors.
    if (files.size() != 2) {
        std::fprintf(err, "kardomat-deck: make-test needs the deck (DECK.KDS) and the test deck to write (OUT.KDT)\n");
        return 2;
    }
    if (!name || name->empty()) {
        std::fprintf(err, "kardomat-deck: make-test needs the test's name (--name NAME)\n");
        return 2;
    }
    options.testName = *name;
    // What the program reads of each value; a line break would end a value early.
    if (hasLineBreak(options.testName) || options.testName.size() > kTestNameLimit) {
        std::fprintf(err, "kardomat-deck: --name takes one line of at most %zu bytes\n", kTestNameLimit);
        return 2;
    }
    // The limit applies to the encoded message, not to the typed text.
    if (encodeTestMessage(options.message).size() > kTestMessageLimit) {
        std::fprintf(err, "kardomat-deck: --message takes at most %zu bytes (a line break counts one, a ^ six)\n",
                     kTestMessageLimit);
        return 2;
    }
    if (hasLineBreak(options.resultDirectory) || options.resultDirectory.size() > kResultDirectoryLimit) {
        std::fprintf(err, "kardomat-deck: --result-folder takes one line of at most %zu bytes\n",
                     kResultDirectoryLimit);
        return 2;
    }
    // Without --password, the default package password is used below. Only a password given
    // explicitly as empty is refused.
    if (password && password->empty()) {
        std::fprintf(err, "kardomat-deck: --password needs a password (an empty one would leave the test readable)\n");
        return 2;
    }

    const std::string& deckPath = files[0];
    const std::string& outPath = files[1];
    if (deckKindOf(deckPath) != DeckKind::Source) {
        std::fprintf(err, "kardomat-deck: %s is not a deck source file (.KDS)\n", deckPath.c_str());
        return 1;
    }
    if (deckKindOf(outPath) != DeckKind::Test) {
        std::fprintf(err, "kardomat-deck: %s: a test deck's name ends in .KDT\n", outPath.c_str());
        return 1;
    }
    // Without --force, an existing file or folder at the output path stops the command. With
    // --force, writeZip is left to replace it.
    if (!force && (fileExists(outPath) || folderExists(outPath))) {
        std::fprintf(err, "kardomat-deck: %s exists already (--force replaces it)\n", outPath.c_str());
        return 1;
    }
    const FileReadResult source = readFile(deckPath);
    if (!source.ok()) {
        std::fprintf(err, "kardomat-deck: %s\n", fileReadErrorMessage(deckPath, source.error).c_str());
        return 1;
    }
    // Pairs are counted on the raw source bytes, which are read before any archive work is done.
    const int pairs = pairCountOf(source.bytes);
    if (pairs == 0) {
        std::fprintf(err, "kardomat-deck: %s has no pairs: there is nothing to ask\n", deckPath.c_str());
        return 1;
    }

    // gatherDeckFiles is given err. On failure this command adds no message of its own and only
    // sets the exit code.
    std::optional<std::vector<ZipInput>> entries = gatherDeckFiles(deckPath, outPath, false, err);
    if (!entries) return 1;
    // The display settings come from the deck's data file, when it has one.
    std::unique_ptr<ProfileFile> data;
    // The data file is looked up ignoring case. When it is absent, data stays null and
    // testOptionsText gets nullptr.
    if (const std::optional<std::string> dataPath = findNoCase(deckDataPath(deckPath)); dataPath && fileExists(*dataPath)) {
        data = std::make_unique<ProfileFile>(*dataPath);
        if (data->unreadable()) {
            std::fprintf(err, "kardomat-deck: %s\n", fileReadErrorMessage(*dataPath, data->readError()).c_str());
            return 1;
        }
    }
    const std::string sourceEntry = entries->front().name;
    // The generated options entry takes index 1, so it follows the first gathered entry. Its name
    // is derived from that first entry's name.
    entries->insert(entries->begin() + 1, ZipInput{testOptionsName(sourceEntry), testOptionsText(options, data.get())});
    // AppSettings{} is default-constructed, so the fallback is the default settings' package
    // password, not one read from the user's settings.
    if (!writeZip(outPath, *entries, password.value_or(AppSettings{}.PackagePassword))) {
        std::fprintf(err, "kardomat-deck: %s could not be written\n", outPath.c_str());
        return 1;
    }
    // The count includes the inserted options entry, so it is one more than the deck files
    // gathered.
    std::fprintf(out, "%s: test of %d %s, %zu files packed\n", outPath.c_str(), pairs, pairs == 1 ? "pair" : "pairs",
                 entries->size());
    return 0;
}
