// Fuzz target: the pair parser on pair texts held in memory. The first byte
// picks the parse options, the second the pair number; the rest is the pair
// text ("Q<n>=...$#$!A<n>=..."). The pair files the parser looks for are
// looked for in the empty scratch folder.
//
// Checked: every field keeps to its limit; a parse fails with a message
// exactly when the text has a pair separator (without one it fails silently);
// a quiet parse never complains about the answer number; a side without tags
// and markers is its own text; the tag escapes read back what they wrote.

#include "fuzz_support.h"

#include "deck/pair_text.h"
#include "deck/tags.h"

#include <cstdint>
#include <string>

namespace {

void requireLimits(const ParsedSide& s) {
    using fuzz::require;
    require(s.text.size() <= kMaxSideText && s.category.size() <= kMaxCategoryName);
    require(s.picturePath.size() <= kMaxAttachmentPath && s.mediaPath.size() <= kMaxAttachmentPath);
    require(s.answerKey.size() <= kMaxTagField);
    require(s.choiceCount >= 0 && s.choiceCount <= kChoiceCount);
    require(s.answerChoiceCount >= 0 && s.answerChoiceCount <= kChoiceCount);
    for (const std::string& h : s.hints) require(h.size() <= kMaxTagField);
    for (const std::string& c : s.choices) require(c.size() <= kMaxTagField);
}

// Whether a side's text is read as it stands: no tags, escapes or markers.
bool plainText(std::string_view side) { return side.find_first_of("<%^") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const int n = data[1] * 23 % 5001;  // 0..5000: 0 is read as pair 1; 1 to 4 digits
    const std::string_view pairText = fuzz::asText(data + 2, size - 2);
    const bool quiet = flags & 64;

    SideParseOptions options;
    options.enableGraphics = flags & 1;
    options.enableAudioVideo = flags & 2;
    options.pseudoMC = flags & 4;
    options.showForAllQ = flags & 8;
    options.showForAllA = flags & 16;
    options.allQGraphic = "all-questions.png";
    options.allAGraphic = "all-answers.png";
    options.packagedDeck = flags & 32;
    options.sourcePath = fuzz::scratchFolder() + "/FUZZ.KDS";

    const bool hasSeparator = pairText.find(kPairSeparator) != std::string_view::npos;
    ParsedSide side;
    for (const char which : {'Q', 'A'}) {
        fuzz::FuzzUi ui;
        const bool parsed = parseSide(side, which, n, quiet, pairText, options, ui);
        requireLimits(side);
        if (!hasSeparator) require(!parsed && ui.messages == 0);
        else require(parsed == (ui.messages == 0));

        const std::optional<std::string_view> cut = which == 'Q' ? questionSide(pairText) : answerSide(pairText, n);
        require(cut.has_value() == hasSeparator);
        if (!cut) continue;
        require(cut->empty() || (cut->data() >= pairText.data() &&
                                 cut->data() + cut->size() <= pairText.data() + pairText.size()));
        if (plainText(*cut)) require(side.text == cut->substr(0, kMaxSideText));
        if (which == 'A' && quiet && !parsed) {
            // A quiet answer parse fails only on the tag counts, an unknown tag or the panel.
            fuzz::FuzzUi again;
            ParsedSide loud = side;
            require(!parseSide(loud, 'A', n, false, pairText, options, again));
        }
    }

    // The category as the loader stores it, and the tag escapes.
    const std::string category = categoryName(pairText.substr(0, pairText.find(kPairSeparator)));
    require(category.size() <= kMaxCategoryName);
    const std::string_view sample = pairText.substr(0, 512);
    require(unescapeTagText(escapeTagText(sample)) == sample);
    std::string into = "left over";
    unescapeTagTextInto(into, sample, 100);
    require(into == unescapeTagText(sample).substr(0, 100));
    return 0;
}
