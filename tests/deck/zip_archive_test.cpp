// The ZIP layer: our archives read back and read by Info-ZIP's unzip, Info-ZIP's
// archives read by us, and hostile archives (wrong passwords, unsafe names,
// links, lying sizes, archives cut short) refused with nothing left behind.
#include "deck/zip_archive.h"

#include "util/atomic_file.h"

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// ---- Archives made byte by byte ---------------------------------------------

std::uint32_t crc32(std::string_view bytes) {
    // Bitwise CRC-32 as ZIP headers carry it: start with all ones, shift each bit out and xor in
    // the polynomial when the low bit was set, then invert. `0 - (crc & 1)` is an all-ones or
    // all-zeros mask, so no branch is needed.
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void put16(std::string& s, std::uint32_t v) {
    // Low byte first, as ZIP stores its multi-byte fields.
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}

void put32(std::string& s, std::uint32_t v) {
    // Written as the low half, then the high half, which gives four little-endian bytes.
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

std::uint32_t get32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Reads four little-endian bytes starting at `at`, beginning with the most significant byte;
    // the caller must ensure at + 4 does not pass the end.
    for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(s[at + std::size_t(i)]);
    return v;
}

struct RawEntry {
    std::string name;
    std::string data;
    std::uint32_t mode = 0100644;                         // Unix file type and permission bits
    std::optional<std::uint32_t> declared = std::nullopt;  // an uncompressed size that lies, in both headers
};

// A ZIP archive of stored (uncompressed) entries made by Unix, written here
// field by field so that a test can give it any name, file type or size.
std::string storedZip(const std::vector<RawEntry>& entries) {
    // `local` gathers the local headers with their data, and `central` the directory records. Each
    // record's offset is the position of its local header within `local`.
    std::string local, central;
    for (const RawEntry& e : entries) {
        const std::uint32_t crc = crc32(e.data), size = std::uint32_t(e.data.size());
        // The offset is taken before this entry is appended, so it points at this entry's own
        // local header.
        const std::uint32_t declared = e.declared.value_or(size), offset = std::uint32_t(local.size());
        // These fields are shared by both headers. The real size goes first and `declared` second,
        // so a lying entry states one size in one field and another in the other, in both headers
        // alike.
        const auto common = [&](std::string& s) {
            put16(s, 20);      // version needed: 2.0
            put16(s, 0);       // flags
            put16(s, 0);       // stored
            put16(s, 0x6000);  // 12:00:00
            put16(s, 0x5021);  // 1 January 2020
            put32(s, crc);
            put32(s, size);
            put32(s, declared);
            put16(s, std::uint32_t(e.name.size()));
            put16(s, 0);  // extra field length
        };
        put32(local, 0x04034B50);
        common(local);
        // With flags 0 there is no data descriptor, so the data follows the name directly.
        local += e.name + e.data;

        put32(central, 0x02014B50);
        put16(central, 3 << 8 | 20);  // made by Unix, version 2.0
        common(central);
        put16(central, 0);  // comment length
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        // The Unix mode sits in the high 16 bits of the external attributes; this is how a test
        // makes a link, folder or FIFO entry.
        put32(central, e.mode << 16);
        put32(central, offset);
        central += e.name;
    }
    std::string end;
    // The end record gives the entry count twice, the directory's size, and its offset. That
    // offset equals local.size() because the directory follows the last local entry.
    put32(end, 0x06054B50);
    put16(end, 0);
    put16(end, 0);
    put16(end, std::uint32_t(entries.size()));
    put16(end, std::uint32_t(entries.size()));
    put32(end, std::uint32_t(central.size()));
    put32(end, std::uint32_t(local.size()));
    put16(end, 0);
    return local + central + end;
}

// Bytes that do not compress, the same for the same seed.
std::string noise(std::size_t size, std::uint32_t seed) {
    // A xorshift generator, so the output repeats for a seed and does not compress. A seed of 0
    // would stay 0 and give only zero bytes; every call here passes a nonzero seed.
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        c = char(seed);
    }
    return bytes;
}

// ---- Files and programs -----------------------------------------------------

