/*
 * Implements the stats command: it parses the arguments, checks the student ID and finds that
 * student's records file, then opens the deck for reading through a Program whose settings and
 * system folder point into a Scratch folder. From the loaded Program it gathers the dialog's
 * statistics, the Advanced figures and, when a system folder was found, the progress history. It
 * prints all three as one JSON object or as grouped text. Each JSON builder returns a string that
 * its caller embeds with addRaw, and arrays are joined by hand.
 */
#include "tools/stats_command.h"

#include "deck/deck_paths.h"
#include "session/deck_statistics.h"
#include "session/progress_history.h"
#include "state/program.h"
#include "tools/console_ui.h"
#include "tools/deck_reading.h"
#include "tools/json.h"
#include "tools/scratch.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <optional>

namespace {

// The parsed command line: the one deck path, whether to print JSON, and the --student ID when one
// is given (upper-cased and checked later, not here).
struct StatsOptions {
    std::string deck;
    bool json = false;
    std::optional<std::string> student;
};

// The labels of the figures the Advanced view adds.
constexpr const char* kDueNowLabel = "Due Now";
constexpr const char* kPercentTodayLabel = "Percent Correct Today";
constexpr const char* kPercentTotalLabel = "Percent Correct Since Last Cleared";

// The usage problem of the command line, "" when none.
std::string readOptions(const std::vector<std::string>& args, StatsOptions& opt) {
    // Arguments are read left to right, and --student consumes the next one, so "--student --json"
    // takes "--json" as the ID. The first non-option is the deck and a second one is an error; the
    // first problem returns at once, leaving opt partly filled.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            opt.json = true;
        } else if (a == "--student") {
            // i + 1 == size means --student is the last argument, with no ID after it.
            if (i + 1 == args.size()) return "--student needs an ID";
            opt.student = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return "an option that stats does not take: " + a;
        } else if (opt.deck.empty()) {
            opt.deck = a;
        } else {
            return "one deck at a time";
        }
    }
    // An empty deck after every argument has been read is itself a usage problem.
    return opt.deck.empty() ? "stats needs a deck" : "";
}

// The student's records file of the deck: beside the deck, else in the
// program's "Data" folder (where StoreLocal keeps them). Empty when neither exists.
std::string studentRecordsFile(const std::string& deck, const std::string& id, const Folders& folders) {
    const std::string beside = studentRecordsPath(deck, id, false, {});
    if (fileExists(beside)) return beside;
    const std::string local = studentRecordsPath(deck, id, true, joinPath(folders.programDir, "Data"));
    return fileExists(local) ? local : std::string();
}

// Writes count ints from first as a JSON array: {3, 0, 7} gives "[3,0,7]", and a count of 0 gives
// "[]".
std::string numbersJson(const int* first, std::size_t count) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string(first[i]);
    return out + "]";
}
// Passes all N entries of the fixed-size array to the pointer overload.
template <std::size_t N>
std::string numbersJson(const std::array<int, N>& numbers) {
    return numbersJson(numbers.data(), N);
}

// The two fixed arrays go in through addRaw so they are embedded as JSON arrays rather than as
// quoted strings.
std::string figuresJson(const DeckFigures& f) {
    JsonObject o;
    o.add("pairs", f.pairs).add("categories", f.categories).add("disabled", f.disabled).add("priority", f.priority);
    o.addRaw("learningCategories", numbersJson(f.learningCategories)).addRaw("boxes", numbersJson(f.boxes));
    o.add("correctToday", f.correctToday).add("incorrectToday", f.incorrectToday);
    o.add("correctTotal", f.correctTotal).add("incorrectTotal", f.incorrectTotal);
    return o.str();
}

// Nests the per-category rows and the most-missed pairs as JSON arrays inside the Advanced object.
std::string advancedJson(const AdvancedStatistics& a) {
    JsonObject o;
    o.add("dueNow", a.dueNow).add("percentCorrectToday", a.percentCorrectToday);
    o.add("percentCorrectTotal", a.percentCorrectTotal);
    std::string rows = "[";
    for (const CategoryFigures& c : a.categories) {
        JsonObject row;
        row.add("name", c.name).add("noCategory", c.noCategory).add("pairs", c.pairs);
        row.addRaw("learningCategories", numbersJson(c.learningCategories)).addRaw("boxes", numbersJson(c.boxes));
        row.add("correctTotal", c.correctTotal).add("incorrectTotal", c.incorrectTotal);
        // rows starts as "[", so a size above 1 means an element is already in; the comma goes
        // before every element but the first.
        rows += (rows.size() > 1 ? "," : "") + row.str();
    }
    o.addRaw("categories", rows + "]");
    std::string missed = "[";
    for (const MissedPair& m : a.mostMissed) {
        JsonObject row;
        row.add("pair", m.pair).add("category", m.category).add("question", m.question);
        row.add("incorrectTotal", m.incorrectTotal).add("correctTotal", m.correctTotal);
        missed += (missed.size() > 1 ? "," : "") + row.str();
    }
    o.addRaw("mostMissed", missed + "]");
    return o.str();
}

