#include "deck/deck_writer.h"

#include "deck/source_lines.h"
#include "util/atomic_file.h"
#include "util/encoding.h"
#include "util/folders.h"
#include "util/memory_hints.h"
#include "util/profile_file.h"
#include "util/user_interface.h"

#include <cstddef>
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

// The study-record lines of a records file: from the first line that begins
// "?&A" to the end, as they stand.
std::vector<std::string> recordLinesOf(const ProfileFile& file) {
    std::vector<std::string> lines;
    bool found = false;
    for (std::size_t i = 0; i < file.lineCount(); ++i) {
        const std::string_view line = file.line(i);
        found = found || (line.size() >= 3 && line[1] == '&' && line[2] == 'A');
        if (found) lines.emplace_back(line);
    }
    return lines;
}

// The deck data file and, when the records live apart, the per-student file,
// as the close writes them. False when the data file's own records had to be
// kept but it could not be read.
bool composeDataFiles(Deck& deck, SettingsScope& scope, UserInterface& ui, const DeckWriteRequest& request,
                      std::vector<FileContents>& files) {
    ProfileFile dataFile(deck.dataPath);
    std::unique_ptr<ProfileFile> studentFile;
    if (deck.recordsPath != deck.dataPath) studentFile = std::make_unique<ProfileFile>(deck.recordsPath);

    // Nothing reaches the disk from here: the texts are taken at the end.
    dataFile.beginBatch();
    if (studentFile) studentFile->beginBatch();
    // The records of studying without a student ID stay in the deck data
    // file, with the day they were last used, while a student's go elsewhere.
    std::optional<std::string> ownLastDayUsed;
    std::vector<std::string> ownRecords;
    if (studentFile) {
        if (dataFile.unreadable()) return false;
        if (dataFile.hasKey(kSection, "LastDayUsed"))
            ownLastDayUsed = dataFile.readString(kSection, "LastDayUsed", "", 256);
        ownRecords = recordLinesOf(dataFile);
    }
    // Without a student everything in the data file comes from memory, so a
    // file that cannot be read just now is still replaced whole.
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

    files.push_back({dataFile.path(), dataFile.text()});
    dataFile.reload();  // written with the set, not on its own
    if (studentFile) {
        files.push_back({studentFile->path(), studentFile->text()});
        studentFile->reload();
    }
    return true;
}

// The line end of a text: that of its first line, "\r\n" when it has none.
std::string_view lineEndOf(std::string_view text) {
    const auto at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? std::string_view("\r\n") : std::string_view("\r");
}