// Everything below `folder` (files, folders, links), relative and sorted.
std::vector<std::string> contentsOf(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // The error_code form returns an empty list for a missing folder instead of throwing. Links to
    // folders are listed but not followed, so a linked folder's contents never appear.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        found.push_back(fs::relative(it->path(), folder).string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string quoted(const std::string& text) {
    std::string q = "'";
    // Each ' becomes '\'' (close the quote, an escaped quote, reopen), so any text passes to the
    // shell as one word.
    for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The exit status of a shell command, its output thrown away; -1 when it did not exit.
int run(const std::string& command) {
    // Standard input comes from /dev/null, so a program that prompts, such as unzip asking for a
    // password, fails instead of waiting.
    const int status = std::system((command + " </dev/null >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `command -v` exits 0 only when the shell finds the program.
bool have(const std::string& program) { return run("command -v " + program) == 0; }

// GTEST_SKIP returns from the function it is written in, so this macro must stand in the test body
// itself.
#define REQUIRE_INFO_ZIP()                                                 \
    if (!have("zip") || !have("unzip")) GTEST_SKIP() << "Info-ZIP's zip and unzip are not installed"

// A file that cannot be read counts as empty.
std::string contents(const std::string& path) { return readWholeFile(path).value_or(""); }

int permissionsOf(const std::string& path) {
    struct stat st {};
    // lstat reports a link's own bits, not its target's. 07777 keeps the permission bits and the
    // setuid, setgid and sticky bits; -1 means the path does not exist.
    return ::lstat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}


// A temporary folder with an empty folder "out" to extract into.
class ZipTest : public ::testing::Test {
protected:
    // Every test starts with an empty "out", so contentsOf(out) shows exactly what a call wrote.
    void SetUp() override { fs::create_directory(out); }

    std::string zip(const std::string& name, const std::vector<ZipInput>& files, const std::string& password = "") {
        const std::string path = dir.file(name);
        // EXPECT rather than ASSERT, so a failed write is recorded and the path is still returned
        // to the caller.
        EXPECT_TRUE(writeZip(path, files, password));
        return path;
    }

    TempDir dir;
    const std::string out = dir.file("out");
};

// The files cover a nested folder, 200000 incompressible bytes, an empty file, and a UTF-8 name
// inside a UTF-8 folder.
const std::vector<ZipInput> kDeckFiles = {
    {"DECK.KDS", "Q1=<BMP>pics/cat.png%q\r\nA1=cat\r\n"},
    {"pics/cat.png", noise(200000, 7)},
    {"empty.txt", ""},
    {"Fran\xC3\xA7" "ais/na\xC3\xAF" "ve \xE2\x82\xAC.txt", std::string(50000, 'a') + "end"},
};

}  // namespace

// ---- Our archives -------------------------------------------------------------

TEST_F(ZipTest, WrittenArchivesReadBackWithAndWithoutPassword) {
    // The passwords are: none, ASCII, and non-ASCII with a space.
    for (const std::string password : {"", "secret", "p\xC3\xA4ss word"}) {
        SCOPED_TRACE("password \"" + password + "\"");
        const std::string path = zip("deck.kdz", kDeckFiles, password);

        const auto entries = listZipEntries(path);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), kDeckFiles.size());
        for (std::size_t i = 0; i < kDeckFiles.size(); ++i) {
            EXPECT_EQ((*entries)[i].name, kDeckFiles[i].name);
            EXPECT_EQ((*entries)[i].size, kDeckFiles[i].bytes.size());
            EXPECT_EQ((*entries)[i].kind, ZipEntry::Kind::File);
            // An empty file has nothing to encrypt.
            EXPECT_EQ((*entries)[i].encrypted, !password.empty() && !kDeckFiles[i].bytes.empty());

            const ZipRead read = readZipEntry(path, kDeckFiles[i].name, password);
            EXPECT_EQ(read.result, ZipResult::Ok) << kDeckFiles[i].name;
            EXPECT_TRUE(read.bytes == kDeckFiles[i].bytes) << kDeckFiles[i].name;
        }

        // Each password gets its own folder named by its byte length (0, 6 and 10), so the runs do
        // not collide.
        const std::string folder = out + "/" + std::to_string(password.size());
        fs::create_directory(folder);
        const ZipExtraction extracted = extractZip(path, password, folder);
        ASSERT_EQ(extracted.result, ZipResult::Ok) << extracted.entry;
        ASSERT_EQ(extracted.written.size(), kDeckFiles.size());
        for (std::size_t i = 0; i < kDeckFiles.size(); ++i) {
            EXPECT_EQ(extracted.written[i], folder + "/" + kDeckFiles[i].name);
            EXPECT_TRUE(readWholeFile(extracted.written[i]) == kDeckFiles[i].bytes) << kDeckFiles[i].name;
            // Extracted files are expected to get 0600 and created folders 0700, whatever the
            // archive stored.
            EXPECT_EQ(permissionsOf(extracted.written[i]), 0600);
        }
        EXPECT_EQ(permissionsOf(folder + "/pics"), 0700);
    }
}

// Lookup is by the exact, case-sensitive full name. A different case, the bare file name, the
// folder with or without a slash, or an empty name all give NoSuchEntry.
TEST_F(ZipTest, EntriesAreLookedUpByTheirExactName) {
    const std::string path = zip("a.zip", {{"Dir/Name.txt", "x"}});
    EXPECT_EQ(readZipEntry(path, "Dir/Name.txt", "").result, ZipResult::Ok);
    for (const char* other : {"dir/name.txt", "Name.txt", "Dir/", "Dir", ""})
        EXPECT_EQ(readZipEntry(path, other, "").result, ZipResult::NoSuchEntry) << other;
}

TEST_F(ZipTest, SeveralEntriesAreReadInOnePass) {
    const std::string path = zip("a.zip", {{"0", "zero"}, {"1", std::string(50, 'x')}, {"2", "two"}, {"3", "three"}});
    std::vector<std::pair<std::string, ZipRead>> reads;
    const auto take = [&](const std::string& name, ZipRead&& read) {
        reads.emplace_back(name, std::move(read));
        return true;
    };
    // Names may be asked in any order, but they are reported in archive order (0, 1, 3). Entry "1"
    // at 50 bytes passes the 10-byte limit and is reported as TooLarge without ending the pass.
    // The missing name is simply never reported, and the pass is still Ok.
    EXPECT_EQ(readZipEntries(path, {"3", "1", "0", "missing"}, 10, take), ZipResult::Ok);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].first, "0");
    EXPECT_EQ(reads[0].second.bytes, "zero");
    EXPECT_EQ(reads[1].first, "1");
    EXPECT_EQ(reads[1].second.result, ZipResult::TooLarge);
    EXPECT_EQ(reads[2].first, "3");
    EXPECT_EQ(reads[2].second.result, ZipResult::Ok);
    EXPECT_EQ(reads[2].second.bytes, "three");

    reads.clear();
    const auto stop = [&](const std::string& name, ZipRead&& read) {
        reads.emplace_back(name, std::move(read));
        return false;
    };
    // The taker returns false after "2", so "3" is never delivered.
    EXPECT_EQ(readZipEntries(path, {"2", "3"}, 10, stop), ZipResult::Ok);
    ASSERT_EQ(reads.size(), 1u) << "the pass ends when the taker says so";
    // An archive that cannot be opened gives NotOpened, and the taker is never called.
    EXPECT_EQ(readZipEntries(dir.file("missing.zip"), {"0"}, 10, take), ZipResult::NotOpened);
}

