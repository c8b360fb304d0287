/*
 * Turns the import and export command lines into one option set, checks the files, then hands the
 * work to the deck import or to the card export and prints the summary that comes back. A usage
 * problem ends either command with status 2 before any file is looked at. A missing source, or a
 * target that exists without --force, ends it with 1. Import takes the application keys it needs
 * from a settings copy in a scratch folder. Export loads the deck with a Program whose system
 * folder and settings file both lie in a scratch folder.
 */
#include "tools/exchange_commands.h"

#include "formats/deck_building.h"
#include "session/deck_import.h"
#include "settings/app_settings.h"
#include "state/program.h"
#include "tools/console_ui.h"
#include "tools/deck_reading.h"
#include "tools/scratch.h"
#include "util/app_profile.h"
#include "util/clock.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/shuffle.h"

#include <optional>

namespace {

// Filled by readOptions from arguments in any order: the first two words that are not options
// become from and to.
struct ExchangeOptions {
    std::string from;  // the file read
    std::string to;    // the file written
    std::string format;
    std::optional<std::string> category;
    bool force = false;
};

// The usage problem of the command line, "" when none.
std::string readOptions(const std::string& command, const std::vector<std::string>& args, ExchangeOptions& opt) {
    // --category is recognized only for import; for export it reaches the unknown-option branch,
    // so `export d.kds out.tsv --category x` gets the "does not take" message.
    const bool import = command == "import";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--force") {
            opt.force = true;
        } else if (a == "--format" || (a == "--category" && import)) {
            // A value option given last has nothing to take; without this check args[++i] would
            // read past the end of args.
            if (i + 1 == args.size()) return a + " needs a value";
            (a == "--format" ? opt.format : opt.category.emplace()) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return "an option that " + command + " does not take: " + a;
        } else if (opt.from.empty()) {
            opt.from = a;
        } else if (opt.to.empty()) {
            opt.to = a;
        } else {
            return command + " takes two files";
        }
    }
    // An empty to also covers an empty from, since from is always filled first.
    if (opt.to.empty()) return import ? "import needs a file and the new deck (FILE OUT.KDS)" : "export needs a deck and the file to write (DECK OUT)";
    if (!opt.format.empty()) {
        // The name is only validated here; runExportCommand later dereferences exportFormatNamed
        // without testing it, relying on this check.
        const bool known = import ? importFormatNamed(opt.format).has_value() : exportFormatNamed(opt.format).has_value();
        if (!known)
            return "--format takes " + std::string(import ? "tsv, csv, kvtml or apkg" : "tsv, csv or kvtml") + ", not " +
                   opt.format;
    }
    return "";
}

bool existsWithoutForce(const ExchangeOptions& opt, std::FILE* err) {
    // Returns true after saying why, so each caller only has to return 1.
    if (opt.force || !fileExists(opt.to)) return false;
    std::fprintf(err, "kardomat-deck: %s already exists; give --force to replace it\n", opt.to.c_str());
    return true;
}

}  // namespace

int runImportCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    ExchangeOptions opt;
    if (const std::string problem = readOptions("import", args, opt); !problem.empty()) {
        std::fprintf(err, "kardomat-deck: %s\n", problem.c_str());
        return 2;
    }
    if (!fileExists(opt.from)) {
        std::fprintf(err, "kardomat-deck: %s: no such file\n", opt.from.c_str());
        return 1;
    }
    if (existsWithoutForce(opt, err)) return 1;

    SystemClock clock;
    ShuffleGenerator shuffle;
    ConsoleUi ui(err);
    Scratch scratch;
    // An empty folder path means no scratch folder could be made; the settings copy and the import
    // context both depend on it.
    if (scratch.folder.empty()) {
        std::fprintf(err, "kardomat-deck: cannot make a temporary folder\n");
        return 1;
    }
    // The deck settings write touches a few application keys: a copy of the
    // user's settings takes them.
    const Folders folders{locateProgramFolder(), locateSystemFolder().value_or("")};
    AppProfile appFile(settingsCopy(scratch, folders));
    AppSettings app;
    ImportContext context{appFile, app, ui, clock, shuffle, scratch.folder};
    ImportRequest request;
    request.file = opt.from;
    if (!opt.format.empty()) request.format = importFormatNamed(opt.format);
    // A bare file name names a file in the current folder.
    request.deckPath = opt.to.find('/') == std::string::npos ? "./" + opt.to : opt.to;
    request.category = opt.category.value_or("");
    // --force both gets past the existence check above and lets the import replace the file.
    request.replace = opt.force;
    const ImportSummary summary = importDeck(request, context);
    const std::string text = importSummaryText(summary, opt.to);
    // The summary goes to out on success and to err on failure, and the status matches the stream
    // it went to.
    std::fputs(text.c_str(), summary.ok() ? out : err);
    return summary.ok() ? 0 : 1;
}

int runExportCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    ExchangeOptions opt;
    if (const std::string problem = readOptions("export", args, opt); !problem.empty()) {
        std::fprintf(err, "kardomat-deck: %s\n", problem.c_str());
        return 2;
    }
    if (!fileExists(opt.from)) {
        std::fprintf(err, "kardomat-deck: %s: no such file\n", opt.from.c_str());
        return 1;
    }
    // A source and target that do not go together are refused before any scratch folder is made or
    // deck loaded.
    if (const std::optional<std::string> problem = exportTargetProblem(opt.from, opt.to)) {
        std::fprintf(err, "kardomat-deck: %s\n", problem->c_str());
        return 1;
    }
    if (existsWithoutForce(opt, err)) return 1;

    SystemClock clock;
    ConsoleUi ui(err);
    Scratch scratch;
    Folders folders{locateProgramFolder(), locateSystemFolder().value_or("")};
    // Pointing the system folder and the settings path into the scratch folder keeps the Program's
    // settings reads and writes on scratch files.
    folders.systemDir = scratch.folder + "/";
    Program program(ui, clock, folders, joinPath(scratch.folder, "kardomat.ini"));
    if (!loadForReading(program, opt.from, scratch)) return 1;
    // loadForReading can succeed while the deck itself failed to load, so only a load result of Ok
    // goes on to export.
    if (program.deck.loadResult != DeckLoadResult::Ok) {
        std::fprintf(err, "kardomat-deck: %s: the deck does not open\n", opt.from.c_str());
        return 1;
    }
    // Without --format the target's file name chooses the format.
    const ExportFormat format = opt.format.empty() ? exportFormatOf(opt.to) : *exportFormatNamed(opt.format);
    std::string programFolder = folders.programDir;
    // deckCards is given the program folder with one trailing slash, for example "/opt/k" becomes
    // "/opt/k/"; an empty folder stays empty.
    if (!programFolder.empty() && programFolder.back() != '/') programFolder += '/';
    const DeckCards cards = deckCards(program.deck, program.settings, programFolder);
    const ExportSummary summary = exportCards(cards, opt.to, format);
    const std::string text = exportSummaryText(summary, opt.to);
    std::fputs(text.c_str(), summary.ok() ? out : err);
    return summary.ok() ? 0 : 1;
}
