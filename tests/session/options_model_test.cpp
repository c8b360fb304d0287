// The options dialog and its study-mode dialogs without their windows: the
// draft, what OK refuses (with nothing changed) and commits, the pair size
// questions, the Leitner box count, the category choice and Cancel.
#include "session/options_model.h"

#include "deck/pair_store.h"
#include "session/deck_closing.h"
#include "session/deck_opening.h"
#include "state/program.h"
#include "util/folders.h"
#include "util/version.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <gtest/gtest.h>

namespace {

// Caption of the warnings for a box whose value is not a whole number or is outside its range.
const std::string kDataError = "Data Error";

// Message for a box whose text is not a whole number, quoting its label and text.
// notWhole("Relative Frequency", "5o") ends in "(\"5o\") Is Not A Whole Number - Please Re-enter".
std::string notWhole(const std::string& label, const std::string& text) {
    return "The Value Entered For " + label + " (\"" + text + "\") Is Not A Whole Number - Please Re-enter";
}

// Confirmation asked when the draft's TwoKLimit goes from 1 to 0, that is from the 2000-character
// to the 4095-character limit.
const std::string kLargePairsQuestion =
    "You Are Changing The Pair Size Limit From 2000 To 4095 Characters For EACH HALF Of The Pair. Decks Created Or "
    "Edited With This Setting Cannot Be Read By Versions Of Kardomat Older Than v6.0. Are You Sure You Want To Use "
    "The 4095 Character Limit?";
// Shown after Yes to that question; apply then returns ReopenDeck.
const std::string kLargePairsTaken =
    "The Q or A Character Limit Has Been Increased To 4095 Characters Per Q or A.  The File Will Now Be Closed And "
    "Reopened With This Setting.";
// Shown after No. TwoKLimit stays 1, while the rest of the draft is still committed.
const std::string kLargePairsDeclined = "The Pair Character Limit Will Remain At 2000 Characters.";
// Warning asked before the Leitner dialog lowers the box count. No leaves everything as it was.
const std::string kFewerBoxesText =
    "Reducing The Number Of Boxes On A Deck That Has Been Used In Leitner Mode Will Have The Effect Of Placing All "
    "The Pairs That WERE In Boxes Higher Than The New Highest Box Into The New Highest Box. Once Confirmed, This "
    "Operation Cannot Be Reversed. Click Yes To Continue, No To Cancel.";

// A confirmation is a different call kind from messageBoxCall. It is captioned with the program
// title and carries a question icon and Yes/No buttons.
UiCall confirmCall(const std::string& text) {
    return {.kind = UiCall::Kind::Confirm,
            .caption = kProgramTitle,
            .text = text,
            .icon = MessageIcon::Question,
            .buttons = MessageButtons::YesNo};
}

// A warning with the default buttons of messageBoxCall.
UiCall warning(const std::string& caption, const std::string& text) {
    return messageBoxCall(caption, text, MessageIcon::Warning);
}

// Counts the question window's showings.
class CountingView : public NullShellView {
public:
    // Counts showQuestionWindow calls. The fixture resets it after opening, so tests see only the
    // showings that follow, such as the one a reopen gives.
    int questionShown = 0;
    void showQuestionWindow() override { ++questionShown; }
};

// A deck of six pairs, two of them with a category, opened as the program
// opens it (pair 1 current, nothing of the pass changed) with the settings
// `prepare` leaves in memory for its new data file: 2000-character pairs.
struct OptionsTest : TestProgram {
    CountingView view;

    // prepare runs after the fixture's own TwoKLimit 1 and HighLeitner 3, so a case may override
    // them. It also runs before the open, so the opened deck starts from its values. The default
    // deck has six pairs, and only the first two carry a category.
    explicit OptionsTest(const std::function<void(DeckSettings&)>& prepare = nullptr,
                         const std::string& deck = DeckText()
                                                       .head()
                                                       .pair("<NAM>Verbs%to go", "aller")
                                                       .pair("<NAM>Nouns%the house", "la maison")
                                                       .pairs(4)
                                                       .str()) {
        program.view = &view;
        program.settings.TwoKLimit = 1;
        program.settings.HighLeitner = 3;
        if (prepare) prepare(program.settings);
        dir.write("DECK.KDS", deck);
        program.startNewRun = true;
        EXPECT_TRUE(open(dir.file("DECK.KDS"), FirstPair::FirstInDeck));
        EXPECT_TRUE(program.shell.deckOpen);
        // The open's messages and showings are cleared so each test sees only its own.
        ui.clearCalls();
        view.questionShown = 0;
    }
    // What a close would write into the deck data file now (the deck stays open).
    std::string written() {
        // Saving rewrites DECK.KDD from memory. Comparing the text before and after an action
        // shows whether the action changed settings that reach the file.
        EXPECT_TRUE(saveDeck(program));
        return dir.read("DECK.KDD");
    }
};

}  // namespace

