/*
 * Makes a new deck from a TSV, CSV, KVTML or Anki package file, and writes a deck's cards out as
 * TSV, CSV or KVTML. importDeck first checks the target, then reads the cards with readCards and
 * turns them into pairs with buildDeck. It then writes the source file, copies the media files
 * and, when needed, writes the data file. The progress callback is consulted in every phase, but
 * its answer can cancel only up to the end of building. exportTargetProblem guards a deck's own
 * files before exportCards writes, and the two summary-text functions turn the results into lines.
 */
#include "session/deck_import.h"

#include "deck/deck.h"
#include "deck/deck_paths.h"
#include "deck/deck_writer.h"
#include "deck/pair_editing.h"
#include "deck/record_store.h"
#include "editor/pair_composer.h"
#include "formats/anki_package_reader.h"
#include "formats/delimited_text_reader.h"
#include "formats/delimited_text_writer.h"
#include "formats/kvtml_reader.h"
#include "formats/kvtml_writer.h"
#include "settings/deck_settings.h"
#include "util/atomic_file.h"
#include "util/clock.h"
#include "util/folders.h"
#include "util/profile_file.h"
#include "util/text.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string extensionOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    // The part after the last dot is lowercased: "Cards.TXT" gives "txt".
    return dot == std::string::npos ? std::string() : lowerCase(std::string_view(name).substr(dot + 1));
}

