/*
 * Collects the files a packaged deck holds, then packs them into an archive or unpacks one.
 * gatherDeckFiles reads the source file and adds entries in a fixed order: the source under the
 * archive's base name, the companion files in the deck's folder (pair files and the introduction),
 * the data file as .KDG when asked, then the files named by the IntroAudio line and by each
 * question and answer pair. Every entry goes through a Packer, which reads the bytes and refuses
 * two different paths that map to one entry name in any letter case. After the first failure
 * nothing more is added. runPackCommand checks both names' kinds before gathering and writing;
 * runOpenCommand lists the archive, makes the folder, then extracts and reports by ZipResult.
 */
#include "tools/package_commands.h"

#include "deck/deck_paths.h"
#include "deck/packaged_deck.h"
#include "deck/pair_text.h"
#include "deck/source_lines.h"
#include "deck/zip_archive.h"
#include "editor/pair_reading.h"
#include "util/atomic_file.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"
#include "util/user_interface.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace {

// Cuts from the last dot on, so "Deck.v2.KDS" gives "Deck.v2"; a name with no dot comes back
// whole.
std::string withoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Whether `rest` (a file name after the deck's base) is a pair file's ending:
// "Q" or "A", digits, ".RTF", ".WAV" or ".JPG", in any letter case.
bool isPairFileEnding(std::string_view rest) {
    // Upper-casing lets one check accept any letter case. The shortest ending is a letter, one
    // digit and a four-character extension, six characters in all, so shorter texts are refused
    // before any indexing; "q12.jpg" passes, with i stopping at 3 and ext ".JPG".
    const std::string upper = upperCase(rest);
    if (upper.size() < 6 || (upper[0] != 'Q' && upper[0] != 'A')) return false;
    std::size_t i = 1;
    while (i < upper.size() && upper[i] >= '0' && upper[i] <= '9') ++i;
    // No digit follows the letter: "QX.RTF" stops at index 1 and is refused.
    if (i == 1) return false;
    const std::string ext = upper.substr(i);
    return ext == ".RTF" || ext == ".WAV" || ext == ".JPG";
}

// The file a pair names: the name itself when it is a file, else the name in
// the deck's folder.
std::optional<std::string> namedFile(const std::string& name, const std::string& deckFolder) {
    // An empty name yields nothing, so an unset name of a pair is skipped and is never looked up.
    if (name.empty()) return std::nullopt;
    // A name starting with '/' is used only as it stands; any other name is looked up in the deck
    // folder without regard to letter case, and is kept only when it is an existing file.
    if (name.front() == '/') return fileExists(name) ? std::optional(name) : std::nullopt;
    if (const auto found = findNoCase(deckFolder + name); found && fileExists(*found)) return found;
    return std::nullopt;
}

// Collects archive entries keyed by the upper-cased entry name, so names that differ only in
// letter case collide.
class Packer {
public:
    Packer(std::FILE* err) : err_(err) {}

    bool add(const std::string& entry, const std::string& path) {
        const std::string key = upperCase(entry);
        if (auto it = names_.find(key); it != names_.end()) {
            // The same path under the same name is accepted again without adding a second copy;
            // only a different path under that name is an error.
            if (it->second == path) return true;  // named twice
            std::fprintf(err_, "kardomat-deck: %s and %s would both be packed as %s\n", it->second.c_str(),
                         path.c_str(), entry.c_str());
            return false;
        }
        // The file is read now, so a missing or unreadable file fails here, and its bytes rather
        // than its path go into the archive.
        const FileReadResult read = readFile(path);
        if (!read.ok()) {
            std::fprintf(err_, "kardomat-deck: %s\n", fileReadErrorMessage(path, read.error).c_str());
            return false;
        }
        // The name is recorded only after a good read, so a failed file leaves no entry name
        // behind.
        names_[key] = path;
        files_.push_back({entry, read.bytes});
        return true;
    }
    const std::vector<ZipInput>& files() const { return files_; }

private:
    std::FILE* err_;
    std::map<std::string, std::string> names_;
    std::vector<ZipInput> files_;
};

}  // namespace

