// Fuzz target: the profile-file reader and writer (the settings files, the
// deck data file and the records files). The input is the file; it lives in
// the scratch folder in memory, since the reader only reads files.
//
// Checked: a file read and not written gives back its bytes exactly (without
// a leading byte-order mark); keys written into any file read back as
// written, before and after the flush; every line that is no key keeps its
// bytes and its order; a value read keeps to its length limit.

#include "fuzz_support.h"

#include "util/profile_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The lines of `text` with their line ends, as the profile file splits them.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        else end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Whether `part` is `whole` with some of its items left out.
bool keepsOrder(const std::vector<std::string_view>& part, const std::vector<std::string_view>& whole) {
    std::size_t at = 0;
    for (const std::string_view item : part) {
        while (at < whole.size() && whole[at] != item) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz::require;
    static const std::string path = fuzz::scratchFolder() + "/fuzz.ini";
    std::string_view bytes = fuzz::asText(data, size);
    fuzz::writeFile(path, bytes);
    while (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);  // read past, left out of a rewrite

    ProfileFile file(path);
    require(file.text() == bytes);
    require(file.readString("Kardomat", "RangeName", "", 20).size() <= 20);
    const int before = file.readInt("Kardomat", "NoPriority", 1);
    require(file.readInt("Kardomat", "NoPriority", 1) == before);
    require(!file.hasPendingWrites());

    file.writeInt("Fuzz Section", "Written", int(size), 3);
    file.writeString("Kardomat", "RangeName", "after");
    require(file.hasKey("Fuzz Section", "Written") && file.hasKey("kardomat", " rangename "));
    require(file.readInt("Fuzz Section", "Written", -1) == int(size));
    require(file.readString("Kardomat", "RangeName", "", 256) == "after");

    // Every line of the file that is no key is still there, in its order.
    const std::string written = file.text();
    std::vector<std::string_view> kept;
    for (const std::string_view line : linesOf(bytes)) {
        const std::string_view text = line.substr(0, line.find_first_of("\r\n"));
        if (!text.empty() && text.find('=') == std::string_view::npos) kept.push_back(text);
    }
    std::vector<std::string_view> now;
    for (const std::string_view line : linesOf(written)) now.push_back(line.substr(0, line.find_first_of("\r\n")));
    require(keepsOrder(kept, now));

    require(file.flush() && !file.hasPendingWrites());
    ProfileFile reread(path);
    require(reread.text() == written);
    require(reread.readInt("Fuzz Section", "Written", -1) == int(size));
    require(reread.readString("Kardomat", "RangeName", "", 256) == "after");
    return 0;
}