// One object per day, in the order readProgressHistory returned them; an empty history gives "[]".
std::string historyJson(const std::vector<ProgressDay>& days) {
    std::string out = "[";
    for (const ProgressDay& d : days) {
        JsonObject o;
        o.add("date", d.date).add("correct", d.correct).add("incorrect", d.incorrect);
        o.addRaw("learningCategories", numbersJson(d.learningCategories)).addRaw("boxes", numbersJson(d.boxes));
        out += (out.size() > 1 ? "," : "") + o.str();
    }
    return out + "]";
}

// The whole report is printed as one line: the deck as given on the command line, the dialog's
// caption and path line, the group and shown box count, the labelled lines, then the figures,
// Advanced and history objects.
void printJson(std::FILE* out, const std::string& deck, const DeckStatistics& s, const AdvancedStatistics& a,
               const std::vector<ProgressDay>& history) {
    JsonObject o;
    o.add("deck", deck).add("caption", s.caption).add("path", s.pathLine);
    // group is written as "leitner" for the Leitner group and "history" for any other value.
    o.add("group", s.group == StatisticsGroup::Leitner ? "leitner" : "history").add("shownBoxes", s.shownBoxes);
    std::string labels = "[";
    for (const StatisticsLine& l : statisticsLines(s)) {
        JsonObject line;
        line.add("label", l.label).add("text", l.text);
        labels += (labels.size() > 1 ? "," : "") + line.str();
    }
    o.addRaw("labels", labels + "]");
    o.addRaw("figures", figuresJson(s.figures));
    o.addRaw("advanced", advancedJson(a));
    o.addRaw("history", historyJson(history));
    std::fprintf(out, "%s\n", o.str().c_str());
}

// "12 3 4" from numbers, joined by tabs.
template <std::size_t N>
std::string tabbed(const std::array<int, N>& numbers, std::size_t count = N) {
    std::string out;
    // count is capped at N, so a larger count prints N numbers only; {4, 0, 2} with count 2 gives
    // "\t4\t0".
    for (std::size_t i = 0; i < count && i < N; ++i) out += "\t" + std::to_string(numbers[i]);
    return out;
}

// Prints the same report as text: caption and path, the dialog's lines under their group titles,
// the Advanced figures, a category table whose columns follow the statistics group, the most
// missed pairs and the history table.
void printText(std::FILE* out, const DeckStatistics& s, const AdvancedStatistics& a,
               const std::vector<ProgressDay>& history) {
    std::fprintf(out, "%s\n%s\n", s.caption.c_str(), s.pathLine.c_str());
    const bool leitner = s.group == StatisticsGroup::Leitner;
    const std::vector<StatisticsLine> lines = statisticsLines(s);
    // The dialog's groups: four lines, the middle group, four lines.
    const std::size_t middle = lines.size() - 8;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Index 4 opens the Leitner or history group, chosen by the statistics group; index 4 +
        // middle opens the over-time group.
        if (i == 0 || i == 4 || i == 4 + middle)
            std::fprintf(out, "\n%s\n",
                         i == 0   ? kDeckInformationTitle
                         : i == 4 ? (leitner ? kLeitnerGroupTitle : kHistoryGroupTitle)
                                  : kOverTimeTitle);
        // When the text already starts with the label and " - ", printing "label: text" would
        // repeat the label, so only the text is printed.
        const StatisticsLine& l = lines[i];
        // A box's text is its whole caption ("Box 1 - 4").
        if (l.text.rfind(l.label + " - ", 0) == 0)
            std::fprintf(out, "  %s\n", l.text.c_str());
        else
            std::fprintf(out, "  %s: %s\n", l.label.c_str(), l.text.c_str());
    }

    // The two percentages are printed as the strings AdvancedStatistics holds; only dueNow is a
    // number.
    std::fprintf(out, "\nAdvanced\n  %s: %d\n  %s: %s\n  %s: %s\n", kDueNowLabel, a.dueNow, kPercentTodayLabel,
                 a.percentCorrectToday.c_str(), kPercentTotalLabel, a.percentCorrectTotal.c_str());

    std::fprintf(out, "\nCategories\n  Category\tPairs");
    // The header's spread columns match each row's: one Box column per shown box for the Leitner
    // group, else the three learning categories.
    if (leitner) {
        for (int box = 1; box <= s.shownBoxes; ++box) std::fprintf(out, "\tBox %d", box);
    } else {
        std::fprintf(out, "\t%s\t%s\t%s", kUnlearnedLabel, kShortTermLabel, kLongTermLabel);
    }
    std::fprintf(out, "\tCorrect\tIncorrect\n");
    // Leitner rows print only the first shownBoxes box counts, so the numbers stay under the
    // header's Box columns.
    for (const CategoryFigures& c : a.categories) {
        const std::string spread =
            leitner ? tabbed(c.boxes, std::size_t(s.shownBoxes)) : tabbed(c.learningCategories);
        std::fprintf(out, "  %s\t%d%s\t%d\t%d\n", c.name.c_str(), c.pairs, spread.c_str(), c.correctTotal,
                     c.incorrectTotal);
    }

    std::fprintf(out, "\nMost Missed Pairs\n");
    if (a.mostMissed.empty()) std::fprintf(out, "  (none)\n");
    for (const MissedPair& m : a.mostMissed) {
        // The category part is left out for a pair without one, giving e.g. "pair 5: 3 incorrect,
        // 1 correct: question".
        std::fprintf(out, "  pair %d: %d incorrect, %d correct%s%s: %s\n", m.pair, m.incorrectTotal, m.correctTotal,
                     m.category.empty() ? "" : ", category ", m.category.c_str(), m.question.c_str());
    }

    std::fprintf(out, "\nHistory\n");
    if (history.empty()) std::fprintf(out, "  (none)\n");
    else std::fprintf(out, "  Date\tCorrect\tIncorrect\t%s\t%s\t%s\tBoxes 1-9\n", kUnlearnedLabel, kShortTermLabel,
                      kLongTermLabel);
    // Each day's learning categories go in their own tab-separated columns, but all its box counts
    // share one column, separated by spaces.
    for (const ProgressDay& d : history) {
        std::string boxes;
        for (const int n : d.boxes) boxes += (boxes.empty() ? "" : " ") + std::to_string(n);
        std::fprintf(out, "  %d\t%d\t%d%s\t%s\n", d.date, d.correct, d.incorrect, tabbed(d.learningCategories).c_str(),
                     boxes.c_str());
    }
}

}  // namespace

