// Fuzz target: the delimited-text reader and writer. The first byte picks the
// file name (and so the separator when no header names one); the rest is the
// file's bytes.
//
// Checked: a failed read has no cards and no skipped rows; every card has a
// question or an answer, in valid UTF-8 without "\r"; every skipped row names
// its line; writing the cards as tab- and as comma-separated text and reading
// that back gives the same cards; HTML never grows when turned into text.

#include "fuzz_support.h"

#include "formats/delimited_text_reader.h"
#include "formats/delimited_text_writer.h"
#include "util/encoding.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    if (size < 1) return 0;
    static const char* const kNames[] = {"cards.txt", "cards.csv", "cards.tsv", "cards"};
    const std::string_view bytes = fuzz::asText(data + 1, size - 1);
    const ImportResult result = readDelimitedText(bytes, kNames[data[0] % 4]);

    if (result.error) require(result.cards.empty() && result.skipped.empty());
    for (const SkippedRow& row : result.skipped)
        require(row.line >= 1 && row.reason.starts_with("Line " + std::to_string(row.line) + " "));
    for (const ImportedCard& card : result.cards) {
        require(!card.question.empty() || !card.answer.empty());
        for (const std::string* text : {&card.question, &card.answer, &card.category})
            require(isValidUtf8(*text) && text->find('\r') == std::string::npos);
    }
    for (const TextSeparator separator : {TextSeparator::Tab, TextSeparator::Comma}) {
        const ImportResult again = readDelimitedText(writeDelimitedText(result.cards, separator), "again.txt");
        require(again.ok() && again.skipped.empty() && again.warnings.empty() && again.cards == result.cards);
    }

    require(htmlToPlainText(bytes).size() <= bytes.size());
    return 0;
}