TEST(OptionsModel, TakesTheDraftFromTheProgramsSettings) {
    // RandAnsFirst 1 makes both answerFirst and answerFirstAtRandom true. UseNamedRange 4 is the
    // Leitner-box range, and Range mode opens the Range dialog.
    OptionsTest t([](DeckSettings& s) {
        s.NumSeconds = 12;
        s.RandAnsFirst = 1;
        s.UseNamedRange = 4;
        s.GraphicsDIR = "1";
        s.NoPriority = StudyMode::Range;
    });
    // Building the model resets app.ImageSet to 0 in the program itself, not only in the draft.
    t.program.app.ImageSet = 7;
    const OptionsModel model(t.program);
    EXPECT_EQ(t.program.app.ImageSet, 0);
    const OptionsDraft& d = model.draft();
    EXPECT_EQ(d.number(NumberField::NumSeconds), "12");
    EXPECT_EQ(d.number(NumberField::HighLeitner), "3");
    EXPECT_TRUE(d.answerFirst);
    EXPECT_TRUE(d.answerFirstAtRandom);
    EXPECT_EQ(d.settings.GraphicsDIR, "");  // the marker of no folder shows as empty
    // Category names come in the order of the pairs that carry them.
    EXPECT_EQ(model.deckCategories(), (std::vector<std::string>{"Verbs", "Nouns"}));
    EXPECT_EQ(model.atShow().mode, StudyMode::Range);
    EXPECT_EQ(model.atShow().rangeKind, RangeKind::LeitnerBoxes);
    EXPECT_EQ(model.atShow().twoKLimit, 1);
    EXPECT_EQ(model.modeDialog(), ModeDialog::Range);
}

TEST(OptionsModel, EnablesTheControlsByTheDraftAndTheDeck) {
    OptionsTest t;
    OptionsModel model(t.program);
    OptionsDraft& d = model.draft();

    // UseNamedRange 2 ranges by pair numbers, Numerical 0 studies in random order, and AllEqual
    // has no mode settings. With these, the pair-range boxes, the category range and the folder
    // groups are enabled, and the rest is off.
    d.settings.UseNamedRange = 2;
    d.settings.Numerical = 0;
    d.settings.NoPriority = StudyMode::AllEqual;
    OptionsEnabling e = model.enabling();
    EXPECT_TRUE(e.pairRangeFields);
    EXPECT_FALSE(e.boxRangeFields);
    EXPECT_TRUE(e.categoryRange);
    EXPECT_FALSE(e.selectCategories);
    EXPECT_FALSE(e.direction);
    EXPECT_FALSE(e.modeSettings);
    EXPECT_FALSE(e.answerFirstChoices);
    EXPECT_TRUE(e.startFolderGroup && e.graphicsFolderGroup && e.soundFolderGroup);
    EXPECT_FALSE(e.cheersFolderChoices || e.multiUser || e.storeLocal);
    EXPECT_FALSE(e.imageSetChoice || e.flashPicture || e.cheersAndJeers || e.automaticQuestionTypes ||
                 e.pictureForAll);

    // These four modes each have mode settings, while Browse has no mode dialog at all.
    for (const StudyMode mode : {StudyMode::PriorityList, StudyMode::Range, StudyMode::History, StudyMode::Leitner}) {
        d.settings.NoPriority = mode;
        EXPECT_TRUE(model.enabling().modeSettings) << modeNumber(mode);
    }
    d.settings.NoPriority = StudyMode::Browse;
    EXPECT_EQ(model.modeDialog(), ModeDialog::None);

    // A Leitner-box range, numerical order, answer first, and multi-user mode with the extended
    // switch enable their dependent controls. A packaged deck disables the three folder groups.
    d.settings.UseNamedRange = 4;
    d.settings.Numerical = 1;
    d.answerFirst = true;
    d.app.MultiUser = 1;
    t.program.shell.switches.extendedMode = true;
    t.program.shell.deckKind = DeckKind::Packaged;
    e = model.enabling();
    EXPECT_FALSE(e.pairRangeFields);
    EXPECT_TRUE(e.boxRangeFields);
    EXPECT_TRUE(e.direction);
    EXPECT_TRUE(e.answerFirstChoices);
    EXPECT_TRUE(e.cheersFolderChoices && e.multiUser && e.storeLocal);
    EXPECT_FALSE(e.startFolderGroup || e.graphicsFolderGroup || e.soundFolderGroup);
    // Back to a source deck for the category case that follows.
    t.program.shell.deckKind = DeckKind::Source;

    // UseNamedRange 1 is the by-category range, which enables the button that selects categories.
    d.settings.UseNamedRange = 1;
    EXPECT_TRUE(model.enabling().selectCategories);
}

TEST(OptionsModel, ADeckWithoutCategoriesStudiesWholeInsteadOfByCategory) {
    OptionsTest t([](DeckSettings& s) { s.UseNamedRange = 1; }, DeckText().head().pairs(4));
    OptionsModel model(t.program);
    // The deck has no category tags, so the draft turns the by-category range 1 into the
    // whole-deck range 3. Applying it marks the range kind as changed.
    EXPECT_EQ(model.draft().settings.UseNamedRange, 3);
    EXPECT_FALSE(model.enabling().categoryRange);
    EXPECT_FALSE(model.enabling().selectCategories);
    ASSERT_EQ(model.apply(), OptionsApplyResult::Applied);
    EXPECT_EQ(t.program.settings.UseNamedRange, 3);
    EXPECT_TRUE(t.program.pass.rangeKindChanged);
}

TEST(OptionsModel, MutuallyExclusiveBoxesUncheckEachOther) {
    OptionsTest t;
    OptionsModel model(t.program);
    DeckSettings& s = model.draft().settings;
    // Checking one box of the pair clears the other. Unchecking SyncWin leaves both off rather
    // than restoring KeepQOpen.
    model.setKeepQuestionOpen(true);
    EXPECT_EQ(s.KeepQOpen, 1);
    EXPECT_EQ(s.SyncWin, 0);
    model.setSyncWindows(true);
    EXPECT_EQ(s.SyncWin, 1);
    EXPECT_EQ(s.KeepQOpen, 0);
    model.setSyncWindows(false);
    EXPECT_EQ(s.SyncWin, 0);
    EXPECT_EQ(s.KeepQOpen, 0);

    const OptionsDraft& d = model.draft();
    // The three automatic types exclude each other. Checking MultipleChoice after FillIn leaves
    // only pseudoMC, FillInAsStandard then replaces it, and unchecking that leaves none.
    model.setAutomaticType(AutomaticType::FillIn, true);
    model.setAutomaticType(AutomaticType::MultipleChoice, true);
    EXPECT_EQ((std::array{d.pseudoMC, d.pseudoFIB, d.fibAsStandard}), (std::array{1, 0, 0}));
    model.setAutomaticType(AutomaticType::FillInAsStandard, true);
    EXPECT_EQ((std::array{d.pseudoMC, d.pseudoFIB, d.fibAsStandard}), (std::array{0, 0, 1}));
    model.setAutomaticType(AutomaticType::FillInAsStandard, false);
    EXPECT_EQ((std::array{d.pseudoMC, d.pseudoFIB, d.fibAsStandard}), (std::array{0, 0, 0}));
}