// Usage problems return 2 before any file is read; the deck and records checks come next, and only
// then is a Program built and the deck loaded.
int runStatsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    StatsOptions opt;
    if (const std::string problem = readOptions(args, opt); !problem.empty()) {
        std::fprintf(err, "kardomat-deck: %s\n", problem.c_str());
        return 2;
    }
    if (opt.student) {
        // As the opening takes a student ID: in upper case, exactly four
        // characters, none of them a "/" (it becomes part of a file name).
        *opt.student = upperCase(*opt.student);
        // std::string("/\0", 2) holds both a slash and a NUL byte, so an embedded NUL is refused
        // too; the bare literal would end at the NUL.
        if (opt.student->size() != 4 || opt.student->find_first_of(std::string("/\0", 2)) != std::string::npos) {
            std::fprintf(err, "kardomat-deck: a student ID has exactly four characters, none of them a /\n");
            return 2;
        }
        // Test decks given --student are refused before the deck's existence is checked.
        if (deckKindOf(opt.deck) == DeckKind::Test) {
            std::fprintf(err, "kardomat-deck: a test deck keeps no student records (--student)\n");
            return 2;
        }
    }

    // The history lies in the user's own system folder; a read-only deck's
    // copy of its records is not looked for there (as for dump).
    SystemClock clock;
    // A missing system folder becomes an empty string; the history is then skipped below instead
    // of failing.
    Folders folders{locateProgramFolder(), locateSystemFolder().value_or("")};
    std::string records;
    if (opt.student) {
        // Checked first, so a missing deck is reported as missing rather than as lacking records.
        if (!fileExists(opt.deck)) {
            std::fprintf(err, "kardomat-deck: %s: no such file\n", opt.deck.c_str());
            return 1;
        }
        records = studentRecordsFile(opt.deck, *opt.student, folders);
        if (records.empty()) {
            std::fprintf(err, "kardomat-deck: %s has no records file for the student ID %s (looked for %s)\n",
                         opt.deck.c_str(), opt.student->c_str(),
                         studentRecordsPath(opt.deck, *opt.student, false, {}).c_str());
            return 2;
        }
    }

    ConsoleUi ui(err);
    // The scratch folder is removed when the function returns, on every path after this line.
    Scratch scratch;
    // The deck's settings and records are read from copies in the scratch
    // folder; its read-only copies would go there too.
    Folders readingFolders = folders;
    // Only the reading copy of Folders is redirected; folders keeps the user's real system folder
    // for the history read below.
    readingFolders.systemDir = scratch.folder + "/";
    Program program(ui, clock, readingFolders, joinPath(scratch.folder, "kardomat.ini"));
    if (opt.student) {
        // The student ID set here goes with the records file handed to loadForReading below.
        program.app.MultiUser = 1;
        program.studentId = *opt.student;
    }
    // A failing loadForReading returns 1 without printing here; a load that finishes with a result
    // other than Ok is reported.
    if (!loadForReading(program, opt.deck, scratch, records)) return 1;
    if (program.deck.loadResult != DeckLoadResult::Ok) {
        std::fprintf(err, "kardomat-deck: %s: the deck does not open\n", opt.deck.c_str());
        return 1;
    }
    // Both statistics come from the loaded Program; the history is keyed by
    // historyOwnerOf(program) and read from the real system folder, not the scratch copy.
    const DeckStatistics statistics = deckStatistics(program);
    const AdvancedStatistics advanced = advancedStatistics(program);
    const std::vector<ProgressDay> history =
        folders.systemDir.empty() ? std::vector<ProgressDay>{} : readProgressHistory(folders, historyOwnerOf(program));
    if (opt.json)
        printJson(out, opt.deck, statistics, advanced, history);
    else
        printText(out, statistics, advanced, history);
    return 0;
}
