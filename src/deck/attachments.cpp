/*
 * Finds the picture and sound or video files a deck refers to and checks their extensions before
 * they are shown or played. validateFile takes the path and type from the request (the side parsed
 * last, a deck setting or the editor's field) and builds an AttachmentSearch from the picture or
 * sound folder settings. validateAttachment asks findAttachment for an existing regular file among
 * four candidates, and only then checks the extension with acceptedAttachmentType. Either failure
 * shows its warning through the UserInterface and gives back an empty string, so callers test for
 * emptiness.
 */
#include "deck/attachments.h"

#include "deck/deck.h"
#include "settings/deck_settings.h"
#include "util/file_names.h"
#include "util/text.h"
#include "util/user_interface.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace {

// Extensions are stored upper case and without the dot, because acceptedAttachmentType compares
// them with the upper-cased text after the last dot.
constexpr std::array<std::string_view, 9> kPictureTypes = {
    "BMP", "CMS", "GIF", "ICO", "JPG", "PCX", "PNG", "SCM", "WMF",
};
constexpr std::array<std::string_view, 17> kMediaTypes = {
    "AIF", "AIFF", "ASF", "AU", "MID", "MPA", "MP2", "MP3", "RMI",
    "SND", "WAV", "AVI", "MOV", "MPE", "MPEG", "MPG", "QT",
};

// A candidate counts only when it is a file: with an empty file name the
// folder itself would otherwise be "found".
std::optional<std::string> existingFile(const std::string& candidate) {
    if (candidate.empty()) return std::nullopt;
    // The path findNoCase yields, not the candidate as written, is what gets tested and returned.
    const std::optional<std::string> found = findNoCase(candidate);
    if (!found) return std::nullopt;
    std::error_code error;
    // The error_code overload makes a failed status check count as "not a file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(*found, error)) return std::nullopt;
    return found;
}

// Only the type picks the wording; the box has a single Ok button, so its answer is not read.
void showMissing(UserInterface& ui, const std::string& path, AttachmentType type) {
    if (type == AttachmentType::Picture) {
        ui.messageBox("Missing Graphics File",
                      "Kardomat Cannot Locate The Graphics File " + path +
                          " Referenced By The Currently-Displayed Question Or Answer. Please Check Its Path In "
                          "The Editor's Associated Files Page.",
                      MessageIcon::Warning, MessageButtons::Ok);
    } else {
        ui.messageBox("Missing Multi-Media File",
                      "Kardomat Cannot Locate The Multi-Media File " + path +
                          " Referenced By The Currently-Displayed Question Or Answer Please Check Its Path In "
                          "The Editor's Associated Files Page.",
                      MessageIcon::Warning, MessageButtons::Ok);
    }
}

void showIncompatible(UserInterface& ui, const std::string& path, AttachmentType type) {
    if (type == AttachmentType::Picture) {
        ui.messageBox("Incompatible Graphics File",
                      "The Graphics File " + path +
                          " Referenced By The Currently-Displayed Question Or Answer Is Not One Of The Types "
                          "(BMP, CMS, ICO, GIF, JPG, PCX, PNG, SCM, and  WMF) That Is Compatible With Kardomat.",
                      MessageIcon::Warning, MessageButtons::Ok);
    } else {
        ui.messageBox("Incompatible Multi-Media File",
                      "The Multi-Media File " + path +
                          " Referenced By The Currently-Displayed Question Or Answer Is Not One Of The Types "
                          "(.AIF, .AIFF, .AU, .MID, .MPA, .MP2, .MP3, .RMI, .SND, .WAV, .AVI, .MOV, .MPE, .MPEG, "
                          ".MPG, .QT) That Is Compatible With Kardomat.",
                      MessageIcon::Warning, MessageButtons::Ok);
    }
}

}  // namespace