std::string plural(int n, const char* one, const char* many) {
    // For example, plural(1, "pair", "pairs") gives "1 pair" and a count of 0 gives "0 pairs".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A folder of the import's own inside `parent`, removed when it goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent) {
        // An empty parent falls back to /tmp. mkdtemp replaces XXXXXX in place, so the pattern
        // must be a mutable string.
        std::string pattern = joinPath(parent.empty() ? std::string("/tmp") : parent, "import-XXXXXX");
        // The parent is created first because mkdtemp does not create missing folders.
        forceFolders(folderOf(pattern));
        // On failure path_ stays empty. importDeck treats that as an error only for packages.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // Removal is tied to scope, so every return from importDeck clears the unpacked media.
    ~ScratchFolder() {
        if (!path_.empty()) deleteTree(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

ImportResult readCards(const std::string& file, ImportFormat format, const std::string& mediaFolder) {
    switch (format) {
        case ImportFormat::Tsv:
        case ImportFormat::Csv:
            // The reader takes the separator from the header or the name; a
            // .txt named as CSV is read as CSV.
            if (format == ImportFormat::Csv && extensionOf(file) != "csv") {
                const std::optional<std::string> bytes = readWholeFile(file);
                // When the bytes cannot be read, the file-based reader is used instead.
                if (!bytes) return readDelimitedTextFile(file);
                return readDelimitedText(*bytes, "cards.csv");
            }
            return readDelimitedTextFile(file);
        case ImportFormat::Apkg:
            return readAnkiPackage(file, mediaFolder);
        case ImportFormat::Kvtml:
            return readKvtmlFile(file);
    }
    return {};
}

// The deck data file of a new deck: the default settings (large pairs when
// a pair needs them), today as the last day used, and a record per pair with
// the imported study state laid over a new record.
bool writeDataFile(const std::string& deckPath, const BuiltDeck& built, ImportContext& context) {
    ProfileFile dataFile(deckDataPath(deckPath));
    DeckSettings settings;
    // TwoKLimit is 0 when some pair needs large-pair mode and 1 otherwise. The other settings keep
    // their defaults.
    settings.TwoKLimit = built.largePairs ? 0 : 1;
    DerivedSettings derived;
    PoolRolloverCounters rollovers;
    std::vector<std::string> selected;
    // selected, rollovers and derived are locals, so whatever the settings writer puts into them
    // is dropped.
    SettingsContext ctx{dataFile, nullptr, context.appFile, context.app, context.ui, selected, rollovers, derived};
    ctx.pairs.pairCount = built.pairs;
    if (!writeSettingsIntoDataFile(settings, ctx)) return false;

    const int today = context.clock.today();
    StudyRecordStore records;
    records.allocate(built.pairs);
    // Every pair first gets a default record for today, so pairs with no imported state still have
    // a full record.
    for (int n = 1; n <= built.pairs; ++n) records.record(n) = defaultRecord(today, context.clock, context.shuffle);
    // Each imported record overlays only the box, category, totals, review date and disabled flag
    // of its pair.
    for (const ImportedRecord& imported : built.records) {
        PairStudyRecord& record = records.record(imported.pair);
        record.leitnerBox = imported.leitnerBox;
        record.category = imported.category;
        record.correctTotal = imported.correctTotal;
        record.incorrectTotal = imported.incorrectTotal;
        // A review date is taken only if it lies in 1..today. A 0 or future date keeps the default
        // record's date.
        if (imported.lastReviewDate > 0 && imported.lastReviewDate <= today) record.lastReviewDate = imported.lastReviewDate;
        // The flag is added with |=, which keeps the default record's other flags.
        if (imported.disabled) record.listFlags |= kDisabled;
    }
    return writeStudyRecords(records, dataFile, nullptr, today);
}

bool isDeckName(const std::string& path) { return extensionOf(path) == "kds"; }

}  // namespace

std::optional<ImportFormat> importFormatNamed(std::string_view name) {
    const std::string n = lowerCase(name);
    if (n == "tsv") return ImportFormat::Tsv;
    if (n == "csv") return ImportFormat::Csv;
    if (n == "kvtml") return ImportFormat::Kvtml;
    if (n == "apkg") return ImportFormat::Apkg;
    return std::nullopt;
}

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
    const std::string n = lowerCase(name);
    if (n == "tsv") return ExportFormat::Tsv;
    if (n == "csv") return ExportFormat::Csv;
    if (n == "kvtml") return ExportFormat::Kvtml;
    return std::nullopt;
}

ImportFormat importFormatOf(const std::string& path) {
    const std::string e = extensionOf(path);
    if (e == "csv") return ImportFormat::Csv;
    if (e == "kvtml" || e == "xml") return ImportFormat::Kvtml;
    if (e == "apkg") return ImportFormat::Apkg;
    return ImportFormat::Tsv;
}

ExportFormat exportFormatOf(const std::string& path) {
    const std::string e = extensionOf(path);
    if (e == "csv") return ExportFormat::Csv;
    if (e == "kvtml" || e == "xml") return ExportFormat::Kvtml;
    return ExportFormat::Tsv;
}

ImportSummary importDeck(const ImportRequest& request, ImportContext& context, const ImportProgress& progress) {
    ImportSummary summary;
    const std::string& deckPath = request.deckPath;
    // A bare deck name is placed in the current folder ".".
    const std::string folder = folderOf(deckPath).empty() ? std::string(".") : folderOf(deckPath);
    if (!isDeckName(deckPath)) {
        summary.error = "The new deck's name \"" + fileNameOf(deckPath) + "\" does not end in \".kds\".";
        return summary;
    }
    if (!folderExists(folder) || !isFolderWritable(folder)) {
        summary.error = "The folder " + folder + " cannot be written, so no deck was made there.";
        return summary;
    }
    // Either the .kds or its data file existing counts as an existing deck, so a leftover data
    // file is not taken over by a new deck.
    if (!request.replace && (fileExists(deckPath) || fileExists(deckDataPath(deckPath)))) {
        summary.error = "The deck " + deckPath + " already exists; it was not replaced.";
        return summary;
    }

    // The first progress call can cancel before anything is read.
    if (progress && !progress(ImportPhase::Reading, 0, 1)) {
        summary.error = "The import was cancelled; no deck was made.";
        return summary;
    }
    // An explicit format takes precedence over the file's extension.
    const ImportFormat format = request.format.value_or(importFormatOf(request.file));
    // The scratch folder is made for every format, but its failure stops only a package import.
    ScratchFolder scratch(context.tempFolder);
    if (format == ImportFormat::Apkg && scratch.path().empty()) {
        summary.error = "No scratch folder could be made in " + context.tempFolder + ", so nothing was imported.";
        return summary;
    }
    const ImportResult read = readCards(request.file, format, scratch.path());
    if (!read.ok()) {
        summary.error = *read.error;
        return summary;
    }

    DeckBuildOptions options;
    options.deckPath = deckPath;
    options.category = request.category;
    const DeckSettings defaults;
    options.leitnerBoxes = defaults.LeitnerBoxes;
    options.leitnerInterval = defaults.LeitnerInterval;
    options.leitnerRatio = defaults.LeitnerRatio;
    bool cancelled = false;
    // The lambda passes the callback's answer back to buildDeck and also keeps it in cancelled,
    // which is checked once the build returns.
    const BuiltDeck built = buildDeck(read, options, [&](int done, int total) {
        cancelled = progress && !progress(ImportPhase::Building, done, total);
        return !cancelled;
    });
    // The skipped rows and warnings are copied before the cancel check, so a cancelled summary
    // still lists them.
    summary.skipped = built.skipped;
    summary.cardsPastLimit = built.cardsPastLimit;
    summary.warnings = built.warnings;
    if (cancelled) {
        summary.error = "The import was cancelled; no deck was made.";
        return summary;
    }
    // If every card was skipped, no deck is made.
    if (built.pairs == 0) {
        summary.error = "No card of " + request.file + " could be made a pair, so no deck was made.";
        return summary;
    }

    // The total counts each media file plus one for the source file. Answers from this phase on
    // are ignored, so the writing cannot be cancelled halfway.
    if (progress) progress(ImportPhase::Writing, 0, int(built.files.size()) + 1);
    // The old deck's files are deleted before anything new is written, so its pair files cannot
    // mix with the new ones.
    if (request.replace) deleteDeckFiles(deckPath);
    if (!writeFileAtomically(deckPath, built.sourceText)) {
        summary.error = "The deck " + deckPath + " could not be written.";
        return summary;
    }
    int copied = 0;
    for (const PairFileCopy& file : built.files) {
        const std::optional<std::string> bytes = readWholeFile(file.from);
        // A media file that cannot be copied becomes a warning, and the deck is kept without it.
        if (!bytes || !writeFileAtomically(file.to, *bytes)) {
            summary.warnings.push_back("The file " + fileNameOf(file.from) + " could not be copied to " + file.to + ".");
        }
        // Progress counts from 1 to files.size() here. The data-file write below is not reported.
        if (progress) progress(ImportPhase::Writing, ++copied, int(built.files.size()) + 1);
    }
    // With no imported records and no large pairs, no data file is written at all.
    if ((!built.records.empty() || built.largePairs) && !writeDataFile(deckPath, built, context)) {
        // Without its data file the deck would lose the large pairs or the
        // imported records at its first opening: nothing half-made stays.
        deleteDeckFiles(deckPath);
        summary.error = "The deck data file " + deckDataPath(deckPath) + " could not be written, so no deck was made.";
        return summary;
    }
    // The counts are filled in only after every write succeeded.
    summary.pairs = built.pairs;
    summary.pictures = built.pictures;
    summary.sounds = built.sounds;
    return summary;
}

std::string importSummaryText(const ImportSummary& summary, const std::string& deckPath) {
    std::string text;
    if (summary.ok()) {
        // The skipped count leaves out the one row that reports the cards past the limit. For
        // example, 3 skipped rows with cardsPastLimit 95000 print "2 notes skipped" followed by
        // the limit clause.
        text = "Imported " + plural(summary.pairs, "pair", "pairs") + " (" + plural(summary.pictures, "picture", "pictures") +
               ", " + plural(summary.sounds, "sound", "sounds") + ") into " + deckPath + "; " +
               plural(int(summary.skipped.size()) - (summary.cardsPastLimit > 0 ? 1 : 0), "note", "notes") + " skipped";
        if (summary.cardsPastLimit > 0)
            text += ", and the " + plural(summary.cardsPastLimit, "card", "cards") + " after the " +
                    std::to_string(kMaxDeckPairs) + "th left out";
        text += ".\n";
    } else {
        // On failure the summary starts with the error line, followed by any skipped rows and
        // warnings gathered before it.
        text = *summary.error + "\n";
    }
    for (const SkippedRow& row : summary.skipped) text += "Skipped: " + row.reason + "\n";
    for (const std::string& warning : summary.warnings) text += "Note: " + warning + "\n";
    return text;
}

std::optional<std::string> exportTargetProblem(const std::string& deckPath, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Both folders are made absolute and resolved as far as they exist, so "out.tsv" and
    // "./out.tsv" count as the same folder.
    const fs::path deckFolder = fs::weakly_canonical(fs::absolute(folderOf(deckPath).empty() ? "." : folderOf(deckPath)), error);
    const fs::path targetFolder = fs::weakly_canonical(fs::absolute(folderOf(target).empty() ? "." : folderOf(target)), error);
    // A target in any other folder cannot be one of the deck's files.
    if (deckFolder != targetFolder) return std::nullopt;
    // Names are compared in upper case, so "WORDS.kdd" matches the deck "words.kds".
    const std::string base = upperCase(fileNameOf(deckBasePath(deckPath)));
    const std::string name = upperCase(fileNameOf(target));
    bool own = false;
    // This branch matches the base plus exactly four characters, such as "WORDS.KDS", "WORDS.KDD"
    // or "WORDS.INT".
    if (name.size() == base.size() + 4 && name.starts_with(base)) {
        const std::string extension = name.substr(base.size());
        own = extension == ".KDS" || extension == ".KDD" || extension == ".INT";
    } else if (name.size() > base.size() + 3 && name.starts_with(base) &&
               (name[base.size()] == 'Q' || name[base.size()] == 'A')) {
        // After "Q" or "A", at least one digit and then a dot must follow. "WORDSQ12.RTF" is the
        // deck's own file, while "WORDSQ.RTF" and "WORDSQ12" are not.
        std::size_t i = base.size() + 1;
        const std::size_t digits = i;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
        own = i > digits && i < name.size() && name[i] == '.';
    }
    if (!own) return std::nullopt;
    return "The file " + target + " belongs to the deck " + deckPath + "; the cards were not written over it.";
}

ExportSummary exportCards(const DeckCards& cards, const std::string& path, ExportFormat format) {
    ExportSummary summary;
    summary.warnings = cards.warnings;
    bool written = false;
    switch (format) {
        case ExportFormat::Tsv:
        case ExportFormat::Csv: {
            // Each pair with any picture or sound is counted once, for a single warning about the
            // dropped media.
            int withFiles = 0;
            for (const ImportedCard& card : cards.cards)
                if (!card.questionPicture.empty() || !card.answerPicture.empty() || !card.questionSound.empty() ||
                    !card.answerSound.empty())
                    ++withFiles;
            if (withFiles > 0)
                summary.warnings.push_back("The pictures and sounds of " + plural(withFiles, "pair", "pairs") +
                                           " were not written: separated text holds only texts.");
            // The texts are still written, with commas for CSV and tabs for TSV.
            written = writeDelimitedTextFile(path, cards.cards,
                                             format == ExportFormat::Csv ? TextSeparator::Comma : TextSeparator::Tab);
            break;
        }
        case ExportFormat::Kvtml: {
            KvtmlWriteOptions options;
            // The title is the target's file name without its extension, and mediaFolder is the
            // target's absolute folder.
            options.title = fileNameOf(deckBasePath(path));
            options.mediaFolder = absolutePath(folderOf(path).empty() ? "." : folderOf(path));
            written = writeKvtmlFile(path, cards.cards, options);
            break;
        }
    }
    // After a failed write, cards stays 0 and the warnings gathered so far are kept.
    if (!written) {
        summary.error = "The file " + path + " could not be written.";
        return summary;
    }
    summary.cards = int(cards.cards.size());
    return summary;
}

std::string exportSummaryText(const ExportSummary& summary, const std::string& path) {
    // On failure only the error line appears, and the warning lines follow either way.
    std::string text = summary.ok() ? "Exported " + plural(summary.cards, "pair", "pairs") + " to " + path + ".\n"
                                    : *summary.error + "\n";
    for (const std::string& warning : summary.warnings) text += "Note: " + warning + "\n";
    return text;
}
