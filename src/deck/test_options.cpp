/*
 * Reads the "Test Options" section of a test deck's options file into TestOptions, falling back to
 * the struct's defaults for missing keys. It also derives the options entry's name from the deck
 * source entry, turns a stored message back into display text, and recognises the shipped sample
 * tests.
 */
#include "deck/test_options.h"

#include "util/profile_file.h"
#include "util/text.h"

#include <charconv>

namespace {

constexpr std::string_view kSection = "Test Options";

// A whole number written alone (blanks around it allowed); nothing otherwise.
std::optional<int> wholeNumber(std::string_view text) {
    // Blanks are trimmed first because from_chars accepts no leading blanks; " 15 " gives 15,
    // while "15m" gives nothing because parsing stops before "m".
    text = trimBlanks(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string testOptionsName(std::string_view sourceEntry) {
    // "Capitals.KDS" (12 bytes) keeps "Capitals.", then "CFG" and upper case give "CAPITALS.CFG";
    // a name under three bytes gives just "CFG".
    std::string name(sourceEntry.substr(0, sourceEntry.size() >= 3 ? sourceEntry.size() - 3 : 0));
    return upperCase(name + "CFG");
}

TestOptions readTestOptions(const ProfileFile& file) {
    TestOptions options;
    options.testName = file.readString(kSection, "TestName", "NoName Test", 1000);
    options.message = file.readString(kSection, "Message", "No Message", 1000);
    options.resultDirectory = file.readString(kSection, "ResultDirectory", "", 256);
    options.timed = file.readInt(kSection, "TimeLimitEnabled", 0) == 1;
    options.timeLimitMinutes = wholeNumber(file.readString(kSection, "TimeLimit", "1", 40));
    options.onePass = file.readInt(kSection, "OnePassTest", 0) == 1;
    return options;
}

std::string introductoryText(std::string_view message) {
    // The "^" replacement runs first, so a "^" coming from "#$%#$%" is never turned into a line
    // break.
    return replaceAll(replaceAll(message, "^", "\r\n"), "#$%#$%", "^");
}

bool isRetakableSampleTest(std::string_view sourceEntry) {
    // Only "/" separates folders: "tests/capitals.kds" is compared as "capitals.kds".
    const auto slash = sourceEntry.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? sourceEntry : sourceEntry.substr(slash + 1);
    return equalsNoCase(name, "CAPITALS.KDS") || equalsNoCase(name, "COMPOUT.KDS");
}
