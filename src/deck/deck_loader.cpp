#include "deck/deck_loader.h"

#include "deck/deck_writer.h"
#include "deck/source_check.h"
#include "deck/source_lines.h"
#include "deck/tags.h"
#include "util/atomic_file.h"
#include "util/encoding.h"
#include "util/folders.h"
#include "util/profile_file.h"
#include "util/text.h"

#include <algorithm>

namespace {

constexpr std::string_view kSection = "Kardomat";

const char* const kOversizeText =
    "For Performance Considerations, Kardomat Limits The Deck Size To 5000 Question/Answer Pairs.  This Deck "
    "Exceeds That Limit - Only The First 5000 Pairs Will Be Loaded.  DO NOT MAKE ANY EDITS TO THIS DECK WHILE IT "
    "IS OPEN - IF YOU DO, THE FILE WILL BE TRUNCATED TO THE FIRST 5000 PAIRS!!!!";


// A settings line of an older deck that is carried into a new records file:
// not one whose second character is "l" (AllowMulti, ...) nor one whose fifth
// is "C" (ShowCountdown, ...).
bool carriedIntoRecords(std::string_view line) {
    if (line.size() >= 2 && line[1] == 'l') return false;
    if (line.size() >= 5 && line[4] == 'C') return false;
    return true;
}

// What the first pass over the source file finds.
struct FirstPass {
    int pairCount = 0;
    bool oversize = false;
    std::vector<std::string> settingsLines;  // settings lines (older decks), in order
    std::string introAudio;                  // IntroAudio of the file's [Kardomat] section
};

FirstPass scanSource(std::string_view text) {
    FirstPass pass;
    bool inSection = false, introSeen = false;
    SourceLineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        const SourceLineClass kind = classifySourceLine(line);
        if (kind == SourceLineClass::Pair) {
            if ((line[0] == 'Q' || line[0] == 'q') && !pass.oversize) {
                if (pass.pairCount == kMaxPairs)
                    pass.oversize = true;  // the count ends here; IntroAudio may still follow
                else
                    ++pass.pairCount;
            }
            continue;
        }
        // IntroAudio is read the way a settings file is: the first such key of
        // the [Kardomat] section, blanks and letter case ignored.
        const std::string_view trimmed = trimBlanks(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            inSection = equalsNoCase(trimBlanks(trimmed.substr(1, close == std::string_view::npos ? close : close - 1)), kSection);
        } else if (inSection && !introSeen && !trimmed.empty() && trimmed.front() != ';') {
            const auto eq = trimmed.find('=');
            if (eq != std::string_view::npos && equalsNoCase(trimBlanks(trimmed.substr(0, eq)), "IntroAudio")) {
                pass.introAudio = std::string(trimBlanks(trimmed.substr(eq + 1)).substr(0, 256));
                introSeen = true;
            }
        }
        if (kind == SourceLineClass::Settings && !pass.oversize && carriedIntoRecords(line))
            pass.settingsLines.emplace_back(line);
    }
    return pass;
}

// Reports a pair that does not fit the store. Returns after the user answered.
void reportPairTooLong(UserInterface& ui, int twoKLimit, bool smallMode, int pairNumber, ProfileFile& dataFile) {
    const std::string n = std::to_string(pairNumber);
    if (!smallMode && twoKLimit == 0) {
        ui.showMessage("Cannot Load This File. Q&&A Pair " + n +
                       " Exceeds The Maximum Total Character Limit Of 8200 Characters.  This Pair Was Probably "
                       "Constructed Outside The Kardomat Editor.  It Must Be Reduced Below The 8200 Character "
                       "Limit Before The File Can Be Opened.");
        return;
    }
    const bool raise = ui.confirm(
        "Cannot Load This File. Q&&A Pair " + n +
        " Exceeds The Currently-set Character Limit Of 2000 Characters.  This Pair Was Probably Constructed "
        "Outside The Kardomat Editor.  Would You Like To Increase The Size Limit For This Deck To 4095 Characters "
        "For Each Q AND A? IMPORTANT WARNING - DECKS CREATED OR EDITED USING THE 4095 CHARACTER LIMIT CANNOT BE "
        "OPENED BY VERSIONS OF KARDOMAT OLDER THAN 6.0.");
    // Said only once it is on disk: otherwise every reopening would ask again.
    if (raise && raisePairLimit(dataFile)) {
        ui.showMessage(
            "The Pair Character Limit Has Been Increased To 4095 Characters Per Q AND/OR A.  You May Now Reopen "
            "This File To See If It Will Fit Within The New Limits.");
    } else {
        ui.showMessage("The Q&&A Pair " + n +
                       " Exceeds The Currently-set Character Limit Of 2000 Characters.  It Must Be Reduced Below "
                       "The 2000 Character Limit Before The File Can Be Opened.");
    }
}

