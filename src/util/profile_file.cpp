#include "util/profile_file.h"

#include "util/atomic_file.h"
#include "util/text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>


// `text` up to its first CR or LF: a value or a line added never breaks into
// further lines. (Two memchr calls: find_first_of tries each character
// against the set, and every record line of a close passes here.)
static std::string_view firstLineOf(std::string_view text) {
    if (const void* cr = std::memchr(text.data(), '\r', text.size()))
        text = text.substr(0, std::size_t(static_cast<const char*>(cr) - text.data()));
    if (const void* lf = std::memchr(text.data(), '\n', text.size()))
        text = text.substr(0, std::size_t(static_cast<const char*>(lf) - text.data()));
    return text;
}

std::string_view ProfileFile::endingText(Ending ending) {
    switch (ending) {
        case Ending::CrLf: return "\r\n";
        case Ending::Lf: return "\n";
        case Ending::Cr: return "\r";
        case Ending::None: break;
    }
    return {};
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

ProfileFile::~ProfileFile() {
    batch_ = false;
    if (dirty_) flush();
}

// Spans count in 32 bits: a file read is at most kMaxFileBytes, and what is
// written after it is checked as it comes.
static_assert(kMaxFileBytes < std::numeric_limits<std::uint32_t>::max());

ProfileFile::Span ProfileFile::store(std::string_view text) {
    if (buffer_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("profile file text too long");
    const Span span{std::uint32_t(buffer_.size()), std::uint32_t(text.size())};
    buffer_.append(text);
    return span;
}

ProfileFile::Line ProfileFile::parse(Span text, Ending ending) const {
    Line line{text, ending, Kind::Other, Span{text.offset, 0}};
    const std::string_view t = trimBlanks(view(text));
    // The name as a part of the line's text (an empty one at its start).
    const auto nameOf = [&](std::string_view name) {
        return name.empty() ? Span{text.offset, 0}
                            : Span{std::uint32_t(name.data() - buffer_.data()), std::uint32_t(name.size())};
    };
    if (!t.empty() && t.front() == '[') {
        const auto close = t.find(']');
        line.kind = Kind::Section;
        line.name = nameOf(trimBlanks(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    } else if (!t.empty() && t.front() != ';') {
        const auto eq = t.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view key = trimBlanks(t.substr(0, eq));
            if (!key.empty()) {
                line.kind = Kind::Key;
                line.name = nameOf(key);
            }
        }
    }
    return line;
}

void ProfileFile::ensureLoaded() const {
    if (loaded_) return;
    loaded_ = true;
    lines_.clear();
    buffer_.clear();
    unused_ = 0;
    parsed_ = fileEnd_ = 0;
    nextLf_ = nextCr_ = 0;
    endingSeen_ = false;
    readError_ = FileReadError::None;
    FileReadResult read = readFile(path_);
    if (!read.ok()) {
        if (read.error != FileReadError::Missing) readError_ = read.error;  // there, but not for us
        return;
    }
    // The lines are parts of the file's bytes, which stay as they were read.
    // They are found as they are asked for: a key near the top (the opening
    // looks whether a data file has settings) needs none of the thousands of
    // record lines after it.
    buffer_ = std::move(read.bytes);
    fileEnd_ = buffer_.size();
    // A byte-order mark that a text editor put in front would hide the first
    // section: it is read past, and a rewrite leaves it out.
    // Marks put in front more than once are read past alike.
    while (buffer_.compare(parsed_, 3, "\xEF\xBB\xBF") == 0) parsed_ += 3;
    nextLf_ = nextOf('\n', parsed_);
    nextCr_ = nextOf('\r', parsed_);
}

std::size_t ProfileFile::nextOf(char c, std::size_t from) const {
    const void* at = std::memchr(buffer_.data() + from, c, fileEnd_ - from);
    return at ? std::size_t(static_cast<const char*>(at) - buffer_.data()) : fileEnd_;
}

bool ProfileFile::parseNextLine() const {
    if (parsed_ >= fileEnd_) return false;
    // A line ends at the first CR or LF; a CR followed by an LF ends it
    // together. The next CR and the next LF are each looked for once and
    // kept until the lines have passed them, so that a file with one kind of
    // line end is not searched to its end for the other at every line.
    const std::size_t start = parsed_;
    if (nextLf_ < start) nextLf_ = nextOf('\n', start);
    if (nextCr_ < start) nextCr_ = nextOf('\r', start);
    const std::size_t end = std::min(nextLf_, nextCr_);
    Ending ending = Ending::None;
    std::size_t endingSize = 0;
    if (end < fileEnd_) {
        const bool crlf = buffer_[end] == '\r' && end + 1 < fileEnd_ && buffer_[end + 1] == '\n';
        ending = crlf ? Ending::CrLf : buffer_[end] == '\r' ? Ending::Cr : Ending::Lf;
        endingSize = crlf ? 2 : 1;
    }
    if (!endingSeen_ && ending != Ending::None) {
        ending_ = ending;
        endingSeen_ = true;
    }
    lines_.push_back(parse(Span{std::uint32_t(start), std::uint32_t(end - start)}, ending));
    parsed_ = end + endingSize;
    return true;
}

void ProfileFile::parseAll() const {
    ensureLoaded();
    if (parsed_ >= fileEnd_) return;
    std::size_t more = 1;
    for (std::size_t at = nextOf('\n', parsed_); at < fileEnd_; at = nextOf('\n', at + 1)) ++more;
    lines_.reserve(lines_.size() + more);
    while (parseNextLine()) {}
}

FileReadError ProfileFile::readError() const {
    ensureLoaded();
    return readError_;
}

long ProfileFile::findSection(std::string_view section) const {
    ensureLoaded();
    for (std::size_t i = 0; i < lines_.size() || parseNextLine(); ++i)
        if (lines_[i].kind == Kind::Section && equalsNoCase(view(lines_[i].name), section)) return long(i);
    return -1;
}

long ProfileFile::findKey(std::string_view section, std::string_view key) const {
    ensureLoaded();
    const std::string_view wanted = trimBlanks(key);
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size() || parseNextLine(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section)
            inSection = equalsNoCase(view(line.name), section);
        else if (inSection && line.kind == Kind::Key && equalsNoCase(view(line.name), wanted))
            return long(i);
    }
    return -1;
}

std::string_view ProfileFile::valueOf(const Line& line) const {
    const std::string_view text = view(line.text);
    return trimBlanks(text.substr(text.find('=') + 1));
}

bool ProfileFile::hasKey(std::string_view section, std::string_view key) const {
    return findKey(section, key) >= 0;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t maxLength) const {
    const long at = findKey(section, key);
    const std::string_view value = at < 0 ? defaultValue : valueOf(lines_[std::size_t(at)]);
    // Cut, then trimmed again: a value cut after a blank must read the same
    // once it has been written back.
    return std::string(trimBlanks(value.substr(0, maxLength)));
}

int ProfileFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    const long at = findKey(section, key);
    if (at < 0) return defaultValue;
    const std::string_view value = valueOf(lines_[std::size_t(at)]);
    return value.empty() ? defaultValue : leadingInt(value);
}

std::size_t ProfileFile::lineCount() const {
    parseAll();
    return lines_.size();
}

std::string_view ProfileFile::line(std::size_t index) const {
    parseAll();
    return view(lines_.at(index).text);
}

void ProfileFile::insertLine(std::size_t at, std::string_view text) {
    // The line before gets a line end if it was the last line and had none.
    if (at > 0 && lines_[at - 1].ending == Ending::None) lines_[at - 1].ending = ending_;
    Line line = parse(store(text), ending_);
    // In a file of mixed line ends, a lone CR followed by the LF of an empty
    // line would read back as one CR LF, and the empty line would be gone.
    const auto mergesWithNext = [](const Line& a, const Line& b) {
        return a.ending == Ending::Cr && b.text.size == 0 && b.ending == Ending::Lf;
    };
    if ((at < lines_.size() && mergesWithNext(line, lines_[at])) || (at > 0 && mergesWithNext(lines_[at - 1], line)))
        line.ending = Ending::CrLf;
    lines_.insert(lines_.begin() + long(at), line);
}

void ProfileFile::compact() {
    std::string packed;
    packed.reserve(buffer_.size() - std::min(unused_, buffer_.size()));
    for (Line& line : lines_) {
        const std::uint32_t nameAt = line.name.offset - line.text.offset;  // the name lies within the text
        const auto offset = std::uint32_t(packed.size());
        packed.append(view(line.text));
        line.text.offset = offset;
        line.name.offset = offset + nameAt;
    }
    buffer_.swap(packed);
    unused_ = 0;
    parsed_ = fileEnd_ = 0;  // every line was found before any write
}

static bool isRecordLine(std::string_view text) {
    return text.size() >= 3 && text[1] == '&' && text[2] == 'A';
}

void ProfileFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    parseAll();
    value = firstLineOf(value);
    const long at = findKey(section, key);
    if (at >= 0) {
        Line& line = lines_[std::size_t(at)];
        const std::string text = std::string(view(line.name)) + "=" + std::string(value);
        // The same line again changes nothing: a file nobody changed is not
        // rewritten (the settings are written back at every close).
        if (view(line.text) == text) return;
        dirty_ = true;
        unused_ += line.text.size;
        line.text = store(text);
        line.name.offset = line.text.offset;
        // The old texts of a key written again and again (a file held open
        // for long) are dropped once they outweigh the rest.
        if (unused_ > 4096 && unused_ > buffer_.size() / 2) compact();
        return;
    }
    dirty_ = true;
    const std::string keyText = std::string(trimBlanks(key)) + "=" + std::string(value);
    const long header = findSection(section);
    if (header < 0) {
        if (!lines_.empty() && !trimBlanks(view(lines_.back().text)).empty()) insertLine(lines_.size(), "");
        insertLine(lines_.size(), "[" + std::string(section) + "]");
        insertLine(lines_.size(), keyText);
        return;
    }
    // After the last non-blank line of the section's settings.
    std::size_t insertAt = std::size_t(header) + 1;
    for (std::size_t i = insertAt; i < lines_.size(); ++i) {
        const std::string_view text = view(lines_[i].text);
        if (lines_[i].kind == Kind::Section || isRecordLine(text)) break;
        if (!trimBlanks(text).empty()) insertAt = i + 1;
    }
    insertLine(insertAt, keyText);
}

