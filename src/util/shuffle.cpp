/*
 * Draws combine a 64-bit Mersenne Twister with a 197-slot table. Each draw uses one random real to
 * pick a slot, scales the slot's value to n and refills the slot. reseedNow fills the table, and
 * draw makes sure it runs before the first draw.
 */
#include "util/shuffle.h"

#include <chrono>
#include <utility>

ShuffleGenerator::ShuffleGenerator() { table_.fill(0.0); }

ShuffleGenerator::ShuffleGenerator(std::uint64_t seed) : fixedSeed_(seed) { table_.fill(0.0); }

double ShuffleGenerator::random() {
    // 53 random bits: uniform in [0, 1).
    return double(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

void ShuffleGenerator::reseedNow() {
    std::uint64_t seed;
    if (fixedSeed_) {
        // Adds reseedCount_ steps to the fixed seed, so the first reseed uses the seed itself and
        // later ones differ yet repeat from run to run.
        seed = *fixedSeed_ + 0x9E3779B97F4A7C15ULL * reseedCount_;
    } else {
        seed = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
               (std::uint64_t(std::random_device{}()) << 32);
    }
    ++reseedCount_;
    engine_.seed(seed);
    for (double& x : table_) x = random();
    reseedPending_ = false;
}

int ShuffleGenerator::draw(int n, bool reseed) {
    // A table never filled would hand out zeros: fill it on the first draw.
    if (reseed || reseedCount_ == 0) reseedNow();
    const int i = int(random() * kTableSize);
    const double x = table_[std::size_t(i)];
    table_[std::size_t(i)] = random();
    // The 0.001 keeps the result below n when x is near 1: n = 5 and x = 0.9999 give int(4.9985) =
    // 4.
    const int result = int((double(n) - 0.001) * x);
    return result < 0 ? 0 : result;
}

std::string randomSymbols(int count, SymbolKind kind, ShuffleGenerator& generator) {
    std::string symbols;
    if (kind != SymbolKind::Letters) symbols += "0123456789";
    if (kind != SymbolKind::Digits) symbols += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int size = int(symbols.size());
    // Fisher-Yates shuffle: each position i swaps with a drawn index in 0..i.
    for (int i = size - 1; i > 0; --i) std::swap(symbols[std::size_t(i)], symbols[std::size_t(generator.draw(i + 1, false))]);

    std::string result;
    for (int i = 0; i < count; ++i) {
        char c = symbols[std::size_t(generator.draw(size, false))];
        // Only the first of a Digits result is redrawn; '1' plus a draw in 0..8 gives '1' to '9'.
        if (i == 0 && kind == SymbolKind::Digits && c == '0') c = char('1' + generator.draw(9, false));
        result += c;
    }
    return result;
}
