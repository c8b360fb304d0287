/*
 * Cuts one side out of a pair text and fills a ParsedSide from it. parseSide first clears the
 * fields that side owns. It then names the pair's rich-text and pasted-picture files beside the
 * deck source and looks for them on disk. Next it takes the side with questionSide or answerSide,
 * consumes leading tags one at a time into paths, hints, choices, the category and the fill-in or
 * answer code, and keeps the remaining text. Each problem it reports is shown as a message box by
 * one of the report helpers, and it counts files that would need the right-hand panel so it can
 * reject a side that needs two. An answer parse relies on the question fields (choiceCount,
 * fillIn) left in the same record by the question parse.
 */
#include "deck/pair_text.h"

#include "deck/tags.h"
#include "util/bounded_text.h"
#include "util/file_names.h"
#include "util/text.h"

namespace {

// Appended right after the pair number in the unidentified-tag message, which is why it opens with
// a period.
constexpr std::string_view kUnidentifiedTagExplanation =
    ".  A Tag Is Any Sequence Of Characters Beginning With The Character \"<\". This"
    " Character Has Special Meaning In Kardomat.  Questions Or Answers Should Not"
    " Contain A _Single_ Instance Of This Character In The Text Portion Of The Q or"
    " A.  The Kardomat Editor Handles This Automatically.  If, However, You Make"
    " Edits To The .KDS File With NotePad Or Other ANSII Editor, You Must Use TWO <'s"
    " For Each One You Wish To Appear In The Text.  Single Instances Of < Are Used To"
    " Indicate Paths (<BMP>, <WAV>), To Indicate Hints Or Comments (<HI1>..<HI3>), To"
    " Indicate Multiple Choice Questions Or Fill-In-The-Blank Answers (<MC1>..<MC6>),"
    " To Indicate Question Named Range (NAM), Or To Show A Fill-In-The-Blank Question"
    " Or Multiple Choice Answer <FIN>. Please See The On-line Help Under \"Tags\" For"
    " An In-Depth Discussion Of Their Use.";

// Pair numbers below 1 are treated as 1, so 0 and negatives name the first pair in file names,
// answer prefixes and messages.
int pairNumber(int n) { return n < 1 ? 1 : n; }

// Counts decimal digits by dividing by ten: 7 gives 1, 42 gives 2, 100 gives 3, and 0 gives 1.
int decimalDigits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// Upper-cases ASCII letters only, independent of locale; any other byte is returned unchanged.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

/// The last component of a path as deck files write it; decks made elsewhere may
/// separate folders with "\".
std::string_view fileNamePart(std::string_view path) {
    // Either separator counts, so "C:\pics\cat.bmp" yields "cat.bmp", and a path without one
    // yields itself.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

/// Stores an attachment path, moved into the unpack folder for packaged and test
/// decks, cut to the field's 256 bytes.
void assignAttachment(std::string& field, std::string_view path, const SideParseOptions& options) {
    if (options.packagedDeck) {
        // Packaged deck: the source file's folder with its trailing '/' plus the attachment's file
        // name. For example "/tmp/u/deck.kds" with "C:\pics\cat.bmp" gives "/tmp/u/cat.bmp"; a
        // source path without '/' leaves just the file name.
        const std::size_t slash = options.sourcePath.rfind('/');
        field.assign(options.sourcePath, 0, slash == std::string::npos ? 0 : slash + 1);
        field.append(fileNamePart(path));
    } else {
        field.assign(path);
    }
    // The cut applies to both branches, so a long unpack folder can shorten the file name.
    if (field.size() > kMaxAttachmentPath) field.resize(kMaxAttachmentPath);
}

bool isVideoFile(std::string_view value) {
    // The extensions are searched anywhere in the upper-cased name, not only at its end, so
    // "clip.mpeg" already matches ".MPE" and any name containing ".QT" counts as video.
    const std::string upper = upperCase(value);
    for (const std::string_view ext : {".AVI", ".MOV", ".MPE", ".MPEG", ".MPG", ".QT"})
        if (upper.find(ext) != std::string::npos) return true;
    return false;
}

/// A correct-answer code read as a number: 0 unless it is all decimal digits
/// (the editor never writes anything else); held at a billion.
long long codeNumber(std::string_view value) {
    long long number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return 0;
        // Once the value reaches 1000000000, further bytes are still checked as digits but no
        // longer added, so the product cannot overflow.
        if (number < 1000000000) number = number * 10 + (c - '0');
    }
    return number;
}

// Every report is an error box with a single OK button; the message is whatever the BoundedText
// kept within its size.
void showError(UserInterface& ui, const char* caption, const BoundedText& text) {
    ui.messageBox(caption, text.str(), MessageIcon::Error, MessageButtons::Ok);
}

void reportTooManyHints(UserInterface& ui, bool answer, int n) {
    BoundedText text(512);
    text.append("Kardomat Has Found More Than Three ")
        .append(answer ? "Comments In Answer " : "Hints In Question ")
        .appendInt(n, 5)
        .append(".  Please Limit The Hints Or Comments To Three. ");
    showError(ui, "Too Many Hints Or Comments", text);
}

void reportTooManyChoices(UserInterface& ui, bool answer, int n) {
    BoundedText text(512);
    text.append("Kardomat Has Found More Than Six ")
        .append(answer ? "Fill-In-The-Blank Answers In Answer " : "Multiple Choice Possibilities In Question ")
        .appendInt(n, 5)
        .append(".  Please Limit The Number Of Choices To Six. ");
    showError(ui, "Too Many Multiple Choice Or Fill-In Answers", text);
}

void reportInvalidAnswerNumber(UserInterface& ui, int n) {
    BoundedText text(512);
    text.append("The Indicated Multiple Choice Answer Number For Answer")
        .appendInt(n, 4)
        .append(" Did Not Have A Corresponding Choice In The Question Section. ");
    showError(ui, "Invalid Multiple Choice Answer Number", text);
}

void reportUnidentifiedTag(UserInterface& ui, bool answer, int n) {
    // The larger buffer leaves room for the long explanation appended after the pair number.
    BoundedText text(2048);
    text.append("Kardomat Has Found An Unreadable Tag In ")
        .append(answer ? "Answer " : "Question ")
        .appendInt(n, 5)
        .appendString(kUnidentifiedTagExplanation);
    showError(ui, "Unidentified Tag Encountered", text);
}

void reportPanelConflict(UserInterface& ui, bool answer, int n) {
    BoundedText text(1024);
    text.append("Kardomat Has Found More Than One File Requiring The Use Of The Right Hand Side "
                "Graphics Panel Associated With ")
        .append(answer ? "Answer " : "Question ")
        .appendInt(n, 5)
        .append(".  These Cannot Be Displayed Simultaneously Since They Use The Same \"Screen\". "
                "Please Modify The Question Or Answer To Contain Only ONE Associated Graphic, "
                "Video or RTF File.");
    showError(ui, "Graphics Panel Conflict", text);
}

/// Reads the value of an answer's F tag into `answerKey`. False when the
/// invalid-answer-number message was shown.
bool readAnswerCode(ParsedSide& side, std::string_view value, int n, bool quiet, const SideParseOptions& options,
                    UserInterface& ui) {
    long long number = 0;
    bool reported = false;
    // An empty value reads as '\0', which matches none of the cases below, leaving number 0.
    const char first = value.empty() ? '\0' : value.front();
    if (first >= '1' && first <= '9') {
        number = codeNumber(value);
        // A code from 1 to 6 is checked against the question's choiceCount. With 3 choices, code
        // "5" has no matching choice: quiet parses and automatic multiple choice just clear the
        // key, while others show the message and make the result false. A code within range, or a
        // sum above 6 such as "50", is stored as written.
        if (number <= kChoiceCount && side.choiceCount < number) {
            if (quiet || options.pseudoMC) {
                side.answerKey.clear();
            } else {
                reportInvalidAnswerNumber(ui, n);
                reported = true;
            }
        } else {
            side.answerKey.assign(value.substr(0, kMaxTagField));
        }
    } else if (first == 'A' || first == 'a') {
        side.answerKey = "A";
    } else if (first == 'N' || first == 'n') {
        side.answerKey = "N";
    }
    // Codes above 6 keep the whole value. Otherwise a value longer than two bytes, whatever it
    // starts with, replaces the key by its text from the third byte on, so "A Paris" becomes
    // "Paris".
    if (number > kChoiceCount)
        side.answerKey.assign(value.substr(0, kMaxTagField));
    else if (value.size() > 2 && !reported)
        side.answerKey.assign(value.substr(2, kMaxTagField));
    return !reported;
}

// Resets everything a question parse sets anew; answerChoiceCount is left alone, so an answer
// without fill-in tags keeps the earlier count.
void clearForQuestion(ParsedSide& side) {
    side.category.clear();
    side.text.clear();
    side.picturePath.clear();
    side.mediaPath.clear();
    for (std::string& hint : side.hints) hint.clear();
    for (std::string& choice : side.choices) choice.clear();
    side.answerKey.clear();
    side.choiceCount = 0;
    side.fillIn = false;
    side.fillInMultiple = false;
    side.rtfPath.clear();
    side.pastedQuestionPicture.clear();
    side.pastedAnswerPicture.clear();
}

// Keeps the category, choiceCount, fillIn and fillInMultiple that the question parse of the same
// pair set.
void clearForAnswer(ParsedSide& side) {
    side.text.clear();
    side.picturePath.clear();
    side.mediaPath.clear();
    for (std::string& hint : side.hints) hint.clear();
    for (std::string& choice : side.choices) choice.clear();
    side.answerKey.clear();
}

}  // namespace

