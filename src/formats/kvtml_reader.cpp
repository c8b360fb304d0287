#include "formats/kvtml_reader.h"

#include "formats/kvtml_text.h"
#include "util/atomic_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text of an element: its text and CDATA children, one after the other
// (a comment inside the text splits it into several).
std::string elementText(const pugi::xml_node& element) {
    const pugi::xml_node first = element.first_child();
    if (!first) return {};
    if (!first.next_sibling() && first.type() == pugi::node_pcdata) return kvtmlCleanText(first.value());
    std::string raw;
    for (const pugi::xml_node child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) raw += child.value();
    return kvtmlCleanText(raw);
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<long long> parseInteger(std::string_view text) {
    text = trimmed(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A count of practices as the study state keeps it: 0 .. one thousand million.
int clampedCount(std::optional<long long> value) {
    return int(std::clamp<long long>(value.value_or(0), 0, 1'000'000'000));
}

// "2009-05-05T15:13:40" (or just the day) as YYYYMMDD; 0 when it is no date.
int parseReviewDate(std::string_view text) {
    text = trimmed(text);
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return 0;
    int year = 0, month = 0, day = 0;
    const auto number = [&](std::size_t at, std::size_t length, int& out) {
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, out);
        return error == std::errc() && end == text.data() + at + length;
    };
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return 0;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return year * 10000 + month * 100 + day;
}

std::optional<ImportedStudyState> readGrade(const pugi::xml_node& grade) {
    if (!grade) return std::nullopt;
    ImportedStudyState state;
    if (const std::optional<long long> current = parseInteger(grade.child_value("currentgrade")))
        state.grade = int(std::clamp<long long>(*current, 0, 7));
    // The times right are the practices less the errors, each at most the
    // clamp, so that what the writer adds up reads back the same.
    const long long count = std::max(0LL, parseInteger(grade.child_value("count")).value_or(0));
    state.timesWrong = clampedCount(parseInteger(grade.child_value("errorcount")));
    state.timesCorrect = clampedCount(count - state.timesWrong);
    state.lastReviewDate = parseReviewDate(grade.child_value("date"));
    return state;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && hexDigit(text[at + 1]) >= 0 && hexDigit(text[at + 2]) >= 0) {
            out += char(hexDigit(text[at + 1]) * 16 + hexDigit(text[at + 2]));
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

// Whether `value` starts with a URL scheme ("http:", "ftp:"); one letter
// before the colon is not taken for one.
bool hasUrlScheme(std::string_view value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    const auto isSchemeChar = [](char c) {
        return std::isalnum((unsigned char)c) || c == '+' || c == '-' || c == '.';
    };
    return std::isalpha((unsigned char)value[0]) &&
           std::all_of(value.begin(), value.begin() + std::ptrdiff_t(colon), isSchemeChar);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Where the media files of the document are, and how to report one missing.
class MediaResolver {
public:
    explicit MediaResolver(const std::string& baseFolder) {
        std::error_code error;
        base_ = fs::absolute(baseFolder.empty() ? fs::path(".") : fs::path(baseFolder), error);
    }

    // The absolute path of the regular file `value` names, or "" (with a warning
    // when there was a value).
    std::string resolve(const pugi::xml_node& element, const char* kind, int entryNumber,
                        std::vector<std::string>& warnings) const {
        const std::string value = elementText(element);
        const std::string_view name = trimmed(value);
        if (name.empty()) return {};
        std::optional<std::string> path;
        if (startsWithNoCase(name, "file:")) {
            std::string_view rest = name.substr(5);
            if (rest.starts_with("//")) {
                rest.remove_prefix(2);
                const std::size_t slash = rest.find('/');
                const std::string_view host = rest.substr(0, slash);
                rest = slash == std::string_view::npos || !(host.empty() || (host.size() == 9 && startsWithNoCase(host, "localhost")))
                           ? std::string_view()
                           : rest.substr(slash);
            }
            if (rest.starts_with('/')) path = percentDecoded(rest);
        } else if (hasUrlScheme(name)) {
            warnings.push_back("The " + std::string(kind) + " \"" + std::string(name) + "\" of entry " +
                               std::to_string(entryNumber) +
                               " is not a file on this computer; the card was imported without it.");
            return {};
        } else {
            path = std::string(name);
        }
        if (path && path->find('\0') == std::string::npos) {
            const fs::path full = (base_ / fs::path(*path)).lexically_normal();
            if (isRegularFile(full.string())) return full.string();
        }
        warnings.push_back("The " + std::string(kind) + " \"" + std::string(name) + "\" of entry " +
                           std::to_string(entryNumber) + " was not found; the card was imported without it.");
        return {};
    }

private:
    fs::path base_;
};

// Which card an entry id names (-1: an entry that gave none). Ids are the
// entries' numbers in nearly every file: those are looked up in a table, any
// other id in a hash map.
class EntryIndex {
public:
    explicit EntryIndex(std::size_t entries) : byNumber_(entries, kUnknown) {}

    // Records the first entry of an id: where to put its card, or nullptr when
    // an earlier entry had the id.
    int* add(std::string_view id) {
        if (const std::optional<std::size_t> number = smallNumber(id)) {
            int& slot = byNumber_[*number];
            if (slot != kUnknown) return nullptr;
            slot = -1;
            return &slot;
        }
        const auto [found, isNew] = others_.try_emplace(id, -1);
        return isNew ? &found->second : nullptr;
    }

    // The card of `id`, or -1.
    int card(std::string_view id) const {
        if (const std::optional<std::size_t> number = smallNumber(id)) return std::max(byNumber_[*number], -1);
        const auto found = others_.find(id);
        return found == others_.end() ? -1 : found->second;
    }

private:
    static constexpr int kUnknown = -2;

    // `id` as a number below the table's size, written without sign or
    // leading zero.
    std::optional<std::size_t> smallNumber(std::string_view id) const {
        if (id.empty() || id.size() > 9 || (id[0] == '0' && id.size() > 1)) return std::nullopt;
        std::size_t number = 0;
        for (const char c : id) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + std::size_t(c - '0');
        }
        return number < byNumber_.size() ? std::optional(number) : std::nullopt;
    }

    std::vector<int> byNumber_;
    std::unordered_map<std::string_view, int> others_;
};

// The parts of a translation that make a card, found in one pass.
struct TranslationParts {
    pugi::xml_node text, comment, image, sound, grade;

    explicit TranslationParts(const pugi::xml_node& translation) {
        for (const pugi::xml_node child : translation.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = child.name();
            pugi::xml_node* part = name == "text"      ? &text
                                   : name == "comment" ? &comment
                                   : name == "image"   ? &image
                                   : name == "sound"   ? &sound
                                   : name == "grade"   ? &grade
                                                       : nullptr;
            if (part && !*part) *part = child;
        }
    }
};

// The ids of the two languages that become question and answer.
std::pair<long long, long long> questionAndAnswerIds(const pugi::xml_node& root) {
    std::set<long long> ids;
    for (const pugi::xml_node identifier : root.child("identifiers").children("identifier")) {
        if (const std::optional<long long> id = parseInteger(identifier.attribute("id").value())) ids.insert(*id);
        if (ids.size() > 2) ids.erase(std::prev(ids.end()));
    }
    if (ids.empty()) return {0, 1};
    if (ids.size() == 1) return {*ids.begin(), -1};  // a list in one language: no answers
    return {*ids.begin(), *std::next(ids.begin())};
}

std::string entrySkipReason(int number, const pugi::xml_node& question, const pugi::xml_node& answer) {
    const std::string entry = "Entry " + std::to_string(number);
    if (!question && !answer) return entry + " has neither a first nor a second translation; a card needs a question and an answer.";
    if (!question) return entry + " has no first translation; a card needs a question and an answer.";
    return entry + " has no second translation; a card needs a question and an answer.";
}

// Gives each card listed in a lesson the path of the first lesson that lists
// it, in document order. Walks the nested containers with a stack of its own,
// so that no nesting depth can exhaust the call stack; the paths of all open
// containers share one buffer (each is a prefix of the next), so memory and
// work stay linear however deep the nesting.
void readLessons(const pugi::xml_node& lessons, const EntryIndex& cardOfEntry,
                 std::vector<ImportedCard>& cards, std::vector<std::string>& warnings) {
    struct OpenContainer {
        pugi::xml_node next;      // the next child to look at
        std::size_t pathLength;   // this container's path: path.substr(0, pathLength)
    };
    std::vector<bool> placed(cards.size(), false);
    std::string path;
    bool shortened = false;
    std::vector<OpenContainer> open{{lessons.first_child(), 0}};
    while (!open.empty()) {
        const pugi::xml_node node = open.back().next;
        if (!node) {
            open.pop_back();
            continue;
        }
        open.back().next = node.next_sibling();
        const std::size_t pathLength = open.back().pathLength;
        const std::string_view tag = node.name();
        if (tag == "entry" && open.size() > 1) {
            const int card = cardOfEntry.card(node.attribute("id").value());
            if (card < 0 || placed[std::size_t(card)]) continue;
            placed[std::size_t(card)] = true;
            cards[std::size_t(card)].category = path.substr(0, pathLength);
        } else if (tag == "container") {
            path.resize(pathLength);
            if (open.size() > 1) path += '/';
            path += elementText(node.child("name"));
            if (path.size() > kMaxKvtmlCategoryBytes) {
                // Never inside a character; the parent's path ends at a "/" (or
                // is empty), so the cut never reaches into it.
                std::size_t end = kMaxKvtmlCategoryBytes;
                while (end > pathLength && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
                path.resize(end);
                shortened = true;
            }
            open.push_back({node.first_child(), path.size()});
        }
    }
    if (shortened)
        warnings.push_back("Some lessons are nested so deep or named so long that their category was cut to " +
                           std::to_string(kMaxKvtmlCategoryBytes) + " bytes.");
}

// The cards of a parsed document.
ImportResult readDocument(const pugi::xml_document& document, const pugi::xml_parse_result& parsed,
                          const std::string& baseFolder) {
    ImportResult result;
    if (!parsed) {
        result.error = "The file is not a vocabulary file: " + std::string(parsed.description()) + " at byte " +
                       std::to_string(parsed.offset) + ".";
        return result;
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "kvtml") {
        result.error = "The file is not a vocabulary file: it does not start with <kvtml>.";
        return result;
    }
    const std::string_view version = trimmed(root.attribute("version").value());
    if (version.empty() || version.starts_with('1')) {
        result.error = "This is a KVTML 1 file; only version 2 files can be imported.";
        return result;
    }
    if (version != "2" && !version.starts_with("2.")) {
        result.error = "This is a KVTML " + std::string(version) + " file; only version 2 files can be imported.";
        return result;
    }

    const auto [questionId, answerId] = questionAndAnswerIds(root);
    const MediaResolver media(baseFolder);
    const pugi::xml_object_range entries = root.child("entries").children("entry");
    const std::size_t entryCount = std::size_t(std::distance(entries.begin(), entries.end()));
    EntryIndex cardOfEntry(entryCount);
    result.cards.reserve(entryCount);
    int number = 0;
    for (const pugi::xml_node entry : entries) {
        ++number;
        pugi::xml_node question, answer;
        for (const pugi::xml_node translation : entry.children("translation")) {
            const std::optional<long long> id = parseInteger(translation.attribute("id").value());
            if (!id) continue;
            if (*id == questionId && !question) question = translation;
            else if (*id == answerId && !answer) answer = translation;
        }
        int* const slot = cardOfEntry.add(entry.attribute("id").value());
        if (!question || !answer) {
            result.skipped.push_back({number, entrySkipReason(number, question, answer)});
            continue;
        }
        const TranslationParts front(question), back(answer);
        ImportedCard card;
        card.question = elementText(front.text);
        card.answer = elementText(back.text);
        if (card.question.empty() && card.answer.empty()) {
            result.skipped.push_back({number, "Entry " + std::to_string(number) +
                                                  " has no text in either translation; a card needs a question "
                                                  "or an answer."});
            continue;
        }
        if (std::string hint = elementText(front.comment); !hint.empty()) card.hints.push_back(std::move(hint));
        if (std::string comment = elementText(back.comment); !comment.empty())
            card.comments.push_back(std::move(comment));
        card.questionPicture = media.resolve(front.image, "picture", number, result.warnings);
        card.questionSound = media.resolve(front.sound, "sound", number, result.warnings);
        card.answerPicture = media.resolve(back.image, "picture", number, result.warnings);
        card.answerSound = media.resolve(back.sound, "sound", number, result.warnings);
        card.study = readGrade(back.grade ? back.grade : front.grade);
        if (slot) *slot = int(result.cards.size());
        result.cards.push_back(std::move(card));
    }
    readLessons(root.child("lessons"), cardOfEntry, result.cards, result.warnings);
    return result;
}

// The default parse skips the document type declaration (and with it any
// entity declared there); unknown entity references stay as written.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

}  // namespace

ImportResult readKvtml(std::string_view bytes, const std::string& baseFolder) {
    if (bytes.size() > kMaxKvtmlFileBytes) {
        ImportResult result;
        result.error = "The file is larger than 256 MB and cannot be imported.";
        return result;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
    return readDocument(document, parsed, baseFolder);
}

ImportResult readKvtmlFile(const std::string& path) {
    FileReadResult file = readFileUpTo(path, kMaxKvtmlFileBytes);
    if (!file.ok()) {
        ImportResult result;
        result.error = file.error == FileReadError::TooLarge
                           ? "The File " + path + " Is Larger Than 256 MB And Cannot Be Read."
                           : fileReadErrorMessage(path, file.error);
        return result;
    }
    // Parsed where it lies: the bytes are ours, and the document is done with
    // before they go.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(file.bytes.data(), file.bytes.size(), kParseOptions, pugi::encoding_auto);
    return readDocument(document, parsed, fs::path(path).parent_path().string());
}
