#pragma once
// A fresh folder for one test, deleted with everything in it afterwards.

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing "/".
    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string file(const std::string& name) const;
    /// Writes `bytes` to the named file below the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    /// The bytes of the named file below the folder ("" when missing).
    std::string read(const std::string& name) const;

private:
    std::string path_;
};