TEST_F(ZipTest, WritingReplacesTheArchiveOrFails) {
    const std::string path = zip("a.zip", {{"old.txt", "old"}});
    // Writing to the same path replaces the old archive whole: only the new entry remains.
    zip("a.zip", {{"new.txt", "new"}}, "pw");
    const auto entries = listZipEntries(path);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, "new.txt");

    // A missing parent folder, or a path that is a folder, makes writeZip return false, and the
    // folder survives.
    EXPECT_FALSE(writeZip(dir.file("missing/a.zip"), {{"a.txt", "a"}}, ""));
    EXPECT_FALSE(writeZip(out, {{"a.txt", "a"}}, ""));  // a folder
    EXPECT_TRUE(fs::is_directory(out));
}

TEST_F(ZipTest, SizeLimitsCountTheDeclaredSizes) {
    const std::string path = zip("a.zip", {{"a.txt", std::string(100, 'a')}, {"b.txt", std::string(100, 'b')}});
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_EQ(readZipEntry(path, "a.txt", "", 100).result, ZipResult::Ok);
    EXPECT_EQ(readZipEntry(path, "a.txt", "", 99).result, ZipResult::TooLarge);

    // For extraction the limit counts the total of declared sizes: 100 + 100 = 200 exceeds 199 at
    // b.txt, and a.txt is then not left behind.
    const ZipExtraction tooLarge = extractZip(path, "", out, 199);
    EXPECT_EQ(tooLarge.result, ZipResult::TooLarge);
    EXPECT_EQ(tooLarge.entry, "b.txt");
    EXPECT_TRUE(contentsOf(out).empty());
    EXPECT_EQ(extractZip(path, "", out, 200).result, ZipResult::Ok);
}

