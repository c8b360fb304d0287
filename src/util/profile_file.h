#pragma once
// Profile (INI) files: sectioned key=value text, as the settings files, the
// deck data file and the records files are written.
//
// Reading: a UTF-8 byte-order mark at the start of the file is skipped (and
// left out when the file is rewritten). Section and key names match without
// regard to letter case and with
// surrounding blanks ignored; the first of several equal keys wins; a value is
// read with leading and trailing blanks ignored. Lines that are not keys
// (comments, garbage, the study-record lines after the settings) are never
// changed by a write and keep their place and order, byte for byte, line ends
// included.
//
// Writing: a write changes the copy in memory; `flush` puts every pending write
// on disk in one piece (temporary file renamed over the old one). Pending
// writes are also flushed when the object is destroyed.

#include "util/atomic_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ProfileFile {
public:
    explicit ProfileFile(std::string path);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::string& path() const { return path_; }

    /// The file exists but could not be read (it is then never replaced), and
    /// why; FileReadError::None when it was read or is missing.
    FileReadError readError() const;
    bool unreadable() const { return readError() != FileReadError::None; }

    /// Whether the key is present (with any value, even an empty one).
    bool hasKey(std::string_view section, std::string_view key) const;
    /// The key's value, cut to `maxLength` characters; `defaultValue` (cut alike)
    /// when the key is missing.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t maxLength) const;
    /// The leading decimal number of the value (blanks skipped, an optional
    /// sign; no digits read as 0). `defaultValue` when the key is missing or its
    /// value is empty.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;

    /// Sets the key's value (the first of equal keys), adding the key, and the
    /// section, when missing. A new key goes after the section's last setting,
    /// ahead of any study-record lines ("Q&A...") that follow the settings; a new
    /// section goes at the end of the file. A value is cut at its first line break.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    /// Writes `value` in decimal: plainly with width 0, else right-aligned with
    /// spaces in `width` characters (3 gives "Center=  0").
    void writeInt(std::string_view section, std::string_view key, int value, int width = 0);

    /// Empties the file (pending until flushed).
    void clear();
    /// Adds whole lines at the end of the file, after all that is there, and
    /// flushes. False when the file could not be written.
    bool appendLines(const std::vector<std::string>& lines);

    /// Puts every pending write on disk. True when nothing was pending or the
    /// write succeeded; false (the writes stay pending) when the file could not
    /// be written, or exists but could not be read (it is then never replaced).
    /// Inside a batch nothing is written yet and the result is true.
    bool flush();
    bool hasPendingWrites() const { return dirty_; }

    /// Holds every flush (and the flush of appendLines) until `endBatch`, so
    /// that a file rewritten in several steps reaches the disk in one piece:
    /// the old file or the new one, never a half. Batches do not nest.
    void beginBatch() { batch_ = true; }
    /// Ends the batch and flushes; false when the file could not be written.
    bool endBatch() {
        batch_ = false;
        return flush();
    }
    /// Drops pending writes and reads the file again.
    void reload();

    /// The whole text as it would be written now.
    std::string text() const;
    /// The lines of that text, without their line ends: as many as
    /// lineCount(), each valid until the next write, clear or reload.
    std::size_t lineCount() const;
    std::string_view line(std::size_t index) const;

private:
    enum class Kind : unsigned char { Other, Section, Key };
    enum class Ending : unsigned char { None, CrLf, Lf, Cr };
    // A part of buffer_, by offset: the buffer moves when it grows.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    // One line: a span of its text (without its line end) and one of its
    // section or key name (blanks trimmed, within the text). Lines are small
    // and hold no text of their own: a data file has thousands of them.
    struct Line {
        Span text;
        Ending ending = Ending::None;  // None only for a last line without one
        Kind kind = Kind::Other;
        Span name;
    };

    /// Reads the file, once; its lines are found as they are needed.
    void ensureLoaded() const;
    /// Adds the next line of the file's bytes to lines_; false when there is none.
    bool parseNextLine() const;
    /// Finds all the file's lines that are not found yet.
    void parseAll() const;
    /// Where the next `c` lies in the file's bytes from `from`, fileEnd_ when nowhere.
    std::size_t nextOf(char c, std::size_t from) const;
    Line parse(Span text, Ending ending) const;
    std::string_view view(Span span) const { return std::string_view(buffer_.data() + span.offset, span.size); }
    static std::string_view endingText(Ending ending);
    /// Adds `text` to the end of buffer_; its span there.
    Span store(std::string_view text);
    /// The value of a key line, blanks trimmed.
    std::string_view valueOf(const Line& line) const;
    /// Index of the key's line, or -1.
    long findKey(std::string_view section, std::string_view key) const;
    /// Index of the first header of `section`, or -1.
    long findSection(std::string_view section) const;
    void insertLine(std::size_t at, std::string_view text);
    /// Copies the text of the lines into a buffer of their own, dropping
    /// what no line refers to any more.
    void compact();

    std::string path_;
    mutable bool loaded_ = false;
    mutable FileReadError readError_ = FileReadError::None;  // exists but could not be read
    // The file's bytes as read, then the text of every line written since;
    // the lines are spans of it. unused_ counts the bytes of replaced texts.
    mutable std::string buffer_;
    mutable std::size_t unused_ = 0;
    mutable std::vector<Line> lines_;
    // The file's bytes lie in buffer_ up to fileEnd_; those before parsed_
    // are in lines_. nextLf_ and nextCr_: the next LF and CR from there.
    mutable std::size_t fileEnd_ = 0;
    mutable std::size_t parsed_ = 0;
    mutable std::size_t nextLf_ = 0;
    mutable std::size_t nextCr_ = 0;
    mutable bool endingSeen_ = false;       // ending_ is that of the file
    mutable Ending ending_ = Ending::CrLf;  // line end for lines we add: the file's first
    bool dirty_ = false;
    bool batch_ = false;
};
