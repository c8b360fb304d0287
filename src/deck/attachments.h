#pragma once
// Finding the pictures and the sound or video files a pair refers to, and the
// gate on their types. The study windows and the editor ask here before they
// show or play such a file; the messages for missing, unsuitable and
// unplayable files are shown through the program's UserInterface.

#include <optional>
#include <string>
#include <string_view>

struct Program;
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

/// Checks the file of one kind of request:
///   "BMP" the current side's picture, "BMPALLQ" / "BMPALLA" the pictures shown
///   with every text-only question / answer, "MM" the current side's sound or
///   video, and the editor's fields "BMPEQ", "BMPEA" (pictures), "MMEQ",
///   "MMEA" (sound or video), whose text the editor passes as `editorField`.
/// Returns the full path of the file to use, or the empty string when it was
/// not found or its type is not accepted (its message has then been shown). An
/// unknown kind shows "Invalid Call" and returns the empty string.
std::string validateFile(Program& program, std::string_view kind, const std::string& editorField = {});

/// The default page the "Can't Open File" message sends the user to for
/// media players and codecs.
inline constexpr std::string_view kMediaPlayerDownloadPage = "https://www.example.com/media-player/";

/// The message shown when the media player cannot open `path`, a file that
/// validateFile accepted. `downloadPage` is the address the message ends with.
void showMediaOpenError(UserInterface& ui, const std::string& path,
                        std::string_view downloadPage = kMediaPlayerDownloadPage);
