/*
 * Makes a uniquely named folder under TMPDIR, or under /tmp when TMPDIR is unset or empty, when
 * the object is built. It builds paths below that folder and writes and reads whole files there.
 * It deletes the whole tree when the object is destroyed.
 */
#include "support/temp_dir.h"

#include "util/atomic_file.h"
#include "util/folders.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kardomat-test-XXXXXX";
    // mkdtemp fills in the trailing XXXXXX within the string's own buffer, so afterwards `pattern`
    // holds the name of the folder it made.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() { deleteTree(path_); }

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const std::string p = file(name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p);
    return p;
}

std::string TempDir::read(const std::string& name) const {
    return readWholeFile(file(name)).value_or("");
}