// Every refusal of OK shows its message and leaves the program's settings,
// the records and the deck data file exactly as they were; the dialog stays open.
TEST(OptionsModel, RefusesWhatIsNotValidAndChangesNothing) {
    // The fixture's deck has six pairs, hence the bound 6.
    const std::string kHighRange =
        "Error In High Range Value - High Range Must Be <= 6, The Highest Q/A Pair Number - Please Re-enter";
    const struct {
        const char* name;
        std::function<void(OptionsModel&)> edit;
        std::vector<UiCall> calls;
    } cases[] = {
        {"seconds not a number",
         [](OptionsModel& m) { m.draft().number(NumberField::NumSeconds) = "abc"; },
         {warning(kDataError, notWhole("Display Answer After (Seconds)", "abc"))}},
        {"a fraction",
         [](OptionsModel& m) { m.draft().number(NumberField::AutoQTime) = "1.5"; },
         {warning(kDataError, notWhole("Auto Pilot Viewing Time For Questions", "1.5"))}},
        {"an empty box",
         [](OptionsModel& m) {
             // Choosing pair numbers makes the range boxes count, so an empty low box is refused.
             m.setRangeKind(RangeKind::PairNumbers);
             m.draft().number(NumberField::LowRange) = "";
         },
         {warning(kDataError, notWhole("Range From Question", ""))}},
        // Checked first, before the other boxes are looked at: one message only.
        {"a number box and a bad value", [](OptionsModel& m) {
             m.draft().settings.CheckCase = 1;
             m.draft().number(NumberField::NumSeconds) = "0";
             // The message names only "12x", not the 0 seconds that the next case shows being
             // refused on its own.
             m.draft().number(NumberField::AutoATime) = "12x"; },
         {warning(kDataError, notWhole("Auto Pilot Viewing Time For Answers", "12x"))}},
        {"seconds 0", [](OptionsModel& m) { m.draft().number(NumberField::NumSeconds) = " 0 "; },
         {warning(kDataError,
                  "Error In Display Answer After Value - Must Be An Integer Between 1 and 60 - Please Re-enter")}},
        {"seconds 61", [](OptionsModel& m) { m.draft().number(NumberField::NumSeconds) = "61"; },
         {warning(kDataError,
                  "Error In Display Answer After Value - Must Be An Integer Between 1 and 60 - Please Re-enter")}},
        {"a pair range beyond the deck", [](OptionsModel& m) {
             m.setRangeKind(RangeKind::PairNumbers);
             m.draft().number(NumberField::HighRange) = "9"; },
         {warning(kDataError, kHighRange)}},
        {"a pair range of one pair", [](OptionsModel& m) {
             // Equal ends are refused: the low end must be strictly below the high end.
             m.setRangeKind(RangeKind::PairNumbers);
             m.draft().number(NumberField::LowRange) = "3";
             m.draft().number(NumberField::HighRange) = "3"; },
         {warning(kDataError, "Error In Range Value(s) - Low Range Must Be Less Than High Range - Please Re-enter")}},
        {"a box range beyond the boxes", [](OptionsModel& m) {
             // With the fixture's box count, the high Leitner box may be at most 5, so 7 is
             // refused.
             m.setRangeKind(RangeKind::LeitnerBoxes);
             m.draft().number(NumberField::HighLeitner) = "7"; },
         {warning(kDataError,
                  "Error In High Leitner Box Value - This Value Must Be <= 5, The Number Of The Highest Allowed "
                  "Leitner Box - Please Re-enter")}},
        {"questions only in history mode", [](OptionsModel& m) {
             // Questions only and autopilot are each refused in the History and Leitner modes,
             // under their own caption.
             m.draft().settings.NoPriority = StudyMode::History;
             m.draft().settings.QOnly = 1; },
         {warning("Options Data Error",
                  "Question Only Cannot Be Used When In Frequency Based On History or Leitner Box Modes.")}},
        {"autopilot in Leitner mode", [](OptionsModel& m) {
             m.draft().settings.NoPriority = StudyMode::Leitner;
             m.draft().settings.AutoPilot = 1; },
         {warning("Options Data Error",
                  "The AutoPilot Cannot Be Used When In Frequency Based On History or Leitner Box Modes.")}},
        {"a missing picture folder", [](OptionsModel& m) {
             // With UseGraphicsDIR 1 the graphics folder must exist on disk.
             m.draft().settings.UseGraphicsDIR = 1;
             m.draft().settings.GraphicsDIR = "/no/such/folder"; },
         {warning("Options Data Error", "The Directory Specified For Graphics Files Does Not Exist.")}},
    };
    // Each case gets a fresh deck so one refusal cannot affect the next. The data file is written
    // before the model exists and again after the refused OK, and the two must match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsTest t;
        const std::string dataBefore = t.written();
        const DeckSettings settingsBefore = t.program.settings;
        const AppSettings appBefore = t.program.app;
        OptionsModel model(t.program);
        c.edit(model);
        // StayOpen means the dialog remains open. The program's settings, the app's start-folder
        // key and the pass marks stay as they were.
        EXPECT_EQ(model.apply(), OptionsApplyResult::StayOpen);
        EXPECT_EQ(t.ui.calls(), c.calls);
        EXPECT_EQ(t.program.settings, settingsBefore);
        EXPECT_EQ(t.program.app.UseStartDIR, appBefore.UseStartDIR);
        EXPECT_EQ(t.program.pass.modeChanged || t.program.pass.rangeKindChanged, false);
        EXPECT_EQ(t.written(), dataBefore);
    }
}

