#include "util/profile_file.h"

#include "util/atomic_file.h"
#include "util/text.h"

#include <algorithm>


ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

ProfileFile::~ProfileFile() {
    batch_ = false;
    if (dirty_) flush();
}

ProfileFile::Line ProfileFile::parse(std::string text, std::string ending) {
    Line line{std::move(text), std::move(ending), Kind::Other, {}};
    const std::string_view t = trimBlanks(line.text);
    if (!t.empty() && t.front() == '[') {
        const auto close = t.find(']');
        line.kind = Kind::Section;
        line.name = std::string(trimBlanks(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    } else if (!t.empty() && t.front() != ';') {
        const auto eq = t.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view key = trimBlanks(t.substr(0, eq));
            if (!key.empty()) {
                line.kind = Kind::Key;
                line.name = std::string(key);
            }
        }
    }
    return line;
}

void ProfileFile::ensureLoaded() const {
    if (loaded_) return;
    loaded_ = true;
    lines_.clear();
    readError_ = FileReadError::None;
    const FileReadResult read = readFile(path_);
    if (!read.ok()) {
        if (read.error != FileReadError::Missing) readError_ = read.error;  // there, but not for us
        return;
    }
    const std::string& b = read.bytes;
    lines_.reserve(std::size_t(std::count(b.begin(), b.end(), '\n')) + 1);
    bool endingSeen = false;
    // A byte-order mark that a text editor put in front would hide the first
    // section: it is read past, and a rewrite leaves it out.
    // Marks put in front more than once are read past alike.
    std::size_t start = 0;
    while (b.compare(start, 3, "\xEF\xBB\xBF") == 0) start += 3;
    while (start < b.size()) {
        std::size_t end = start;
        while (end < b.size() && b[end] != '\n' && b[end] != '\r') ++end;
        std::string ending;
        if (end < b.size()) {
            const bool crlf = b[end] == '\r' && end + 1 < b.size() && b[end + 1] == '\n';
            ending = crlf ? "\r\n" : std::string(1, b[end]);
        }
        if (!endingSeen && !ending.empty()) {
            ending_ = ending;
            endingSeen = true;
        }
        lines_.push_back(parse(b.substr(start, end - start), ending));
        start = end + ending.size();
    }
}

FileReadError ProfileFile::readError() const {
    ensureLoaded();
    return readError_;
}

long ProfileFile::findSection(std::string_view section) const {
    ensureLoaded();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && equalsNoCase(lines_[i].name, section)) return long(i);
    return -1;
}

long ProfileFile::findKey(std::string_view section, std::string_view key) const {
    ensureLoaded();
    const std::string_view wanted = trimBlanks(key);
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section)
            inSection = equalsNoCase(line.name, section);
        else if (inSection && line.kind == Kind::Key && equalsNoCase(line.name, wanted))
            return long(i);
    }
    return -1;
}

static std::string_view valueOf(const std::string& text) {
    const auto eq = text.find('=');
    return trimBlanks(std::string_view(text).substr(eq + 1));
}

bool ProfileFile::hasKey(std::string_view section, std::string_view key) const {
    return findKey(section, key) >= 0;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t maxLength) const {
    const long at = findKey(section, key);
    const std::string_view value = at < 0 ? defaultValue : valueOf(lines_[std::size_t(at)].text);
    // Cut, then trimmed again: a value cut after a blank must read the same
    // once it has been written back.
    return std::string(trimBlanks(value.substr(0, maxLength)));
}

int ProfileFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    const long at = findKey(section, key);
    if (at < 0) return defaultValue;
    const std::string_view value = valueOf(lines_[std::size_t(at)].text);
    return value.empty() ? defaultValue : leadingInt(value);
}

void ProfileFile::insertLine(std::size_t at, std::string text) {
    // The line before gets a line end if it was the last line and had none.
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending_;
    Line line = parse(std::move(text), ending_);
    // In a file of mixed line ends, a lone CR followed by the LF of an empty
    // line would read back as one CR LF, and the empty line would be gone.
    const auto mergesWithNext = [](const Line& a, const Line& b) {
        return a.ending == "\r" && b.text.empty() && b.ending == "\n";
    };
    if ((at < lines_.size() && mergesWithNext(line, lines_[at])) || (at > 0 && mergesWithNext(lines_[at - 1], line)))
        line.ending = "\r\n";
    lines_.insert(lines_.begin() + long(at), std::move(line));
}

static bool isRecordLine(const std::string& text) {
    return text.size() >= 3 && text[1] == '&' && text[2] == 'A';
}

void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    ensureLoaded();
    value = value.substr(0, value.find_first_of("\r\n"));
    dirty_ = true;
    const long at = findKey(section, key);
    if (at >= 0) {
        Line& line = lines_[std::size_t(at)];
        line.text = line.name + "=" + std::string(value);
        return;
    }
    const std::string keyText = std::string(trimBlanks(key)) + "=" + std::string(value);
    const long header = findSection(section);
    if (header < 0) {
        if (!lines_.empty() && !trimBlanks(lines_.back().text).empty()) insertLine(lines_.size(), "");
        insertLine(lines_.size(), "[" + std::string(section) + "]");
        insertLine(lines_.size(), keyText);
        return;
    }
    // After the last non-blank line of the section's settings.
    std::size_t insertAt = std::size_t(header) + 1;
    for (std::size_t i = insertAt; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section || isRecordLine(lines_[i].text)) break;
        if (!trimBlanks(lines_[i].text).empty()) insertAt = i + 1;
    }
    insertLine(insertAt, keyText);
}

void ProfileFile::writeInt(std::string_view section, std::string_view key, int value, int width) {
    std::string digits = std::to_string(value);
    if (width > 0 && digits.size() < std::size_t(width)) digits.insert(0, std::size_t(width) - digits.size(), ' ');
    writeString(section, key, digits);
}

void ProfileFile::clear() {
    ensureLoaded();
    lines_.clear();
    dirty_ = true;
}

bool ProfileFile::appendLines(const std::vector<std::string>& lines) {
    ensureLoaded();
    for (const std::string& line : lines) insertLine(lines_.size(), line.substr(0, line.find_first_of("\r\n")));
    dirty_ = true;
    return flush();
}

std::string ProfileFile::text() const {
    ensureLoaded();
    std::string out;
    for (const Line& line : lines_) out.append(line.text).append(line.ending);
    return out;
}

bool ProfileFile::flush() {
    if (!dirty_ || batch_) return true;
    ensureLoaded();
    if (readError_ != FileReadError::None) return false;
    if (!writeFileAtomically(path_, text())) return false;
    dirty_ = false;
    return true;
}

void ProfileFile::reload() {
    loaded_ = false;
    dirty_ = false;
    batch_ = false;
}
