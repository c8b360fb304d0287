/*
 * Builds the settings keys of the glossary strings, loads one set of them from the application
 * settings file, and derives the button faces and the glossary row and sides a question uses.
 * Loading clamps the set number and reads each of the twenty keys whole. It cuts each value by
 * UTF-8 characters rather than bytes, writes any absent key back empty, and flushes once at the
 * end. The face and row helpers read only their arguments and share no state.
 */
#include "study/glossary.h"

#include "util/app_profile.h"

#include <algorithm>

namespace {

// A byte of the form 10xxxxxx continues a multi-byte UTF-8 character; the top two bits tell it
// apart from a lead byte or plain ASCII.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `n` UTF-8 characters of `text`. A byte that starts no character
// (text that is not UTF-8) counts as one, so nothing is ever dropped or split.
std::string_view leadingCharacters(std::string_view text, std::size_t n) {
    std::size_t end = 0;
    for (std::size_t k = 0; k < n && end < text.size(); ++k) {
        // Each step takes one lead byte and then every continuation byte after it. For n 1 on text
        // opening with a two-byte character, end goes to 1 and then to 2, so the character stays
        // whole.
        ++end;
        while (end < text.size() && continuationByte(text[end])) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

// The set is not clamped here. Button 3, answer side, set 7 gives "G3AString7".
std::string glossaryKey(int button, GlossarySide side, int set) {
    return "G" + std::to_string(button) + (side == GlossarySide::Question ? "QString" : "AString") +
           std::to_string(set);
}

GlossarySet loadGlossarySet(AppProfile& file, int set) {
    // An out-of-range set loads the nearest one: 0 loads set 1 and 12 loads set 9.
    set = std::clamp(set, 1, kGlossarySetCount);
    GlossarySet loaded;
    bool written = false;
    for (const GlossarySide side : {GlossarySide::Question, GlossarySide::Answer}) {
        GlossaryStrings& strings = side == GlossarySide::Question ? loaded.questionStrings : loaded.answerStrings;
        for (int button = 1; button <= kGlossaryButtonCount; ++button) {
            const std::string key = glossaryKey(button, side, set);
            // Read whole and cut by characters: a byte limit could split one.
            constexpr std::size_t kLongestUtf8 = kGlossaryTextLimit * 4;
            const std::string value = file.file().readString(AppProfile::kSection, key, "", kLongestUtf8);
            strings[std::size_t(button - 1)] = std::string(leadingCharacters(value, kGlossaryTextLimit));
            // An empty key is written back as it is; only a missing one changes the file.
            if (value.empty() && !file.file().hasKey(AppProfile::kSection, key)) {
                file.writeAppSetting(key, "");
                written = true;
            }
        }
    }
    // Written keys are flushed together, once per load, and only when at least one key was added.
    if (written) file.flush();
    return loaded;
}

bool glossaryFacesShowText(int useFirstCharacter) { return useFirstCharacter == 1 || useFirstCharacter == 2; }

std::string glossaryFace(std::string_view text, int button, int useFirstCharacter) {
    // Any value other than 1 or 2 shows the number: with 0, button 7 shows "7".
    if (!glossaryFacesShowText(useFirstCharacter)) return std::to_string(button);
    // With 2, a text of one character gives just that character, and an empty text gives an empty
    // face.
    return std::string(leadingCharacters(text, std::size_t(useFirstCharacter)));
}

GlossaryRowKind glossaryRowFor(DeckKind deck, const TestGlossarySettings& glossary, QuestionKind kind) {
    // The deck kind and ShowGlossary are checked before the question kind, so a non-test deck
    // never shows a row.
    if (deck != DeckKind::Test || glossary.ShowGlossary != 1) return GlossaryRowKind::None;
    switch (kind) {
        case QuestionKind::FillIn: return GlossaryRowKind::Single;
        case QuestionKind::FillInMultiple: return GlossaryRowKind::Several;
        case QuestionKind::Standard:
        case QuestionKind::MultipleChoice:
        case QuestionKind::TrueFalse:
        case QuestionKind::YesNo: break;
    }
    return GlossaryRowKind::None;
}

GlossarySide glossaryFaceSide(const QuestionForm& form) {
    return form.reversedFillIn ? GlossarySide::Question : GlossarySide::Answer;
}

GlossarySide glossaryPressSide(GlossaryRowKind row, GlossarySide faceSide) {
    // The several-blanks row ignores faceSide, so a reversed fill-in still inserts answer strings
    // there.
    return row == GlossaryRowKind::Several ? GlossarySide::Answer : faceSide;
}
