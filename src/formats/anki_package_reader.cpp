/*
 * Imports a flash-card package, a ZIP archive, as ImportResult cards. readAnkiPackage picks the
 * collection entry, refuses packages that only ask for an update, reads the media list and refuses
 * one naming a file outside its folder, then unpacks the collection database, decompressing it
 * when it is the zstd form, into the media folder, reads it with readCollection and deletes the
 * copy. NoteReader turns each note into one standard card or one card per cloze number, with
 * review state from the note's cards, and registers the cards that name media with MediaFiles.
 * MediaFiles::write then extracts the named files in one pass over the archive and swaps the names
 * for written paths, warning for those it cannot supply.
 */
#include "formats/anki_package_reader.h"

#include "deck/zip_archive.h"
#include "formats/anki_collection.h"
#include "formats/anki_note_text.h"
#include "util/atomic_file.h"

#include <zstd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <set>
#include <unordered_map>

namespace {

// Limits of 1 GiB for the collection, checked both on the archive entry and after decompression,
// 64 MiB for the media list and the meta entry, and 256 MiB for each media file.
constexpr std::uint64_t kMaxCollectionBytes = std::uint64_t(1) << 30;
constexpr std::uint64_t kMaxMediaListBytes = std::uint64_t(64) << 20;
constexpr std::uint64_t kMaxMediaFileBytes = std::uint64_t(256) << 20;
// The most fill-ins one imported card may hold; a cloze card with more is skipped.
constexpr std::size_t kMaxFillIns = std::size_t(kEditorChoices);
// The unpacked database gets this name inside the media folder; createNewFile will not replace a
// file already there, so the import fails when one is present.
constexpr const char* kCollectionFile = ".collection.sqlite";
constexpr std::string_view kZstdMagic = "\x28\xB5\x2F\xFD";

const std::string kTooLarge = "The package's collection is larger than 1 GB, so nothing was imported.";
const std::string kCompressedDamaged = "The package's compressed collection is damaged, so nothing was imported.";

// A media list or media file that does not start with this prefix is taken as uncompressed.
bool isZstd(std::string_view bytes) { return bytes.starts_with(kZstdMagic); }

// Ok; Damaged for a decoder error or a stream ending inside a frame; TooLarge past the limit;
// NotWritten when the writer fails.
enum class Unpacked { Ok, Damaged, TooLarge, NotWritten };

// Decompresses the zstd stream `bytes` (one frame or several), handing each
// piece to `write`; stops past `limit` bytes. A stream cut short is Damaged.
template <typename Write>
Unpacked decompress(std::string_view bytes, std::uint64_t limit, Write&& write) {
    // The unique_ptr frees the stream on every return.
    const std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream) return Unpacked::Damaged;
    ZSTD_initDStream(stream.get());
    std::string buffer(ZSTD_DStreamOutSize(), '\0');
    ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
    std::uint64_t total = 0;
    std::size_t status = 0;
    bool bufferFilled = false;  // the stream may hold more output than the buffer took
    // The loop goes on after the input is used up while the last call filled the whole buffer,
    // since the decoder may still hold output; a call that fills the buffer only in part has
    // flushed all it can.
    while (input.pos < input.size || bufferFilled) {
        ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
        status = ZSTD_decompressStream(stream.get(), &output, &input);
        if (ZSTD_isError(status)) return Unpacked::Damaged;
        total += output.pos;
        // The limit is checked before the piece is written, so no more than `limit` bytes ever
        // reach `write`.
        if (total > limit) return Unpacked::TooLarge;
        if (output.pos > 0 && !write(std::string_view(buffer.data(), output.pos))) return Unpacked::NotWritten;
        bufferFilled = output.pos == output.size;
    }
    // A final status of 0 means the last frame was fully decoded and flushed. Empty input never
    // calls the decoder and counts as Ok.
    return status == 0 ? Unpacked::Ok : Unpacked::Damaged;
}

// Gathers the whole output in memory; it is called only for the media list and for media files,
// each under its own limit.
std::optional<std::string> decompressToMemory(std::string_view bytes, std::uint64_t limit) {
    std::string out;
    const Unpacked result = decompress(bytes, limit, [&](std::string_view piece) {
        out += piece;
        return true;
    });
    if (result != Unpacked::Ok) return std::nullopt;
    return out;
}

