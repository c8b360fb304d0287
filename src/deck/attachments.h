#pragma once
// Finding the pictures and the sound or video files a pair refers to, and the
// gate on their types. The study windows and the editor ask here before they
// show or play such a file; the messages for missing, unsuitable and
// unplayable files are shown through the program's UserInterface.

#include <optional>
#include <string>
#include <string_view>

struct Deck;
struct DeckSettings;
class UserInterface;

/// The two type lists a request is checked against.
enum class AttachmentType {
    Picture,  // .BMP .CMS .GIF .ICO .JPG .PCX .PNG .SCM .WMF
    Media,    // sound and video: .AIF .AIFF .ASF .AU .MID .MPA .MP2 .MP3 .RMI .SND .WAV .AVI .MOV .MPE .MPEG .MPG .QT
};

/// Where a referenced file is looked for besides the path as given.
struct AttachmentSearch {
    bool useFolder = false;     // the deck's Use...DIR setting is 1: the folder comes first
    std::string folder;         // GraphicsDIR or SoundDIR, ending with "/"; empty: not searched
    std::string deckFolder;     // the open deck's folder with a trailing "/" (may be empty)
    std::string programFolder;  // the program's folder with a trailing "/"
};

/// The last component of `path`: the text after its last "/" or "\" (deck
/// authors on other systems write "\"); the whole path when it has neither.
std::string attachmentFileName(std::string_view path);

/// True when the extension of `path` (after the last "." of its file name,
/// compared without regard to case) is on the list of `type`. A name without
/// an extension is never accepted.
bool acceptedAttachmentType(std::string_view path, AttachmentType type);

/// The existing regular file `path` refers to, searched in this order when
/// `useFolder` is set: folder + file name, the path as given, deck folder +
/// file name, program folder + file name; otherwise the path as given, deck
/// folder + file name, folder + file name, program folder + file name. Each
/// candidate matches its file name without regard to case. Nothing when none
/// exists (an empty path is never found).
std::optional<std::string> findAttachment(const std::string& path, const AttachmentSearch& search);

/// Finds `path` and checks its type. Returns the full path of the file to use,
/// or the empty string after showing the missing or incompatible message.
std::string validateAttachment(UserInterface& ui, const std::string& path, AttachmentType type,
                               const AttachmentSearch& search);

/// The files the program checks before it shows or plays them.
enum class AttachmentRequest {
    SidePicture,            // the picture of the side parsed last
    PictureForAllQuestions, // AllQGraphic, shown with every text-only question
    PictureForAllAnswers,   // AllAGraphic, shown with every text-only answer
    SideMedia,              // the sound or video of the side parsed last
    EditorQuestionPicture,  // the editor's fields, whose text it passes along
    EditorAnswerPicture,
    EditorQuestionMedia,
    EditorAnswerMedia,
};

/// Checks the file of a request: pictures against the picture types and the
/// picture folder (GraphicsDIR), sound and video against the media types and
/// SoundDIR. Returns the full path of the file to use, or the empty string
/// when it was not found or its type is not accepted (its message has then
/// been shown).
std::string validateFile(UserInterface& ui, const DeckSettings& settings, const Deck& deck,
                         const std::string& programFolder, AttachmentRequest request,
                         const std::string& editorField = {});

/// The default page the "Can't Open File" message sends the user to for
/// media players and codecs.
inline constexpr std::string_view kMediaPlayerDownloadPage = "https://www.example.com/media-player/";

/// The message shown when the media player cannot open `path`, a file that
/// validateFile accepted. `downloadPage` is the address the message ends with.
void showMediaOpenError(UserInterface& ui, const std::string& path,
                        std::string_view downloadPage = kMediaPlayerDownloadPage);
