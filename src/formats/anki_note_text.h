#pragma once
// The texts inside a flash-card package (.apkg) that come from the file as
// they stand: its media list, and the fields, cloze deletions and tags of its
// notes. Pure functions over text, so that each can be tested and fuzzed
// without building a package.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The media files a package holds: each archive entry ("0", "1", ...) with
/// the file name the notes use for it.
struct MediaList {
    struct File {
        std::string entry;  // the name of the entry in the archive
        std::string name;   // the file name the notes refer to

        friend bool operator==(const File&, const File&) = default;
    };
    std::vector<File> files;  // in the list's order
    /// The first name that is not a plain file name (see isSafeMediaName);
    /// a package with one is refused whole.
    std::optional<std::string> unsafeName;
};

/// Whether `name` is a plain file name that stays inside the folder it is
/// written to: not empty, not "." or "..", without "/", "\" or a NUL byte.
bool isSafeMediaName(std::string_view name);

/// The media list of the older packages: a JSON object mapping the entry
/// names to file names ({"0": "cat.jpg"}). Nothing when it is not JSON or not
/// an object of strings.
std::optional<MediaList> parseMediaMap(std::string_view json);

/// The media list of the newest packages once decompressed: a protobuf
/// message whose field 1 repeats one message per file (field 1 the file name,
/// field 255, when present, the entry's number; without it the entry is the
/// file's position, from 0). Nothing when the message is malformed.
std::optional<MediaList> parseMediaEntries(std::string_view protobuf);

/// Whether a note type's config (a protobuf message of the newer schema) says
/// it is a cloze type: its field 1, the kind, is 1. False when malformed.
bool isClozeTypeConfig(std::string_view config);

/// The format version a package's "meta" entry names (a protobuf message,
/// field 1): 1 and 2 the older collections, 3 the zstd-compressed one; 0 when
/// it names none or is malformed.
int packageVersion(std::string_view meta);

/// The fields of a note, stored joined by "\x1f".
std::vector<std::string_view> splitNoteFields(std::string_view fields);

/// A note field with its media taken out: the HTML without its "[sound:x]"
/// references, the first sound referred to, and the first picture
/// (<img src="x">), each with its HTML entities decoded. "" where there is
/// none.
struct FieldMedia {
    std::string html;
    std::string picture;
    std::string sound;
};
FieldMedia takeFieldMedia(std::string_view html);

/// The plain text of an HTML field (htmlToPlainText) without the blank lines
/// and blanks around it.
std::string fieldText(std::string_view html);

/// One card of a cloze note: the deletions numbered `number` hidden.
struct ClozeCard {
    int number = 0;  // the N of {{cN::...}}, 1 or more
    /// The text with those deletions shown as "[...]" (or "[hint]" for
    /// {{cN::text::hint}}) and every other deletion's text shown.
    std::string question;
    /// The text with every deletion shown.
    std::string answer;
    /// The texts of the hidden deletions, in the order written.
    std::vector<std::string> fillIns;

    friend bool operator==(const ClozeCard&, const ClozeCard&) = default;
};

/// The most text the cards of one cloze note may hold in all, in bytes.
inline constexpr std::size_t kMaxClozeCardsText = std::size_t(8) << 20;

/// The cards of the cloze field `html` (HTML, without sound references), one
/// for each deletion number in ascending order; none when it has no deletion.
/// Deletions may nest ({{c1::a {{c2::b}}}}) up to 16 deep; a deletion that
/// never closes, and everything after it, is plain text. Every card holds the
/// whole text, so the cards grow with the length of the text times the number
/// of deletion numbers: nothing when they would hold more than
/// kMaxClozeCardsText (thousands of deletions in a long text).
std::optional<std::vector<ClozeCard>> clozeCards(std::string_view html);

/// The category of a note's tags (blank-separated, as stored): its first tag
/// with the "::" between nested tags written "/"; "" when it has none.
std::string categoryOfTags(std::string_view tags);
