// Reading and writing separated text of 100,000 lines: quoted fields with
// separators, quotes and line breaks inside, and HTML fields, next to the
// floor of one pass over the same bytes.

#include "formats/delimited_text_reader.h"
#include "formats/delimited_text_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Cards numbered from 0, each question holding a comma and quotes and each answer a line break, so
// the written text carries separators, quotes and line breaks inside its fields.
std::vector<ImportedCard> sampleCards(int count) {
    std::vector<ImportedCard> cards;
    cards.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n) {
        const std::string number = std::to_string(n);
        // Only every tenth card gets a category: card 10 gets "Category 10", card 11 an empty one.
        cards.push_back({"question " + number + ", with \"quotes\"", "answer " + number + "\nsecond line",
                         n % 10 ? "" : "Category " + number});
    }
    return cards;
}

// Two header lines ("#separator:tab", "#html:true"), then `lines` lines of tab-separated question
// and answer full of tags and entities.
std::string htmlText(int lines) {
    std::string text = "#separator:tab\n#html:true\n";
    for (int n = 0; n < lines; ++n)
        text += "<div>question " + std::to_string(n) + "</div><div>&lt;b&gt;</div>\tanswer<br>&#233;&nbsp;!\n";
    return text;
}

// The text is built once before the loop, so only reading is timed; the byte counter turns the
// time into a throughput figure.
void BM_ReadCsv(benchmark::State& state) {
    const std::string text = writeDelimitedText(sampleCards(100000), TextSeparator::Comma);
    for (auto _ : state) benchmark::DoNotOptimize(readDelimitedText(text, "cards.csv"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond);

void BM_ReadHtmlTsv(benchmark::State& state) {
    const std::string text = htmlText(100000);
    for (auto _ : state) benchmark::DoNotOptimize(readDelimitedText(text, "cards.txt"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ReadHtmlTsv)->Unit(benchmark::kMillisecond);

void BM_WriteCsv(benchmark::State& state) {
    const std::vector<ImportedCard> cards = sampleCards(100000);
    // No byte counter here: writing is reported by time alone.
    for (auto _ : state) benchmark::DoNotOptimize(writeDelimitedText(cards, TextSeparator::Comma));
}
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond);

// The floor: count the line ends of the same bytes.
void BM_CountLines(benchmark::State& state) {
    const std::string text = writeDelimitedText(sampleCards(100000), TextSeparator::Comma);
    // Line breaks inside the quoted answers are counted too, so this is a pass over the bytes, not
    // a count of cards.
    for (auto _ : state) benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
