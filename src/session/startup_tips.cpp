/*
 * Holds the fixed startup tip texts, numbered from 1 to kStartupTipCount, and two lookups over
 * them. nextStartupTip advances a tip number and wraps back to 1, and startupTipText turns a
 * number into its text, so a caller that remembers the last number shown walks through every tip
 * in turn. The array's size is kStartupTipCount, so its initializer cannot list more tips than
 * that; any entries left unlisted would be empty views. Menu paths in the texts use "|" between
 * levels, and one tip holds embedded line breaks for its list.
 */
#include "session/startup_tips.h"

#include <array>

namespace {

// Each tip names the menus, option pages and captions as this program shows
// them ("Options|View|..." is the View page of the options dialog).
constexpr std::array<std::string_view, kStartupTipCount> kTips = {
    // 1
    "If you disable the Startup Tips and then decide you'd like them to appear again, open the dialog with the Help "
    "menu item Open Startup Tips Dialog.",
    // 2
    "The quickest way to learn how to use Kardomat is to work through the tutorial. It takes only a couple of "
    "minutes and takes you through a first study session with one of the example decks. You can access this from "
    "the Help menu item Tutorial. How to build decks of your own is told in the help topic \"Creating And Editing "
    "Q&A Files\".",
    // 3
    "Keep your decks in folders by subject, for example a folder Languages with a folder for each language in it. "
    "Options|Directories|.KDS Directory lets the file dialogs start in the folder of the last deck you opened or in "
    "a folder of your choice, and the File menu lists the decks you used last, so that a deck is never more than a "
    "few clicks away.",
    // 4
    "Check out the Make Study More Efficient item on the Help menu. This topic will give you strategies for using "
    "Kardomat on learning tasks of different sizes and durations.",
    // 5
    "Since most options are stored on a deck-by-deck basis, the Options dialog is only enabled when there is a deck "
    "open.",
    // 6
    "In these tips, when referring to a program setting we use the shorthand Top Menu Selection|Next Level "
    "Selection|Final Level Selection to guide you in finding the setting's location. For example, Options|View|Do "
    "Not Scale Graphics indicates that the Do Not Scale Graphics option is located in the Options Dialog on the View "
    "page.",
    // 7
    "When you're first learning a deck, consider selecting the Options|View|Keep Question Visible When Displaying "
    "Answer mode. This allows checking back and forth between the Question and Answer easily at this early stage "
    "and helps \"set\" the relationship between the two.",
    // 8
    "There are LOTS of ways to review your deck. Experiment with the options in the Options|Pair Order/Size, Q&A "
    "Modes, View and Misc/Audio pages to keep your review time both interesting and challenging.",
    // 9
    "Vocabulary decks are quickest to build from standard pairs: the word on one side, its meaning on the other. "
    "Study such a deck both ways round: Options|Q&A Modes|A First, Followed By Q shows the answer side first, "
    "always or at random, so that you also learn to find the word from its meaning. For multiple-choice or "
    "fill-in-the-blank practice, change a pair's question type in the editor. To turn a deck into a test deck for "
    "your students, use the command-line tool: kardomat-deck make-test Words.KDS Words.KDT --name \"Words\"",
    // 10
    "You can require the ORDER of multiple-entry fill-in-the-blank answers to match the order in which they are "
    "entered in the editor by selecting Options|Misc/Audio|Check Order Of Fill-In-The-Blank Answers",
    // 11
    "When creating a new file, Kardomat uses the option settings currently in place. If you want a new file created "
    "using the default options, close Kardomat and then reopen it just before creating the new file.  A handy trick "
    "is to create small \"template\" card decks whose options are set to ones you commonly use.  Then when you want "
    "a new file with similar option settings, simply open and close one of these \"templates\" before creating your "
    "new deck.  Voil\u00e0 - a new deck with the settings you wanted already in place!",
    // 12
    "When selecting a file to open or to add to a deck as a support file using the file selection dialogs, simply "
    "double-click on the desired file. This will select the file, close the dialog and enter the filename in the "
    "program for its intended use.",
    // 13
    "If you find yourself frequently using the 'Try Question Again' button to check out the Question again, consider "
    "enabling the Options|View|Keep Question Visible When Displaying Answer option. Reposition the Q and A dialogs "
    "to convenient locations on the screen.",
    // 14
    "If you are using sounds with your deck, a hint or comment can play one: write the name of a sound file (such as "
    "CHIME.WAV) as the hint or comment in the editor, and the Hint or Comment button plays it instead of showing "
    "text. The file is looked for next to the deck and in the folder of Options|Directories|Audio/Video Directory.",
    // 15
    "To put characters that are not on your keyboard into a pair, press CharMap in the editor: it opens your "
    "desktop's character map, where you copy the characters you need and paste them into the editor with Ctrl+V. "
    "Fill-in-the-blank questions of a test deck may offer glossary buttons, which put a whole word or a special "
    "character into your answer with one click.",
    // 16
    "For building decks out of other decks:\n"
    "\n"
    "*  File|Save As... copies the open deck under a new name, with its study records, pair files and "
    "introduction \n"
    "*  A deck is a plain text file: Edit|Open Current Q&A File In NotePad... opens it in your text editor, where "
    "pairs can be copied from one deck to another or a large deck split into smaller ones \n"
    "*  kardomat-deck make-test DECK.KDS TEST.KDT --name NAME makes a test deck from a deck \n"
    "\n"
    "See the help topic \"Creating And Editing Q&A Files\"",
    // 17
    "A pair can show a page of formatted text, with headings, colours, pictures and links, in place of its picture. "
    "Write the page in a word processor, save it in Rich Text Format next to the deck and name it after the deck "
    "with Q or A and the pair's number: SPANISHQ12.RTF is the question page of pair 12 of Spanish.KDS. A click on "
    "the page shows it over the whole screen; its links work when Options|Misc/Audio|Enable Links In .RTF Files is "
    "checked.",
    // 18
    "Cards you already have in another program need not be typed again: File|Import makes a new deck of a tab- or "
    "comma-separated text file, a KVTML vocabulary file or a flash-card package (.apkg), with their categories, "
    "pictures and sounds, and File|Export writes the open deck out again. For a new, empty, file, use File|New and "
    "type the pairs on the editor's QuickDeck page: a question, Tab, its answer, Tab, and the next pair comes up.",
};

}  // namespace

// A number of 0 (no tip shown yet), a negative number or one at or past the last tip restarts at
// 1. With the 18 tips listed here and a matching kStartupTipCount, 5 gives 6, 18 gives 1 and 0
// gives 1.
int nextStartupTip(int last) { return last >= 1 && last < kStartupTipCount ? last + 1 : 1; }

std::string_view startupTipText(int number) {
    // An out-of-range number gives an empty view instead of reading outside the array.
    if (number < 1 || number > kStartupTipCount) return {};
    // Tip numbers are 1-based while the array is 0-based. The view points into string literals
    // with static storage, so it stays valid for the whole run.
    return kTips[std::size_t(number - 1)];
}