// ---- Info-ZIP ---------------------------------------------------------------------

TEST_F(ZipTest, InfoZipUnzipReadsOurArchives) {
    REQUIRE_INFO_ZIP();
    std::vector<ZipInput> files = kDeckFiles;
    files.pop_back();  // how unzip writes a name outside ASCII depends on its locale
    for (const std::string password : {"", "secret"}) {
        SCOPED_TRACE("password \"" + password + "\"");
        const std::string path = zip("deck.kdz", files, password);
        // unzip takes the password on its command line with -P.
        const std::string p = password.empty() ? "" : " -P " + quoted(password);
        // unzip -t checks every entry and exits 0 only when all of them pass.
        EXPECT_EQ(run("unzip -t" + p + " " + quoted(path)), 0);
        if (!password.empty()) {
            EXPECT_NE(run("unzip -t -P wrong " + quoted(path)), 0);
        }

        const std::string folder = out + "/unzipped" + std::to_string(password.size());
        ASSERT_EQ(run("unzip -q" + p + " " + quoted(path) + " -d " + quoted(folder)), 0);
        for (const ZipInput& f : files) EXPECT_TRUE(readWholeFile(folder + "/" + f.name) == f.bytes) << f.name;
    }
}

TEST_F(ZipTest, InfoZipArchivesAreReadAndExtracted) {
    REQUIRE_INFO_ZIP();
    const std::string source = dir.file("source");
    // The source tree has nested folders and a link to a.txt. Given -y, zip stores the link as a
    // link rather than the file it points to.
    fs::create_directories(source + "/sub/deeper");
    const std::vector<ZipInput> files = {
        {"a.txt", "Q1=a\r\nA1=b\r\n"}, {"sub/b.txt", std::string(3000, 'b')}, {"sub/deeper/c.bin", noise(5000, 3)}};
    for (const ZipInput& f : files) dir.write("source/" + f.name, f.bytes);
    fs::create_symlink("a.txt", source + "/link");

    for (const std::string password : {"", "pw"}) {
        SCOPED_TRACE("password \"" + password + "\"");
        const std::string path = dir.file("info" + std::to_string(password.size()) + ".zip");
        const std::string p = password.empty() ? "" : " -P " + quoted(password);
        ASSERT_EQ(run("cd " + quoted(source) + " && zip -q -r -y" + p + " " + quoted(path) + " ."), 0);

        const auto entries = listZipEntries(path);
        ASSERT_TRUE(entries);
        std::vector<std::string> names;
        for (const ZipEntry& e : *entries) {
            names.push_back(e.name);
            // The expected kind follows from the name: "link" is a link, a trailing "/" marks a
            // folder, and anything else is a file.
            const auto kind = e.name == "link" ? ZipEntry::Kind::Link
                              : e.name.back() == '/' ? ZipEntry::Kind::Folder
                                                     : ZipEntry::Kind::File;
            EXPECT_EQ(e.kind, kind) << e.name;
            if (kind == ZipEntry::Kind::File) {
                // Encryption is checked only on files; folder and link entries are not expected to
                // report it.
                EXPECT_EQ(e.encrypted, !password.empty()) << e.name;
            }
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "link", "sub/", "sub/b.txt", "sub/deeper/",
                                                   "sub/deeper/c.bin"}));
        for (const ZipInput& f : files) {
            const ZipRead read = readZipEntry(path, f.name, password);
            EXPECT_EQ(read.result, ZipResult::Ok) << f.name;
            EXPECT_TRUE(read.bytes == f.bytes) << f.name;
        }

        const std::string folder = out + "/" + std::to_string(password.size());
        fs::create_directory(folder);
        const ZipExtraction extracted = extractZip(path, password, folder);
        ASSERT_EQ(extracted.result, ZipResult::Ok) << extracted.entry;
        EXPECT_EQ(extracted.written.size(), files.size());
        // The link is not written. The folders appear because the files need them, and `written`
        // counts only the three files.
        EXPECT_EQ(contentsOf(folder),
                  (std::vector<std::string>{"a.txt", "sub", "sub/b.txt", "sub/deeper", "sub/deeper/c.bin"}));
        for (const ZipInput& f : files) EXPECT_TRUE(readWholeFile(folder + "/" + f.name) == f.bytes) << f.name;
    }
}

