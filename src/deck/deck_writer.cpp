#include "deck/deck_writer.h"

#include "deck/source_lines.h"
#include "util/atomic_file.h"
#include "util/folders.h"
#include "util/profile_file.h"
#include "util/user_interface.h"

#include <memory>
#include <optional>
#include <string_view>

#include <sys/stat.h>

namespace {

constexpr std::string_view kSection = "Kardomat";

std::string rightAligned(int value, int width) {
    std::string s = std::to_string(value);
    if (s.size() < std::size_t(width)) s.insert(0, std::size_t(width) - s.size(), ' ');
    return s;
}

// The settings block written ahead of the settings lines carried over from an
// older deck's source file.
std::vector<std::string> conversionBlock(const DeckSettings& s) {
    return {"[Kardomat]",
            "RangeName=",
            "QLeft=" + rightAligned(s.QLeft, 4),
            "QTop=" + rightAligned(s.QTop, 4),
            "QWidth=" + rightAligned(s.QWidth, 4),
            "QHeight=" + rightAligned(s.QHeight, 4),
            "ALeft=" + rightAligned(s.ALeft, 4),
            "ATop=" + rightAligned(s.ATop, 4),
            "AWidth=" + rightAligned(s.AWidth, 4),
            "AHeight=" + rightAligned(s.AHeight, 4),
            "QFontName=Arial",
            "QFontSize=" + rightAligned(s.QFontSize, 4),
            "QFontStyle=fsBold",
            "QFontColor=" + rightAligned(s.QFontColor, 4),
            "AFontName=Arial",
            "AFontSize=" + rightAligned(s.AFontSize, 4),
            "AFontStyle=fsBold",
            "AFontColor=" + rightAligned(s.AFontColor, 4)};
}

// Ends the batch of a file written for the close. When the write failed, the
// changes are dropped, so that nothing reaches the disk later on its own
// after the user was told the old contents were kept.
bool commit(ProfileFile& file, std::vector<std::string>& failed) {
    if (file.endBatch()) return true;
    file.reload();
    failed.push_back(file.path());
    return false;
}

// The study-record lines of a records file: from the first line that begins
// "?&A" to the end, as they stand.
std::vector<std::string> recordLinesOf(const ProfileFile& file) {
    const std::string text = file.text();
    std::vector<std::string> lines;
    SourceLineReader reader(text, text.size());
    bool found = false;
    for (std::string_view line; reader.next(line);) {
        found = found || (line.size() >= 3 && line[1] == '&' && line[2] == 'A');
        if (found) lines.emplace_back(line);
    }
    return lines;
}

// The deck data file and, when the records live apart, the per-student file:
// each emptied, filled and put on disk in one write.
void writeDataFiles(Deck& deck, SettingsScope& scope, UserInterface& ui, const DeckWriteRequest& request,
                    std::vector<std::string>& failed) {
    ProfileFile dataFile(deck.dataPath);
    std::unique_ptr<ProfileFile> studentFile;
    if (deck.recordsPath != deck.dataPath) studentFile = std::make_unique<ProfileFile>(deck.recordsPath);

    dataFile.beginBatch();
    if (studentFile) studentFile->beginBatch();
    // The records of studying without a student ID stay in the deck data
    // file, with the day they were last used, while a student's go elsewhere.
    std::optional<std::string> ownLastDayUsed;
    std::vector<std::string> ownRecords;
    if (studentFile) {
        if (dataFile.hasKey(kSection, "LastDayUsed"))
            ownLastDayUsed = dataFile.readString(kSection, "LastDayUsed", "", 256);
        ownRecords = recordLinesOf(dataFile);
    }
    dataFile.clear();
    SettingsContext ctx = deckSettingsContext(deck, scope, ui, dataFile, studentFile.get(), request.kind,
                                              request.currentPair, request.reopenCycle);
    writeDeckSettings(scope.settings, ctx);
    writeStudyRecords(deck.records, dataFile, studentFile.get(), request.today);
    if (studentFile) {
        if (ownLastDayUsed)
            dataFile.writeString(kSection, "LastDayUsed", *ownLastDayUsed);
        else
            dataFile.writeInt(kSection, "LastDayUsed", request.today);
        if (!ownRecords.empty()) dataFile.appendLines(ownRecords);
    }

    commit(dataFile, failed);
    if (studentFile) commit(*studentFile, failed);
}

// The line end of a text: that of its first line, "\r\n" when it has none.
std::string_view lineEndOf(std::string_view text) {
    const auto at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? std::string_view("\r\n") : std::string_view("\r");
}

struct SourceText {
    std::string bytes;
    std::vector<int> lostPairs;  // pairs left out, in order
};

// The deck source file as the close writes it.
SourceText composeSource(const Deck& deck, const PendingPair* pending, std::string_view eol) {
    SourceText out;
    out.bytes.append("[Kardomat]").append(eol).append("IntroAudio=").append(deck.introAudio).append(eol);
    for (int i = 1; i <= deck.pairCount; ++i) {
        const bool usePending = pending && pending->number == i;
        const std::string_view pair = usePending ? std::string_view(pending->text) : deck.pairStore->pairView(i - 1);
        const auto separator = pair.find(kPairSeparator);
        const std::string_view question = pair.substr(0, separator);
        const std::string_view answer =
            separator == std::string_view::npos ? std::string_view() : pair.substr(separator + kPairSeparator.size());
        const auto qEquals = question.find('=');
        const auto aEquals = answer.find('=');
        if (separator == std::string_view::npos || qEquals == std::string_view::npos ||
            aEquals == std::string_view::npos) {
            out.lostPairs.push_back(i);
            continue;
        }
        const std::string number = std::to_string(i);
        out.bytes.append("Q").append(number).append(question.substr(qEquals)).append(eol);
        out.bytes.append("A").append(number).append(answer.substr(aEquals)).append(eol);
    }
    return out;
}

// Rewrites the deck source file. False when it could not be written.
bool rewriteSource(const Deck& deck, const PendingPair* pending, std::vector<int>& lostPairs) {
    const std::optional<std::string> old = readWholeFile(deck.sourcePath);
    SourceText text = composeSource(deck, pending, lineEndOf(old ? std::string_view(*old) : std::string_view()));
    if (!writeFileAtomically(deck.sourcePath, text.bytes)) return false;
    lostPairs = std::move(text.lostPairs);
    return true;
}

}  // namespace