TEST(OptionsModel, CommitsEveryKeyWithTheFolderRule) {
    // "1" is the stored marker for no folder; CJDIR starts empty.
    OptionsTest t([](DeckSettings& s) {
        s.GraphicsDIR = "1";
        s.SoundDIR = "1";
        s.CJDIR = "";
    });
    // The picture folder must exist for the folder check at OK to pass. The test goes on only when
    // forceFolders returns an empty string.
    ASSERT_EQ(forceFolders(t.dir.file("pictures")), "");
    t.program.app.MultiUser = 0;
    // StoreLocal is set without multi-user mode, and the commit clears it.
    t.program.app.StoreLocal = 1;
    OptionsModel model(t.program);
    OptionsDraft& d = model.draft();
    d.settings.CheckCase = 1;
    d.settings.ConfirmDelete = 0;
    d.settings.EnableTips = 0;
    d.settings.UseGraphicsDIR = 1;
    d.settings.GraphicsDIR = t.dir.file("pictures");  // gets its separator
    d.settings.CJDIR = "cheers/";                      // has it already
    d.app.StartDIR = "";                               // stays empty
    d.app.AllowMulti = 1;
    d.app.TextEditor = "/usr/bin/editor";
    // Blanks and a leading plus sign are accepted, so " +42 " commits 42, which the data file
    // holds as "NumSeconds= 42".
    d.number(NumberField::NumSeconds) = " +42 ";
    d.number(NumberField::AutoATime) = "9";
    // Answer first at random is stored as RandAnsFirst 1 with AnsFirst 0.
    d.answerFirst = true;
    d.answerFirstAtRandom = true;
    ASSERT_EQ(model.apply(), OptionsApplyResult::Applied);
    EXPECT_TRUE(t.ui.calls().empty());

    const DeckSettings& s = t.program.settings;
    EXPECT_EQ(s.CheckCase, 1);
    EXPECT_EQ(s.ConfirmDelete, 0);
    EXPECT_EQ(s.EnableTips, 0);
    EXPECT_EQ(s.GraphicsDIR, t.dir.file("pictures") + "/");
    EXPECT_EQ(s.SoundDIR, "1");  // left empty: still no folder, not "1/"
    EXPECT_EQ(s.CJDIR, "cheers/");
    EXPECT_EQ(s.NumSeconds, 42);
    EXPECT_EQ(s.AutoATime, 9);
    EXPECT_EQ(s.AnsFirst, 0);
    EXPECT_EQ(s.RandAnsFirst, 1);
    EXPECT_EQ(t.program.app.StartDIR, "");
    EXPECT_EQ(t.program.app.AllowMulti, 1);
    EXPECT_EQ(t.program.app.TextEditor, "/usr/bin/editor");
    EXPECT_EQ(t.program.app.StoreLocal, 0);  // only in multi-user mode

    const std::string data = t.written();
    // The no-folder marker reaches the data file unchanged.
    EXPECT_NE(data.find("\r\nSoundDIR=1\r\n"), std::string::npos) << data;
    EXPECT_NE(data.find("\r\nNumSeconds= 42\r\n"), std::string::npos) << data;
}

TEST(OptionsModel, KeepsWhatActedAtOnceAndTakesTheRestOnlyAtOk) {
    OptionsTest t;
    OptionsModel model(t.program);
    // Colours and fonts go straight into the program's settings when chosen, before any OK.
    model.setColour(WindowColour::Question, 255);
    model.setFont(StudyFont::Answer, FontChoice{"Courier", 14, FontStyle{.italic = true}, 65280});
    EXPECT_EQ(t.program.settings.QCurBkGndColor, 255);
    EXPECT_EQ(t.program.settings.AFontName, "Courier");

    // A colour chosen while a draft is open is not put back by its OK.
    OptionsModel later(t.program);
    later.draft().settings.CheckOrder = 1;
    model.setColour(WindowColour::Question, 128);
    ASSERT_EQ(later.apply(), OptionsApplyResult::Applied);
    EXPECT_EQ(t.program.settings.QCurBkGndColor, 128);
    EXPECT_EQ(t.program.settings.CheckOrder, 1);

    // Cancel drops the draft and checks nothing, however the settings are.
    model.draft().settings.CheckCase = 1;
    model.setSelectedCategories({"Verbs"});
    t.program.settings.NumSeconds = 0;
    model.cancel();
    EXPECT_TRUE(t.ui.calls().empty());
    EXPECT_EQ(t.program.settings.CheckCase, 0);
    EXPECT_TRUE(t.program.deck.selectedCategories.empty());
    EXPECT_EQ(t.program.settings.AFontColor, 65280);
}