// A pair text as the rewrite writes it: each line from its first "=" on.
struct PairLines {
    std::string_view question, answer;
};
std::optional<PairLines> splitPair(std::string_view pair) {
    const auto separator = pair.find(kPairSeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view question = pair.substr(0, separator);
    const std::string_view answer = pair.substr(separator + kPairSeparator.size());
    const auto qEquals = question.find('=');
    const auto aEquals = answer.find('=');
    if (qEquals == std::string_view::npos || aEquals == std::string_view::npos) return std::nullopt;
    return PairLines{question.substr(qEquals), answer.substr(aEquals)};
}

struct SourceText {
    std::string bytes;
    std::vector<int> lostPairs;  // pairs left out, in order
};

// The deck source file as the close writes it.
SourceText composeSource(const Deck& deck, const PendingPair* pending, std::string_view eol, bool toUtf8) {
    SourceText out;
    // Room for it all at once: each pair's text loses its separator and gains
    // two line ends and at most its number twice over.
    std::size_t room = 32 + deck.introAudio.size() + 2 * eol.size();
    for (int i = 1; i <= deck.pairCount; ++i) {
        const bool usePending = pending && pending->number == i;
        room += (usePending ? pending->text.size() : deck.pairStore->pairView(i - 1).size()) + 2 * eol.size() + 24;
    }
    out.bytes.reserve(room);
    adviseLargePages(out.bytes.data(), out.bytes.capacity());
    out.bytes.append("[Kardomat]").append(eol).append("IntroAudio=");
    out.bytes.append(toUtf8 ? windows1252ToUtf8(deck.introAudio) : deck.introAudio).append(eol);
    std::string converted;
    for (int i = 1; i <= deck.pairCount; ++i) {
        const bool usePending = pending && pending->number == i;
        std::string_view pair = usePending ? std::string_view(pending->text) : deck.pairStore->pairView(i - 1);
        if (toUtf8 && !usePending) {
            converted = windows1252ToUtf8(pair);
            pair = converted;
        }
        const std::optional<PairLines> lines = splitPair(pair);
        if (!lines) {
            out.lostPairs.push_back(i);
            continue;
        }
        const std::string number = std::to_string(i);
        out.bytes.append("Q").append(number).append(lines->question).append(eol);
        out.bytes.append("A").append(number).append(lines->answer).append(eol);
    }
    return out;
}

// The line end of the deck source file as it is now, "\r\n" when it cannot be
// read. Only as much of it is read as that takes: the start, or more of it
// while the start holds no line end with the byte after it.
std::string_view oldLineEnd(const std::string& path) {
    for (std::size_t limit = 4096;; limit *= 16) {
        const FileReadResult start = readFileStart(path, limit);
        if (!start.ok()) return lineEndOf({});
        const auto at = start.bytes.find_first_of("\r\n");
        if (start.bytes.size() < limit || (at != std::string::npos && at + 1 < start.bytes.size()))
            return lineEndOf(start.bytes);
    }
}

// The deck source file as the close rewrites it, keeping the old file's line ends.
SourceText rewrittenSource(const Deck& deck, const PendingPair* pending, bool toUtf8) {
    return composeSource(deck, pending, oldLineEnd(deck.sourcePath), toUtf8);
}

// Makes the copy of a read-only deck's file in the stats folder, the first
// time. False when the file is there but cannot be read: an empty copy would
// stand for it from then on.
bool makeStatsCopy(const std::string& path, const std::string& copy, UserInterface& ui) {
    if (fileExists(copy)) return true;
    const FileReadResult read = readFile(path);
    if (read.error == FileReadError::Missing) return true;
    if (!read.ok()) {
        reportUnreadableFile(ui, path, read.error);
        return false;
    }
    // The copy of a read-only deck's file must be writable.
    if (writeFileAtomically(copy, read.bytes)) {
        struct stat st {};
        if (::stat(copy.c_str(), &st) == 0) ::chmod(copy.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    return true;
}

}  // namespace

bool writeSettingsIntoDataFile(DeckSettings& settings, SettingsContext& ctx) {
    writeDeckSettings(settings, ctx);
    return ctx.dataFile.flush();
}

void reportUnreadableFile(UserInterface& ui, const std::string& path, FileReadError error) {
    ui.messageBox("Error", fileReadErrorMessage(path, error), MessageIcon::Error, MessageButtons::Ok);
}

bool claimDeckFiles(Deck& deck, const std::string& statsFolder, UserInterface& ui) {
    if (deck.readOnly) {
        forceFolders(statsFolder);
        const bool separate = deck.recordsPath != deck.dataPath;
        // A path that is a copy already (the records path kept over the
        // editor's reopen) stays as it is.
        const auto copyOf = [&statsFolder](const std::string& path) {
            return folderOf(path) == joinPath(statsFolder, "") ? path : statsCopyPath(path, statsFolder);
        };
        const std::string records = copyOf(deck.recordsPath);
        const std::string data = separate ? copyOf(deck.dataPath) : records;
        if (records != deck.recordsPath && !makeStatsCopy(deck.recordsPath, records, ui)) return false;
        if (separate && data != deck.dataPath && !makeStatsCopy(deck.dataPath, data, ui)) return false;
        deck.recordsPath = records;
        deck.dataPath = data;
    }

    if (deck.lock.acquire(deckLockPath(deck.recordsPath)) == FileLock::Result::Busy) {
        ui.messageBox("Deck In Use",
                      deck.openedPath +
                          " Is Already Open In Another Copy Of Kardomat Or In kardomat-deck, Perhaps By Another "
                          "User.  Close It There First: Otherwise The Study Records Of One Would Overwrite Those "
                          "Of The Other.",
                      MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    // No lock file could be made (the folder was writable a moment ago): the
    // deck still opens, unguarded, as it would where locks are not kept.

    const std::string journal = deckJournalPath(deck.recordsPath);
    if (!completeInterruptedWrite(journal)) {
        ui.messageBox("Error",
                      "The Last Save Of " + deck.openedPath +
                          " Was Interrupted And Cannot Be Completed Now.  The Deck Is Not Opened, So That Nothing "
                          "Is Lost.  Check That The File " + journal + " And Its Folder Can Be Read And Written, "
                          "Then Open The Deck Again.",
                      MessageIcon::Error, MessageButtons::Ok);
        deck.lock.release();
        return false;
    }
    for (const std::string& path : {deck.dataPath, deck.recordsPath, deck.sourcePath, journal})
        removeLeftoverTemporaries(path);
    return true;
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
    std::vector<FileContents> files;
    const bool composed = composeDataFiles(deck, scope, ui, request, files);
    SourceText source;
    if (request.rewriteSource && request.sourceText) {
        files.push_back({deck.sourcePath, *request.sourceText});
    } else if (request.rewriteSource) {
        source = rewrittenSource(deck, request.pendingPair, request.convertToUtf8);
        files.push_back({deck.sourcePath, std::move(source.bytes)});
    }
    const SetWriteResult written =
        composed ? writeFilesTogether(deckJournalPath(deck.recordsPath), files) : SetWriteResult::NotWritten;
    switch (written) {
        case SetWriteResult::Written:
            result.lostPairs = std::move(source.lostPairs);
            break;
        case SetWriteResult::NotWritten:
            result.failedFiles.push_back(deck.dataPath);
            if (deck.recordsPath != deck.dataPath) result.failedFiles.push_back(deck.recordsPath);
            if (request.rewriteSource) result.failedFiles.push_back(deck.sourcePath);
            break;
        case SetWriteResult::Interrupted:
            result.interrupted = true;
            break;
    }
    result.deckPath = deck.openedPath;
    return result;
}

std::vector<int> pairsLostByRewrite(const Deck& deck, const PendingPair* pending) {
    std::vector<int> lost;
    if (!deck.pairStore) return lost;
    for (int i = 1; i <= deck.pairCount; ++i) {
        const bool usePending = pending && pending->number == i;
        if (!splitPair(usePending ? std::string_view(pending->text) : deck.pairStore->pairView(i - 1))) lost.push_back(i);
    }
    return lost;
}

void reportDeckWrite(UserInterface& ui, const DeckWriteResult& result) {
    // A pair is lost only once the new file is on disk without it.
    for (int i : result.lostPairs)
        ui.showMessage("Pair " + std::to_string(i) +
                       " Could Not Be Successfully Stored Back Into The .KDS File And Was Lost.");
    for (const std::string& path : result.failedFiles)
        ui.showMessage("The File " + path + " Could Not Be Written.  Its Previous Contents Have Been Kept.");
    if (result.interrupted)
        ui.showMessage("The Files Of " + result.deckPath +
                       " Could Not All Be Put In Place.  This Will Be Completed When The Deck Is Next Opened.");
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
