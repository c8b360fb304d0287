/*
 * Keeps a per-owner daily progress log as text files in the History folder under the system
 * folder. An owner (deck path plus optional student ID) is hashed to a 16-digit hex key, and
 * historyFilePath probes up to eight names for that key, matching each file's first line against
 * the owner line. readDays parses the later lines with readDayLine into a date-ordered map, where
 * the last line of a date wins. recordProgressDay merges one day into that map, trims the oldest
 * days and rewrites the whole file in one step. historyOwnerOf and progressDayOf build the owner
 * and the day from the open deck for progressUpToNow and recordDeckProgress.
 */
#include "session/progress_history.h"

#include "state/program.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace {

// Names tried for one key: "<key>.txt", "<key>-2.txt" ... "<key>-8.txt".
constexpr int kNamesPerKey = 8;
// Numbers on a day line: date, right, wrong, three categories, nine boxes.
constexpr std::size_t kDayFields = 3 + 3 + kStatisticsBoxes;
// The owner's line is read from at most this much of a file's start.
constexpr std::size_t kOwnerLineLimit = 8192;

// FNV-1a, 64 bits: the same key for the same owner on every machine and run.
std::uint64_t ownerHash(const HistoryOwner& owner) {
    // Standard FNV-1a offset basis; each byte is XORed in and then multiplied by the FNV prime, so
    // the key depends on every byte and on their order.
    std::uint64_t hash = 14695981039346656037ULL;
    auto mix = [&hash](std::string_view text) {
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ULL;
        }
    };
    mix(owner.deckPath);
    // A zero byte between path and ID keeps path "ab" with ID "c" apart from path "a" with ID
    // "bc"; it is mixed in even when the ID is empty.
    mix(std::string_view("\0", 1));
    mix(owner.studentId);
    return hash;
}

std::string hexKey(std::uint64_t hash) {
    static const char digits[] = "0123456789abcdef";
    std::string key(16, '0');
    // Fills from the last character backwards, one nibble at a time, so the key is the hash in hex
    // with leading zeros and always 16 characters long, e.g. hash 0x1f gives "000000000000001f".
    for (int i = 15; i >= 0; --i, hash >>= 4) key[std::size_t(i)] = digits[hash & 15];
    return key;
}

std::string ownerLine(const HistoryOwner& owner) {
    // Without an ID there is no tab, so a single-user owner's line is the bare path.
    return owner.studentId.empty() ? owner.deckPath : owner.deckPath + "\t" + owner.studentId;
}

// A line break in the path or ID would split the owner line and it could never match firstLineOf
// again, so such owners, and an empty path, get no file at all.
bool writableOnOneLine(const HistoryOwner& owner) {
    const auto breaks = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    return !owner.deckPath.empty() && !breaks(owner.deckPath) && !breaks(owner.studentId);
}

