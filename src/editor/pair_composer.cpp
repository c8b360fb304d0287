/*
 * Turns the editor's view of one pair into the deck line "Q<n>=…" + separator + "A<n>=…", running
 * the store's checks in a fixed order and stopping at the first refusal with its message already
 * shown. composePair builds the question side, then the answer side, from the tags in header
 * order, using tagValue for one-line tag values and escapeMemoText for the memo texts. For a
 * Windows-1252 deck it then converts both sides, checks the sizes and the separator, and finally
 * may ask to lift the small pair limit. Fixes such as a dummy answer or the category's listed
 * spelling are made in the returned `shown` copy, never in the input.
 */
#include "editor/pair_composer.h"

#include "deck/pair_text.h"
#include "editor/pair_reading.h"
#include "deck/tags.h"
#include "util/encoding.h"
#include "util/user_interface.h"

#include <string>

namespace {

// Pads on the left to `width` characters for the size messages; a longer number is kept whole, so
// 1234567 at width 6 stays "1234567".
std::string rightAligned(std::size_t value, std::size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// A one-line box's text for a tag value: a line break would end the deck
// line, so it becomes a space.
std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped, so "a\r\nb" gives "a b" with one space, not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    }
    return out;
}

// Flattening comes before escaping, so the escape never sees a line break.
std::string tagValue(std::string_view text) { return escapeTagText(oneLine(text)); }

// A box still holding its placeholder text counts as empty; otherwise only the string's first 8400
// chars are kept.
std::string memoHead(std::string_view text, const char* placeholder) {
    // A memo is read up to 8400 characters.
    return text == placeholder ? std::string() : std::string(text.substr(0, 8400));
}

// The "%" is written only when a tag came first and the text is not empty, so a side with tags and
// no text ends at its last tag.
void appendText(std::string& section, bool hasTags, const std::string& text) {
    if (text.empty()) return;
    if (hasTags) section += '%';
    section += escapeMemoText(text);
}