// ---- Passwords ----------------------------------------------------------------------

// One wrong password in about 256 passes the one-byte check of the traditional
// encryption; two thousand of them make sure that some do, and that the
// checksum (or the broken data) refuses those. The larger entries (128 KiB)
// come in pieces, and their checksum fails only after their last byte.
TEST_F(ZipTest, WrongPasswordsNeverRead) {
    // One entry is 128 KiB of a single letter, which compresses well; the other is two bytes.
    std::vector<std::pair<std::string, std::string>> archives = {  // path, entry
        {zip("ours.zip", {{"deck.txt", std::string(131072, 'q')}}, "right"), "deck.txt"},
        {zip("tiny.zip", {{"t.txt", "hi"}}, "right"), "t.txt"},
    };
    // An archive stored (-0) by Info-ZIP is added only when zip is present.
    if (have("zip")) {
        dir.write("stored.bin", noise(131072, 9));
        ASSERT_EQ(run("cd " + quoted(dir.path()) + " && zip -q -0 -P right stored.zip stored.bin"), 0);
        archives.emplace_back(dir.file("stored.zip"), "stored.bin");
    }
    for (const auto& [path, entry] : archives) {
        SCOPED_TRACE(path);
        ASSERT_EQ(readZipEntry(path, entry, "right").result, ZipResult::Ok);
        // At about one in 256, some 8 of the 2000 wrong passwords are expected to pass the header
        // check. Those must still end as WrongPassword.
        for (int i = 0; i < 2000; ++i) {
            const std::string wrong = "wrong" + std::to_string(i);
            const ZipRead read = readZipEntry(path, entry, wrong);
            ASSERT_EQ(read.result, ZipResult::WrongPassword) << wrong;
            // No bytes may come back, not even from an entry whose header check passed.
            ASSERT_TRUE(read.bytes.empty());
            const ZipExtraction extracted = extractZip(path, wrong, out);
            ASSERT_EQ(extracted.result, ZipResult::WrongPassword) << wrong;
            ASSERT_EQ(extracted.entry, entry);
        }
        // No wrong password may leave any file in "out".
        EXPECT_TRUE(contentsOf(out).empty());
    }
}

TEST_F(ZipTest, AnEncryptedEntryNeedsAPassword) {
    const std::string path = zip("a.zip", {{"plain-looking.txt", "x"}}, "pw");
    const auto entries = listZipEntries(path);
    ASSERT_TRUE(entries);
    EXPECT_TRUE((*entries)[0].encrypted);
    // An empty password on an encrypted entry is a wrong password, not a plain read.
    EXPECT_EQ(readZipEntry(path, "plain-looking.txt", "").result, ZipResult::WrongPassword);
    const ZipExtraction extracted = extractZip(path, "", out);
    EXPECT_EQ(extracted.result, ZipResult::WrongPassword);
    EXPECT_EQ(extracted.entry, "plain-looking.txt");
    EXPECT_TRUE(contentsOf(out).empty());
}

// ---- Archives that are not, or no longer, ZIP archives --------------------------------

