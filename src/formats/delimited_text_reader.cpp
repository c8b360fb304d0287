/*
 * Turns the bytes of a delimited text file into cards. decodeText produces UTF-8 text. readHeader
 * consumes the leading "#key:value" lines and returns the position and line number of the first
 * data row. The separator and column choice are then settled from the header, the file name and
 * that first row, before any row is scanned. RowScanner hands out one row of fields at a time and
 * carries the line counter through quoted line breaks. readDelimitedText turns each row into a
 * card or a skipped entry, running fields through htmlToPlainText when the header or looksLikeHtml
 * asks for it, and an unclosed quote leaves only an error.
 */
#include "formats/delimited_text_reader.h"

#include "util/atomic_file.h"
#include "util/encoding.h"
#include "util/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Auto leaves the choice to looksLikeHtml for each field; On and Off come only from an "#html:"
// value of true or false in any case, and any other value keeps Auto.
enum class HtmlMode { Auto, On, Off };

// The header lines at the top of the file, as found.
struct Header {
    // Set only when the "#separator:" value is understood; otherwise unknownSeparator keeps the
    // trimmed value for the warning.
    std::optional<char> separator;
    std::optional<std::string> unknownSeparator;
    HtmlMode html = HtmlMode::Auto;
    std::optional<std::string> columns;  // untrimmed value, split once the separator is known
    std::optional<int> tagsColumn;       // 0-based
    // The trimmed "#tags column:" value when it is not a plain whole number from 1 to 1000, kept
    // only for the warning.
    std::optional<std::string> badTagsColumn;
};

// Where the cards' texts are in a row.
struct ColumnChoice {
    // The defaults are the first two columns; chooseColumns replaces them only when "#columns"
    // names a question and an answer column at different places.
    std::size_t question = 0;
    std::size_t answer = 1;
    // A row too short to reach this column gets no category but is still a card.
    std::optional<std::size_t> category;
    bool categoryIsTags = false;  // the first blank-separated word is the category
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }


// The character of a named or numeric entity (the text between "&" and ";").
std::optional<std::string> decodeEntity(std::string_view name) {
    // Named entities are tried first; anything else must be "#" with decimal digits, or "#x" or
    // "#X" with hex digits.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kNamed{{
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}, {"#39", "'"}}};
    for (const auto& [entity, text] : kNamed)
        if (name == entity) return std::string(text);
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // At most 8 digits keeps the value within 32 bits in both bases, e.g. "#x41" gives digits "41"
    // and value 65.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * (hex ? 16 : 10) + std::uint32_t(digit);
    }
    std::string text;
    // A NUL would end the text for some readers: it becomes the replacement character.
    appendUtf8(text, value == 0 ? 0xFFFD : value);
    return text;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The lower-case name of the tag whose text (between "<" and ">") is `tag`.
std::string tagName(std::string_view tag) {
    // A leading "/" is skipped, so "</P>" and "<p>" give the same name.
    std::size_t i = tag.starts_with('/') ? 1 : 0;
    std::string name;
    // OR-ing 0x20 lowers ASCII letters and leaves digits as they are, since digits already have
    // that bit; the name stops at the first other character or at 16, so "<br/>" gives "br" and
    // "<p class=x>" gives "p".
    while (i < tag.size() && (isAsciiLetter(tag[i]) || (tag[i] >= '0' && tag[i] <= '9')) && name.size() < 16)
        name += char(tag[i++] | 0x20);
    return name;
}

// Tags whose start or end puts the following text on a new line in htmlToPlainText; "br" is
// handled there separately.
bool isBlockTag(std::string_view name) {
    static constexpr std::array<std::string_view, 15> kBlocks{"div", "p",  "li", "tr", "ul",    "ol",         "table", "h1",
                                                              "h2",  "h3", "h4", "h5", "h6", "blockquote", "pre"};
    return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
}

// The set that lets looksLikeHtml call a field HTML when there is no "#html" header.
bool isFormattingTag(std::string_view name) {
    static constexpr std::array<std::string_view, 15> kTags{"br", "div", "p",    "span", "b",   "i",   "u",  "em",
                                                            "strong", "li", "ul", "ol", "font", "sub", "sup"};
    return std::find(kTags.begin(), kTags.end(), name) != kTags.end();
}

