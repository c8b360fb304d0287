/*
 * Turns the texts of a flash-card package into card material: media lists in JSON or protobuf
 * form, protobuf config and meta fields, note fields, cloze deletions and tags. ProtoReader walks
 * protobuf wire format one field at a time and serves parseMediaEntries, isClozeTypeConfig and
 * packageVersion. Cloze text goes through readParts, which builds a tree of ClozePart;
 * collectNumbers then gathers the deletion numbers, and render makes one question per number plus
 * an answer shared by all cards. takeFieldMedia, firstPicture and sourceOf pull sound references
 * and the first image source out of a field's HTML before fieldText reduces the rest to trimmed
 * plain text.
 */
#include "formats/anki_note_text.h"

#include "formats/delimited_text_reader.h"
#include "formats/json_value.h"

#include <cstdint>
#include <set>

namespace {

// Caps cloze nesting: at depth 16 readParts stops looking for openings, so a "{{c1::" nested
// deeper stays plain text and the recursion stays bounded.
constexpr int kMaxClozeDepth = 16;

// Only these five ASCII bytes count as blanks; every other byte, including any byte of a UTF-8
// sequence, is non-blank.
bool isHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Folds only A-Z, so UTF-8 bytes pass through unchanged and matching stays byte by byte.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c | 0x20) : c; }

// `lowerWord` must already be lower case, since only the text side is folded. Callers pass a pos
// no greater than text.size(); the length check then rejects a word that would run past the end.
// Example: "<IMG" with pos 1 matches "img".
bool startsWithLower(std::string_view text, std::size_t pos, std::string_view lowerWord) {
    if (text.size() - pos < lowerWord.size()) return false;
    for (std::size_t i = 0; i < lowerWord.size(); ++i)
        if (lowerAscii(text[pos + i]) != lowerWord[i]) return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isHtmlBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isHtmlBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The value of the src attribute in `tag` (the text between "<img" and ">").
std::string sourceOf(std::string_view tag) {
    // Walks the attributes in turn: skips blanks and '/', reads a name up to a blank, '=' or '/',
    // then an optional value, either quoted (up to the matching quote) or bare (up to the next
    // blank). Example: for ` alt=x SRC='a b.png' /` it reads "alt" with value "x", then returns "a
    // b.png".
    std::size_t pos = 0;
    while (pos < tag.size()) {
        while (pos < tag.size() && (isHtmlBlank(tag[pos]) || tag[pos] == '/')) ++pos;
        const std::size_t nameStart = pos;
        while (pos < tag.size() && !isHtmlBlank(tag[pos]) && tag[pos] != '=' && tag[pos] != '/') ++pos;
        const std::string_view name = tag.substr(nameStart, pos - nameStart);
        while (pos < tag.size() && isHtmlBlank(tag[pos])) ++pos;
        std::string_view value;
        if (pos < tag.size() && tag[pos] == '=') {
            ++pos;
            while (pos < tag.size() && isHtmlBlank(tag[pos])) ++pos;
            if (pos < tag.size() && (tag[pos] == '"' || tag[pos] == '\'')) {
                const char quote = tag[pos++];
                // A quote that never closes takes the value to the end of the tag; pos then lands
                // past the end, which ends the loop.
                const std::size_t end = std::min(tag.find(quote, pos), tag.size());
                value = tag.substr(pos, end - pos);
                pos = end + 1;
            } else {
                const std::size_t start = pos;
                while (pos < tag.size() && !isHtmlBlank(tag[pos])) ++pos;
                value = tag.substr(start, pos - start);
            }
        }
        // The name must be exactly three letters matching "src" in any case, so "srcset" is passed
        // over; the value goes through htmlToPlainText, which decodes its entities.
        if (name.size() == 3 && startsWithLower(name, 0, "src")) return htmlToPlainText(value);
        if (name.empty() && value.empty() && pos < tag.size()) ++pos;  // a stray "=": step over it
    }
    return "";
}

// The first <img> of `html` that names a source.
std::string firstPicture(std::string_view html) {
    // Each '<' is tested for "img" in any case followed by a blank, '/' or '>', so "<image" or
    // "<imgx" is skipped. Example: `<img alt=a><IMG src="b.jpg">` returns "b.jpg", because a tag
    // without src lets the scan go on from its '>'.
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        ++pos;
        // The size check also rejects "<img" at the very end, where html[pos + 3] would be past
        // the text.
        if (!startsWithLower(html, pos, "img") || pos + 3 >= html.size()) continue;
        const char after = html[pos + 3];
        if (!isHtmlBlank(after) && after != '/' && after != '>') continue;
        const std::size_t end = html.find('>', pos);
        // A tag that never closes ends the search with no picture.
        if (end == std::string_view::npos) return "";
        const std::string source = sourceOf(html.substr(pos + 3, end - pos - 3));
        if (!source.empty()) return source;
        pos = end;
    }
    return "";
}