TEST_F(ZipTest, WhatIsNoZipArchiveIsNotOpened) {
    // A good archive of more than 3000 bytes, so the cuts below land in its different parts.
    const std::string good = contents(zip("good.zip", {{"a.txt", "aaaa"}, {"b.txt", noise(3000, 1)}}, "pw"));
    ASSERT_GT(good.size(), 3000u);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::vector<std::pair<std::string, std::string>> paths = {  // what, path
        {"missing", dir.file("missing.zip")},
        {"folder", out},
        {"FIFO", dir.file("fifo")},
        {"empty", dir.write("empty.zip", "")},
        {"text", dir.write("text.zip", "Q1=not an archive\r\nA1=\r\n")},
        {"local header only", dir.write("header.zip", std::string("PK\x03\x04", 4) + std::string(100, '\0'))},
    };
    // The cuts fall inside the first signature, inside the first local header, in the data, in the
    // last directory record, and just before the end record, taking off as many bytes as
    // storedZip's end record has. The last cut removes a single byte.
    for (const std::size_t cut : {std::size_t(4), std::size_t(30), good.size() / 2, good.size() - 40,
                                  good.size() - 22, good.size() - 1})
        paths.emplace_back("cut at " + std::to_string(cut), dir.write("cut" + std::to_string(cut), good.substr(0, cut)));

    for (const auto& [what, path] : paths) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(listZipEntries(path));
        const ZipResult read = readZipEntry(path, "a.txt", "pw").result;
        // Either result is accepted: a broken archive may fail to open or be found damaged.
        EXPECT_TRUE(read == ZipResult::NotOpened || read == ZipResult::Damaged) << int(read);
        const ZipExtraction extracted = extractZip(path, "pw", out);
        EXPECT_TRUE(extracted.result == ZipResult::NotOpened || extracted.result == ZipResult::Damaged);
        EXPECT_TRUE(contentsOf(out).empty());
    }
}

TEST_F(ZipTest, DamagedDataIsRefused) {
    // Short text is checked in one piece. The 128 KiB of noise arrives in pieces and its checksum
    // fails only at the end.
    for (const std::string& data : {std::string("Q1=some data\r\nA1=more\r\n"), noise(131072, 4)}) {
        SCOPED_TRACE(data.size());
        std::string bytes = storedZip({{"first.txt", "first"}, {"data.bin", data}});
        // One bit in the middle of the data is flipped; the headers stay intact.
        bytes[bytes.find(data) + data.size() / 2] ^= 1;  // the checksum no longer holds
        const std::string path = dir.write("damaged.zip", bytes);
        // Listing still works and first.txt still reads. Extraction must remove first.txt, written
        // before the damage was found.
        ASSERT_TRUE(listZipEntries(path));
        EXPECT_EQ(readZipEntry(path, "first.txt", "").result, ZipResult::Ok);
        EXPECT_EQ(readZipEntry(path, "data.bin", "").result, ZipResult::Damaged);
        const ZipExtraction extracted = extractZip(path, "", out);
        EXPECT_EQ(extracted.result, ZipResult::Damaged);
        EXPECT_EQ(extracted.entry, "data.bin");
        EXPECT_TRUE(contentsOf(out).empty());
    }
}