std::optional<std::string_view> questionSide(std::string_view pairText) {
    // Only the first separator counts. Everything before it is the question line, whose first '='
    // ends the "Q<n>=" prefix; a line without '=' gives an empty side rather than nothing.
    const std::size_t separator = pairText.find(kPairSeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view line = pairText.substr(0, separator);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::string_view();
    return line.substr(equals + 1);
}

std::optional<std::string_view> answerSide(std::string_view pairText, int n) {
    const std::size_t separator = pairText.find(kPairSeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view line = pairText.substr(separator + kPairSeparator.size());
    // The prefix length is computed, not searched: for n = 12, "A12=" is 2 + 2 = 4 bytes, so the
    // answer text starts at byte 4 of the answer line whatever that line holds.
    const std::size_t prefix = std::size_t(2 + decimalDigits(pairNumber(n)));
    if (line.size() < prefix) return std::string_view();
    return line.substr(prefix);
}

std::string pairFileName(std::string_view sourcePath, char side, int n, std::string_view extension) {
    // Drops the last four characters as the extension with its dot: "deck.kds", side 'Q', pair 7
    // and "JPG" build "deckQ7.JPG" before upper-casing. A path shorter than four characters
    // contributes nothing.
    std::string name(sourcePath.substr(0, sourcePath.size() < 4 ? 0 : sourcePath.size() - 4));
    name += side;
    name += std::to_string(n);
    name += '.';
    name += extension;
    return upperFileName(name);
}

bool parseSide(ParsedSide& currentSide, char side, int n, bool quiet, std::string_view pairText,
               const SideParseOptions& options, UserInterface& ui) {
    // Any side letter other than Q or A, in either case, is rejected before the record is touched.
    bool answer = false;
    if (side == 'A' || side == 'a')
        answer = true;
    else if (side != 'Q' && side != 'q')
        return false;
    n = pairNumber(n);
    ParsedSide& s = currentSide;

    // Clearing happens before the separator check below, so an empty slot still leaves the side's
    // fields cleared.
    if (answer)
        clearForAnswer(s);
    else
        clearForQuestion(s);
    s.panelOnly = false;
    // noGraphic starts true and is cleared by a deck-wide picture for text-only sides, a pasted
    // picture, a picture tag or a video file.
    s.noGraphic = true;
    if (!answer && options.showForAllQ && !options.allQGraphic.empty()) s.noGraphic = false;
    if (answer && options.showForAllA && !options.allAGraphic.empty()) s.noGraphic = false;

    // Files for the right-hand panel; more than one of them is a conflict.
    int panelFiles = 0;
    // Both pasted-picture names are rebuilt on either side, but only this side's one is looked up.
    // When findNoCase finds it, the on-disk name replaces the built one and becomes the side's
    // picture, taking one panel slot.
    s.pastedQuestionPicture = pairFileName(options.sourcePath, 'Q', n, "JPG");
    s.pastedAnswerPicture = pairFileName(options.sourcePath, 'A', n, "JPG");
    s.rtfPath = pairFileName(options.sourcePath, answer ? 'A' : 'Q', n, "RTF");
    std::string& pasted = answer ? s.pastedAnswerPicture : s.pastedQuestionPicture;
    if (std::optional<std::string> found = findNoCase(pasted)) {
        pasted = std::move(*found);
        assignAttachment(s.picturePath, pasted, options);
        s.noGraphic = false;
        ++panelFiles;
    }

    const std::optional<std::string_view> cut = answer ? answerSide(pairText, n) : questionSide(pairText);
    if (!cut) return false;
    std::string_view rest = *cut;

    bool ok = true;
    int hints = 0;
    int choices = 0;
    std::string value;
    // Tags are read only while the side begins with one; each takeTag consumes a tag and its raw
    // value from the front of rest. An error stops the loop with the rest still unconsumed, and
    // that rest becomes the text.
    if (rest.find('<') != std::string_view::npos) {
        while (ok && startsWithTag(rest)) {
            std::string_view tag;
            bool last = false;
            const std::string_view raw = takeTag(rest, tag, last);
            // The kind is the tag's second byte, upper-cased; a tag of one byte gives '\0' and is
            // reported as unidentified.
            const char kind = tag.size() > 1 ? upperAscii(tag[1]) : '\0';
            // On the final tag, other than an F tag, a side with no answer key yet and without
            // fill-in (answer) or a first choice (question) is marked panel-only before the tag's
            // own value is applied.
            if (last && kind != 'F' && s.answerKey.empty() && (answer ? !s.fillIn : s.choices[0].empty()))
                s.panelOnly = true;
            unescapeTagTextInto(value, raw, raw.size());

            switch (kind) {
            case 'B':
                if (options.enableGraphics) {
                    assignAttachment(s.picturePath, value, options);
                    s.noGraphic = false;
                    ++panelFiles;
                }
                break;
            case 'W':
                if (options.enableAudioVideo) {
                    assignAttachment(s.mediaPath, value, options);
                    // Sound files are stored but take no panel slot; only video names show a
                    // graphic and count toward the conflict check.
                    if (isVideoFile(value)) {
                        s.noGraphic = false;
                        ++panelFiles;
                    }
                }
                break;
            case 'H':
                // A fourth H tag shows the message and ends the parse as failed; the first three
                // fill hints[0..2] in order, each cut to 300 bytes.
                if (hints == kHintCount) {
                    reportTooManyHints(ui, answer, n);
                    ok = false;
                } else {
                    s.hints[std::size_t(hints++)].assign(value, 0, kMaxTagField);
                }
                break;
            case 'M':
                if (choices == kChoiceCount) {
                    reportTooManyChoices(ui, answer, n);
                    ok = false;
                } else {
                    s.choices[std::size_t(choices++)].assign(value, 0, kMaxTagField);
                    // The count of this side's tags: an answer without any keeps
                    // the count of the answer parsed before.
                    (answer ? s.answerChoiceCount : s.choiceCount) = choices;
                }
                break;
            case 'N':
                s.category.assign(value, 0, kMaxCategoryName);
                break;
            case 'F':
                if (answer) {
                    ok = readAnswerCode(s, value, n, quiet, options, ui);
                } else {
                    s.fillIn = true;
                    // Only an uppercase 'C' as the tag's third byte marks the multiple kind; this
                    // check is case-sensitive, unlike the kind letter.
                    s.fillInMultiple = tag.size() > 2 && tag[2] == 'C';
                }
                break;
            default:
                reportUnidentifiedTag(ui, answer, n);
                ok = false;
                break;
            }
        }
    }

    // Whatever follows the last tag read is the side's text. Markers are resolved in the order
    // '^', '<', '%', and only then is the text cut to 4095 bytes.
    s.text.assign(rest);
    resolveMarkers('^', s.text);
    resolveMarkers('<', s.text);
    resolveMarkers('%', s.text);
    if (s.text.size() > kMaxSideText) s.text.resize(kMaxSideText);

    if (ok) {
        // The rich-text file is looked up only when no error occurred. When it exists, it takes a
        // panel slot; on a side with no choices, no text and (for an answer) no key, it also makes
        // the side panel-only.
        if (std::optional<std::string> found = findNoCase(s.rtfPath)) {
            s.rtfPath = std::move(*found);
            ++panelFiles;
            if (choices == 0 && s.text.empty() && (!answer || s.answerKey.empty())) s.panelOnly = true;
        }
        // A pasted JPG together with a picture tag, for example, makes two panel files: the
        // conflict message is shown and the result is false, though the fields stay filled.
        if (panelFiles > 1) {
            reportPanelConflict(ui, answer, n);
            ok = false;
        }
    }
    return ok;
}