// --- Cloze deletions ---------------------------------------------------------

// A piece of a cloze field: plain HTML (number 0) or a deletion.
struct ClozePart {
    // 0 for plain HTML; otherwise the N of {{cN::...}}, the value render compares with the number
    // to hide.
    int number = 0;
    std::string html;                // plain HTML
    // A deletion's nested parts, themselves plain pieces or deletions; empty for plain parts.
    std::vector<ClozePart> content;  // a deletion's text
    std::string hint;                // a deletion's hint (HTML), "" for none
};

// The number of a deletion that opens at `pos` ("{{c12::"), and where its text starts.
std::optional<int> openingAt(std::string_view text, std::size_t pos, std::size_t& textStart) {
    // Accepts "{{c" or "{{C", one to six digits making a number of at least 1, then "::". Example:
    // "{{c12::x}}" gives 12 with textStart at 'x'; "{{c0::", "{{c::" and "{{c1234567::" give
    // nothing. The six-digit cap keeps number well inside int.
    if (text.compare(pos, 3, "{{c") != 0 && text.compare(pos, 3, "{{C") != 0) return std::nullopt;
    std::size_t i = pos + 3;
    int number = 0;
    while (i < text.size() && i - pos - 3 < 6 && text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i++] - '0');
    if (i == pos + 3 || number < 1 || text.compare(i, 2, "::") != 0) return std::nullopt;
    textStart = i + 2;
    return number;
}

// Reads parts from `pos` to the end of the text or, inside a deletion, to its
// closing "}}" (`closed` then set; a hint, after "::", goes to `hint`).
std::vector<ClozePart> readParts(std::string_view text, std::size_t& pos, int depth, std::string* hint, bool& closed) {
    // Plain characters collect in `plain` and are flushed as one part before each deletion and at
    // the end, so two plain parts never sit side by side.
    std::vector<ClozePart> parts;
    std::string plain;
    auto flush = [&] {
        if (!plain.empty()) parts.push_back({0, std::move(plain), {}, {}});
        plain.clear();
    };
    // At depth 0, the top level, "}}" and "::" are ordinary text; only inside a deletion do they
    // end it.
    const bool inside = depth > 0;
    while (pos < text.size()) {
        if (inside && text.compare(pos, 2, "}}") == 0) {
            pos += 2;
            closed = true;
            break;
        }
        // Inside a deletion, "::" starts the hint, which runs raw to the next "}}" with no
        // deletions read from it; that "}}" also closes the deletion. Example: "{{c1::a::b}}"
        // gives the text "a" and the hint "b". With no "}}" after it the deletion stays unclosed.
        if (inside && text.compare(pos, 2, "::") == 0) {
            const std::size_t end = text.find("}}", pos + 2);
            if (end == std::string_view::npos) break;
            *hint = std::string(text.substr(pos + 2, end - pos - 2));
            pos = end + 2;
            closed = true;
            break;
        }
        std::size_t textStart = 0;
        // At the depth cap openings are not looked for, so the text is copied as plain.
        const std::optional<int> number = depth < kMaxClozeDepth ? openingAt(text, pos, textStart) : std::nullopt;
        if (!number) {
            plain += text[pos++];
            continue;
        }
        ClozePart deletion{*number, {}, {}, {}};
        std::size_t inner = textStart;
        bool innerClosed = false;
        // The deletion is parsed one level deeper with its own cursor, so the outer pos moves only
        // once the deletion is known to close. Example: "a {{c1::b {{c2::c}}}} d" gives "a ",
        // deletion 1 holding "b " and deletion 2 holding "c", then " d".
        deletion.content = readParts(text, inner, depth + 1, &deletion.hint, innerClosed);
        if (!innerClosed) {
            // Never closed: it and everything after it stay as they are written.
            plain += text.substr(pos);
            // Inside a deletion this leaves `closed` false, so the enclosing deletion is unclosed
            // too and the text reverts to plain from the outermost opening.
            pos = text.size();
            break;
        }
        flush();
        parts.push_back(std::move(deletion));
        pos = inner;
    }
    flush();
    return parts;
}

