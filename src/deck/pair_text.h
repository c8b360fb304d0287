#pragma once
// One side of a pair read out of its pair text.
//
// A pair text is the question line ("Q<n>=..."), the separator "$#$!", and the
// answer line ("A<n>=..."). parseSide cuts out one side, reads its tags (tags.h)
// and fills the shared record ParsedSide; the study windows, the answer checker and
// the editor read that record. The question is parsed first and the answer of the
// same pair after it: the answer parse keeps what the question parse found out
// about the question (its category, number of choices, fill-in kind).

#include "util/user_interface.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// Limits of the ParsedSide fields, in bytes.
inline constexpr std::size_t kMaxSideText = 4095;
inline constexpr std::size_t kMaxAttachmentPath = 256;
inline constexpr std::size_t kMaxTagField = 300;  // one hint, choice or the answer key
inline constexpr int kHintCount = 3;
inline constexpr int kChoiceCount = 6;

/// The four characters between the question line and the answer line.
inline constexpr std::string_view kPairSeparator = "$#$!";

/// One parsed side of a pair. Index 0 of `hints` and `choices` holds hint or
/// choice 1.
struct ParsedSide {
    std::string category;     // category of the pair ("<NAM>"), at most 20 bytes
    std::string text;         // the side's own text, escapes resolved, at most 4095 bytes
    std::string picturePath;  // picture for the right-hand panel, at most 256 bytes
    std::string mediaPath;    // sound or video file, at most 256 bytes
    /// "<HC1>".."<HC3>" values in the order written: hints on the question side,
    /// comments on the answer side; each at most 300 bytes, empty when absent.
    std::array<std::string, kHintCount> hints;
    /// "<MC1>".."<MC6>" values in the order written: choices on the question side,
    /// fill-in-the-blank answers on the answer side; each at most 300 bytes.
    std::array<std::string, kChoiceCount> choices;
    /// Correct-answer code from the answer's "<FIB>" tag: "A", "N", a digit 1..6, a
    /// sum such as "50" for several correct choices; empty when there is none.
    std::string answerKey;
    int choiceCount = 0;        // question parse: number of choice tags (0..6)
    /// Answer parse: number of fill-in answer tags (1..6). An answer without any
    /// keeps the value of the answer parsed before it.
    int answerChoiceCount = 0;
    bool fillIn = false;          // question parse: the question carries "<FIB>"/"<FCO>"
    bool fillInMultiple = false;  // ... and it is "<FCO>" (all answers must be given)
    bool panelOnly = false;  // the side has no text of its own; its panel fills the window
    bool noGraphic = true;   // no picture, no video, no picture shown for all text-only sides
    /// The pair files of this pair: rich text of the side just parsed
    /// ("<base>Q<n>.RTF" or "<base>A<n>.RTF") and the pasted pictures of both sides
    /// ("<base>Q<n>.JPG", "<base>A<n>.JPG"), with the file-name part in upper case.
    /// A file this parse looked for and found under another letter case is named as
    /// it exists on disk.
    std::string rtfPath;
    std::string pastedQuestionPicture;
    std::string pastedAnswerPicture;
};

/// What parseSide needs to know about the open deck and its settings.
struct SideParseOptions {
    bool enableGraphics = false;    // EnableGraphics is 1: "<BMP>" tags are used
    bool enableAudioVideo = false;  // EnableAudioVideo is 1: "<WAV>" tags are used
    bool pseudoMC = false;          // automatic multiple choice is in effect
    bool showForAllQ = false;       // ShowForAllQ is 1
    bool showForAllA = false;       // ShowForAllA is 1
    std::string allQGraphic;        // AllQGraphic: picture for every text-only question
    std::string allAGraphic;        // AllAGraphic: picture for every text-only answer
    std::string sourcePath;         // the deck source file being read (.KDS)
    /// A packaged or test deck: attachment paths are taken as the folder of
    /// `sourcePath` (where the archive was unpacked) plus the path's file name.
    bool packagedDeck = false;
};

/// Parses side 'Q' (question) or 'A' (answer) of pair `n` (from 1; 0 is taken as
/// 1) out of `pairText` into `currentSide`. A question parse clears every field but
/// `answerChoiceCount`; an answer parse clears the text, paths, hints, choices and
/// answer key and keeps what the question parse set.
///
/// Errors (too many hints or choices, an answer number without a matching choice,
/// an unidentified tag, more than one file for the picture panel) are shown through
/// `ui` as message boxes and make the result false. `quiet` skips the answer-number
/// check. False without a message when `pairText` holds no "$#$!" (an empty slot)
/// or `side` is neither 'Q' nor 'A'.
bool parseSide(ParsedSide& currentSide, char side, int n, bool quiet, std::string_view pairText,
               const SideParseOptions& options, UserInterface& ui);

/// The question side of a pair text: the question line after its first "=" (empty
/// when it has none). Nothing when the text holds no pair separator. A view into
/// `pairText`.
std::optional<std::string_view> questionSide(std::string_view pairText);

/// The answer side of pair `n` (0 is taken as 1): the answer line without its first
/// 2 + (decimal digits of n) bytes, the length of "A<n>="; empty when the line is
/// shorter. Nothing when the text holds no pair separator. A view into `pairText`.
std::optional<std::string_view> answerSide(std::string_view pairText, int n);

/// A pair file of pair `n`: `sourcePath` without its last four characters (the
/// extension), then `side` ('Q' or 'A'), `n` in decimal, "." and `extension`
/// (without the dot, e.g. "RTF"), with the file-name part in upper case.
std::string pairFileName(std::string_view sourcePath, char side, int n, std::string_view extension);
