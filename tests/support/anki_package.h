#pragma once
// Flash-card packages (.apkg) built for tests with the sqlite3, zip and zstd
// commands: a schema 11 collection from a list of notes and cards, media
// entries, compressed entries.

#include "formats/anki_package_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace anki_fixture {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Runs `args` (no shell) in `cwd`, with `input` on standard input; true when it exits with 0.
inline bool run(const Strings& args, const std::string& cwd, const std::string& input = "") {
    const std::string inputFile = cwd + "/.stdin";
    std::ofstream(inputFile, std::ios::binary) << input;
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int in = ::open(inputFile.c_str(), O_RDONLY);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(in, 0);
        ::dup2(devNull, 1);
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::alarm(60);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    fs::remove(inputFile);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An SQL literal of any bytes.
inline std::string sqlText(const std::string& bytes) {
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return bytes.empty() ? "''" : "CAST(X'" + hex + "' AS TEXT)";
}

inline constexpr long long kBasic = 100, kReversed = 101, kCloze = 102, kOneField = 103;

// Note types as the older collections keep them; the field lists are there
// for realism, the reader counts a note's own fields.
inline const std::string kModels = R"json({
  "100": {"id": 100, "name": "Basic", "type": 0, "flds": [{"name": "Front", "ord": 0}, {"name": "Back", "ord": 1}]},
  "101": {"id": 101, "name": "Basic (and reversed card)", "type": 0,
          "flds": [{"name": "Front", "ord": 0}, {"name": "Back", "ord": 1}]},
  "102": {"id": 102, "name": "Cloze", "type": 1, "flds": [{"name": "Text", "ord": 0}, {"name": "Back Extra", "ord": 1}]},
  "103": {"id": 103, "name": "Single", "type": 0, "flds": [{"name": "Word", "ord": 0}]}
})json";

struct Note {
    long long type = kBasic;
    Strings fields;
    std::string tags = "";
};

struct Card {
    long long note;  // 1-based, as the notes are listed
    int ord = 0, type = 0, queue = 0, ivl = 0, reps = 0, lapses = 0;
    std::vector<long long> reviewsMs = {};
};

inline const std::string kTables =
    "CREATE TABLE col (id integer primary key, models text);"
    "CREATE TABLE notes (id integer primary key, mid integer, flds text, tags text);"
    "CREATE TABLE cards (id integer primary key, nid integer, ord integer, type integer, queue integer,"
    " ivl integer, reps integer, lapses integer);"
    "CREATE TABLE revlog (id integer primary key, cid integer, ease integer);";

// The SQL that fills the tables: note N of the list has id 1000 + N, and a
// note without a card in `cards` gets a new one.
inline std::string collectionSql(const std::vector<Note>& notes, std::vector<Card> cards) {
    std::string sql;
    const long long count = static_cast<long long>(notes.size());
    for (long long i = 0; i < count; ++i) {
        std::string joined;
        for (std::size_t f = 0; f < notes[i].fields.size(); ++f) joined += (f ? "\x1f" : "") + notes[i].fields[f];
        sql += "INSERT INTO notes VALUES (" + std::to_string(1001 + i) + ", " + std::to_string(notes[i].type) +
               ", " + sqlText(joined) + ", " + sqlText(notes[i].tags) + ");\n";
        bool hasCard = false;
        for (const Card& c : cards) hasCard = hasCard || c.note == i + 1;
        if (!hasCard) cards.push_back({i + 1});
    }
    long long cardId = 5000, reviewId = 0;
    for (const Card& c : cards) {
        ++cardId;
        sql += "INSERT INTO cards VALUES (" + std::to_string(cardId) + ", " + std::to_string(1000 + c.note) +
               ", " + std::to_string(c.ord) + ", " + std::to_string(c.type) + ", " + std::to_string(c.queue) + ", " +
               std::to_string(c.ivl) + ", " + std::to_string(c.reps) + ", " + std::to_string(c.lapses) + ");\n";
        for (const long long ms : c.reviewsMs)
            sql += "INSERT INTO revlog VALUES (" + std::to_string(ms + ++reviewId) + ", " + std::to_string(cardId) +
                   ", 3);\n";
    }
    return sql;
}

// A package built with the sqlite3, zip and zstd commands in a folder of its own.
class Package {
public:
    explicit Package(const TempDir& dir) : stage_(dir.file("stage")), media_(dir.file("media")), path_(dir.file("deck.apkg")) {
        fs::create_directories(stage_);
        fs::create_directories(media_);
    }

    // A schema 11 collection under `entry`.
    Package& collection(const std::vector<Note>& notes, const std::vector<Card>& cards = {},
                        const std::string& entry = "collection.anki21") {
        return database(entry, kTables + "INSERT INTO col VALUES (1, " + sqlText(kModels) + ");\n" +
                                   collectionSql(notes, cards));
    }
    // Any database made by `sql`, stored under `entry`.
    Package& database(const std::string& entry, const std::string& sql) {
        EXPECT_TRUE(run({"sqlite3", entry}, stage_, sql)) << sql;
        entries_.push_back(entry);
        return *this;
    }
    Package& file(const std::string& entry, const std::string& bytes) {
        std::ofstream(stage_ + "/" + entry, std::ios::binary) << bytes;
        entries_.push_back(entry);
        return *this;
    }
    // Compresses an entry already added with the zstd command.
    Package& compress(const std::string& entry, const std::string& as) {
        EXPECT_TRUE(run({"zstd", "-q", "-f", entry, "-o", as}, stage_));
        std::erase(entries_, entry);
        entries_.push_back(as);
        return *this;
    }

    const std::string& mediaFolder() const { return media_; }
    const std::string& path() const { return path_; }

    ImportResult read() {
        if (!entries_.empty()) {
            Strings args{"zip", "-q", "-X", path_};
            args.insert(args.end(), entries_.begin(), entries_.end());
            EXPECT_TRUE(run(args, stage_));
            entries_.clear();
        }
        return readAnkiPackage(path_, media_);
    }

    // The names in the media folder.
    Strings mediaFiles() const {
        Strings names;
        for (const auto& entry : fs::directory_iterator(media_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string stage_, media_, path_;
    Strings entries_;
};

}  // namespace anki_fixture
