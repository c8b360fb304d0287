/*
 * Finds the program and per-user system folders, first from environment variables and then from
 * the running executable or the home folders. It also matches file names case-insensitively.
 * locateFolders needs the system folder to exist or be creatable, which forceFolders handles.
 * findNoCase tries the exact path first and only then scans the folder.
 */
#include "util/file_names.h"

#include "util/folders.h"
#include "util/text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
}  // namespace

std::string systemTempFolder(const Folders& folders) { return joinPath(folders.systemDir, "TEMP/KM"); }

std::string programTempFolder(const Folders& folders) { return joinPath(folders.programDir, "TEMP/KM"); }

std::string locateProgramFolder() {
    if (std::string dir = envOrEmpty("KARDOMAT_PROGRAM_DIR"); !dir.empty()) return withSlash(dir);
    char exe[PATH_MAX];
    // readlink does not add a terminating zero, so only the n bytes it reports are used, and one
    // byte is kept in reserve.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "./";
    const std::string path(exe, std::size_t(n));
    // The part up to and including the last "/" is kept, so the folder ends with "/".
    return path.substr(0, path.rfind('/') + 1);
}

std::optional<std::string> locateSystemFolder() {
    std::string dir = envOrEmpty("KARDOMAT_SYSTEM_DIR");
    if (dir.empty()) {
        // A relative XDG_DATA_HOME is ignored, and HOME is used instead.
        if (const std::string data = envOrEmpty("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
            dir = joinPath(data, "kardomat");
        else if (const std::string home = envOrEmpty("HOME"); !home.empty())
            dir = joinPath(home, ".local/share/kardomat");
        else
            return std::nullopt;
    }
    // A non-empty result from forceFolders names the folder it could not create.
    if (!forceFolders(dir).empty()) return std::nullopt;
    return withSlash(dir);
}

std::optional<Folders> locateFolders() {
    std::optional<std::string> system = locateSystemFolder();
    if (!system) return std::nullopt;
    return Folders{locateProgramFolder(), std::move(*system)};
}

std::string upperFileName(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, start) + upperCase(std::string_view(path).substr(start));
}

std::optional<std::string> findNoCase(const std::string& path) {
    struct stat st {};
    if (path.empty()) return std::nullopt;
    // An exact match returns the path unchanged, without reading the folder.
    if (::stat(path.c_str(), &st) == 0) return path;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return std::nullopt;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir))
        if (equalsNoCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
    ::closedir(dir);
    if (matches.empty()) return std::nullopt;
    // Sorting by bytes makes the choice among names that differ only in case the same on every
    // run.
    std::sort(matches.begin(), matches.end());
    // folder keeps its trailing "/", so joining needs no separator.
    return folder + matches.front();
}
