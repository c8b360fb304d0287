/*
 * Makes a private temporary folder for one command and deletes it, contents and all, on
 * destruction; settingsCopy puts a copy of the user's settings file there.
 */
#include "tools/scratch.h"

#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"

#include <cstdlib>

Scratch::Scratch() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kardomat-deck-XXXXXX";
    // On failure folder stays empty, which the destructor and settingsCopy both check.
    if (::mkdtemp(pattern.data())) folder = pattern;
}

Scratch::~Scratch() {
    if (!folder.empty()) deleteTree(folder);
}

std::string settingsCopy(const Scratch& scratch, const Folders& folders) {
    if (scratch.folder.empty()) return {};
    const std::string copy = joinPath(scratch.folder, "kardomat.ini");
    if (const auto bytes = readWholeFile(joinPath(folders.systemDir, "kardomat.ini")))
        writeFileAtomically(copy, *bytes);
    return copy;
}