// Entries come in a fixed order: source, sorted companions, records, then named files in the order
// the lines name them. Once ok turns false, the loop conditions skip every later add.
std::optional<std::vector<ZipInput>> gatherDeckFiles(const std::string& deckPath, const std::string& archivePath,
                                                     bool records, std::FILE* err) {
    const FileReadResult source = readFile(deckPath);
    if (!source.ok()) {
        std::fprintf(err, "kardomat-deck: %s\n", fileReadErrorMessage(deckPath, source.error).c_str());
        return std::nullopt;
    }
    const std::string folder = folderOf(absolutePath(deckPath));
    // Deck "Spanish.KDS" and archive "Tour.KDZ" give base "Spanish" and newBase "Tour".
    const std::string base = withoutExtension(fileNameOf(deckPath));
    const std::string newBase = withoutExtension(fileNameOf(archivePath));
    Packer packer(err);
    bool ok = packer.add(newBase + ".KDS", deckPath);

    // The pair files and the introduction, named after the archive.
    std::vector<std::string> companions;
    std::error_code error;
    // A folder that cannot be listed, or an error partway, ends the scan with the files found so
    // far. is_regular_file with its own error_code treats an entry whose kind cannot be read as no
    // file.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string name = it->path().filename().string();
        // The name must be longer than the base and start with it in any case: "spanishq3.jpg"
        // leaves rest "q3.jpg", which is accepted and packed as "TourQ3.JPG".
        if (name.size() <= base.size() || !equalsNoCase(name.substr(0, base.size()), base)) continue;
        const std::string rest = name.substr(base.size());
        if (isPairFileEnding(rest) || equalsNoCase(rest, ".INT")) companions.push_back(name);
    }
    std::sort(companions.begin(), companions.end());  // the same archive from the same files
    for (std::size_t i = 0; ok && i < companions.size(); ++i)
        ok = packer.add(newBase + upperCase(companions[i].substr(base.size())), folder + companions[i]);
    if (records && ok) {
        // The data file is looked up without regard to case; when none is found, the expected path
        // is used, so the add below reports it as unreadable.
        const std::string data = findNoCase(deckDataPath(deckPath)).value_or(deckDataPath(deckPath));
        ok = packer.add(newBase + ".KDG", data);
    }

    // The files the pairs name, under their own names.
    SourceLineReader reader(source.bytes);
    // Holds the last question line until an answer line follows. An answer with no question before
    // it is skipped, and a question followed by another question is replaced.
    std::string question;
    // A set, so a file named by many pairs is reported once, and the reports come in sorted order.
    std::set<std::string> missing;
    for (std::string_view line; ok && reader.next(line);) {
        // The sound played with the introduction.
        if (startsWithNoCase(trimBlanks(line), "IntroAudio=")) {
            // Drops the 11 characters of "IntroAudio=" and trims the value again. An empty value
            // is neither packed nor reported.
            const std::string name(trimBlanks(trimBlanks(line).substr(11)));
            if (const std::optional<std::string> file = namedFile(name, folder))
                ok = packer.add(fileNameOf(*file), *file);
            else if (!name.empty())
                missing.insert(name);
            continue;
        }
        if (classifySourceLine(line) != SourceLineClass::Pair) continue;
        if (isQuestionLine(line)) {
            question.assign(line);
            continue;
        }
        if (!isAnswerLine(line) || question.empty()) continue;
        // The question and answer are joined with the pair separator into the text that
        // readEditorPair parses.
        const EditorPair pair = readEditorPair(question + std::string(kPairSeparator) + std::string(line), true);
        question.clear();
        // The first four names are the pictures and media of both sides. Hints and comments follow
        // them, and only the first four are reported when absent.
        std::vector<std::string> names = {pair.questionPicture, pair.questionMedia, pair.answerPicture, pair.answerMedia};
        names.insert(names.end(), pair.hints.begin(), pair.hints.end());
        names.insert(names.end(), pair.comments.begin(), pair.comments.end());
        for (std::size_t i = 0; ok && i < names.size(); ++i) {
            const std::optional<std::string> file = namedFile(names[i], folder);
            if (file)
                ok = packer.add(fileNameOf(*file), *file);
            else if (i < 4 && !names[i].empty())
                missing.insert(names[i]);  // a hint of plain words names no file
        }
    }
    // Missing files are reported even when packing failed; they do not by themselves make it fail.
    for (const std::string& name : missing)
        std::fprintf(err, "kardomat-deck: %s names %s, which is not there: not packed\n", deckPath.c_str(), name.c_str());
    if (!ok) return std::nullopt;
    return packer.files();
}

int runPackCommand(const std::string& deckPath, const std::string& outPath, const std::string& password,
                   bool records, std::FILE* out, std::FILE* err) {
    // Both kinds are checked before anything is read, so a wrong name returns 1 without touching
    // the deck.
    if (deckKindOf(deckPath) != DeckKind::Source) {
        std::fprintf(err, "kardomat-deck: %s is not a deck source file (.KDS)\n", deckPath.c_str());
        return 1;
    }
    if (deckKindOf(outPath) != DeckKind::Packaged) {
        std::fprintf(err, "kardomat-deck: %s: a packaged deck's name ends in .KDZ\n", outPath.c_str());
        return 1;
    }
    const std::optional<std::vector<ZipInput>> files = gatherDeckFiles(deckPath, outPath, records, err);
    if (!files) return 1;
    if (!writeZip(outPath, *files, password)) {
        std::fprintf(err, "kardomat-deck: %s could not be written\n", outPath.c_str());
        return 1;
    }
    // With three entries this prints "Tour.KDZ: 3 files packed".
    std::fprintf(out, "%s: %zu %s packed\n", outPath.c_str(), files->size(), files->size() == 1 ? "file" : "files");
    return 0;
}

int runOpenCommand(const std::string& archivePath, const std::string& folder, const std::string& password,
                   UserInterface& ui, std::FILE* out, std::FILE* err) {
    // An archive that cannot be listed gets the program's opening message through the user
    // interface, before any folder is made.
    if (!listZipEntries(archivePath)) {
        ui.showMessage("An Error Occurred Opening " + archivePath);
        return 1;
    }
    // forceFolders returns the folder it could not make, and an empty string on success.
    if (const std::string failed = forceFolders(folder); !failed.empty()) {
        std::fprintf(err, "kardomat-deck: the folder %s could not be made\n", failed.c_str());
        return 1;
    }
    const ZipExtraction unpacked = extractZip(archivePath, password, folder);
    switch (unpacked.result) {
        case ZipResult::Ok:
            std::fprintf(out, "%s: %zu %s unpacked into %s\n", archivePath.c_str(), unpacked.written.size(),
                         unpacked.written.size() == 1 ? "file" : "files", folder.c_str());
            return 0;
        case ZipResult::WrongPassword:
            reportWrongPassword(ui, archivePath);
            return 1;
        case ZipResult::UnsafeName:
            reportUnsafeEntry(ui, archivePath, unpacked.entry);
            return 1;
        case ZipResult::NotWritten:
            std::fprintf(err, "kardomat-deck: %s could not be written in %s (is it there already?)\n",
                         unpacked.entry.c_str(), folder.c_str());
            return 1;
        // Any other result gets the same message as an archive that cannot be listed.
        default:
            ui.showMessage("An Error Occurred Opening " + archivePath);
            return 1;
    }
}
