// Fuzz target: the texts of a flash-card package that come from the file as
// they stand. The first byte picks the parser; the rest is its input:
//   0  the JSON media list (and the JSON reader under it)
//   1  the protobuf media list of the newest packages, a note type's config
//      and the package's meta entry
//   2  a note's fields: media references, plain text, cloze cards, tags
//
// Checked: a media list marks a name unsafe exactly when one of its names is
// (the first such); cloze cards come in ascending, distinct numbers from 1,
// each with at least one blank, and their texts are valid UTF-8 when the field
// is; the field without its sounds never grows; a category holds no blank.

#include "fuzz_support.h"

#include "formats/anki_note_text.h"
#include "formats/json_value.h"
#include "util/encoding.h"

#include <cstdint>
#include <string>

namespace {

void checkMediaList(const std::optional<MediaList>& list) {
    using fuzz::require;
    if (!list) return;
    std::optional<std::string> firstUnsafe;
    for (const MediaList::File& file : list->files)
        if (!firstUnsafe && !isSafeMediaName(file.name)) firstUnsafe = file.name;
    require(list->unsafeName == firstUnsafe);
}

void checkField(std::string_view field) {
    using fuzz::require;
    const bool utf8 = isValidUtf8(field);
    for (const std::string_view part : splitNoteFields(field)) {
        const FieldMedia media = takeFieldMedia(part);
        require(media.html.size() <= part.size());
        require(media.sound.find(']') == std::string::npos);
        int previous = 0;
        const std::optional<std::vector<ClozeCard>> cards = clozeCards(media.html);
        if (!cards) continue;
        for (const ClozeCard& card : *cards) {
            require(card.number > previous);
            previous = card.number;
            require(!card.fillIns.empty());
            if (utf8) {
                require(isValidUtf8(card.question) && isValidUtf8(card.answer));
                for (const std::string& fillIn : card.fillIns) require(isValidUtf8(fillIn));
            }
        }
        const std::string text = fieldText(media.html);
        require(!utf8 || isValidUtf8(text));
    }
    const std::string category = categoryOfTags(field);
    require(category.find_first_of(" \t\n") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes = fuzz::asText(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            checkMediaList(parseMediaMap(bytes));
            if (const std::optional<JsonValue> value = parseJson(bytes); value && value->kind == JsonValue::Kind::Object)
                fuzz::require(value->names.size() == value->items.size());
            break;
        case 1:
            checkMediaList(parseMediaEntries(bytes));
            (void)isClozeTypeConfig(bytes);
            fuzz::require(packageVersion(bytes) >= 0);
            break;
        default:
            checkField(bytes);
            break;
    }
    return 0;
}