// The UTF-8 text of the file's bytes, and a warning when it was not UTF-8.
std::string decodeText(std::string_view bytes, std::vector<std::string>& warnings) {
    // A UTF-8 byte-order mark is dropped first, so a header line right after it still starts with
    // "#".
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (isValidUtf8(bytes)) return std::string(bytes);
    warnings.push_back("The file is not UTF-8 text; it was read as Windows-1252.");
    // Otherwise every byte is taken as Windows-1252, and the warning goes into the result.
    return windows1252ToUtf8(bytes);
}

std::optional<char> separatorNamed(std::string_view rawValue) {
    // A value that is exactly one tab or one blank is taken as that separator before any trimming.
    if (rawValue == "\t" || rawValue == " ") return rawValue[0];
    const std::string_view value = trimBlanks(rawValue);
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNames{
        {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'}, {"space", ' '}}};
    for (const auto& [name, separator] : kNames)
        if (equalsNoCase(value, name)) return separator;
    // A single character is accepted only from the same five separators.
    if (value.size() == 1 && std::string_view("\t,;| ").find(value[0]) != std::string_view::npos) return value[0];
    return std::nullopt;
}

// Reads the "#key:value" lines at the top; `pos` and `line` end on the first data line.
Header readHeader(std::string_view text, std::size_t& pos, int& line) {
    Header header;
    while (pos < text.size() && text[pos] == '#') {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string_view content = text.substr(pos + 1, end - pos - 1);
        const std::size_t colon = content.find(':');
        // A "#" line without a colon ends the header without being consumed, so the scanner reads
        // it as a data row; lines with unknown keys are consumed and ignored.
        if (colon == std::string_view::npos) break;  // "#" without a key: a data row
        // Keys are trimmed and lower-cased, so "# Tags Column :3" matches.
        const std::string key = lowerCase(trimBlanks(content.substr(0, colon)));
        const std::string_view value = content.substr(colon + 1);
        if (key == "separator") {
            header.separator = separatorNamed(value);
            if (!header.separator) header.unknownSeparator = std::string(trimBlanks(value));
        } else if (key == "html") {
            if (equalsNoCase(trimBlanks(value), "true")) header.html = HtmlMode::On;
            else if (equalsNoCase(trimBlanks(value), "false")) header.html = HtmlMode::Off;
        } else if (key == "columns") {
            header.columns = std::string(value);
        } else if (key == "tags column") {
            const std::string_view number = trimBlanks(value);
            const int n = leadingInt(number);
            // The round trip through to_string accepts only a plain number: "3" gives index 2,
            // while "03", "+3" or "3x" go to badTagsColumn.
            if (n >= 1 && n <= 1000 && std::to_string(n) == number) header.tagsColumn = n - 1;
            else header.badTagsColumn = std::string(number);
        }
        // Steps over "\r\n", "\n" or a lone "\r" and counts one line, so on return line is the
        // 1-based line of the first data row.
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
        ++line;
    }
    return header;
}

char separatorFor(std::string_view fileName, std::string_view firstLine) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    // The dot counts only after the last "/", so "v1.csv/notes" has no extension and falls through
    // to guessing.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const std::string_view extension = fileName.substr(dot + 1);
        if (equalsNoCase(extension, "csv")) return ',';
        if (equalsNoCase(extension, "tsv")) return '\t';
    }
    // Tab first, then comma, then semicolon: a first line "a;b,c" gives ','; a line with none of
    // them, or an empty one, gives tab.
    for (const char candidate : {'\t', ',', ';'})
        if (firstLine.find(candidate) != std::string_view::npos) return candidate;
    return '\t';
}