// A new file in `folder`, never replacing one and never through a link.
int createNewFile(const std::string& path) {
    // O_EXCL fails when the path exists and O_NOFOLLOW when it is a symbolic link; mode 0600, less
    // any umask bits, keeps the file to its owner. Returns -1 on failure.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The local date (YYYYMMDD) of a time in ms since 1970 UTC.
int localDate(std::int64_t ms) {
    // Division rounds toward minus infinity so times before 1970 land in the right second: -1 ms
    // gives (-1 - 999) / 1000 = -1 s, not 0.
    const std::time_t seconds = std::time_t(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm local{};
    // 0 when the time cannot be converted to local time.
    if (!localtime_r(&seconds, &local)) return 0;
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Maps a card's type, queue and counters to an ImportedStudyState; nothing for a new card that is
// not suspended.
std::optional<ImportedStudyState> studyStateOf(const CollectionCard& card) {
    const bool suspended = card.queue == -1;
    if (card.type == 0) {
        // A new card has no history; only its suspension is worth keeping.
        if (!suspended) return std::nullopt;
        ImportedStudyState state;
        state.suspended = true;
        return state;
    }
    ImportedStudyState state;
    // Negative intervals, which are learning seconds, become 0 days; the upper clamp keeps the int
    // cast in range.
    state.intervalDays = int(std::clamp<std::int64_t>(card.interval, 0, 1000000));
    // Correct answers are taken as reps minus lapses, both floored at 0: reps 10 with lapses 3
    // gives 7 correct and 3 wrong.
    state.timesCorrect = std::max(0, card.reps - card.lapses);
    state.timesWrong = std::max(0, card.lapses);
    state.lastReviewDate = card.lastReviewMs != 0 ? localDate(card.lastReviewMs) : 0;
    state.suspended = suspended;
    return state;
}

// The card of `cards` (sorted by ord) with that ord, else the first.
const CollectionCard* cardOf(const std::vector<CollectionCard>* cards, int ord) {
    if (!cards || cards->empty()) return nullptr;
    for (const CollectionCard& card : *cards)
        if (card.ord == ord) return &card;
    return &cards->front();
}

// Decodes each "%XY" with two hex digits in either case; a '%' without them stays. Example:
// "a%20b.png" gives "a b.png", while "100%" stays "100%".
std::string percentDecoded(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        if (name[i] == '%' && i + 2 < name.size() && hex(name[i + 1]) >= 0 && hex(name[i + 2]) >= 0) {
            out += char(hex(name[i + 1]) * 16 + hex(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The media files the cards use: the cards are read with the files' names in
// their picture and sound fields; then the files they name are written into
// the media folder, in one pass over the archive, and the names replaced by
// the files' paths.
class MediaFiles {
public:
    MediaFiles(const std::string& package, const std::string& folder, const MediaList& list, bool compressedFiles)
        : package_(package), folder_(folder), compressedFiles_(compressedFiles) {
        // When two files share a name, emplace keeps the first one's entry.
        for (const MediaList::File& file : list.files) entries_.emplace(file.name, file.entry);
    }

    /// Notes that `card`, read from note `note`, names media files.
    void add(std::size_t card, int note) { users_.emplace_back(card, note); }

    /// Writes the files the cards name and puts their paths into the cards.
    void write(std::vector<ImportedCard>& cards, std::vector<std::string>& warnings) {
        // First pass: resolves each name the cards use to an archive entry; entryOf also records
        // the entry-to-name mapping writeFile needs.
        std::set<std::string, std::less<>> wanted;
        for (const auto& [index, note] : users_)
            for (std::string* name : fieldsOf(cards[index]))
                if (const std::string* entry = entryOf(*name)) wanted.insert(*entry);
        std::unordered_map<std::string, std::string> paths;  // by entry
        // The archive is opened only when some card names a file the list holds.
        if (!wanted.empty())
            readZipEntries(package_, wanted, kMaxMediaFileBytes, [&](const std::string& entry, ZipRead&& read) {
                // An entry that fails to read gets no path and a failed write stores "", so both
                // end in the "could not be read" warning below.
                if (read.result == ZipResult::Ok) paths.emplace(entry, writeFile(entry, std::move(read.bytes)));
                return true;
            });
        for (const auto& [index, note] : users_) {
            ImportedCard& card = cards[index];
            for (std::string* name : fieldsOf(card)) {
                if (name->empty()) continue;
                // The field is told apart by address: the two picture members are pictures,
                // anything else a sound.
                const char* what = name == &card.questionPicture || name == &card.answerPicture ? "picture" : "sound";
                const std::string* entry = entryOf(*name);
                const auto path = entry ? paths.find(*entry) : paths.end();
                if (!entry)
                    warnings.push_back(std::string("The ") + what + " \"" + *name + "\" of note " + std::to_string(note) +
                                       " is not in the package; the card was imported without it.");
                else if (path == paths.end() || path->second.empty())
                    warnings.push_back(std::string("The ") + what + " \"" + *name + "\" of note " + std::to_string(note) +
                                       " could not be read from the package; the card was imported without it.");
                *name = entry && path != paths.end() ? path->second : std::string();
            }
        }
    }

private:
    std::string package_;
    std::string folder_;
    // Whether the media list was compressed; only then are media files tested for compression and
    // decompressed.
    bool compressedFiles_;
    std::unordered_map<std::string, std::string> entries_;  // file name -> archive entry
    // Filled by entryOf as names are resolved, so it holds only entries some card names.
    std::unordered_map<std::string, std::string> names_;    // archive entry -> file name
    // Indexes into result.cards, and the 1-based note numbers used in warnings.
    std::vector<std::pair<std::size_t, int>> users_;        // card index, note number

    static std::array<std::string*, 4> fieldsOf(ImportedCard& card) {
        return {&card.questionPicture, &card.questionSound, &card.answerPicture, &card.answerSound};
    }

    // The archive entry of the file a card names ("%20" and the like decoded
    // when the name as written is not in the list); nullptr when there is none.
    const std::string* entryOf(const std::string& name) {
        if (name.empty()) return nullptr;
        auto entry = entries_.find(name);
        if (entry == entries_.end()) entry = entries_.find(percentDecoded(name));
        if (entry == entries_.end()) return nullptr;
        // Records the reverse mapping for writeFile; when two names share an entry, the first
        // recorded is kept.
        names_.emplace(entry->second, entry->first);
        return &entry->second;
    }

    // Writes the entry's data under its file name; its path, "" when it fails.
    std::string writeFile(const std::string& entry, std::string bytes) {
        const auto name = names_.find(entry);
        // Only entries resolved through entryOf have a name here; any other entry yields no path.
        if (name == names_.end()) return "";
        // A media file is decompressed only when the list was compressed and the file itself
        // passes isZstd, under kMaxMediaFileBytes.
        if (compressedFiles_ && isZstd(bytes)) {
            std::optional<std::string> plain = decompressToMemory(bytes, kMaxMediaFileBytes);
            if (!plain) return "";
            bytes = std::move(*plain);
        }
        // Every name here passed isSafeMediaName when the list was parsed, since a list with a
        // failing name stops the import, so the path stays directly inside the folder.
        const std::string path = folder_ + "/" + name->second;
        // A file of the same name already in the folder makes the open fail; it is not
        // overwritten, and the card gets no file.
        const int fd = createNewFile(path);
        if (fd < 0) return "";
        const bool ok = writeAll(fd, bytes, path);
        // A failed write or close removes the partial file, so no half-written media remains.
        if (::close(fd) != 0 || !ok) {
            ::unlink(path.c_str());
            return "";
        }
        return path;
    }
};

// Holds references to the collection, the media registry and the result being built, so it must
// not outlive them.
struct NoteReader {
    const Collection& collection;
    MediaFiles& media;
    ImportResult& result;

    // The card's index is its position before the push, which MediaFiles::write later uses to find
    // it.
    void push(ImportedCard card, int number) {
        if (!card.questionPicture.empty() || !card.questionSound.empty() || !card.answerPicture.empty() ||
            !card.answerSound.empty())
            media.add(result.cards.size(), number);
        result.cards.push_back(std::move(card));
    }

    void read(const CollectionNote& note, int number) {
        const std::vector<std::string_view> fields = splitNoteFields(note.fields);
        const auto cards = collection.cards.find(note.id);
        const std::vector<CollectionCard>* noteCards = cards == collection.cards.end() ? nullptr : &cards->second;
        // A note whose type is in clozeTypes becomes cloze cards; any other note, an unknown type
        // included, is read as standard.
        if (collection.clozeTypes.contains(note.typeId)) readCloze(note, number, fields, noteCards);
        else readStandard(note, number, fields, noteCards);
    }

    void readStandard(const CollectionNote& note, int number, const std::vector<std::string_view>& fields,
                      const std::vector<CollectionCard>* noteCards) {
        const std::string line = "Note " + std::to_string(number);
        // splitNoteFields returns at least one field, so fewer than two means exactly one.
        if (fields.size() < 2) {
            result.skipped.push_back({number, line + " has only one field; a card needs a question and an answer."});
            return;
        }
        // Only the first two fields are used, as question and answer; later fields are ignored.
        const FieldMedia question = takeFieldMedia(fields[0]);
        const FieldMedia answer = takeFieldMedia(fields[1]);
        ImportedCard card;
        card.question = fieldText(question.html);
        card.answer = fieldText(answer.html);
        // A card is kept when either side has text or media; only a note empty on both sides is
        // skipped.
        if (card.question.empty() && card.answer.empty() && question.picture.empty() && question.sound.empty() &&
            answer.picture.empty() && answer.sound.empty()) {
            result.skipped.push_back({number, line + " has neither a question nor an answer."});
            return;
        }
        card.category = categoryOfTags(note.tags);
        card.questionPicture = question.picture;
        card.questionSound = question.sound;
        card.answerPicture = answer.picture;
        card.answerSound = answer.sound;
        // A standard note takes the state of its ord-0 card, or of its first card when none has
        // ord 0.
        if (const CollectionCard* first = cardOf(noteCards, 0)) card.study = studyStateOf(*first);
        push(std::move(card), number);
    }

    void readCloze(const CollectionNote& note, int number, const std::vector<std::string_view>& fields,
                   const std::vector<CollectionCard>* noteCards) {
        const std::string line = "Note " + std::to_string(number);
        // fields[0] always exists, since splitNoteFields returns at least one field. The text's
        // picture and sound go on the question side of every card.
        const FieldMedia text = takeFieldMedia(fields[0]);
        const std::optional<std::vector<ClozeCard>> made = clozeCards(text.html);
        if (!made) {
            result.skipped.push_back({number, line + " has too many deletions in too long a text to make cards of."});
            return;
        }
        const std::vector<ClozeCard>& clozes = *made;
        if (clozes.empty()) {
            result.skipped.push_back({number, line + " is a cloze note without a deletion such as {{c1::...}}."});
            return;
        }
        // The second field, when there is one, is the extra text: its plain text becomes a comment
        // and its media the answer side.
        const FieldMedia extra = fields.size() > 1 ? takeFieldMedia(fields[1]) : FieldMedia{};
        const std::string comment = fieldText(extra.html);
        for (const ClozeCard& cloze : clozes) {
            // Only the card with too many blanks is skipped; the note's other cards are still
            // made.
            if (cloze.fillIns.size() > kMaxFillIns) {
                result.skipped.push_back({number, "Card c" + std::to_string(cloze.number) + " of note " +
                                                      std::to_string(number) + " has " +
                                                      std::to_string(cloze.fillIns.size()) +
                                                      " blanks; a fill-in card holds at most 6."});
                continue;
            }
            ImportedCard card;
            card.question = cloze.question;
            card.answer = cloze.answer;
            card.category = categoryOfTags(note.tags);
            // Each cloze card hides at least one deletion, so it has at least one fill-in: one
            // makes a FillIn card, more a MultipleFillIn card.
            card.type = cloze.fillIns.size() == 1 ? QuestionType::FillIn : QuestionType::MultipleFillIn;
            card.fillIns = cloze.fillIns;
            if (!comment.empty()) card.comments.push_back(comment);
            card.questionPicture = text.picture;
            card.questionSound = text.sound;
            card.answerPicture = extra.picture;
            card.answerSound = extra.sound;
            // Card cN has ord N-1, so c1 looks for ord 0; a missing ord falls back to the note's
            // first card.
            if (const CollectionCard* first = cardOf(noteCards, cloze.number - 1)) card.study = studyStateOf(*first);
            push(std::move(card), number);
        }
    }
};

ImportResult failure(std::string message) {
    ImportResult result;
    result.error = std::move(message);
    return result;
}

// The package holds nothing but the note older programs show to ask for an update.
bool isUpdateStub(const Collection& collection) {
    if (collection.notes.size() != 1) return false;
    const std::string& text = collection.notes.front().fields;
    // Looks for a fixed English phrase in the single note's fields; readAnkiPackage applies it
    // only to collection.anki2.
    return text.find("Please update to the latest") != std::string::npos;
}

// Unpacks the chosen collection into `databasePath`; the error when it cannot.
std::optional<std::string> unpackCollection(const std::string& path, const std::string& entry,
                                            const std::string& databasePath) {
    // Only the anki21b entry is zstd-compressed; the others are copied as they are.
    const bool compressed = entry == "collection.anki21b";
    // The entry is read whole into memory, up to the 1 GiB cap, before the file is created.
    const ZipRead read = readZipEntry(path, entry, "", kMaxCollectionBytes);
    if (read.result == ZipResult::TooLarge) return kTooLarge;
    if (read.result != ZipResult::Ok)
        return "The package is damaged: its entry \"" + entry + "\" cannot be read, so nothing was imported.";

    const std::string notUnpacked = "The collection cannot be unpacked into the folder " +
                                    std::filesystem::path(databasePath).parent_path().string() +
                                    ", so nothing was imported.";
    const int fd = createNewFile(databasePath);
    if (fd < 0) return notUnpacked;
    std::uint64_t written = 0;
    // The copy is opened read-only: a write-ahead-log database is marked as a
    // plain one (header bytes 18 and 19), so that SQLite need not make its log.
    auto write = [&](std::string_view piece) {
        std::string patched;
        // Only pieces overlapping bytes 18 and 19 are copied and patched, so a split at any
        // boundary still works: a piece starting at byte 19 fixes just that byte. Only a value of
        // 2 is changed, to 1.
        if (written < 20 && written + piece.size() > 18) {
            patched = std::string(piece);
            for (std::uint64_t at = 18; at < 20; ++at)
                if (at >= written && at < written + piece.size() && patched[at - written] == 2) patched[at - written] = 1;
            piece = patched;
        }
        written += piece.size();
        return writeAll(fd, piece, databasePath);
    };
    Unpacked unpacked = Unpacked::Ok;
    // Compressed data streams through `write` as it is decoded, so the decompressed database is
    // never held whole in memory.
    if (compressed) unpacked = decompress(read.bytes, kMaxCollectionBytes, write);
    else if (!write(read.bytes)) unpacked = Unpacked::NotWritten;
    // A failed close turns success into NotWritten; an earlier error keeps its own result.
    if (::close(fd) != 0 && unpacked == Unpacked::Ok) unpacked = Unpacked::NotWritten;
    if (unpacked == Unpacked::Ok) return std::nullopt;
    ::unlink(databasePath.c_str());
    if (unpacked == Unpacked::Damaged) return kCompressedDamaged;
    if (unpacked == Unpacked::TooLarge) return kTooLarge;
    return notUnpacked;
}

}  // namespace

ImportResult readAnkiPackage(const std::string& path, const std::string& mediaFolder) {
    struct stat info {};
    // stat follows links; the path must lead to a regular file.
    if (::stat(path.c_str(), &info) != 0) return failure(fileReadErrorMessage(path, FileReadError::Missing));
    if (!S_ISREG(info.st_mode)) return failure(fileReadErrorMessage(path, FileReadError::NotRegular));
    const std::optional<std::vector<ZipEntry>> entries = listZipEntries(path);
    if (!entries)
        return failure("The file " + path + " is not a flash-card package (it is not a ZIP archive), so nothing was imported.");

    auto hasEntry = [&](std::string_view name) {
        return std::any_of(entries->begin(), entries->end(),
                           [&](const ZipEntry& e) { return e.name == name && e.kind == ZipEntry::Kind::File; });
    };
    std::string collectionEntry;
    // collection.anki21b is tried first, then collection.anki21, then collection.anki2; the first
    // present as a file, not a folder, is used.
    for (const char* name : {"collection.anki21b", "collection.anki21", "collection.anki2"})
        if (collectionEntry.empty() && hasEntry(name)) collectionEntry = name;
    if (collectionEntry.empty())
        return failure("The package holds no collection of cards (collection.anki21b, collection.anki21 or "
                       "collection.anki2), so nothing was imported.");
    const std::string stubMessage =
        "The package holds only a note asking to update the program that made it; its newer collection is "
        "missing, so nothing was imported.";
    // An older collection alongside a meta entry naming version 3 or more is the update stub with
    // the newer collection missing. A meta that cannot be read or parsed gives version 0 and is
    // ignored.
    if (collectionEntry != "collection.anki21b" && hasEntry("meta")) {
        const ZipRead meta = readZipEntry(path, "meta", "", kMaxMediaListBytes);
        if (meta.result == ZipResult::Ok && packageVersion(meta.bytes) >= 3) return failure(stubMessage);
    }

    // The media list first: a package that names a file outside its folder is refused before anything is written.
    ImportResult result;
    MediaList media;
    bool compressedMedia = false;
    // With no media entry the list stays empty and no warning is given; one that cannot be read or
    // parsed gives a warning and the import goes on.
    if (hasEntry("media")) {
        const ZipRead read = readZipEntry(path, "media", "", kMaxMediaListBytes);
        std::optional<MediaList> list;
        // A compressed list is the protobuf form and a plain one the JSON form; the same flag
        // later decides whether media files are decompressed.
        if (read.result == ZipResult::Ok && isZstd(read.bytes)) {
            compressedMedia = true;
            if (const std::optional<std::string> plain = decompressToMemory(read.bytes, kMaxMediaListBytes))
                list = parseMediaEntries(*plain);
        } else if (read.result == ZipResult::Ok) {
            list = parseMediaMap(read.bytes);
        }
        if (list && list->unsafeName)
            return failure("The package's media list names \"" + *list->unsafeName +
                           "\", a path outside the package, so nothing was imported.");
        if (list) media = std::move(*list);
        else result.warnings.push_back(
                "The package's media list cannot be read; the cards were imported without their pictures and sounds.");
    }

    std::error_code error;
    // The folder is made absolute and normalized and must be an existing directory; the database
    // and the media files are both written into it.
    const std::string folder = std::filesystem::absolute(mediaFolder, error).lexically_normal().string();
    if (mediaFolder.empty() || error || !std::filesystem::is_directory(folder, error))
        return failure("The collection cannot be unpacked into the folder " + mediaFolder +
                       ", so nothing was imported.");
    // Example: the folder "/tmp/m" gives "/tmp/m/.collection.sqlite"; a trailing slash is not
    // doubled.
    const std::string databasePath = (folder.ends_with('/') ? folder : folder + "/") + kCollectionFile;
    if (const std::optional<std::string> unpackError = unpackCollection(path, collectionEntry, databasePath))
        return failure(*unpackError);
    std::variant<Collection, std::string> read = readCollection(databasePath);
    ::unlink(databasePath.c_str());
    if (const std::string* message = std::get_if<std::string>(&read)) return failure(*message);
    const Collection& collection = std::get<Collection>(read);
    // The stub check on collection.anki2 needs the notes, so it runs only once the database has
    // been read.
    if (collectionEntry == "collection.anki2" && isUpdateStub(collection)) return failure(stubMessage);

    // A trailing slash is dropped so that writeFile's folder + "/" + name holds one separator.
    MediaFiles files(path, folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder, media, compressedMedia);
    NoteReader notes{collection, files, result};
    // Notes are numbered from 1 in collection order for the messages; media is written only after
    // every card exists, so the archive is read once for all of them.
    for (std::size_t i = 0; i < collection.notes.size(); ++i) notes.read(collection.notes[i], int(i) + 1);
    files.write(result.cards, result.warnings);
    return result;
}
