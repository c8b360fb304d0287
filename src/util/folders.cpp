/*
 * Wraps POSIX calls for existence tests, path splitting and joining, recursive creation and
 * deletion of folders, and write checks. The tests use stat, so they follow links, while deletion
 * works through descriptors with links never followed.
 */
#include "util/folders.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool fileExists(const std::string& path) {
    struct stat st {};
    // An empty path is rejected here, before stat.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string absolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return path;
    std::string rest = path;
    while (rest.size() >= 2 && rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
    return joinPath(here, rest);
}

std::string forceFolders(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty() || folderExists(folder)) return {};
    const auto slash = folder.rfind('/');
    // slash > 0 skips the root as a parent, so "/a" creates only "/a".
    if (slash != std::string::npos && slash > 0) {
        const std::string parent = folder.substr(0, slash);
        if (!folderExists(parent)) {
            const std::string failed = forceFolders(parent);
            if (!failed.empty()) return failed;
        }
    }
    // If another process creates the folder between the check and mkdir, the EEXIST case still
    // counts as success.
    if (::mkdir(folder.c_str(), 0777) != 0 && !(errno == EEXIST && folderExists(folder))) return folder;
    return {};
}

namespace {

// Deletes the entries of the open folder `dirFd`; never follows a link.
bool deleteContents(int dirFd) {
    // fdopendir takes over dirFd, and closedir below closes it. On failure it has to be closed
    // here.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            ::fchmodat(::dirfd(dir), name.c_str(), 0700, 0);
            const int sub = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !deleteContents(sub)) ok = false;
            if (::unlinkat(::dirfd(dir), name.c_str(), AT_REMOVEDIR) != 0) ok = false;
        } else {
            // For anything that is not a link, the owner write bit is added before removal. Links
            // are skipped because changing their mode would change their targets.
            if (!S_ISLNK(st.st_mode)) ::fchmodat(::dirfd(dir), name.c_str(), st.st_mode | S_IWUSR, 0);
            if (::unlinkat(::dirfd(dir), name.c_str(), 0) != 0) ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

bool deleteTree(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
    // lstat does not follow a link, so a link given as `path` is removed as itself.
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;  // a file or a link itself
    ::chmod(path.c_str(), 0700);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool ok = fd >= 0 && deleteContents(fd);
    return ::rmdir(path.c_str()) == 0 && ok;
}

bool isFolderWritable(const std::string& folder) {
    if (!folderExists(folder)) return false;
    const std::string probe = joinPath(folder, "X2Y3Z1A4.ZZZ");
    // O_EXCL keeps an existing file of that name from being opened or truncated.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    // A probe file left over from before: writable when we could write it.
    return errno == EEXIST && ::access(probe.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

bool isReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // A file that cannot be stat'ed, such as one that is missing, is reported as not read-only.
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}