// The names are split with the separator the file is read with; e.g. "#columns:Tags,Front,Back"
// read with ',' gives question 1, answer 2 and category 0 as tags.
ColumnChoice chooseColumns(const Header& header, char separator) {
    ColumnChoice choice;
    if (header.columns) {
        std::vector<std::string> names;
        std::string_view rest = *header.columns;
        for (;;) {
            const std::size_t at = rest.find(separator);
            names.push_back(lowerCase(trimBlanks(rest.substr(0, at))));
            if (at == std::string_view::npos) break;
            rest.remove_prefix(at + 1);
        }
        auto find = [&](std::string_view a, std::string_view b) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == a || names[i] == b) return i;
            return std::nullopt;
        };
        const auto question = find("front", "question");
        const auto answer = find("back", "answer");
        // Both names must be found at different columns, else the defaults 0 and 1 stay.
        if (question && answer && *question != *answer) {
            choice.question = *question;
            choice.answer = *answer;
        }
        if (const auto tags = find("tags", "tags")) {
            choice.category = *tags;
            choice.categoryIsTags = true;
        }
        // Checked after tags, so a named category column wins when both are named, and it is used
        // whole rather than by its first word.
        if (const auto category = find("category", "category")) {
            choice.category = *category;
            choice.categoryIsTags = false;
        }
    } else {
        // Without "#columns" the third column, where a row has one, is the category as plain text.
        choice.category = 2;
    }
    // A valid "#tags column" overrides whatever "#columns" chose for the category and always takes
    // the first word.
    if (header.tagsColumn) {
        choice.category = std::size_t(*header.tagsColumn);
        choice.categoryIsTags = true;
    }
    return choice;
}

// Splits the text after the header into rows of fields, RFC 4180 style.
class RowScanner {
public:
    // Starts where readHeader stopped, with its line number, so row lines are lines of the file.
    RowScanner(std::string_view text, std::size_t pos, int line, char separator)
        : text_(text), pos_(pos), line_(line), separator_(separator) {}

    /// The next row into `fields`; false at the end of the text or when a
    /// quote never closes (then unclosedQuoteLine() is set).
    bool next(std::vector<std::string>& fields, int& rowLine, bool& quoted) {
        fields.clear();
        // quoted lets the caller tell a row holding only "" apart from an empty line.
        quoted = false;
        // Text that ends right after a line break gives false here rather than an extra empty row.
        if (pos_ >= text_.size()) return false;
        rowLine = line_;
        std::string field;
        bool atFieldStart = true;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // A quote opens a quoted field only at the start of a field; text after the closing
            // quote is appended to the same field, so "a"b gives ab.
            if (atFieldStart && c == '"') {
                quoted = true;
                // On an unclosed quote the whole call fails and the partly read row is dropped.
                if (!readQuoted(field)) return false;
                atFieldStart = false;
            } else if (c == separator_) {
                fields.push_back(std::move(field));
                field.clear();
                atFieldStart = true;
                ++pos_;
            } else if (c == '\n' || c == '\r') {
                // The line break is consumed, so the next call starts on the next line.
                skipLineEnd();
                break;
            } else {
                // A run of plain characters at once.
                const std::size_t end = std::min(text_.find_first_of(stops_, pos_), text_.size());
                field.append(text_.substr(pos_, end - pos_));
                pos_ = end;
                atFieldStart = false;
            }
        }
        // The last field is pushed even when empty, so "a," gives two fields and an empty line
        // gives one empty field.
        fields.push_back(std::move(field));
        return true;
    }

    std::optional<int> unclosedQuoteLine() const { return unclosedQuoteLine_; }

private:
    void skipLineEnd() {
        // "\r\n" counts as one line end, as does a lone "\r" or "\n".
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // Reads a quoted field from its opening quote up to and past its closing one.
    bool readQuoted(std::string& field) {
        // Kept for the error message, since line_ moves on with each line break inside the field.
        const int openedOn = line_;
        ++pos_;
        while (pos_ < text_.size()) {
            const std::size_t end = std::min(text_.find_first_of("\"\r\n", pos_), text_.size());
            field.append(text_.substr(pos_, end - pos_));
            pos_ = end;
            if (pos_ >= text_.size()) break;
            if (text_[pos_] == '"') {
                // A doubled quote is one literal quote, and the field goes on.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return true;
            }
            // Every line end inside the quotes is stored as "\n" and still counted, so later rows
            // keep their true line numbers.
            field += '\n';
            skipLineEnd();
        }
        // Reached only when the text ends inside the quotes.
        unclosedQuoteLine_ = openedOn;
        return false;
    }

    std::string_view text_;
    std::size_t pos_;
    int line_;
    char separator_;
    // Built from separator_, which is declared above it and so already set; the '\0' ends the list
    // for find_first_of.
    char stops_[4] = {separator_, '\n', '\r', '\0'};
    std::optional<int> unclosedQuoteLine_;
};

