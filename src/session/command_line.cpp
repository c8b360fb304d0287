#include "session/command_line.h"

#include "util/folders.h"
#include "util/text.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::array<std::string_view, 5> kSwitches = {"/D", "/S", "/H", "/N", "/P"};

// Moves `from` to `to` unless something named `to` exists; never replaces it.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot rename without replacing: look first. A file made
    // in between by someone else could still be replaced, which is as close as
    // such a file system allows.
    std::error_code ec;
    // "Not found" is also reported through `ec`; only it lets the rename go on.
    if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

CommandLineSwitches parseSwitches(const std::vector<std::string>& params) {
    CommandLineSwitches switches;
    for (const std::string& param : params) {
        if (equalsNoCase(param, "/D")) switches.debugMessages = true;
        else if (equalsNoCase(param, "/H")) switches.noPromotion = true;
        else if (equalsNoCase(param, "/N")) switches.noRetry = true;
        else if (equalsNoCase(param, "/P")) switches.extendedMode = true;
        // "/S" is accepted and changes nothing.
    }
    return switches;
}

bool isSkippedParameter(std::string_view param) {
    if (param.empty()) return true;
    for (std::string_view s : kSwitches)
        if (param == s) return true;
    return false;
}

std::vector<std::string> deckParameters(const std::vector<std::string>& params) {
    std::vector<std::string> decks;
    for (const std::string& param : params)
        if (!isSkippedParameter(param)) decks.push_back(param);
    return decks;
}

std::optional<std::string> firstExistingDeckParameter(const std::vector<std::string>& params) {
    for (const std::string& param : params)
        if (!isSkippedParameter(param) && fileExists(param)) return param;
    return std::nullopt;
}

std::string longPathName(const std::string& path) {
    if (path.rfind("//", 0) == 0) return {};
    if (path.find_first_of("*?") != std::string::npos) return {};
    if (!fileExists(path)) return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return {};
    return absolute.lexically_normal().string();
}

std::string undoBrowserCacheName(const std::string& longPath) {
    if (longPath.find("nternet") == std::string::npos) return longPath;
    const std::size_t nameStart = longPath.rfind('/') == std::string::npos ? 0 : longPath.rfind('/') + 1;
    const std::size_t close = longPath.find("].", nameStart);
    if (close == std::string::npos) return longPath;
    // Walk back over the copy number to its "[".
    std::size_t open = close;
    while (open > nameStart && std::isdigit(static_cast<unsigned char>(longPath[open - 1]))) --open;
    if (open == close || open == nameStart || longPath[open - 1] != '[') return longPath;
    --open;
    const std::string renamed = longPath.substr(0, open) + longPath.substr(close + 1);
    // A name that would be empty before the extension (a file "[1].kds") is left alone.
    if (renamed.size() == nameStart || renamed[nameStart] == '.') return longPath;
    return renameNoReplace(longPath, renamed) ? renamed : longPath;
}

std::string resolveDeckParameter(const std::string& param) {
    const std::string longPath = longPathName(param);
    if (longPath.empty()) return {};
    return undoBrowserCacheName(longPath);
}