// An entry whose headers declare another size than its data has. libarchive
// notices a small one at the end of its data; the data of a large one comes
// in pieces, and the piece past the declared size stops it. The files written
// before it are removed.
TEST_F(ZipTest, SizesThatLieAreRefused) {
    const std::string small = "Q1=the data of this entry\r\nA1=is longer than it says\r\n";
    const std::string large = noise(200000, 11);
    const auto stored = [](const std::string& data, std::uint32_t declared) {
        return storedZip({{"first.txt", "first"}, {"data.txt", data, 0100644, declared}});
    };
    // Our own archive, deflated, with the size in the local header and in the
    // central directory changed alike.
    const auto deflated = [&](const std::string& data, std::uint32_t declared) {
        std::string bytes = contents(zip("ours.zip", {{"first.txt", "first"}, {"data.txt", data}}));
        int patched = 0;
        // The uncompressed size sits 22 bytes into a local header and 24 into a directory record,
        // two bytes later because of the version-made-by field.
        for (const auto& [signature, at] : {std::pair{std::string("PK\x03\x04", 4), 22}, {std::string("PK\x01\x02", 4), 24}})
            for (std::size_t p = bytes.find(signature); p != std::string::npos; p = bytes.find(signature, p + 1)) {
                // Only fields equal to the data's size are changed, so first.txt's size of 5 stays
                // untouched.
                if (get32(bytes, p + std::size_t(at)) != data.size()) continue;
                for (int i = 0; i < 4; ++i) bytes[p + std::size_t(at + i)] = char(declared >> (8 * i));
                ++patched;
            }
        // Exactly one local header and one directory record must have changed, or the case would
        // not lie as described.
        EXPECT_EQ(patched, 2);
        return bytes;
    };
    const auto size = [](const std::string& data) { return std::uint32_t(data.size()); };
    using R = ZipResult;
    const struct {
        const char* what;
        std::string bytes;
        // A small lie may be caught either as too large or as damaged, depending on where the
        // reader notices it.
        std::vector<ZipResult> results;  // any of them
    } cases[] = {
        {"stored, says less", stored(small, size(small) - 10), {R::TooLarge, R::Damaged}},
        {"stored, says nothing", stored(small, 0), {R::TooLarge, R::Damaged}},
        {"stored, says more", stored(small, size(small) + 10), {R::Damaged}},
        {"deflated, says less", deflated(small, size(small) - 10), {R::TooLarge, R::Damaged}},
        {"deflated, says more", deflated(small, size(small) + 10), {R::Damaged}},
        {"large, stored, says less", stored(large, 100000), {R::TooLarge}},
        {"large, deflated, says less", deflated(large, 100000), {R::TooLarge}},
        {"large, deflated, says more", deflated(large, 300000), {R::Damaged}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("lying.zip", c.bytes);
        const auto allowed = [&](ZipResult r) { return std::find(c.results.begin(), c.results.end(), r) != c.results.end(); };
        const ZipRead read = readZipEntry(path, "data.txt", "");
        EXPECT_TRUE(allowed(read.result)) << int(read.result);
        // A refused entry returns no partial bytes, and extraction reports no files written.
        EXPECT_TRUE(read.bytes.empty());
        const ZipExtraction extracted = extractZip(path, "", out);
        EXPECT_TRUE(allowed(extracted.result)) << int(extracted.result);
        EXPECT_EQ(extracted.entry, "data.txt");
        EXPECT_TRUE(extracted.written.empty());
        EXPECT_TRUE(contentsOf(out).empty());
    }
}

// ---- Names and files ------------------------------------------------------------------

TEST_F(ZipTest, UnsafeNamesRefuseTheWholeArchive) {
    // The names cover parent steps, absolute paths, drive letters, backslash forms, bare "..", and
    // even "./" and "". Each follows a harmless first.txt, so the test shows that the whole
    // archive is refused and nothing is written.
    for (const std::string name : {"../x", "/etc/x", "a/../../x", "C:x", "c:/x", "a\\..\\x", "..\\x", "\\x",
                                   "..", "a/..", "a/b/../c", "./", ""}) {
        SCOPED_TRACE("name \"" + name + "\"");
        const std::string path = dir.write("unsafe.zip", storedZip({{"first.txt", "first"}, {name, "x"}}));
        const auto entries = listZipEntries(path);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), 2u);
        const ZipExtraction extracted = extractZip(path, "", out);
        EXPECT_EQ(extracted.result, ZipResult::UnsafeName);
        EXPECT_EQ(extracted.entry, (*entries)[1].name);  // libarchive reads a "\\" as "/"
        EXPECT_TRUE(contentsOf(out).empty());
        // Nothing may appear beside "out" either, as a climbing name would put it there.
        EXPECT_FALSE(fs::exists(dir.file("x")));
    }
}

// Empty and "." parts are dropped, while names made only of dots other than "..", and colons after
// the first part or after a first character other than a lone letter, are kept as they are.
TEST_F(ZipTest, OddButSafeNamesAreWrittenBelowTheFolder) {
    const struct {
        std::string name, written;
    } cases[] = {
        {"a/./b.txt", "a/b.txt"}, {"c//d.txt", "c/d.txt"}, {"./e.txt", "e.txt"},
        {"..a", "..a"}, {"a..", "a.."}, {"...", "..."}, {"ab:c", "ab:c"}, {"d/C:e", "d/C:e"},
    };
    std::vector<RawEntry> entries;
    for (const auto& c : cases) entries.push_back({c.name, "data of " + c.name});
    const ZipExtraction extracted = extractZip(dir.write("odd.zip", storedZip(entries)), "", out);
    ASSERT_EQ(extracted.result, ZipResult::Ok) << extracted.entry;
    // All eight are written, in archive order.
    ASSERT_EQ(extracted.written.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(extracted.written[i], out + "/" + cases[i].written);
        EXPECT_EQ(dir.read("out/" + cases[i].written), "data of " + cases[i].name);
    }
}