std::string skipReason(int line, std::size_t columns, const ColumnChoice& choice) {
    const std::string at = "Line " + std::to_string(line);
    if (columns == 1) return at + " has only one column; a card needs a question and an answer.";
    return at + " has only " + std::to_string(columns) + " columns; the question and the answer are in columns " +
           std::to_string(choice.question + 1) + " and " + std::to_string(choice.answer + 1) + ".";
}

// Blanks here are space, tab and "\n"; a field holding only blanks gives "".
std::string firstTag(std::string_view tags) {
    std::size_t start = 0;
    while (start < tags.size() && isBlank(tags[start])) ++start;
    std::size_t end = start;
    while (end < tags.size() && !isBlank(tags[end])) ++end;
    return std::string(tags.substr(start, end - start));
}

}  // namespace

// Each "<" is tried in turn: the name after an optional "/" must be in the formatting set and be
// followed by ">", a blank or "/>". So "<b>", "</b>", "<br/>" and "<span class=x>" count, while "a
// < b", "<bold>" and a "<b" at the very end do not.
bool looksLikeHtml(std::string_view field) {
    for (std::size_t at = field.find('<'); at != std::string_view::npos; at = field.find('<', at + 1)) {
        std::size_t i = at + 1;
        if (i < field.size() && field[i] == '/') ++i;
        std::string name;
        // At most 8 characters are gathered, enough for every name in the set, so a long word
        // costs little.
        while (i < field.size() && name.size() < 8 && (isAsciiLetter(field[i]) || (field[i] >= '0' && field[i] <= '9')))
            name += char(field[i++] | 0x20);
        if (i >= field.size() || !isFormattingTag(name)) continue;
        if (field[i] == '>' || field[i] == ' ' || field.substr(i).starts_with("/>")) return true;
    }
    return false;
}

