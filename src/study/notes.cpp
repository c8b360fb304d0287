#include "study/notes.h"

#include "deck/attachments.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// The existing regular file `path` names, its file name matched without regard
// to case (deck authors wrote names on a system that ignores case). Folders and
// other special files never count.
std::optional<std::string> existingRegularFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::optional<std::string> found = findNoCase(path);
    if (!found) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*found, error)) return std::nullopt;
    return found;
}

// A file the system will run: execute permission. Sound and video files are
// never programs, even on a file system that marks every file executable.
bool isProgram(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0 && !acceptedAttachmentType(path, AttachmentType::Media) &&
           !acceptedAttachmentType(path, AttachmentType::Picture);
}

}  // namespace

NoteStepper::Step NoteStepper::next(const std::array<std::string, 3>& notes) {
    // The counter can only point past an empty note when the notes changed
    // without a reset; start again at the first note then.
    if (counter_ < 0 || counter_ > 2 || notes[std::size_t(counter_)].empty()) counter_ = 0;
    if (notes[0].empty()) return {};

    Step step;
    step.index = counter_ + 1;
    const bool moreFollow = counter_ < 2 && !notes[std::size_t(counter_ + 1)].empty();
    step.last = !moreFollow;
    counter_ = moreFollow ? counter_ + 1 : 0;
    return step;
}

std::string noteCaption(NoteKind kind, bool last, bool opened) {
    const bool hint = kind == NoteKind::Hint;
    if (!last) return hint ? "There Are More Hints" : "There Are More Comments";
    if (opened) return hint ? "That Was The Last Hint" : "That Was The Last Comment";
    return hint ? "This Is The Last Hint" : "This Is The Last Comment";
}

NoteAction classifyNote(const std::string& text, const std::string& deckFolder, const std::string& soundFolder) {
    NoteAction action;
    if (text.empty()) return action;

    if (std::optional<std::string> program = existingRegularFile(text); program && isProgram(*program)) {
        action.target = NoteTarget::Program;
        action.path = std::move(*program);
        return action;
    }
    // Old decks write "HTTP://"; secure addresses are taken as well.
    if (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://")) {
        action.target = NoteTarget::WebAddress;
        action.path = text;
        return action;
    }
    // Only sound and video files are opened: any other file a deck names is
    // shown as the words it is, never handed to the system to open.
    if (acceptedAttachmentType(text, AttachmentType::Media)) {
        std::vector<std::string> candidates{text};
        if (!deckFolder.empty()) candidates.push_back(joinPath(deckFolder, text));
        if (!soundFolder.empty()) candidates.push_back(joinPath(soundFolder, text));
        for (const std::string& candidate : candidates) {
            if (std::optional<std::string> media = existingRegularFile(candidate)) {
                action.target = NoteTarget::Media;
                action.path = std::move(*media);
                return action;
            }
        }
    }
    return action;
}

std::string runProgramQuestion(std::string_view path) {
    return "Do You Want To Run The Program " + std::string(path) + "?";
}