TEST(OptionsModel, SetsTheMarksOfThePassForWhatChanged) {
    const struct {
        const char* name;
        std::function<void(DeckSettings&)> before;
        std::function<void(OptionsModel&)> edit;
        // Marks that a case leaves unnamed are expected false.
        PassControl marks;
    } cases[] = {
        {"nothing", nullptr, [](OptionsModel&) {}, {}},
        {"mode", nullptr, [](OptionsModel& m) { m.draft().settings.NoPriority = StudyMode::Range; },
         {.modeChanged = true}},
        {"one pass on", nullptr, [](OptionsModel& m) { m.draft().settings.OnePass = 1; },
         {.onePassSwitchedOn = true}},
        {"one pass off", [](DeckSettings& s) { s.OnePass = 1; },
         [](OptionsModel& m) { m.draft().settings.OnePass = 0; }, {}},
        {"random order", nullptr, [](OptionsModel& m) { m.draft().settings.Numerical = 0; },
         {.randomSwitchedOn = true}},
        {"numerical order", [](DeckSettings& s) { s.Numerical = 0; },
         [](OptionsModel& m) { m.draft().settings.Numerical = 1; }, {.numericalSwitchedOn = true}},
        {"direction", nullptr, [](OptionsModel& m) { m.draft().settings.Reverse = 1; }, {.reverseChanged = true}},
        {"range by pair numbers", nullptr, [](OptionsModel& m) { m.setRangeKind(RangeKind::PairNumbers); },
         {.rangeKindChanged = true}},
        {"range by category keeps the pass", nullptr,
         [](OptionsModel& m) {
             m.setRangeKind(RangeKind::ByCategory);
             m.setSelectedCategories({"Nouns"});
         },
         {}},
    };
    // Each case checks all six marks. Switching one pass off, unlike on, sets none. Ranging by
    // pair numbers marks the range kind, while ranging by a selected category marks nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsTest t(c.before);
        OptionsModel model(t.program);
        c.edit(model);
        ASSERT_EQ(model.apply(), OptionsApplyResult::Applied);
        const PassControl& got = t.program.pass;
        EXPECT_EQ(got.modeChanged, c.marks.modeChanged);
        EXPECT_EQ(got.onePassSwitchedOn, c.marks.onePassSwitchedOn);
        EXPECT_EQ(got.numericalSwitchedOn, c.marks.numericalSwitchedOn);
        EXPECT_EQ(got.randomSwitchedOn, c.marks.randomSwitchedOn);
        EXPECT_EQ(got.reverseChanged, c.marks.reverseChanged);
        EXPECT_EQ(got.rangeKindChanged, c.marks.rangeKindChanged);
    }
}

TEST(OptionsModel, DerivesWhatDependsOnTheModeAndTheAutomaticTypes) {
    OptionsTest t;
    OptionsModel model(t.program);
    // FastTimed is unscored and sets the question timer to 10 ms. The automatic multiple-choice
    // type goes only into the derived values, and one standard entry is built for each of the six
    // pairs.
    model.draft().settings.NoPriority = StudyMode::FastTimed;
    model.setAutomaticType(AutomaticType::MultipleChoice, true);
    ASSERT_EQ(model.apply(), OptionsApplyResult::Applied);
    EXPECT_TRUE(t.program.derived.unscored);
    EXPECT_EQ(t.program.derived.questionTimerMs, 10);
    EXPECT_EQ(t.program.derived.pseudoMC, 1);
    EXPECT_EQ(t.program.settings.PseudoMC, 0);  // the stored key is not changed
    EXPECT_EQ(t.program.standardPairs.entries.size(), 6u);

    OptionsModel again(t.program);
    // Back in AllEqual mode with no automatic type, scoring returns, the timer goes to 1000 ms and
    // the standard entries are emptied.
    again.draft().settings.NoPriority = StudyMode::AllEqual;
    again.setAutomaticType(AutomaticType::MultipleChoice, false);
    ASSERT_EQ(again.apply(), OptionsApplyResult::Applied);
    EXPECT_FALSE(t.program.derived.unscored);
    EXPECT_EQ(t.program.derived.questionTimerMs, 1000);
    EXPECT_TRUE(t.program.standardPairs.entries.empty());
}

TEST(OptionsModel, EnteringBrowseModeRemembersWhereStudyWasOnce) {
    OptionsTest t([](DeckSettings& s) { s.NoPriority = StudyMode::PriorityList; });
    t.program.currentPair = 4;
    OptionsModel model(t.program);
    model.draft().settings.NoPriority = StudyMode::Browse;
    // Entering Browse stores the mode it came from and the pair then current, 4, and study in
    // Browse is unscored.
    ASSERT_EQ(model.apply(), OptionsApplyResult::Applied);
    EXPECT_EQ(t.program.settings.NoPriority, StudyMode::Browse);
    EXPECT_EQ(t.program.settings.PriorityFromBrowse, StudyMode::PriorityList);
    EXPECT_EQ(t.program.settings.EnterBrowseQNumber, 4);
    EXPECT_TRUE(t.program.derived.unscored);

    // Browse chosen again later, on another pair: the first remembered stays.
    t.program.currentPair = 6;
    OptionsModel again(t.program);
    ASSERT_EQ(again.draft().settings.NoPriority, StudyMode::Browse);
    ASSERT_EQ(again.apply(), OptionsApplyResult::Applied);
    EXPECT_EQ(t.program.settings.PriorityFromBrowse, StudyMode::PriorityList);
    EXPECT_EQ(t.program.settings.EnterBrowseQNumber, 4);
}

