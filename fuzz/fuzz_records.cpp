// Fuzz target: the study-record line and the profile-file reader and writer.
// A record line read from any bytes must be written back as exactly 58 columns
// that read back the same; a key written into a settings file of any bytes
// must leave those bytes in place and read back as written.

#include "deck/study_record.h"
#include "util/profile_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

const std::string& settingsPath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/kardomat-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern)) + "/fuzz.ini";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The record line.
    const PairStudyRecord read = readRecordLine(bytes, true);
    const std::string line = formatRecordLine(7, read);
    require(line.size() == 5 + 58 && line.compare(0, 5, "Q&A7=") == 0);
    const PairStudyRecord again = readRecordLine(line, true);
    require(formatRecordLine(7, again) == line);

    // The profile file.
    {
        std::FILE* f = std::fopen(settingsPath().c_str(), "wb");
        if (!f) return 0;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ProfileFile file(settingsPath());
    (void)file.readInt("Kardomat", "NoPriority", 1);
    (void)file.readString("Kardomat", "RangeName", "", 256);
    file.writeInt("Fuzz Section", "Written", int(size), 3);
    file.writeString("Kardomat", "RangeName", "after");
    require(file.readInt("Fuzz Section", "Written", -1) == int(size));
    require(file.readString("Kardomat", "RangeName", "", 256) == "after");
    require(file.flush());
    ProfileFile reread(settingsPath());
    require(reread.readInt("Fuzz Section", "Written", -1) == int(size));
    require(reread.readString("Kardomat", "RangeName", "", 256) == "after");
    return 0;
}
