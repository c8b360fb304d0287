#pragma once
// What the question and answer windows show around the pair, worked out from
// the program's state: captions, the status bar's fields and colours, where
// the windows go on the screen, how the panes share the window and how many
// blank lines centre the text. The windows only put these on screen.

#include <string>
#include <string_view>

struct Program;
struct ParsedSide;
class StudySession;

enum class StudyWindow { Question, Answer };

/// The deck's file name in capitals as the captions show it ("SPANISH.KDS").
/// A test or packaged deck is studied from an unpacked copy (.KDS); the
/// caption names the archive the user opened, its extension ending in "T" or
/// "Z". Empty when no deck path is known.
std::string deckCaptionName(const Program& program);

/// The caption of the question or answer window: "Test - " for a test deck
/// (question window), "Question - Preview From Editor - " while the editor
/// previews, else the mode's own ("Question - Ask All Questions Equally Often
/// Mode - " ...), followed by deckCaptionName. The answer window has no test
/// caption (test decks do not use it): it reads "Answer - " + the mode's text.
/// A mode outside 1..7 gives just "Question - " or "Answer - " and the name.
std::string studyWindowCaption(const Program& program, StudyWindow window, bool previewing);

/// Colours of the status fields (colour coding on).
enum class FieldColour { Normal, SkyBlue, MoneyGreen, Red };

/// The status bar of either window.
struct StatusFields {
    std::string category;  // the pair's category, or "Category"
    std::string number;    // the pair number
    std::string left;      // pairs left in this pass
    std::string box;       // Leitner box (before this answer is scored)
    /// statusCorrect + statusIncorrect, statusCorrect, statusIncorrect, and the
    /// correct share in whole percent followed by " %" ("67 %"; a half goes to
    /// the even neighbour, so 1 of 8 is "12 %"). All four empty before the
    /// first scored answer (both counts 0) and while the autopilot runs.
    std::string total, correct, incorrect, percent;
    bool showLeft = true;    // hidden in modes 6 and 7 unless previewing
    bool showBox = false;    // mode 5 only
    bool showTotals = true;  // hidden in modes 6 and 7 unless previewing
    FieldColour numberColour = FieldColour::Normal;  // with colour coding: list and learning category
};

/// The status fields for pair `pair` (1..pairCount) on show. `category` is the
/// pair's category ("" or the deck's "0" for none); `autopilot`: the autopilot
/// is on (autopilotOn). A pair without a study record gets an empty box and
/// the normal number colour. Colour coding (AllowColorCoding 1): in mode 2 a
/// pair on the priority list is money green; in mode 4 a Short Term Learned
/// pair sky blue, a Long Term Learned one money green.
StatusFields statusFields(const Program& program, int pair, const std::string& category, bool previewing,
                          bool autopilot);

/// "Reset Status Bar Statistics": both counts back to 0.
void resetStatusCounts(Program& program);

/// The autopilot is on: the deck setting, unless it was stopped for this run.
bool autopilotOn(const Program& program);

/// A window's place and size, pixels.
struct WindowPlace {
    int left = 30;
    int top = 52;
    int width = 610;
    int height = 376;
    bool operator==(const WindowPlace&) const = default;
};

/// A stored place put back on a screen of the given size (pixels): a left edge
/// beyond the screen width less 50 becomes 30, a top beyond the screen height
/// less 50 becomes 52. The size is kept; so is a negative edge.
WindowPlace placeOnScreen(WindowPlace stored, int screenWidth, int screenHeight);

/// Where the question window goes (QLeft, QTop, QWidth, QHeight) and where the
/// answer window goes: the question window's place with SyncWin 1 and
/// KeepQOpen not 1, else its own (ALeft ...).
WindowPlace questionWindowPlace(const Program& program);
WindowPlace answerWindowPlace(const Program& program);
/// Stores a window's place back into the deck settings (the answer window's
/// into ALeft ... ; with SyncWin 1 and KeepQOpen not 1 into QLeft ... as well,
/// so that the two stay together).
void storeWindowPlace(Program& program, StudyWindow window, WindowPlace place);

/// How the text pane and the picture pane share a window.
enum class PaneLayout {
    TextOnly,     // no picture, sound, video or page: the text takes the full width
    PictureOnly,  // no text: the picture (or page) takes the full width
    Split,        // side by side in two halves
};
/// `side` is the side on show as the parser filled it; `hasPage`: its rich-text
/// page exists. The picture pane is wanted when the parser cleared noGraphic (a
/// picture, a pasted picture, a video, or the picture shown with every
/// text-only side) or there is a page; a sound alone needs no pane. The side
/// has no text when its text is empty and the window adds nothing to the text
/// pane either: no choice lines (any choice or fill-in answer) and no correct
/// answer (answerKey).
PaneLayout paneLayout(const ParsedSide& side, bool hasPage);

/// Vertical centring: with v = paneHeight / (1.15 * lineHeight) and t the
/// lines the text takes, floor((v - t) / 2) line breaks go in front when v > t;
/// else 0. Heights in pixels; a line height of 0 or less gives 0.
int centringLineBreaks(double paneHeight, double lineHeight, int textLines);

/// The question window's message for a question that cannot be parsed:
/// "Kardomat Has Encountered An Error In Question  " + the pair number
/// right-aligned in 4 characters + "  And Cannot Correctly Process This Question.  ".
std::string questionSyntaxErrorText(int pair);
inline constexpr std::string_view kQuestionSyntaxErrorCaption = "Question Syntax Error";
