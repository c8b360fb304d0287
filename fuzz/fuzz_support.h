#pragma once
// What the fuzz targets share: the check that stops a run, a scratch folder in
// memory for the parsers that only read files, quick plain file writes, a user
// interface that answers every question alike and a clock that stands still.
//
// The scratch folder is made once per process, on /dev/shm (a memory file
// system, so the program's whole-file writes with their fsync cost next to
// nothing), or under $TMPDIR, or /tmp when there is none; $KARDOMAT_FUZZ_TMP
// names the folder to make it in instead (scripts/fuzz sets it, and removes
// it at the end, also after a crash). A run that ends normally removes its
// scratch folder itself.

#include "util/clock.h"
#include "util/folders.h"
#include "util/user_interface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {

/// Stops the run as a crash when an invariant does not hold.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

/// The bytes of the input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The scratch folder of this process, without a closing "/".
inline const std::string& scratchFolder() {
    // Never destroyed, so that it is still there when the exit removes the folder.
    static const std::string* const folder = [] {
        std::string parent;
        if (const char* chosen = std::getenv("KARDOMAT_FUZZ_TMP"); chosen && *chosen)
            parent = chosen;
        else if (::access("/dev/shm", W_OK | X_OK) == 0)
            parent = "/dev/shm";
        else if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
            parent = tmp;
        else
            parent = "/tmp";
        auto* made = new std::string(parent + "/kardomat-fuzz-XXXXXX");
        if (!::mkdtemp(made->data())) {
            std::perror(made->c_str());
            std::abort();
        }
        std::atexit([] { deleteTree(scratchFolder()); });
        return made;
    }();
    return *folder;
}

/// Replaces the file at `path` with `bytes`: a plain write, no temporary file
/// and no fsync. The parsers read it back at once.
inline void writeFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

/// Shows nothing; every question gets `yes` (Yes, Ok) or its opposite (No,
/// Cancel), and no text is entered.
class FuzzUi : public UserInterface {
public:
    bool yes = false;
    int messages = 0;  // message boxes and plain messages shown

    MessageResult messageBox(const std::string&, const std::string&, MessageIcon, MessageButtons buttons) override {
        ++messages;
        switch (buttons) {
        case MessageButtons::Ok: return MessageResult::Ok;
        case MessageButtons::OkCancel: return yes ? MessageResult::Ok : MessageResult::Cancel;
        case MessageButtons::YesNo: return yes ? MessageResult::Yes : MessageResult::No;
        case MessageButtons::YesNoCancel: return yes ? MessageResult::Yes : MessageResult::Cancel;
        }
        return MessageResult::Ok;
    }
    void showMessage(const std::string&) override { ++messages; }
    bool confirm(const std::string&) override { return yes; }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> passwordBox(const std::string&, const std::string&) override { return std::nullopt; }
    void promotionMessage(const std::string&, PromoMode) override {}
    std::optional<TestTaker> askTestTaker(const TestTaker&, const std::string&) override { return std::nullopt; }
};

/// 13 December 2026, noon, for ever.
class StillClock : public Clock {
public:
    int today() const override { return 20261213; }
    int now() const override { return 120000; }
};

}  // namespace fuzz