// `length` is the side's full size, including "Q<n>=" and its tags, in the deck's bytes, because
// the size is taken after conversion.
void reportSectionTooLarge(UserInterface& ui, bool answer, std::size_t length) {
    ui.messageBox(answer ? "Answer Section Too Large" : "Question Section Too Large",
                  "The Total Contents Of A Question Or Answer Must Be Less Than 4095 Characters - This Includes All "
                  "Characters Shown In EVERY Edit Box On All Four Pages Of The Editor That Relate To The Question "
                  "Or Answer. This " +
                      std::string(answer ? "Answer" : "Question") + " Contains A Total Of " +
                      rightAligned(length, 6) + " Characters And Needs To Be Shortened To Fit Within The Limit.",
                  MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace

void reportDeckFull(UserInterface& ui) {
    ui.messageBox("File Size Limit",
                  "For Performance Considerations, Kardomat Limits The Deck Size To 5000 Question/Answer Pairs.  This "
                  "Deck Has Reached That Limit And No More Pairs Can Be Added. ",
                  MessageIcon::Warning, MessageButtons::Ok);
}

std::string escapeMemoText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Doubling marks the character as literal text, so "50%" is written as "50%%".
        if (c == '^' || c == '<' || c == '%') {
            out += c;
            out += c;
        } else if (c == '\r' || c == '\n') {
            // For "a\r\n\r\nb": at index 1 the CR skips to the LF at 2 and writes "^", then the CR
            // at 3 adds the space; the next pair writes "^" before "b", giving "a^ ^b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += '^';
            if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string choiceCode(const EditorPair& pair) {
    // `filled` counts only non-empty boxes, so positions skip empty boxes, and a check mark on an
    // empty box is ignored.
    int filled = 0, checked = 0, last = 0;
    long long sum = 0;
    for (int i = 0; i < kEditorChoices; ++i) {
        if (pair.choices[std::size_t(i)].empty()) continue;
        ++filled;
        if (!pair.checked[std::size_t(i)]) continue;
        ++checked;
        // The first filled position adds 10, the second 20, the third 40; with boxes 1 and 3
        // filled, box 2 empty and both checked, the positions are 1 and 2 and the code is "30".
        sum += 10LL << (filled - 1);
        last = filled;
    }
    if (checked == 0) return "N";
    // This test comes before the single-check case, so one filled box that is checked gives "A",
    // not "1".
    if (checked == filled) return "A";
    if (checked == 1) return std::to_string(last);
    return std::to_string(sum);
}

std::optional<ComposedPair> composePair(const EditorPair& input, const ComposeRequest& request,
                                        const CategoryList& categories, UserInterface& ui) {
    // Only a number past kMaxDeckPairs is refused; storing over an existing pair up to 5000 goes
    // on.
    if (request.pairNumber > kMaxDeckPairs) {
        reportDeckFull(ui);
        return std::nullopt;
    }
    ComposedPair out;
    EditorPair& pair = out.shown;
    // Every change below is made to the copy in `out.shown`, which is what the editor shows once
    // the pair is stored.
    pair = input;
    const std::string n = std::to_string(request.pairNumber);
    // Deck bytes of a text for comparing with what the deck holds.
    const auto deckBytes = [&request](const std::string& text) {
        // A text with a character outside Windows-1252 keeps its UTF-8 bytes for the lookup.
        if (request.deckUtf8) return text;
        return utf8ToWindows1252(text).value_or(text);
    };

    // Question section.
    std::string question = "Q" + n + "=";
    bool hasTags = false;
    // The category is made one line and shortened before the lookup, so the stored form is the one
    // compared with the list.
    const std::string category = std::string(utf8Prefix(oneLine(pair.category), kMaxCategoryName));
    if (!category.empty()) {
        question += "<NAM>" + escapeTagText(category);
        hasTags = true;
        const std::string stored = deckBytes(category);
        // A listed category replaces the typed one, so the editor shows the list's own spelling.
        if (const std::string* listed = categories.find(stored)) {
            pair.category = deckTextToUtf8(*listed, request.deckUtf8);
        } else if (categories.full()) {
            ui.messageBox("Category Limit",
                          "This Deck Has Already Used The Limit Of 100 Categories.Please Use One Of The Existing "
                          "Categories For This Pair.",
                          MessageIcon::Warning, MessageButtons::Ok);
            return std::nullopt;
        } else {
            pair.category = category;
            out.newCategory = stored;
        }
    }
    switch (pair.type) {
        case QuestionType::Standard:
            break;
        case QuestionType::FillIn:
        case QuestionType::MultipleFillIn:
            question += pair.type == QuestionType::MultipleFillIn ? "<FCO>" : "<FIB>";
            hasTags = true;
            break;
        case QuestionType::MultipleChoice: {
            bool any = false;
            for (int i = 0; i < kEditorChoices; ++i) {
                const std::string& choice = pair.choices[std::size_t(i)];
                if (choice.empty()) continue;
                // The tag keeps the box number, so a filled third box after an empty second writes
                // "<MC3>", while choiceCode counts filled positions instead.
                question += "<MC" + std::to_string(i + 1) + ">" + tagValue(choice);
                any = true;
            }
            if (!any) {
                ui.messageBox("Multiple Choice Error",
                              "Pair " + n +
                                  " Is A Multiple Choice Type And No Multiple Choice Possibilities (MC1...MC6) Were "
                                  "Entered. Please Return To This Pair And Correct This Problem Before Proceeding.  "
                                  "A Value Of \"Dummy Answer\" Has Been Temporarily Inserted In MC1 To Allow The "
                                  "Program To Continue.",
                              MessageIcon::Warning, MessageButtons::Ok);
                // The dummy also goes into the shown pair, so the editor displays what was stored.
                pair.choices[0] = kDummyAnswer;
                question += std::string("<MC1>") + kDummyAnswer;
            }
            hasTags = true;
            break;
        }
        case QuestionType::TrueFalse:
            question += "<MC1>TrueFalse Pair";
            hasTags = true;
            break;
        case QuestionType::YesNo:
            question += "<MC1>YesNo Pair";
            hasTags = true;
            break;
    }
    for (int i = 0; i < kEditorHints; ++i) {
        if (pair.hints[std::size_t(i)].empty()) continue;
        question += "<HC" + std::to_string(i + 1) + ">" + tagValue(pair.hints[std::size_t(i)]);
        hasTags = true;
    }
    if (!pair.questionMedia.empty()) {
        question += "<WAV>" + tagValue(pair.questionMedia);
        hasTags = true;
    }
    if (!pair.questionPicture.empty()) {
        question += "<BMP>" + tagValue(pair.questionPicture);
        hasTags = true;
    }
    appendText(question, hasTags, memoHead(pair.question, kNewQuestionText));

    // Answer section.
    std::string answer = "A" + n + "=";
    hasTags = false;
    // Only Checked uses choiceCode; any other CorrectAnswer value writes "<FIB>" with no code
    // after it.
    if (pair.type == QuestionType::MultipleChoice) {
        answer += "<FIB>";
        if (pair.correct == CorrectAnswer::All)
            answer += "A";
        else if (pair.correct == CorrectAnswer::None)
            answer += "N";
        else if (pair.correct == CorrectAnswer::Checked)
            answer += choiceCode(pair);
        hasTags = true;
    } else if (isTwoWay(pair.type)) {
        answer += "<FIB>";
        // For true/false and yes/no, only All and None add a code.
        if (pair.correct == CorrectAnswer::All) answer += "A";
        if (pair.correct == CorrectAnswer::None) answer += "N";
        hasTags = true;
    } else if (usesFillIns(pair.type)) {
        bool any = false;
        for (int i = 0; i < kEditorChoices; ++i) {
            const std::string& fillIn = pair.fillIns[std::size_t(i)];
            if (fillIn.empty()) continue;
            answer += "<MC" + std::to_string(i + 1) + ">" + tagValue(fillIn);
            any = true;
        }
        if (!any) {
            ui.messageBox("Fill-In-The-Blank Error",
                          "Pair " + n +
                              " Is A Fill-In-The-Blank Type And No Fill-In-The-Blank Possibilities (FIB1...FIB6) "
                              "Were Entered On The Answer Panel. Please Return To This Pair And Correct This Problem "
                              "Before Proceeding.  A Value Of \"Dummy Answer\" Has Been Temporarily Inserted In FIB1 "
                              "To Allow The Program To Continue.",
                          MessageIcon::Warning, MessageButtons::Ok);
            pair.fillIns[0] = kDummyAnswer;
            answer += std::string("<MC1>") + kDummyAnswer;
        }
        hasTags = true;
    }
    for (int i = 0; i < kEditorHints; ++i) {
        if (pair.comments[std::size_t(i)].empty()) continue;
        answer += "<HC" + std::to_string(i + 1) + ">" + tagValue(pair.comments[std::size_t(i)]);
        hasTags = true;
    }
    if (!pair.answerMedia.empty()) {
        answer += "<WAV>" + tagValue(pair.answerMedia);
        hasTags = true;
    }
    if (!pair.answerPicture.empty()) {
        answer += "<BMP>" + tagValue(pair.answerPicture);
        hasTags = true;
    }
    // The automatic answer note is not stored as answer text.
    const std::string answerText = pair.answer == kAutomaticAnswerNote ? std::string() : memoHead(pair.answer, kNewAnswerText);
    appendText(answer, hasTags, answerText);

    // The deck's bytes: a Windows-1252 deck keeps its code page unless a
    // character of the pair needs more.
    if (!request.deckUtf8) {
        std::optional<std::string> q = utf8ToWindows1252(question);
        std::optional<std::string> a = utf8ToWindows1252(answer);
        if (q && a) {
            question = std::move(*q);
            answer = std::move(*a);
        } else {
            out.needsUtf8 = true;
        }
    }

    // The sizes are measured after conversion, in deck bytes; in a UTF-8 deck a non-ASCII
    // character counts as more than one.
    if (question.size() > kMaxSection) {
        reportSectionTooLarge(ui, false, question.size());
        return std::nullopt;
    }
    if (answer.size() > kMaxSection) {
        reportSectionTooLarge(ui, true, answer.size());
        return std::nullopt;
    }
    // The escapes double only "^", "<" and "%", so a typed separator survives into the line and
    // has to be refused here.
    if (question.find(kPairSeparator) != std::string::npos || answer.find(kPairSeparator) != std::string::npos) {
        ui.messageBox("Invalid Characters",
                      "Pair " + n +
                          " Cannot Be Stored Because Its Text Contains \"$#$!\", The Characters Kardomat Uses To "
                          "Separate A Question From Its Answer.  Please Remove Them And Store The Pair Again.",
                      MessageIcon::Warning, MessageButtons::Ok);
        return std::nullopt;
    }
    out.text = question;
    out.text += kPairSeparator;
    out.text += answer;
    // The loader refuses a pair of 2100 characters or more in the small pair mode.
    if (request.smallPairLimit && out.text.size() >= kSmallPairLimit) {
        const bool lift = ui.confirm(
            "The Total Contents Of The Entire Pair, Q + A, Must Be Less Than 2100 Characters - This Includes All "
            "Characters Shown In EVERY Edit Box On All Four Pages Of The Editor. This Pair Contains A Total Of " +
            rightAligned(out.text.size(), 6) +
            " Characters And Needs To Be Shortened To Fit Within The Limit. You Can Also Change The Mode Of This File "
            "To Allow Up To 8200  Characters Per Pair, But The Deck Will Be Incompatible With  Versions Of Kardomat "
            "Older Than v6.0.  Do You Wish To Make This  Change?");
        if (!lift) return std::nullopt;
        out.liftPairLimit = true;
    }
    return out;
}