TEST(OptionsModel, TheLargerPairLimitIsAskedForAndReopensTheDeckOnTheSamePair) {
    // No: the limit stays 2000 characters, the rest is committed.
    {
        OptionsTest t;
        OptionsModel model(t.program);
        // TwoKLimit 0 asks for the larger limit. CheckCase is changed too, to show that No
        // declines only the limit.
        model.draft().settings.TwoKLimit = 0;
        model.draft().settings.CheckCase = 1;
        t.ui.answer(MessageResult::No);
        ASSERT_EQ(model.apply(), OptionsApplyResult::Applied);
        EXPECT_TRUE(model.largePairsDeclined());
        EXPECT_EQ(t.ui.calls(), (std::vector<UiCall>{confirmCall(kLargePairsQuestion),
                                                     plainMessage(kLargePairsDeclined)}));
        EXPECT_EQ(t.program.settings.TwoKLimit, 1);
        EXPECT_EQ(t.program.settings.CheckCase, 1);
    }
    // Yes: committed, and the deck is to be reopened; the reopen keeps the pair.
    OptionsTest t([](DeckSettings& s) { s.Resume = 0; });
    t.program.currentPair = 5;
    t.program.deck.records.record(2).passState = PassState::Asked;
    t.program.statusCorrect = 3;
    OptionsModel model(t.program);
    model.draft().settings.TwoKLimit = 0;
    model.draft().settings.NoPriority = StudyMode::Range;
    t.ui.answer(MessageResult::Yes);
    // apply commits the limit but does not reopen the deck itself; ReopenDeck tells the caller to
    // do it.
    ASSERT_EQ(model.apply(), OptionsApplyResult::ReopenDeck);
    EXPECT_EQ(t.ui.calls(), (std::vector<UiCall>{confirmCall(kLargePairsQuestion),
                                                 plainMessage(kLargePairsTaken)}));
    EXPECT_EQ(t.program.settings.TwoKLimit, 0);

    t.ui.clearCalls();
    // The reopen shows no message and the question window once, and opens the pairs in large mode.
    // It writes "TwoKLimit=  0" and keeps pair 5, pair 2's pass state and the status count.
    ASSERT_TRUE(reopenDeckKeepingPair(t.program));
    EXPECT_TRUE(t.ui.calls().empty());  // quietly: no introduction, no questions
    EXPECT_TRUE(t.program.shell.deckOpen);
    EXPECT_EQ(t.program.currentPair, 5);
    EXPECT_EQ(t.view.questionShown, 1);
    EXPECT_EQ(t.program.deck.pairStore->mode(), PairMode::Large);
    EXPECT_NE(t.dir.read("DECK.KDD").find("\r\nTwoKLimit=  0\r\n"), std::string::npos);
    EXPECT_EQ(t.program.deck.records.record(2).passState, PassState::Asked);
    EXPECT_EQ(t.program.statusCorrect, 3);
    EXPECT_TRUE(t.program.pass.modeChanged);  // the new mode still restarts the pass
}

TEST(OptionsModel, GoingBackTo2000CharactersIsRefusedWhileAPairIsLonger) {
    // The fourth pair's question of 2090 characters is beyond 2000.
    const std::string longDeck = DeckText().head().pairs(3).pair(std::string(2090, 'q'), "answer").str();
    OptionsTest t([](DeckSettings& s) { s.TwoKLimit = 0; }, longDeck);
    const std::string dataBefore = t.written();
    OptionsModel model(t.program);
    model.draft().settings.TwoKLimit = 1;
    model.draft().settings.CheckCase = 1;
    // The refusal sets the draft's choice back to 0 and commits nothing else, so CheckCase and the
    // data file stay as they were.
    EXPECT_EQ(model.apply(), OptionsApplyResult::StayOpen);
    EXPECT_EQ(t.ui.calls(),
              std::vector<UiCall>{warning(
                  "Pair Size Limit",
                  "The Pair Size Limit Cannot Go Back To 2000 Characters: Pair 4 Is Longer Than That Limit Allows, And "
                  "The Deck Could Not Be Opened Again With It.  The Limit Stays At 8200 Characters.  Shorten The "
                  "Longer Pairs In The Editor First.")});
    EXPECT_EQ(model.draft().settings.TwoKLimit, 0);  // the choice goes back
    EXPECT_EQ(t.program.settings.TwoKLimit, 0);
    EXPECT_EQ(t.program.settings.CheckCase, 0);
    EXPECT_EQ(t.written(), dataBefore);

    // With the pairs short enough it is taken without a question.
    OptionsTest shortPairs([](DeckSettings& s) { s.TwoKLimit = 0; });
    OptionsModel back(shortPairs.program);
    back.draft().settings.TwoKLimit = 1;
    EXPECT_EQ(back.apply(), OptionsApplyResult::Applied);
    EXPECT_TRUE(shortPairs.ui.calls().empty());
    EXPECT_EQ(shortPairs.program.settings.TwoKLimit, 1);
}