std::string htmlToPlainText(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    bool breakPending = false;  // a block began or ended: the next text starts a line
    bool noMoreTagEnds = false;  // no ">" after this point: every "<" is text
    // All output goes through emit, so a pending break becomes one "\n", never at the very start
    // and never after a "\n" already written.
    auto emit = [&](std::string_view text) {
        if (breakPending && !out.empty() && out.back() != '\n') out += '\n';
        breakPending = false;
        out.append(text);
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const char next = i + 1 < html.size() ? html[i + 1] : '\0';
            // Only "<" followed by a letter, "/", "!" or "?" can open a tag, so "<!...>" and
            // "<?...>" are dropped like tags.
            const bool tagStart = isAsciiLetter(next) || next == '/' || next == '!' || next == '?';
            // Once a search for ">" has failed, no later one can succeed, so none is made; this
            // keeps the work linear on text full of "<".
            const std::size_t close = tagStart && !noMoreTagEnds ? html.find('>', i + 1) : std::string_view::npos;
            if (close == std::string_view::npos) {
                if (tagStart) noMoreTagEnds = true;
                emit("<");
                ++i;
                continue;
            }
            // Everything in the tag after its name, such as attributes, is discarded.
            const std::string name = tagName(html.substr(i + 1, close - i - 1));
            if (name == "br") emit("\n");
            else if (isBlockTag(name)) breakPending = true;
            i = close + 1;
        } else if (c == '&') {
            // Entities are short: look no further than 10 characters for the ";".
            const std::size_t semicolon = html.substr(i + 1, 11).find(';');
            std::optional<std::string> decoded;
            if (semicolon != std::string_view::npos) decoded = decodeEntity(html.substr(i + 1, semicolon));
            if (decoded) {
                emit(*decoded);
                // Skips the "&", the name and the ";": "&lt;" has its semicolon at 2 and advances
                // by 4.
                i += semicolon + 2;
            } else {
                // An unknown or unterminated entity keeps its "&", and the rest is read again as
                // text, so "&foo;" stays as it is.
                emit("&");
                ++i;
            }
        } else {
            const std::size_t end = std::min(html.find_first_of("<&", i), html.size());
            emit(html.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

ImportResult readDelimitedText(std::string_view bytes, std::string_view fileName) {
    ImportResult result;
    const std::string text = decodeText(bytes, result.warnings);

    std::size_t pos = 0;
    int line = 1;
    const Header header = readHeader(text, pos, line);
    // With no line break after pos, find gives npos and substr clamps, so firstLine runs to the
    // end; with pos at the end it is empty.
    const std::string_view firstLine =
        std::string_view(text).substr(pos, text.find_first_of("\r\n", pos) - std::min(pos, text.size()));
    char separator = header.separator.value_or('\0');
    if (!header.separator) separator = separatorFor(fileName, firstLine);
    // The warning names the separator actually used, with tab written as "tabs".
    if (header.unknownSeparator)
        result.warnings.push_back("The separator \"" + *header.unknownSeparator +
                                  "\" named in the header is not known; the file was read with " +
                                  (separator == '\t' ? "tabs" : std::string("\"") + separator + "\"") + " instead.");
    if (header.badTagsColumn)
        result.warnings.push_back("The tags column \"" + *header.badTagsColumn +
                                  "\" named in the header is not a column number; it was ignored.");
    const ColumnChoice columns = chooseColumns(header, separator);
    // A row needs enough fields to reach both text columns: question 3 and answer 1 need 4 fields;
    // the category column does not count.
    const std::size_t needed = std::max(columns.question, columns.answer) + 1;

    // A field read through this must not be read again, since it is moved out when no conversion
    // applies.
    auto fieldText = [&](std::string& field) {
        if (header.html == HtmlMode::On || (header.html == HtmlMode::Auto && looksLikeHtml(field)))
            return htmlToPlainText(field);
        return std::move(field);
    };

    RowScanner scanner(text, pos, line, separator);
    std::vector<std::string> fields;
    int rowLine = 0;
    bool quoted = false;
    while (scanner.next(fields, rowLine, quoted)) {
        // An empty line gives one empty unquoted field and is skipped without a reason; a line
        // holding only "" is quoted and goes on to the empty-card check.
        if (fields.size() == 1 && fields[0].empty() && !quoted) continue;  // an empty line
        if (fields.size() < needed) {
            result.skipped.push_back({rowLine, skipReason(rowLine, fields.size(), columns)});
            continue;
        }
        ImportedCard card;
        card.question = fieldText(fields[columns.question]);
        card.answer = fieldText(fields[columns.answer]);
        // Checked after HTML conversion, so a field of "<b></b>" counts as empty.
        if (card.question.empty() && card.answer.empty()) {
            result.skipped.push_back(
                {rowLine, "Line " + std::to_string(rowLine) + " has neither a question nor an answer."});
            continue;
        }
        if (columns.category && *columns.category < fields.size()) {
            std::string& category = fields[*columns.category];
            // A tags column gives its first word unconverted; a category column goes through the
            // same HTML handling as the texts.
            card.category = columns.categoryIsTags ? firstTag(category) : fieldText(category);
        }
        result.cards.push_back(std::move(card));
    }
    // The loop ends when next fails at the unclosed quote; cards and skipped rows read before it
    // are discarded too.
    if (const auto opened = scanner.unclosedQuoteLine()) {
        result.cards.clear();
        result.skipped.clear();
        result.error = "The quote that opens in line " + std::to_string(*opened) +
                       " is never closed, so nothing was imported.";
    }
    return result;
}

ImportResult readDelimitedTextFile(const std::string& path) {
    const FileReadResult file = readFile(path);
    if (!file.ok()) {
        ImportResult result;
        result.error = fileReadErrorMessage(path, file.error);
        return result;
    }
    // The path serves as the file name, so its extension can choose the separator.
    return readDelimitedText(file.bytes, path);
}