// For example "pics\\cat.gif" gives "cat.gif", and "pics/" gives "", which findAttachment treats
// as nothing to find.
std::string attachmentFileName(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool acceptedAttachmentType(std::string_view path, AttachmentType type) {
    const std::string name = attachmentFileName(path);
    // The dot is looked for in the file name only, so a dot in a folder name does not count:
    // "v1.2/readme" has no extension, and "song.old.mp3" gives "mp3".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    // Upper-casing lets "photo.jpg" match "JPG".
    const std::string extension = upperCase(std::string_view(name).substr(dot + 1));
    if (type == AttachmentType::Picture)
        return std::find(kPictureTypes.begin(), kPictureTypes.end(), extension) != kPictureTypes.end();
    return std::find(kMediaTypes.begin(), kMediaTypes.end(), extension) != kMediaTypes.end();
}

std::optional<std::string> findAttachment(const std::string& path, const AttachmentSearch& search) {
    const std::string name = attachmentFileName(path);
    if (name.empty()) return std::nullopt;
    // An empty folder setting names no folder; joined with the file name it
    // would only look in the working folder.
    const std::string inFolder = search.folder.empty() ? std::string() : search.folder + name;
    // With useFolder set, folder "/g/" and path "pics\\cat.gif", the order is "/g/cat.gif",
    // "pics\\cat.gif", deckFolder + "cat.gif", programFolder + "cat.gif". An empty inFolder is
    // passed over by existingFile.
    const std::array<std::string, 4> candidates =
        search.useFolder
            ? std::array<std::string, 4>{inFolder, path, search.deckFolder + name, search.programFolder + name}
            : std::array<std::string, 4>{path, search.deckFolder + name, inFolder, search.programFolder + name};
    // The first candidate that exists wins, and no later one is looked at.
    for (const std::string& candidate : candidates)
        if (std::optional<std::string> found = existingFile(candidate)) return found;
    return std::nullopt;
}

std::string validateAttachment(UserInterface& ui, const std::string& path, AttachmentType type,
                               const AttachmentSearch& search) {
    // Existence is checked first, so a file that is missing and also has an unsuitable extension
    // gets only the missing message.
    const std::optional<std::string> found = findAttachment(path, search);
    if (!found) {
        showMissing(ui, path, type);
        return {};
    }
    // The type is judged from the path as written, not from the spelling of the file that was
    // found.
    if (!acceptedAttachmentType(path, type)) {
        showIncompatible(ui, path, type);
        return {};
    }
    return *found;
}

std::string validateFile(UserInterface& ui, const DeckSettings& s, const Deck& deck, const std::string& programFolder,
                         AttachmentRequest request, const std::string& editorField) {
    const ParsedSide& side = deck.currentSide;
    std::string path;
    AttachmentType type = AttachmentType::Picture;
    // An editor request made without editorField leaves the path empty; findAttachment never finds
    // that, so the missing message follows.
    switch (request) {
        case AttachmentRequest::SidePicture: path = side.picturePath; break;
        case AttachmentRequest::PictureForAllQuestions: path = s.AllQGraphic; break;
        case AttachmentRequest::PictureForAllAnswers: path = s.AllAGraphic; break;
        case AttachmentRequest::EditorQuestionPicture:
        case AttachmentRequest::EditorAnswerPicture: path = editorField; break;
        case AttachmentRequest::SideMedia:
            path = side.mediaPath;
            type = AttachmentType::Media;
            break;
        case AttachmentRequest::EditorQuestionMedia:
        case AttachmentRequest::EditorAnswerMedia:
            path = editorField;
            type = AttachmentType::Media;
            break;
    }
    AttachmentSearch search;
    if (type == AttachmentType::Picture) {
        // Only the value 1 puts the folder first; any other value searches it third, after the
        // deck folder.
        search.useFolder = s.UseGraphicsDIR == 1;
        search.folder = s.GraphicsDIR;
    } else {
        search.useFolder = s.UseSoundDIR == 1;
        search.folder = s.SoundDIR;
    }
    // An empty deckFolder makes that candidate the bare file name, resolved against the working
    // folder.
    search.deckFolder = deck.deckFolder;
    search.programFolder = programFolder;
    return validateAttachment(ui, path, type, search);
}

// The page is appended as given, at the very end of the text, and the box carries the Error icon.
void showMediaOpenError(UserInterface& ui, const std::string& path, std::string_view downloadPage) {
    ui.messageBox("Can't Open File",
                  "Your System Indicates It Doesn't Know How To Open The File " + path +
                      ". Either The Driver Or The Associated Program For This File Type Is Not Installed. To "
                      "Check For This, Try Double-Clicking On The Indicated File In Windows Explorer. To Download "
                      "The Latest Media Player And Associated Drivers From Microsoft, Go To " +
                      std::string(downloadPage),
                  MessageIcon::Error, MessageButtons::Ok);
}
