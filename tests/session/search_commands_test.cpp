// The main window's search commands over an open deck.
#include "session/search_commands.h"
#include "state/program.h"
#include "state/shell_view.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records the wait cursor going on and off.
class BusyView : public NullShellView {
public:
    // Holds one entry per setBusy call, in order, so {true, false} means the wait cursor went on
    // once and off once.
    std::vector<bool> busy;
    void setBusy(bool on) override { busy.push_back(on); }
};

// Five pairs; those listed have "apple" in their answer.
struct SearchFixture : TestProgram {
    BusyView view;
    SearchCommands search;

    // Pair n's answer is "an Apple" when n is in withApple, otherwise "answer n". Calls made while
    // opening are cleared, so tests see only the search's own prompts. The recording view is
    // attached after loading.
    explicit SearchFixture(const std::vector<int>& withApple) {
        DeckText text;
        text.head();
        for (int n = 1; n <= 5; ++n) {
            const bool apple = std::find(withApple.begin(), withApple.end(), n) != withApple.end();
            text.pair("question " + std::to_string(n), apple ? "an Apple" : "answer " + std::to_string(n));
        }
        loadOpen("DECK.KDS", text);
        ui.clearCalls();
        program.view = &view;
    }
};

// Builds the record a text prompt leaves in the scripted UI, for comparison with its recorded
// calls.
UiCall inputCall(const std::string& caption, const std::string& prompt) {
    UiCall call;
    call.kind = UiCall::Kind::Input;
    call.caption = caption;
    call.text = prompt;
    return call;
}
const UiCall kAsked = inputCall("Search String", "Enter The String To Search For");

UiCall continueSearch(const std::string& text) {
    return messageBoxCall("Continue Search?",
                          "The Search String \"" + text +
                              "\" Was Not Found Searching To The End Of The File.  Do You Wish To Search The "
                              "Remainder Of The File?",
                          MessageIcon::Information, MessageButtons::YesNo);
}

}  // namespace

// Runs once with the prompt cancelled and once with an empty string. Both leave the search text
// empty, so findNext asks nothing, searches nothing and never sets the wait cursor.
TEST(SearchCommands, CancelOrAnEmptyTextSearchesNothingAndFindNextThenDoesNothing) {
    for (const std::optional<std::string>& typed : {std::optional<std::string>(), std::optional<std::string>("")}) {
        SearchFixture f({2});
        f.program.currentPair = 1;
        f.ui.answerText(typed);
        EXPECT_EQ(f.search.findPair(f.program), std::nullopt);
        EXPECT_EQ(f.ui.calls(), std::vector<UiCall>{kAsked});
        EXPECT_EQ(f.search.text(), "");

        EXPECT_EQ(f.search.findNext(f.program), std::nullopt);
        EXPECT_EQ(f.ui.calls().size(), 1u) << "nothing more asked or told";
        EXPECT_TRUE(f.view.busy.empty());
        EXPECT_EQ(f.program.currentPair, 1);
    }
}

// Starting after pair 1, the first pair holding the text is pair 2. "apple" matches "an Apple"
// because letter case is ignored by default.
TEST(SearchCommands, FindsTheNextPairHoldingTheTextAndFindNextReusesIt) {
    SearchFixture f({2, 4});
    f.program.currentPair = 1;
    f.ui.answerText("apple");
    EXPECT_EQ(f.search.findPair(f.program), 2);
    EXPECT_EQ(f.search.text(), "apple");
    EXPECT_EQ(f.view.busy, (std::vector<bool>{true, false}));
    // The caller moves the windows; the command only says where.
    EXPECT_EQ(f.program.currentPair, 1);

    f.program.currentPair = 2;
    EXPECT_EQ(f.search.findNext(f.program), 4);
    // From the last hit on, the end is reached: Yes searches on from pair 1.
    f.program.currentPair = 4;
    f.ui.answer(MessageResult::Yes);
    EXPECT_EQ(f.search.findNext(f.program), 2);
    EXPECT_EQ(f.ui.calls(), (std::vector<UiCall>{kAsked, continueSearch("apple")}));
    EXPECT_EQ(f.view.busy, (std::vector<bool>{true, false, true, false, true, false}));
}

// Each case starts at pair 3. "declined" answers No to wrapping. "only in the current pair" finds
// the text in pair 3 alone. With MatchCase set, "apple" no longer matches "Apple". With WholeWords
// set, "appl" is only part of a word.
TEST(SearchCommands, ReportsNothingFoundOnlyTheCurrentPairAndADeclinedWrap) {
    const UiCall notFound =
        messageBoxCall("String Not Found", "The Search String apple Was Not Found.", MessageIcon::Information);
    const UiCall onlyCurrent = messageBoxCall(
        "Only In Current Pair", "The Search String apple Was Only Found In The Current Pair.", MessageIcon::Information);
    const struct Case {
        const char* name;
        std::vector<int> withApple;  // "an Apple"
        std::string typed;
        int matchCase, wholeWords;
        MessageResult answer;     // to "Continue Search?"
        std::vector<UiCall> told;  // after the question
    } cases[] = {
        {"declined", {2}, "apple", 0, 0, MessageResult::No, {}},
        {"only in the current pair", {3}, "apple", 0, 0, MessageResult::Yes, {onlyCurrent}},
        {"nowhere", {}, "apple", 0, 0, MessageResult::Yes, {notFound}},
        {"letter case counts", {4}, "apple", 1, 0, MessageResult::Yes, {notFound}},
        {"only whole words", {4}, "appl", 0, 1, MessageResult::Yes,
         {messageBoxCall("String Not Found", "The Search String appl Was Not Found.", MessageIcon::Information)}},
    };
    for (const Case& c : cases) {
        SearchFixture f(c.withApple);
        f.program.currentPair = 3;
        f.program.app.MatchCase = c.matchCase;
        f.program.app.WholeWords = c.wholeWords;
        // The first answer goes to the text prompt and the second to the continue question.
        f.ui.answerText(c.typed).answer(c.answer);
        EXPECT_EQ(f.search.findPair(f.program), std::nullopt) << c.name;
        std::vector<UiCall> expected{kAsked, continueSearch(c.typed)};
        expected.insert(expected.end(), c.told.begin(), c.told.end());
        EXPECT_EQ(f.ui.calls(), expected) << c.name;
        EXPECT_EQ(f.view.busy, (std::vector<bool>{true, false})) << c.name;
    }
}