TEST(OptionsModel, ChoosingByCategoryWithoutASelectionAsksForOne) {
    OptionsTest t;
    OptionsModel model(t.program);
    // setRangeKind returns true only when the category dialog is to be opened. It returns false
    // for pair numbers, and for by-category once a selection exists.
    EXPECT_FALSE(model.setRangeKind(RangeKind::PairNumbers));
    EXPECT_TRUE(model.setRangeKind(RangeKind::ByCategory));
    // The dialog closed without a selection: the whole deck is studied.
    model.finishCategoryChoice();
    EXPECT_EQ(model.draft().settings.UseNamedRange, 3);

    ASSERT_TRUE(model.setRangeKind(RangeKind::ByCategory));
    CategorySelection dialog = model.categorySelection();
    dialog.include({"Nouns"});
    // The dialog's accepted selection goes into the draft, and finishCategoryChoice then sets the
    // by-category range 1.
    model.setSelectedCategories(*dialog.accept(t.ui));
    model.finishCategoryChoice();
    EXPECT_EQ(model.draft().settings.UseNamedRange, 1);
    EXPECT_FALSE(model.setRangeKind(RangeKind::ByCategory));  // chosen already

    ASSERT_EQ(model.apply(), OptionsApplyResult::Applied);
    EXPECT_EQ(t.program.deck.selectedCategories, std::vector<std::string>{"Nouns"});
    // On OK the selection reaches the deck and is written as SelectedRangeString.
    EXPECT_NE(t.written().find("\r\nSelectedRangeString=Nouns\r\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The study-mode dialogs

TEST(ModeDialogs, FrequencyIsCheckedAndSetAtOnce) {
    OptionsTest t;
    OptionsModel model(t.program);
    // The frequency box shows the stored value, 50.
    EXPECT_EQ(model.frequencyText(), "50");
    // "5o", with a letter o, is not a whole number, and 101 is outside 0 to 100. Each refusal
    // leaves Frequency at 50.
    EXPECT_FALSE(model.applyFrequency(ModeDialog::PriorityList, "5o"));
    EXPECT_FALSE(model.applyFrequency(ModeDialog::Range, "101"));
    EXPECT_EQ(t.ui.calls(),
              (std::vector<UiCall>{
                  warning(kDataError, notWhole("Relative Frequency", "5o")),
                  warning(kDataError,
                          "Error In Frequency Value - Must Be An Integer Between 0 And 100 - Please Re-enter")}));
    EXPECT_EQ(t.program.settings.Frequency, 50);
    // A valid frequency is written at once, so the options dialog's Cancel cannot undo it.
    EXPECT_TRUE(model.applyFrequency(ModeDialog::Range, "70"));
    model.cancel();  // the options dialog's Cancel does not undo it
    EXPECT_EQ(t.program.settings.Frequency, 70);
}

TEST(ModeDialogs, HistoryIsValidatedAsTheOptionsDialog) {
    OptionsTest t([](DeckSettings& s) { s.UseNamedRange = 2; s.HighRange = 4; });
    OptionsModel model(t.program);
    HistoryDraft draft = model.historyDraft();
    // The text fields are filled from the settings: unlearned frequency 80, long-term day
    // threshold 2.
    EXPECT_EQ(draft.unlearnedFrequency, "80");
    EXPECT_EQ(draft.longDayThreshold, "2");

    draft.shortFrequency = "ten";
    EXPECT_FALSE(model.applyHistory(draft));
    draft.shortFrequency = "20";
    // 80 + 20 + the long-term frequency 10 gives 110, and the three must add up to exactly 100.
    EXPECT_FALSE(model.applyHistory(draft));  // 80 + 20 + 10
    // A range that a reading would repair is refused from a dialog.
    t.program.settings.HighRange = 9;
    draft.unlearnedFrequency = "70";
    draft.promoMessage = 2;
    EXPECT_FALSE(model.applyHistory(draft));
    EXPECT_EQ(t.ui.calls(),
              (std::vector<UiCall>{
                  warning(kDataError, notWhole("Relative Frequency Of Each Short-Term-Learned Pair", "ten")),
                  warning(kDataError, "Frequency Values Must Add Up To 100 - Please Re-enter"),
                  warning(kDataError, "Error In High Range Value - High Range Must Be <= 6, The Highest Q/A Pair "
                                      "Number - Please Re-enter")}));
    EXPECT_EQ(t.program.settings.HighRange, 9);
    EXPECT_EQ(t.program.settings.UnFrequency, 80);

    t.program.settings.HighRange = 4;
    // 70 + 20 + 10 = 100 with a range inside the deck passes, and all five values are written.
    draft.longAnswerThreshold = "9";
    EXPECT_TRUE(model.applyHistory(draft));
    const DeckSettings& s = t.program.settings;
    EXPECT_EQ((std::array{s.UnFrequency, s.ShortFrequency, s.LongFrequency, s.LongAnsThreshold, s.PromoMessage}),
              (std::array{70, 20, 10, 9, 2}));
}

TEST(ModeDialogs, ResetButtonsActThroughTheRecordOperations) {
    OptionsTest t;
    StudyRecordStore& records = t.program.deck.records;
    records.record(1).listFlags = 3;
    records.record(2).category = LearningCategory::LongTermLearned;
    records.record(3).leitnerBox = 4;
    OptionsModel model(t.program);
    // clearPriorityList asks nothing and only reports. The Yes answers the unlearned reset, and
    // the No answers the box reset, which returns false and leaves pair 3 in box 4.
    model.clearPriorityList();
    t.ui.answer(MessageResult::Yes).answer(MessageResult::No);
    EXPECT_TRUE(model.resetAllToUnlearned());
    EXPECT_FALSE(model.resetAllToBoxOne());
    model.reenableDisabledPairs();
    EXPECT_EQ(t.ui.texts(), (std::vector<std::string>{
                                "The Priority List Has Been Cleared",
                                "This Will Reset ALL Questions In This File To Unlearned Status - Are You Sure?",
                                "This Will Move All Pairs Back To The First Leitner Box - Basically Starting The "
                                "Process Over Again. Are You Sure?",
                                "The Disabled Questions Have Been Re-enabled"}));
    EXPECT_EQ(records.record(1).listFlags, 0);
    EXPECT_EQ(records.record(2).category, LearningCategory::Unlearned);
    EXPECT_EQ(records.record(3).leitnerBox, 4);
}

TEST(ModeDialogs, LeitnerIntervalsGrowByTheRatioRoundedHalfToEven) {
    LeitnerDraft draft;
    draft.interval = 3;
    draft.ratio = 25;
    // From index 2 on, each interval is interval × (ratio / 10)^k, rounded from the unrounded
    // product. With 3 and 2.5, 7.5 rounds to 8 and 18.75 to 19, not 8 × 2.5 = 20.
    const LeitnerIntervals a = OptionsModel::intervals(draft);
    EXPECT_EQ((std::vector<int>(a.begin() + 2, a.end())), (std::vector<int>{3, 8, 19, 47, 117, 293, 732, 1831}));
    draft.interval = 1;
    draft.ratio = 15;
    const LeitnerIntervals b = OptionsModel::intervals(draft);
    // With 1 and 1.5: 1.5 rounds to 2, 2.25 to 2, then 3.375 to 3 and 5.06 to 5.
    EXPECT_EQ((std::vector<int>(b.begin() + 2, b.end())), (std::vector<int>{1, 2, 2, 3, 5, 8, 11, 17}));
}

TEST(ModeDialogs, FewerLeitnerBoxesAreAskedForFirstAndMoveThePairsDown) {
    OptionsTest t([](DeckSettings& s) {
        s.UseNamedRange = 4;
        s.LowLeitner = 4;
        s.HighLeitner = 5;
    });
    StudyRecordStore& records = t.program.deck.records;
    // Pairs 1 to 6 are in boxes 1, 2, 3, 4, 5, 5, and the range is boxes 4 to 5.
    for (int n = 1; n <= 6; ++n) records.record(n).leitnerBox = n <= 5 ? n : 5;
    OptionsModel model(t.program);
    LeitnerDraft draft = model.leitnerDraft();
    EXPECT_EQ(draft.boxes, 5);
    draft.boxes = 3;
    draft.ratio = 15;
    draft.allowRetry = 1;

    // No: nothing at all is applied, and the box count shown goes back.
    t.ui.answer(MessageResult::No);
    // No applies none of the draft: the ratio stays 20, retry stays off and pair 5 stays in box 5.
    // The draft, taken by reference, shows 5 boxes again.
    EXPECT_EQ(model.applyLeitner(draft), LeitnerApplyResult::StayOpen);
    EXPECT_EQ(t.ui.calls(),
              std::vector<UiCall>{messageBoxCall("Decrease Number Of Leitner Boxes?", kFewerBoxesText,
                                                 MessageIcon::Warning, MessageButtons::YesNo)});
    EXPECT_EQ(draft.boxes, 5);
    EXPECT_EQ(t.program.settings.LeitnerRatio, 20);
    EXPECT_EQ(t.program.settings.LeitnerAllowRetry, 0);
    EXPECT_EQ(records.record(5).leitnerBox, 5);

    // Yes: every value, both ends of the box range held to the new count,
    // the pairs above it in the new highest box.
    draft.boxes = 3;
    t.ui.answer(MessageResult::Yes);
    EXPECT_EQ(model.applyLeitner(draft), LeitnerApplyResult::Applied);
    const DeckSettings& s = t.program.settings;
    EXPECT_EQ(s.LeitnerBoxes, 3);
    EXPECT_EQ(s.LeitnerRatio, 15);
    EXPECT_EQ(s.LeitnerAllowRetry, 1);
    // Both ends of the range 4 to 5 are above the new 3 boxes, so both become 3.
    EXPECT_EQ(s.LowLeitner, 3);
    EXPECT_EQ(s.HighLeitner, 3);
    EXPECT_EQ(t.program.derived.leitnerIntervals[3], 4);  // 3 x 1.5 = 4.5, to even
    std::vector<int> boxes;
    for (int n = 1; n <= 6; ++n) boxes.push_back(records.record(n).leitnerBox);
    // The pairs in boxes 4 and 5 all move to box 3.
    EXPECT_EQ(boxes, (std::vector<int>{1, 2, 3, 3, 3, 3}));
    // The options draft's range boxes follow, so its OK then passes validation without a message.
    EXPECT_EQ(model.draft().number(NumberField::LowLeitner), "3");
    EXPECT_EQ(model.draft().number(NumberField::HighLeitner), "3");
    // The options dialog's OK then passes the range it shows.
    t.ui.clearCalls();
    EXPECT_EQ(model.apply(), OptionsApplyResult::Applied);
    EXPECT_TRUE(t.ui.calls().empty());

    // More boxes ask nothing.
    draft.boxes = 9;
    // Growing to 9 boxes asks nothing and moves no range end: HighLeitner stays 3.
    EXPECT_EQ(model.applyLeitner(draft), LeitnerApplyResult::Applied);
    EXPECT_EQ(s.LeitnerBoxes, 9);
    EXPECT_EQ(s.HighLeitner, 3);
}

TEST(ModeDialogs, LeitnerValuesOutsideTheirControlsAreRefused) {
    OptionsTest t;
    OptionsModel model(t.program);
    LeitnerDraft draft = model.leitnerDraft();
    // 10 boxes is outside 3 to 9, and a ratio of 30 is outside 15 to 25. Each refusal shows its
    // message and changes no setting, so LeitnerRatio stays 20.
    draft.boxes = 10;
    EXPECT_EQ(model.applyLeitner(draft), LeitnerApplyResult::StayOpen);
    draft.boxes = 5;
    draft.ratio = 30;
    EXPECT_EQ(model.applyLeitner(draft), LeitnerApplyResult::StayOpen);
    EXPECT_EQ(t.ui.texts(),
              (std::vector<std::string>{
                  "The Number Of Leitner Boxes Must Be An Integer Between 3 And 9 - Please Re-enter",
                  "The Growth Of The Box Intervals (In Tenths) Must Be An Integer Between 15 And 25 - Please "
                  "Re-enter"}));
    EXPECT_EQ(t.program.settings.LeitnerRatio, 20);
}
