// Importing a vocabulary file (KVTML 2) of 5,000 entries in nested lessons,
// with comments and grades: our reader next to the KDE trainers' own document
// library opening the same file, in the same run. The file is written by our
// writer into a temporary folder.

#include "formats/kvtml_reader.h"
#include "formats/kvtml_writer.h"

#include <KEduVocDocument>
#include <KEduVocLesson>
#include <QCoreApplication>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 5000;

std::vector<ImportedCard> sampleCards() {
    std::vector<ImportedCard> cards;
    for (int n = 0; n < kEntries; ++n) {
        const std::string number = std::to_string(n);
        ImportedCard card;
        card.question = "question " + number + " <with> & entities";
        card.answer = "r\xC3\xA9ponse " + number + "\nsecond line";
        card.category = "Lesson " + std::to_string(n % 20) + "/Part " + std::to_string(n % 3);
        card.hints = {"hint " + number};
        card.comments = {"comment " + number};
        card.study = ImportedStudyState{n % 8, std::nullopt, n % 11, n % 4, 20240101 + n % 28, false};
        cards.push_back(std::move(card));
    }
    return cards;
}

// The file, written once per run in a folder of its own that goes when the
// program ends.
class SampleFile {
public:
    SampleFile() : folder_((std::filesystem::temp_directory_path() / "kardomat-kvtml-bench-XXXXXX").string()) {
        if (!::mkdtemp(folder_.data())) std::abort();
        path_ = folder_ + "/words.kvtml";
        if (!writeKvtmlFile(path_, sampleCards(), {"Benchmark", "English", "French", folder_})) std::abort();
    }
    ~SampleFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

const std::string& sampleFile() {
    static const SampleFile file;
    return file.path();
}

void BM_ReadKvtmlFile(benchmark::State& state) {
    for (auto _ : state) {
        const ImportResult result = readKvtmlFile(sampleFile());
        if (result.cards.size() != std::size_t(kEntries)) state.SkipWithError("not every entry was read");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ReadKvtmlFile)->Unit(benchmark::kMillisecond);

void BM_LibraryOpen(benchmark::State& state) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(sampleFile()));
    for (auto _ : state) {
        KEduVocDocument document;
        if (document.open(url, KEduVocDocument::FileOpenReadOnly) != KEduVocDocument::NoError ||
            document.lesson()->entryCount(KEduVocContainer::Recursive) != kEntries)
            state.SkipWithError("the library did not open every entry");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LibraryOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The library needs an application object (it is never shown).
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    sampleFile();  // written before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
