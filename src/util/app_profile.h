#pragma once
// Access to the application settings file: its one section "[Kardomat]", text
// values of up to 256 characters, and integers with 30000 as the marker of a
// missing key (callers then store their default).

#include "util/profile_file.h"

#include <string>
#include <string_view>

class AppProfile {
public:
    static constexpr std::string_view kSection = "Kardomat";
    /// What readAppInt returns for a missing key (and for a key holding 30000).
    static constexpr int kMissing = 30000;
    static constexpr std::size_t kTextLimit = 256;

    explicit AppProfile(std::string path) : file_(std::move(path)) {}

    /// The value, at most 256 characters; empty when missing.
    std::string readAppSetting(std::string_view key) const;
    void writeAppSetting(std::string_view key, std::string_view value);
    /// The value, or kMissing when the key is missing.
    int readAppInt(std::string_view key) const;
    /// Writes the absolute value in decimal, plainly or right-aligned in `width`.
    void writeAppInt(std::string_view key, int value, int width = 0);

    bool flush() { return file_.flush(); }
    ProfileFile& file() { return file_; }
    const ProfileFile& file() const { return file_; }

private:
    ProfileFile file_;
};
