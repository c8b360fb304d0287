#pragma once
// An advisory lock that one program holds on a file while it works with it, so
// that a second program (another copy, the command-line tool, another user on
// a shared folder) learns that the file is taken instead of overwriting what
// the first one writes.

#include <string>

class FileLock {
public:
    enum class Result {
        Locked,       ///< the lock is ours until release()
        Busy,         ///< another program holds it
        Unavailable,  ///< no lock file could be made here (a read-only folder, say)
    };

    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Takes the lock on the lock file `lockPath`, made when missing. A lock
    /// held already is released first.
    Result acquire(const std::string& lockPath);
    /// Removes the lock file and gives the lock up; nothing when none is held.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};
