// Fuzz target: the vocabulary-file (KVTML 2) reader and writer. The input is
// the file's bytes; media paths are taken from the root folder.
//
// Checked: a failed read has no cards and no skipped entries; every skipped
// entry names its number; every card has a question or an answer, its texts
// valid UTF-8 without "\r" or other control characters than tab and line
// break, at most one hint and one comment (never empty), a category within its
// limit and a study state in range; writing the cards and reading that back
// gives the same cards (a study state that says nothing is not written).

#include "fuzz_support.h"

#include "formats/kvtml_reader.h"
#include "formats/kvtml_writer.h"
#include "util/encoding.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

bool isCleanText(const std::string& text) {
    return isValidUtf8(text) && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    const ImportResult result = readKvtml(fuzz::asText(data, size), "/");

    if (result.error) require(result.cards.empty() && result.skipped.empty());
    for (const SkippedRow& row : result.skipped)
        require(row.line >= 1 && row.reason.starts_with("Entry " + std::to_string(row.line) + " "));
    std::vector<ImportedCard> expected = result.cards;
    for (ImportedCard& card : expected) {
        require(!card.question.empty() || !card.answer.empty());
        require(card.category.size() <= kMaxKvtmlCategoryBytes);
        require(card.hints.size() <= 1 && card.comments.size() <= 1);
        for (const std::string* text : {&card.question, &card.answer, &card.category})
            require(isCleanText(*text));
        for (const auto* notes : {&card.hints, &card.comments})
            for (const std::string& note : *notes) require(!note.empty() && isCleanText(note));
        if (card.study) {
            const ImportedStudyState& study = *card.study;
            require(!study.grade || (*study.grade >= 0 && *study.grade <= 7));
            require(study.timesCorrect >= 0 && study.timesWrong >= 0 && study.lastReviewDate >= 0);
            if (study.grade.value_or(0) == 0 && study.timesCorrect == 0 && study.timesWrong == 0) card.study.reset();
        }
    }
    const ImportResult again = readKvtml(writeKvtml(result.cards, {"Fuzz", "Q", "A", ""}), "/");
    require(again.ok() && again.skipped.empty() && again.warnings.empty() && again.cards == expected);
    return 0;
}