// A set holds each number once, so two {{c1::...}} make one card, and the cards come out in
// ascending order.
void collectNumbers(const std::vector<ClozePart>& parts, std::set<int>& numbers) {
    for (const ClozePart& part : parts) {
        if (part.number == 0) continue;
        numbers.insert(part.number);
        collectNumbers(part.content, numbers);
    }
}

// The HTML of `parts` with the deletions numbered `hidden` (0: none) hidden;
// their texts go to `fillIns`.
void render(const std::vector<ClozePart>& parts, int hidden, std::string& out, std::vector<std::string>* fillIns) {
    // A hidden deletion is replaced whole, nested deletions included; a shown one is rendered
    // recursively, so deletions inside it may still be hidden. hidden 0 matches no deletion, which
    // is how the answer shows everything. Example: for "a {{c1::b {{c2::c}}}}", hidden 2 gives "a
    // b [...]" and hidden 1 gives "a [...]" with the fill-in "b c".
    for (const ClozePart& part : parts) {
        if (part.number == 0) {
            out += part.html;
        } else if (part.number == hidden) {
            // The hint is inserted as stored HTML; fieldText turns the whole question into plain
            // text afterwards.
            out += "[" + (part.hint.empty() ? std::string("...") : part.hint) + "]";
            if (fillIns) {
                std::string shown;
                // The nested call hides nothing, so the fill-in is the deletion's full text as
                // trimmed plain text.
                render(part.content, 0, shown, nullptr);
                fillIns->push_back(fieldText(shown));
            }
        } else {
            render(part.content, hidden, out, fillIns);
        }
    }
}

// --- Protobuf -----------------------------------------------------------------

struct ProtoReader {
    // The message bytes; pos is the read cursor and only moves forward.
    std::string_view data;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= data.size(); }

    // Base-128 varint, low seven bits first: bytes 0x96 0x01 give 0x16 + (1 << 7) = 150. Nothing
    // when the input ends before a byte without the high bit, or after ten bytes.
    std::optional<std::uint64_t> varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && pos < data.size(); shift += 7) {
            const auto byte = static_cast<unsigned char>(data[pos++]);
            value |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
        return std::nullopt;
    }

    // Reads one field: its number, its wire type and, for length-delimited
    // fields, its bytes; for varints, its value. False when malformed.
    bool field(std::uint64_t& number, int& wireType, std::string_view& bytes, std::uint64_t& value) {
        const std::optional<std::uint64_t> key = varint();
        if (!key) return false;
        // The key packs the field number above three wire-type bits: key 0x08 is field 1 with wire
        // type 0.
        number = *key >> 3;
        wireType = int(*key & 7);
        switch (wireType) {
            case 0: {
                const std::optional<std::uint64_t> v = varint();
                if (!v) return false;
                value = *v;
                return true;
            }
            // Fixed 64-bit and 32-bit fields are only skipped; their values are never needed.
            case 1:
            case 5: {
                const std::size_t size = wireType == 1 ? 8 : 4;
                if (data.size() - pos < size) return false;
                pos += size;
                return true;
            }
            case 2: {
                const std::optional<std::uint64_t> length = varint();
                // The length is compared with what remains, so a length past the end makes the
                // field malformed instead of being read.
                if (!length || *length > data.size() - pos) return false;
                bytes = data.substr(pos, std::size_t(*length));
                pos += std::size_t(*length);
                return true;
            }
            // Group wire types 3 and 4, and the unused 6 and 7, count as malformed.
            default: return false;
        }
    }
};