// Attaches the study-record lines of the records file to the pairs by order:
// the first line beginning "Q&A" belongs to pair 1, each later line to the next.
// Taken from the file's lines where they lie, without a copy of its text.
void attachRecordLines(const ProfileFile& recordsFile, Deck& deck) {
    const std::size_t count = recordsFile.lineCount();
    std::size_t i = 0;
    const auto isFirstRecord = [](std::string_view line) {
        return line.size() >= 3 && line[1] == '&' && line[2] == 'A';
    };
    while (i < count && !isFirstRecord(recordsFile.line(i))) ++i;
    for (int n = 1; i < count && n <= deck.pairCount; ++n, ++i)
        deck.recordLines[std::size_t(n)].assign(recordsFile.line(i).substr(0, kMaxRecordLine));
}

}  // namespace

bool loadDeck(Deck& deck, SettingsScope& scope, const DeckLoadRequest& request, UserInterface& ui,
              const Clock& clock, ShuffleGenerator& shuffle) {
    DeckSettings& settings = scope.settings;
    // A test deck (unpacked, its test steps taken) writes nothing next to it:
    // no data file, no records, no settings; every record starts afresh.
    const bool test = request.kind == DeckKind::Test;

    // Read first: a file that cannot be read leaves every other file alone.
    FileReadResult source = readFile(deck.sourcePath);
    if (!source.ok()) {
        reportUnreadableFile(ui, deck.sourcePath, source.error);
        deck.loadResult = DeckLoadResult::NotOpened;
        return false;
    }
    // A byte-order mark put in front by a text editor would hide the first pair.
    const std::string_view sourceText = withoutByteOrderMark(source.bytes);

    const bool recordsExisted = test || fileExists(deck.recordsPath);
    if (!test) createRecordsFile(deck.recordsPath);

    // A test reads no data file: one that is never there stands for it.
    ProfileFile dataFile(test ? std::string() : deck.dataPath);
    std::unique_ptr<ProfileFile> separateRecords;
    if (!test && deck.recordsPath != deck.dataPath) separateRecords = std::make_unique<ProfileFile>(deck.recordsPath);
    ProfileFile& recordsFile = separateRecords ? *separateRecords : dataFile;
    // A records file that cannot be read now would give every pair a fresh
    // record, and the close would write those over the real ones.
    for (const ProfileFile* file : {&dataFile, &recordsFile}) {
        if (file->unreadable()) {
            reportUnreadableFile(ui, file->path(), file->readError());
            deck.loadResult = DeckLoadResult::NotOpened;
            return false;
        }
    }

    // First pass: count the pairs; carry an older deck's settings lines over.
    FirstPass first = scanSource(sourceText);
    if (first.oversize)
        ui.messageBox("Oversize .KDS File", kOversizeText, MessageIcon::Warning, MessageButtons::Ok);
    if (!recordsExisted && !first.settingsLines.empty()) {
        appendConvertedSettings(recordsFile, settings, first.settingsLines);
        settings.LowRange = 1;
        settings.HighRange = 3;
        settings.LowLeitner = 1;
        settings.HighLeitner = 3;
        settings.RangeName.clear();
        settings.UseNamedRange = 3;
    }

    deck.pairCount = first.pairCount;
    deck.utf8 = isValidUtf8(sourceText);
    deck.capacity = deck.pairCount + kSpareSlots;
    deck.recordLines.assign(std::size_t(deck.capacity) + 1, "Z");
    deck.categories.assign(std::size_t(deck.capacity) + 1, "0");
    deck.selectedCategories.clear();
    const int twoKLimit = deck.readOnly ? 0 : dataFile.readInt(kSection, "TwoKLimit", 1);
    const bool smallMode = twoKLimit == 1;
    const std::size_t limit = pairTextLimit(smallMode);
    // Room for every pair text (the file's bytes and a separator per pair) and
    // for the spare slots, but never more than all slots at their full size.
    const PairMode mode = PairStore::modeOf(twoKLimit);
    const std::size_t slotSize = PairStore::slotSizeOf(mode);
    const std::size_t room = sourceText.size() + kPairSeparator.size() * std::size_t(deck.pairCount) +
                             std::size_t(kSpareSlots) * slotSize;
    deck.pairStore =
        std::make_unique<PairStore>(mode, deck.capacity, std::min(room, std::size_t(deck.capacity) * slotSize));

    // Second pass: the pair texts and categories.
    {
        SourceLineReader reader(sourceText);
        std::string pairText;
        pairText.reserve(deck.pairStore->slotSize() + 8);
        std::string_view line;
        bool haveLine = reader.next(line);
        int h = 0;
        while (haveLine && h < deck.pairCount) {
            if (!isQuestionLine(line)) {
                haveLine = reader.next(line);
                continue;
            }
            const std::string_view question = line;
            deck.categories[std::size_t(h) + 1] = categoryName(question);
            pairText.assign(question).append(kPairSeparator);
            std::string_view answer;
            while ((haveLine = reader.next(line)) && !isAnswerLine(line)) {}
            if (haveLine) answer = line;
            // Checked even without an answer line: a question alone may not fit either.
            if (question.size() + kPairSeparator.size() + answer.size() >= limit) {
                reportPairTooLong(ui, twoKLimit, smallMode, h + 1, dataFile);
                deck.release();  // nothing half-built stays behind
                deck.loadResult = DeckLoadResult::PairTooLong;
                return false;
            }
            pairText.append(answer);
            deck.pairStore->setPair(h, pairText);
            ++h;
            if (haveLine) haveLine = reader.next(line);
        }
    }
    // The file's text (as large as the store) is kept to the end of the load
    // on purpose. Given back here it lowers the peak only by the records read
    // after it (text and store are both whole when the last pair is stored),
    // and the hole it leaves below the store made the allocator return the
    // memory of both to the system when the deck was released, to be faulted
    // in again by the next load: measured, a load three times as long.
    attachRecordLines(recordsFile, deck);

    // Study records.
    deck.lastDayUsed = readLastDayUsed(scope.app.MultiUser == 1 ? recordsFile : dataFile, request.today);
    deck.records.allocate(deck.pairCount);
    RecordLoadInput input;
    input.pairCount = deck.pairCount;
    input.recordLines = &deck.recordLines;
    input.resume = readResume(dataFile);
    input.reopenAfterEdit = request.reopenAfterEdit;
    input.resetRecordsOnOpen = request.resetRecordsOnOpen || test;
    input.lastDayUsed = deck.lastDayUsed;
    input.today = request.today;
    const std::vector<std::string> newRecordLines = deck.records.loadRecords(input, clock, shuffle);
    if (!test) appendRecordLines(recordsFile, newRecordLines);

    // Deck settings (a test deck takes its own).
    deck.currentSide = ParsedSide{};
    if (!test) {
        SettingsContext ctx = deckSettingsContext(deck, scope, ui, dataFile, separateRecords.get(), request.kind,
                                                  request.currentPair, request.reopenAfterEdit);
        deck.loadResult = readDeckSettings(settings, ctx).loadResult;
        if (deck.loadResult != DeckLoadResult::Ok) {
            flushDeckFiles(dataFile, recordsFile);
            return true;
        }
    }

    deck.introAudio = first.introAudio;
    if (!test) flushDeckFiles(dataFile, recordsFile);
    deck.loadResult = DeckLoadResult::Ok;
    return true;
}