// The first line of a file, without its line end; nothing when unreadable.
std::optional<std::string> firstLineOf(const std::string& path) {
    // Only the start of the file is read, so a first line longer than kOwnerLineLimit has no '\n'
    // in view and the file is never taken as this owner's.
    const FileReadResult read = readFileStart(path, kOwnerLineLimit);
    if (!read.ok()) return std::nullopt;
    const std::size_t end = read.bytes.find('\n');
    if (end == std::string::npos) return std::nullopt;  // no whole first line: not ours
    std::string line = read.bytes.substr(0, end);
    // Drops a CR so that a file with CRLF line ends still matches the owner line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool validDate(int date) {
    // Checks ranges only; for example, 20261213 splits into year 2026, month 12 and day 13.
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A day line; nothing when it is damaged in any way.
std::optional<ProgressDay> readDayLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::array<int, kDayFields> numbers{};
    std::size_t count = 0;
    std::size_t at = 0;
    // Using <= lets a line ending in a blank produce a final empty field, which is rejected, just
    // as two blanks in a row or an empty line are.
    while (at <= line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string_view field = line.substr(at, end - at);
        // Digits only, so signs are refused, and at most nine digits keeps a value below 10^9,
        // which always fits an int. A field past the last expected one is also refused.
        if (field.empty() || field.size() > 9 || count == kDayFields ||
            field.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int value = 0;
        const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (error != std::errc() || rest != field.data() + field.size()) return std::nullopt;
        numbers[count++] = value;
        // After the last field, end is line.size(), so at moves past the size and the loop stops.
        at = end + 1;
    }
    // Exactly kDayFields numbers and a plausible date, or the whole line is dropped.
    if (count != kDayFields || !validDate(numbers[0])) return std::nullopt;
    ProgressDay day;
    day.date = numbers[0];
    day.correct = numbers[1];
    day.incorrect = numbers[2];
    for (std::size_t i = 0; i < 3; ++i) day.learningCategories[i] = numbers[3 + i];
    // Boxes follow the date, the two answer counts and the three categories, so they start at
    // index 6.
    for (std::size_t i = 0; i < std::size_t(kStatisticsBoxes); ++i) day.boxes[i] = numbers[6 + i];
    return day;
}

std::string dayLine(const ProgressDay& day) {
    // Negative counts are written as 0, so every written line passes readDayLine's digits-only
    // test. The date is written unchanged because recordProgressDay has already validated it.
    std::string line = std::to_string(day.date) + " " + std::to_string(std::max(day.correct, 0)) + " " +
                       std::to_string(std::max(day.incorrect, 0));
    for (const int n : day.learningCategories) line += " " + std::to_string(std::max(n, 0));
    for (const int n : day.boxes) line += " " + std::to_string(std::max(n, 0));
    return line + "\n";
}

// The readable days of the history file at `path`, one per date (a later line
// of a date replaces an earlier one), in date order.
std::map<int, ProgressDay> readDays(const std::string& path) {
    std::map<int, ProgressDay> days;
    // An unreadable file yields no days, so the next write starts the history afresh.
    const FileReadResult read = readFile(path);
    if (!read.ok()) return days;
    std::string_view text = read.bytes;
    const std::size_t ownerEnd = text.find('\n');
    // Without a line break there is no complete owner line, and therefore no days.
    if (ownerEnd == std::string_view::npos) return days;
    text.remove_prefix(ownerEnd + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (const auto day = readDayLine(line)) days[day->date] = *day;
        // The last line may lack '\n'; then find gives npos and the rest of the text is consumed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return days;
}

}  // namespace

std::string historyFolder(const Folders& folders) { return joinPath(folders.systemDir, "History") + "/"; }

std::string historyFilePath(const Folders& folders, const HistoryOwner& owner) {
    if (!writableOnOneLine(owner) || folders.systemDir.empty()) return {};
    const std::string folder = historyFolder(folders);
    const std::string key = hexKey(ownerHash(owner));
    const std::string wanted = ownerLine(owner);
    // Every name is looked at before a free one is taken, so that a file of
    // another owner removed in between does not hide this owner's later name.
    std::string firstFree;
    // i == 1 gives "<key>.txt"; later tries give "<key>-2.txt" up to "<key>-8.txt".
    for (int i = 1; i <= kNamesPerKey; ++i) {
        const std::string path = folder + key + (i == 1 ? "" : "-" + std::to_string(i)) + ".txt";
        if (!fileExists(path)) {
            if (firstFree.empty()) firstFree = path;
            continue;
        }
        // An unreadable file yields nullopt, which never equals the owner line, so it keeps its
        // name occupied.
        if (firstLineOf(path) == wanted) return path;
    }
    // Empty when all eight names belong to other owners.
    return firstFree;
}

std::vector<ProgressDay> readProgressHistory(const Folders& folders, const HistoryOwner& owner) {
    std::vector<ProgressDay> result;
    const std::string path = historyFilePath(folders, owner);
    if (path.empty() || !fileExists(path)) return result;
    // The map iterates in ascending date order, which gives the promised order.
    for (const auto& [date, day] : readDays(path)) result.push_back(day);
    return result;
}

bool recordProgressDay(const Folders& folders, const HistoryOwner& owner, const ProgressDay& day) {
    if (!validDate(day.date)) return false;
    if (!forceFolders(historyFolder(folders)).empty()) return false;
    const std::string path = historyFilePath(folders, owner);
    if (path.empty()) return false;
    // readDays has already dropped damaged lines, so rewriting the file removes them.
    std::map<int, ProgressDay> days = fileExists(path) ? readDays(path) : std::map<int, ProgressDay>{};
    days[day.date] = day;
    while (days.size() > std::size_t(kMaxHistoryDays)) days.erase(days.begin());
    // The owner line comes first so that historyFilePath finds this file again.
    std::string text = ownerLine(owner) + "\n";
    for (const auto& [date, kept] : days) text += dayLine(kept);
    return writeFileAtomically(path, text);
}

ProgressDay progressDayOf(const DeckFigures& figures, int date) {
    ProgressDay day;
    day.date = date;
    day.correct = figures.correctToday;
    day.incorrect = figures.incorrectToday;
    day.learningCategories = figures.learningCategories;
    day.boxes = figures.boxes;
    return day;
}

HistoryOwner historyOwnerOf(const Program& p) {
    HistoryOwner owner;
    if (!p.deck.openedPath.empty())
        owner.deckPath = std::filesystem::path(absolutePath(p.deck.openedPath)).lexically_normal().string();
    // The ID counts only while MultiUser is exactly 1; otherwise every student shares the deck's
    // file.
    if (p.app.MultiUser == 1) owner.studentId = p.studentId;
    return owner;
}

std::vector<ProgressDay> progressUpToNow(const Folders& folders, const Program& p) {
    std::vector<ProgressDay> days = readProgressHistory(folders, historyOwnerOf(p));
    // Without any recorded day, nothing is shown, even though today's figures exist.
    if (days.empty()) return days;
    const ProgressDay now = progressDayOf(deckFigures(p.deck), p.shell.todayNumber);
    // Today's recorded line is replaced by the live figures. If the last recorded date is later
    // than today, the list is left as recorded.
    if (days.back().date == now.date)
        days.back() = now;
    else if (days.back().date < now.date)
        days.push_back(now);
    return days;
}

void recordDeckProgress(const Program& p) {
    if (p.shell.deckKind == DeckKind::Test || !p.deck.pairStore) return;
    // The history is not precious: a failure leaves the old file and says nothing.
    recordProgressDay(p.folders, historyOwnerOf(p), progressDayOf(deckFigures(p.deck), p.shell.todayNumber));
}
