/*
 * Writes cards as text in the layout the delimited-text reader expects. Header lines fix the
 * separator, turn HTML handling off and, when any card has a category, name three columns; one row
 * per card follows. appendField quotes a field only when needsQuotes finds something a reader
 * could take differently. writeDelimitedTextFile hands the finished text to writeFileAtomically.
 */
#include "formats/delimited_text_writer.h"

#include "util/atomic_file.h"

#include <algorithm>

namespace {

// With ',' as separator "a,b" needs quotes and "a\tb" does not; " x" needs them for its leading
// blank.
bool needsQuotes(std::string_view field, char separator, bool firstInRow) {
    if (field.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string_view::npos) return true;
    if (!field.empty() && (field.front() == ' ' || field.front() == '\t' || field.back() == ' ' || field.back() == '\t'))
        return true;
    // Only a row's first field starts a line, so only it could be taken for a "#" header line.
    return firstInRow && field.starts_with('#');
}

void appendField(std::string& out, std::string_view field, char separator, bool firstInRow) {
    if (!needsQuotes(field, separator, firstInRow)) {
        out.append(field);
        return;
    }
    out += '"';
    // Copies up to each quote and writes it doubled, so a"b becomes "a""b"; with no quote left,
    // substr from at takes the rest.
    for (std::size_t at = 0;;) {
        const std::size_t quote = field.find('"', at);
        out.append(field.substr(at, quote - at));
        if (quote == std::string_view::npos) break;
        out += "\"\"";
        at = quote + 1;
    }
    out += '"';
}

}  // namespace

std::string writeDelimitedText(const std::vector<ImportedCard>& cards, TextSeparator separator) {
    const char sep = separator == TextSeparator::Tab ? '\t' : ',';
    const bool withCategory =
        std::any_of(cards.begin(), cards.end(), [](const ImportedCard& card) { return !card.category.empty(); });
    // "#html:false" makes the reader keep texts holding tags unchanged.
    std::string out = separator == TextSeparator::Tab ? "#separator:tab\n" : "#separator:comma\n";
    out += "#html:false\n";
    // Without this line the rows have two fields, so the reader's default third category column is
    // simply absent.
    if (withCategory) out += std::string("#columns:Question") + sep + "Answer" + sep + "Category\n";
    for (const ImportedCard& card : cards) {
        appendField(out, card.question, sep, true);
        out += sep;
        appendField(out, card.answer, sep, false);
        // Once any card has a category, every row gets the third field, empty ones included.
        if (withCategory) {
            out += sep;
            appendField(out, card.category, sep, false);
        }
        out += '\n';
    }
    return out;
}

bool writeDelimitedTextFile(const std::string& path, const std::vector<ImportedCard>& cards,
                            TextSeparator separator) {
    return writeFileAtomically(path, writeDelimitedText(cards, separator));
}
