#pragma once
// The shuffle generator: a table of 197 random reals in [0, 1) over a uniform
// random generator. Each draw reads a random slot of the table and refills it,
// which breaks up the short-range patterns of the underlying generator. Used
// for pair selection, choice order, cheers and jeers and pair identifiers.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

class ShuffleGenerator {
public:
    static constexpr int kTableSize = 197;

    /// Seeds itself from the clock on every reseed.
    ShuffleGenerator();
    /// Repeatable: the first reseed uses `seed`, every later one a seed derived
    /// from it, so a test sees the same draws on every run.
    explicit ShuffleGenerator(std::uint64_t seed);

    /// An integer in 0..n-1 (0 when n <= 1). With `reseed` the underlying
    /// generator is reseeded and the whole table refilled first, and the
    /// reseed-pending flag is cleared.
    int draw(int n, bool reseed);

    /// Set whenever a deck is opened; selections pass it to `draw`.
    bool reseedPending() const { return reseedPending_; }
    void requestReseed() { reseedPending_ = true; }

private:
    double random();
    void reseedNow();

    std::mt19937_64 engine_;
    std::array<double, kTableSize> table_{};
    std::optional<std::uint64_t> fixedSeed_;
    std::uint64_t reseedCount_ = 0;
    bool reseedPending_ = true;
};

/// Kinds of symbols for randomSymbols.
enum class SymbolKind { Digits = 1, Letters = 2, DigitsAndLetters = 3 };

/// `count` symbols drawn at random from a table of the kind's symbols that is
/// shuffled first; with Digits the first symbol is never "0" (a drawn "0" is
/// replaced by a random digit 1 to 9). Draws without reseeding.
std::string randomSymbols(int count, SymbolKind kind, ShuffleGenerator& generator);
