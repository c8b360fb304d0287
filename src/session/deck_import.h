#pragma once
// Import and export: a new deck made from another program's file, and the
// open deck written out in another program's format. Shared by File > Import
// and File > Export and by `kardomat-deck import` and `export`; neither shows
// anything itself: the callers show or print the summary.

#include "formats/deck_building.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AppProfile;
struct AppSettings;
class Clock;
class ShuffleGenerator;
class UserInterface;

enum class ImportFormat { Tsv, Csv, Kvtml, Apkg };
enum class ExportFormat { Tsv, Csv, Kvtml };

/// "tsv", "csv", "kvtml", "apkg" (any case); nothing for another name.
std::optional<ImportFormat> importFormatNamed(std::string_view name);
std::optional<ExportFormat> exportFormatNamed(std::string_view name);
/// The format a file's extension names: .csv, .kvtml (and .xml), .apkg; any
/// other name is read as tab-separated text (whose reader also finds commas).
ImportFormat importFormatOf(const std::string& path);
/// .csv and .kvtml (and .xml) name theirs; anything else is tab-separated.
ExportFormat exportFormatOf(const std::string& path);

/// What an import writes besides the deck: the application settings keys a
/// deck's settings carry, the user interface the deck settings checks talk
/// to, the clock and the identifiers of new records.
struct ImportContext {
    AppProfile& appFile;
    AppSettings& app;
    UserInterface& ui;
    const Clock& clock;
    ShuffleGenerator& shuffle;
    /// A folder where the import may make a scratch folder of its own (for a
    /// package's pictures and sounds); it is removed again.
    std::string tempFolder;
};

struct ImportRequest {
    std::string file;
    std::optional<ImportFormat> format;  // nothing: by the file's extension
    std::string deckPath;                // the new deck source file (.kds)
    std::string category;                // for the cards without a category
    bool replace = false;                // an existing deck of that name is replaced
};

/// The phases an import reports to its progress callback.
enum class ImportPhase { Reading, Building, Writing };
/// Called now and then; false asks the import to stop (nothing is written
/// once it stopped before writing).
using ImportProgress = std::function<bool(ImportPhase phase, int done, int total)>;

struct ImportSummary {
    /// Set when no deck was made; a whole English sentence.
    std::optional<std::string> error;
    int pairs = 0;
    int pictures = 0;
    int sounds = 0;
    std::vector<SkippedRow> skipped;
    /// Cards left out because a deck holds at most 5000 pairs (one of the
    /// skipped rows says so).
    int cardsPastLimit = 0;
    std::vector<std::string> warnings;
    bool ok() const { return !error.has_value(); }
};

/// Reads `request.file`, makes the deck of its cards and writes it: the deck
/// source file, the pictures and sounds beside it under the pair file names,
/// and, when some card came with a study state or some pair needs the large
/// pair mode, the deck data file with the default settings and the records.
/// Refuses (with an error, writing nothing) a deck name that does not end in
/// ".kds", a folder that cannot be written, an existing deck unless
/// `replace` (whose files are then removed first), a file that gives no card.
/// Files are written only into the deck's folder.
ImportSummary importDeck(const ImportRequest& request, ImportContext& context, const ImportProgress& progress = {});

/// "Imported 12 pairs (2 pictures, 1 sound) into <deck>; 1 note skipped."
/// (with ", and the 95000 cards after the 5000th left out" before the stop
/// when the file held more than a deck holds), followed by one line per skipped note and per warning ("Skipped: <reason>",
/// "Note: <warning>"); lines end with "\n".
std::string importSummaryText(const ImportSummary& summary, const std::string& deckPath);

struct ExportSummary {
    std::optional<std::string> error;
    int cards = 0;
    std::vector<std::string> warnings;
    bool ok() const { return !error.has_value(); }
};

/// Why `target` must not take the export of the deck at `deckPath`: it is one
/// of the deck's own files (its source, data or introduction file, or a pair
/// file: the deck's base name, "Q" or "A", a number, an extension; letter case
/// ignored, as the program finds them). Nothing when it may.
std::optional<std::string> exportTargetProblem(const std::string& deckPath, const std::string& target);

/// Writes `cards` to `path` in `format` (the file replaced in one step).
ExportSummary exportCards(const DeckCards& cards, const std::string& path, ExportFormat format);

/// "Exported 12 pairs to <path>." and a line "Note: <warning>" per warning.
std::string exportSummaryText(const ExportSummary& summary, const std::string& path);
