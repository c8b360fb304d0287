// The scripted double is what every core test leans on: make sure it fails a
// test where it should.
#include "support/scripted_ui.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// Answers are queued in order, and each answer() call returns the double, so calls chain; the
// Ok-only box below takes no queued answer, since confirm still gets the Yes.
TEST(ScriptedUi, RecordsEveryCallAndAnswersFromTheQueue) {
    ScriptedUi ui;
    ui.answer(MessageResult::Yes).answer(MessageResult::Cancel).answerText("ab12").answerText(std::nullopt);
    ui.showMessage("Plain");
    // A box whose only button is Ok returns Ok without taking an answer from the queue.
    EXPECT_EQ(ui.messageBox("Caption", "Info", MessageIcon::Information, MessageButtons::Ok), MessageResult::Ok);
    EXPECT_TRUE(ui.confirm("Sure?"));
    EXPECT_EQ(ui.messageBox("Replace Existing File?", "Replace?", MessageIcon::Question, MessageButtons::YesNoCancel),
              MessageResult::Cancel);
    // Text answers are taken in order: "ab12" fills the input box, and the queued nullopt makes
    // the password box come back empty.
    EXPECT_EQ(ui.inputBox("Student ID", "Please Enter Your 4-Character Student ID", ""), "ab12");
    EXPECT_EQ(ui.passwordBox("File Password", "Please Enter The Password For This File"), std::nullopt);
    ui.promotionMessage("Promoted", PromoMode::ClosesItself);

    // Every call is recorded in order, including those needing no answer: message, box, confirm,
    // box, input, password, promotion.
    ASSERT_EQ(ui.calls().size(), 7u);
    EXPECT_EQ(ui.calls()[0], plainMessage("Plain"));
    // A plain message is recorded with the program caption.
    EXPECT_EQ(ui.calls()[0].caption, "Kardomat v9.1");
    EXPECT_EQ(ui.calls()[1], messageBoxCall("Caption", "Info", MessageIcon::Information));
    EXPECT_EQ(ui.calls()[4].caption, "Student ID");
    EXPECT_EQ(ui.calls()[6].mode, PromoMode::ClosesItself);
    EXPECT_EQ(ui.texts().back(), "Promoted");
}

// Each block must raise exactly one nonfatal failure whose text contains the given phrase.
TEST(ScriptedUi, FailsOnQuestionsNobodyScriptedOrWrongAnswers) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            EXPECT_FALSE(ui.confirm("Unexpected?"));
        },
        "unscripted question");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.answerText("x");
            ui.confirm("Wrong kind?");
        },
        "takes Yes or No");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.answer(MessageResult::Cancel);
            ui.messageBox("C", "Yes or no only", MessageIcon::Question, MessageButtons::YesNo);
        },
        "does not fit");
    // An answer still queued when the double goes out of scope is reported as never asked for.
    EXPECT_NONFATAL_FAILURE({ ScriptedUi ui; ui.answer(MessageResult::Yes); }, "never asked for");
}
