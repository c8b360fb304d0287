// Reading and writing the deck data file: the settings section is read key by
// key at every open, and the file holds one record line per pair after it.

#include "util/atomic_file.h"
#include "util/profile_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string dataFile(int pairs) {
    std::string text = "[Kardomat]\r\n";
    for (int k = 0; k < 100; ++k) text += "Setting" + std::to_string(k) + "=  " + std::to_string(k) + "\r\n";
    for (int n = 1; n <= pairs; ++n)
        text += "Q&A" + std::to_string(n) + "=20261213 0100000000000120000202612131200001234567800000000\r\n";
    return text;
}

struct Fixture {
    std::string folder;
    std::string path;
    Fixture() {
        char pattern[] = "/tmp/kardomat-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        path = folder + "/deck.KDD";
        writeFileAtomically(path, dataFile(5000));
    }
    ~Fixture() {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }
};

// Open a 5000-pair deck data file and read its 100 settings.
void BM_ReadSettings(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        ProfileFile file(f.path);
        long sum = 0;
        for (int k = 0; k < 100; ++k) sum += file.readInt("Kardomat", "Setting" + std::to_string(k), 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMillisecond);

// The physical limit of the above: reading the same bytes.
void BM_ReadBytes(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(f.path));
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

// Change every setting and write the file back in one piece.
void BM_WriteSettings(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        ProfileFile file(f.path);
        for (int k = 0; k < 100; ++k) file.writeInt("Kardomat", "Setting" + std::to_string(k), k, 3);
        benchmark::DoNotOptimize(file.flush());
    }
}
BENCHMARK(BM_WriteSettings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