void ProfileFile::writeInt(std::string_view section, std::string_view key, int value, int width) {
    std::string digits = std::to_string(value);
    if (width > 0 && digits.size() < std::size_t(width)) digits.insert(0, std::size_t(width) - digits.size(), ' ');
    writeString(section, key, digits);
}

void ProfileFile::clear() {
    // Of a file not read yet only what a later flush needs is taken: whether
    // it could be read, and the line end new lines get. Its lines would all
    // go at once (the close empties the deck data file before writing it
    // anew).
    ensureLoaded();
    while (!endingSeen_ && parseNextLine()) {}
    lines_.clear();
    buffer_.clear();
    unused_ = 0;
    parsed_ = fileEnd_ = 0;
    dirty_ = true;
}

bool ProfileFile::appendLines(const std::vector<std::string>& lines) {
    parseAll();
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    buffer_.reserve(buffer_.size() + bytes);
    lines_.reserve(lines_.size() + lines.size());
    for (const std::string& line : lines) insertLine(lines_.size(), firstLineOf(line));
    dirty_ = true;
    return flush();
}

std::string ProfileFile::text() const {
    parseAll();
    std::size_t size = 0;
    for (const Line& line : lines_) size += line.text.size + endingText(line.ending).size();
    std::string out;
    out.reserve(size);
    for (const Line& line : lines_) out.append(view(line.text)).append(endingText(line.ending));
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