// Only the first name failing isSafeMediaName is kept; later ones leave unsafeName as it is.
void noteUnsafe(MediaList& list, const std::string& name) {
    if (!list.unsafeName && !isSafeMediaName(name)) list.unsafeName = name;
}

}  // namespace

bool isSafeMediaName(std::string_view name) {
    // The three-byte view includes the NUL, which a plain string literal would cut off.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Each member of the object becomes one file, its key the entry and its string the file name, in
// the order of the parsed items; a single non-string value rejects the whole list. A failing name
// is only recorded, and parsing goes on.
std::optional<MediaList> parseMediaMap(std::string_view json) {
    const std::optional<JsonValue> value = parseJson(json);
    if (!value || value->kind != JsonValue::Kind::Object) return std::nullopt;
    MediaList list;
    for (std::size_t i = 0; i < value->items.size(); ++i) {
        if (value->items[i].kind != JsonValue::Kind::String) return std::nullopt;
        list.files.push_back({value->names[i], value->items[i].text});
        noteUnsafe(list, value->items[i].text);
    }
    return list;
}

// Walks the top-level fields, skipping all but field 1 with wire type 2; each of those is a nested
// message read with its own reader. One malformed field, at either level, discards the whole list.
std::optional<MediaList> parseMediaEntries(std::string_view protobuf) {
    MediaList list;
    ProtoReader reader{protobuf};
    std::uint64_t number = 0, value = 0;
    int wireType = 0;
    std::string_view bytes;
    while (!reader.atEnd()) {
        if (!reader.field(number, wireType, bytes, value)) return std::nullopt;
        if (number != 1 || wireType != 2) continue;
        ProtoReader entry{bytes};
        std::string name;
        std::optional<std::uint64_t> entryNumber;
        while (!entry.atEnd()) {
            std::string_view entryBytes;
            std::uint64_t entryValue = 0;
            // number and wireType are reused for the nested fields; the outer loop reads fresh
            // values before testing them again.
            if (!entry.field(number, wireType, entryBytes, entryValue)) return std::nullopt;
            if (number == 1 && wireType == 2) name = std::string(entryBytes);
            else if (number == 255 && wireType == 0) entryNumber = entryValue;
        }
        // Without field 255 the entry is the file's position: the third message, with no number,
        // gets entry "2". A repeated field 1 keeps the last name, and a message with no name adds
        // a file with an empty name, which noteUnsafe records.
        list.files.push_back({std::to_string(entryNumber.value_or(list.files.size())), name});
        noteUnsafe(list, name);
    }
    return list;
}

namespace {

// The value of the varint field `wanted` at the top of `message`.
std::optional<std::uint64_t> varintField(std::string_view message, std::uint64_t wanted) {
    // Reads the whole message, so a malformed field anywhere gives nothing even after `wanted` was
    // found; when the field repeats, the last value wins.
    ProtoReader reader{message};
    std::uint64_t number = 0, value = 0;
    int wireType = 0;
    std::string_view bytes;
    std::optional<std::uint64_t> found;
    while (!reader.atEnd()) {
        if (!reader.field(number, wireType, bytes, value)) return std::nullopt;
        if (number == wanted && wireType == 0) found = value;
    }
    return found;
}

}  // namespace

// A config without field 1 gives nothing, which is not equal to 1, so the type counts as standard.
bool isClozeTypeConfig(std::string_view config) { return varintField(config, 1) == std::uint64_t(1); }

int packageVersion(std::string_view meta) {
    const std::optional<std::uint64_t> version = varintField(meta, 1);
    // Values of 1000 and up count as naming none and give 0; the cap also keeps the int cast in
    // range.
    return version && *version < 1000 ? int(*version) : 0;
}

// At least one field always comes back: "" gives [""] and "a\x1fb\x1f" gives ["a", "b", ""]. The
// views point into `fields`, which must outlive them.
std::vector<std::string_view> splitNoteFields(std::string_view fields) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = fields.find('\x1f', start);
        parts.push_back(fields.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The picture is looked for in the HTML as given, before the sounds are cut out. Example:
// "a[sound:x.mp3]b[sound:y.mp3]" gives the HTML "ab" and the sound "x.mp3".
FieldMedia takeFieldMedia(std::string_view html) {
    FieldMedia media;
    media.picture = firstPicture(html);
    std::size_t pos = 0;
    while (pos < html.size()) {
        const std::size_t open = html.find("[sound:", pos);
        const std::size_t close = open == std::string_view::npos ? open : html.find(']', open);
        // An opening without a ']' after it is treated like no opening: the rest of the text
        // stays.
        if (close == std::string_view::npos) {
            media.html += html.substr(pos);
            break;
        }
        media.html += html.substr(pos, open - pos);
        // open + 7 skips the seven characters of "[sound:".
        if (media.sound.empty()) media.sound = htmlToPlainText(html.substr(open + 7, close - open - 7));
        pos = close + 1;
    }
    return media;
}

std::string fieldText(std::string_view html) { return std::string(trimmed(htmlToPlainText(html))); }

std::optional<std::vector<ClozeCard>> clozeCards(std::string_view html) {
    std::size_t pos = 0;
    bool closed = false;
    // The top level never has a hint, so readParts gets nullptr for it, and `closed` is not used.
    const std::vector<ClozePart> parts = readParts(html, pos, 0, nullptr, closed);
    std::set<int> numbers;
    collectNumbers(parts, numbers);
    // No deletion gives an empty list, unlike the nothing returned when the text is too large.
    if (numbers.empty()) return std::vector<ClozeCard>{};
    std::string answerHtml;
    render(parts, 0, answerHtml, nullptr);
    // Each card holds about the text twice (its question and its answer).
    if (numbers.size() * 2 * (answerHtml.size() + 1) > kMaxClozeCardsText) return std::nullopt;
    const std::string answer = fieldText(answerHtml);
    std::vector<ClozeCard> cards;
    for (const int number : numbers) {
        // The answer is the same for every card; only the question and the fill-ins change with
        // the number.
        ClozeCard card{number, {}, answer, {}};
        std::string questionHtml;
        render(parts, number, questionHtml, &card.fillIns);
        card.question = fieldText(questionHtml);
        cards.push_back(std::move(card));
    }
    return cards;
}

// Only the first blank-separated tag is used, and each "::" becomes "/": "lang::fr::verbs extra"
// gives "lang/fr/verbs". A single ':' stays, so ":::" becomes "/:".
std::string categoryOfTags(std::string_view tags) {
    std::size_t start = 0;
    while (start < tags.size() && isHtmlBlank(tags[start])) ++start;
    std::size_t end = start;
    while (end < tags.size() && !isHtmlBlank(tags[end])) ++end;
    std::string category;
    const std::string_view tag = tags.substr(start, end - start);
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (tag.compare(i, 2, "::") == 0) {
            category += '/';
            ++i;
        } else {
            category += tag[i];
        }
    }
    return category;
}