bool writeSettingsIntoDataFile(DeckSettings& settings, SettingsContext& ctx) {
    writeDeckSettings(settings, ctx);
    return ctx.dataFile.flush();
}

std::string copyIntoStatsFolder(const std::string& path, const std::string& statsFolder) {
    const std::string copy = joinPath(statsFolder, fileNameOf(path));
    if (!fileExists(path) || fileExists(copy)) return copy;
    // The copy of a read-only deck's file must be writable.
    const auto bytes = readWholeFile(path);
    if (bytes && writeFileAtomically(copy, *bytes)) {
        struct stat st {};
        if (::stat(copy.c_str(), &st) == 0) ::chmod(copy.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    return copy;
}

void createRecordsFile(const std::string& path) {
    if (!fileExists(path)) appendToFile(path, "");
}

bool appendConvertedSettings(ProfileFile& recordsFile, const DeckSettings& settings,
                             const std::vector<std::string>& carriedLines) {
    std::vector<std::string> lines = conversionBlock(settings);
    lines.insert(lines.end(), carriedLines.begin(), carriedLines.end());
    return recordsFile.appendLines(lines);
}

bool raisePairLimit(ProfileFile& dataFile) {
    dataFile.flush();
    dataFile.writeInt(kSection, "TwoKLimit", 0);
    if (dataFile.flush()) return true;
    dataFile.reload();
    return false;
}

bool appendRecordLines(ProfileFile& recordsFile, const std::vector<std::string>& lines) {
    return lines.empty() || recordsFile.appendLines(lines);
}

void flushDeckFiles(ProfileFile& dataFile, ProfileFile& recordsFile) {
    dataFile.flush();
    recordsFile.flush();
}

DeckWriteResult writeDeck(Deck& deck, SettingsScope& scope, UserInterface& ui, const DeckWriteRequest& request) {
    DeckWriteResult result;
    if (request.kind == DeckKind::Test || !deck.pairStore) return result;
    writeDataFiles(deck, scope, ui, request, result.failedFiles);
    if (request.rewriteSource && !rewriteSource(deck, request.pendingPair, result.lostPairs))
        result.failedFiles.push_back(deck.sourcePath);
    return result;
}

void reportDeckWrite(UserInterface& ui, const DeckWriteResult& result) {
    // A pair is lost only once the new file is on disk without it.
    for (int i : result.lostPairs)
        ui.showMessage("Pair " + std::to_string(i) +
                       " Could Not Be Successfully Stored Back Into The .KDS File And Was Lost.");
    for (const std::string& path : result.failedFiles)
        ui.showMessage("The File " + path + " Could Not Be Written.  Its Previous Contents Have Been Kept.");
}

bool writeStudyRecords(const StudyRecordStore& records, ProfileFile& deckDataFile, ProfileFile* studentFile,
                       int today) {
    ProfileFile* target = &deckDataFile;
    bool ok = true;
    if (studentFile) {
        studentFile->clear();
        studentFile->writeInt(kSection, "LastDayUsed", today);
        ok = studentFile->flush();
        target = studentFile;
    } else {
        // LastDayUsed must be on disk before the lines are appended, so that no
        // buffered settings write lands after them.
        deckDataFile.writeInt(kSection, "LastDayUsed", today);
        ok = deckDataFile.flush();
    }
    return target->appendLines(records.recordLines()) && ok;
}