TEST_F(ZipTest, LinksAndFoldersAreNotWrittenAndAnythingElseOnlyAsAPlainFile) {
    // The modes make a link pointing at an absolute path, a folder, a FIFO and a plain file.
    const std::string path = dir.write("links.zip", storedZip({
                                                        {"link", "/etc/passwd", 0120777},
                                                        {"folder/", "", 040755},
                                                        {"fifo", "", 010644},
                                                        {"file.txt", "file"},
                                                    }));
    const auto entries = listZipEntries(path);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4u);
    EXPECT_EQ((*entries)[0].kind, ZipEntry::Kind::Link);
    EXPECT_EQ((*entries)[1].kind, ZipEntry::Kind::Folder);
    EXPECT_EQ((*entries)[2].kind, ZipEntry::Kind::File);  // libarchive reads every other kind as a file
    // A link entry cannot be read as data.
    EXPECT_EQ(readZipEntry(path, "link", "").result, ZipResult::NoSuchEntry);

    const ZipExtraction extracted = extractZip(path, "", out);
    ASSERT_EQ(extracted.result, ZipResult::Ok) << extracted.entry;
    // The FIFO entry becomes an ordinary file, while the link and folder entries are not written
    // at all.
    EXPECT_EQ(extracted.written, (std::vector<std::string>{out + "/fifo", out + "/file.txt"}));
    EXPECT_EQ(contentsOf(out), (std::vector<std::string>{"fifo", "file.txt"}));
    // symlink_status keeps the check from following a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/fifo")));
}

// Whatever stops an extraction half-way, the files and folders it made are
// removed and what was there before stays as it was.
TEST_F(ZipTest, WhatCannotBeWrittenLeavesTheFolderAsItWas) {
    // The link case points "pics" here; the folder must stay empty, proving extraction never
    // writes through the link.
    const std::string elsewhere = dir.file("elsewhere");
    fs::create_directory(elsewhere);
    const struct {
        const char* what;
        std::string folder;
        std::function<void()> prepare;
        std::string entry;  // the entry that fails
    } cases[] = {
        {"no folder", dir.file("missing"), [] {}, ""},
        {"a file for the folder", dir.file("a-file"), [&] { dir.write("a-file", "x"); }, ""},
        {"the file exists", out, [&] { dir.write("out/taken.txt", "old"); }, "taken.txt"},
        {"a file where a folder goes", out, [&] { dir.write("out/pics", "old"); }, "pics/cat.png"},
        {"a link where a folder goes", out, [&] { fs::create_directory_symlink(elsewhere, out + "/pics"); },
         "pics/cat.png"},
    };
    const std::string path = zip("a.zip", {{"new/sub/a.txt", "a"}, {"taken.txt", "new"}, {"pics/cat.png", "cat"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "out" is rebuilt for each case, so each starts only from what its own prepare made.
        fs::remove_all(out);
        fs::create_directory(out);
        c.prepare();
        // The state before extraction, which must be restored exactly, including files that
        // already existed.
        const auto before = contentsOf(out);
        const ZipExtraction extracted = extractZip(path, "", c.folder);
        EXPECT_EQ(extracted.result, ZipResult::NotWritten);
        EXPECT_EQ(extracted.entry, c.entry);
        EXPECT_TRUE(extracted.written.empty());
        EXPECT_EQ(contentsOf(out), before);
        EXPECT_TRUE(contentsOf(elsewhere).empty());
        // An existing taken.txt must keep its old content, not the archive's "new".
        if (fs::is_regular_file(out + "/taken.txt")) {
            EXPECT_EQ(dir.read("out/taken.txt"), "old");
        }
    }
    // The file standing where a folder was expected is left untouched.
    EXPECT_EQ(dir.read("a-file"), "x");
}

TEST_F(ZipTest, AFullDiskLeavesNothingBehind) {
    const std::string path = zip("a.zip", {{"a.txt", "small"}, {"sub/big.bin", noise(20000, 5)}});
    ZipExtraction extracted;
    {
        // Files are limited to 8000 bytes while the limit object lives. The 5-byte a.txt fits; the
        // 20000-byte entry does not, so a.txt and sub must both be removed. The block ends the
        // limit before the checks.
        const FileSizeLimit limit(8000);
        extracted = extractZip(path, "", out);
    }
    EXPECT_EQ(extracted.result, ZipResult::NotWritten);
    EXPECT_EQ(extracted.entry, "sub/big.bin");
    EXPECT_TRUE(contentsOf(out).empty());
}
