/*
 * Turns one pair of the deck into a question as it will be asked, and judges the answer typed for
 * it. prepareQuestion parses the question into the deck's currentSide and the answer silently into
 * a copy. askQuestion then makes the RandAnsFirst draw, classify picks the kind and direction, and
 * a multiple-choice question gets its choices and display order from answer_choices. The
 * AskedQuestion that results holds everything the check needs, so currentSide may be parsed again
 * before isCorrect runs, and a retry can reuse the draw and the order. The user's input comes back
 * as one answer string, which isCorrect compares with the answer key or with acceptedAnswers.
 */
#include "study/answer_check.h"

#include "state/program.h"
#include "util/text.h"

#include <string>
#include <utility>

namespace {

// answerFromBlanks writes this after every field, so the fields "a" and "b" give "a***b***".
// Splitting that yields three parts, the last one empty, and the check reads only the first n.
constexpr std::string_view kBlankSeparator = "***";
// Stands for an empty field so that the field keeps its own part; it is compared like any typed
// text.
constexpr std::string_view kEmptyBlank = "BlAnK";
constexpr std::string_view kLineBreak = "\r\n";
// The random real of RandAnsFirst, drawn as a whole number below this scale.
constexpr int kHalfScale = 1000000;

bool sameText(std::string_view a, std::string_view b, bool checkCase) {
    return checkCase ? a == b : equalsNoCase(a, b);
}

// Cuts at each separator in turn and keeps empty parts: "x***y***" gives "x", "y" and "". A text
// without a separator is one part, the whole text.
std::vector<std::string_view> splitBlanks(std::string_view answer) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = answer.find(kBlankSeparator, from);
        if (at == std::string_view::npos) {
            parts.push_back(answer.substr(from));
            return parts;
        }
        parts.push_back(answer.substr(from, at - from));
        from = at + kBlankSeparator.size();
    }
}

// Fails when there are no expected answers or fewer parts than answers; parts beyond n are
// ignored.
bool severalBlanksCorrect(std::string_view answer, const std::vector<std::string>& expected, bool checkOrder,
                          bool checkCase) {
    const std::vector<std::string_view> parts = splitBlanks(answer);
    const std::size_t n = expected.size();
    if (n == 0 || parts.size() < n) return false;
    if (checkOrder) {
        for (std::size_t k = 0; k < n; ++k)
            if (!sameText(parts[k], expected[k], checkCase)) return false;
        return true;
    }
    // Each expected answer may match one part only, so a duplicated answer needs two parts that
    // equal it. For the expected "x", "y" and the parts "y", "x", part 0 takes answer 2 and part 1
    // takes answer 1, so the answer is correct.
    std::vector<bool> taken(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        bool found = false;
        for (std::size_t i = 0; i < n && !found; ++i) {
            if (taken[i] || !sameText(parts[k], expected[i], checkCase)) continue;
            taken[i] = found = true;
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

// A setting counts only when it is exactly 1; any other value leaves the option off. The automatic
// kinds come from the derived settings, not from the deck's own.
CheckOptions checkOptions(const Program& program) {
    const DeckSettings& s = program.settings;
    const DerivedSettings& d = program.derived;
    CheckOptions o;
    o.checkCase = s.CheckCase == 1;
    o.checkOrder = s.CheckOrder == 1;
    o.randomizeChoices = s.RandomizeMC == 1;
    o.answerFirst = s.AnsFirst == 1;
    o.randomAnswerFirst = s.RandAnsFirst == 1;
    o.pseudoMC = d.pseudoMC == 1;
    o.pseudoFIB = d.pseudoFIB == 1;
    o.fibAsStandard = d.fibAsStandard == 1;
    return o;
}

std::optional<PairSides> parsePairSides(std::string_view pairText, int n, bool quiet, const SideParseOptions& options) {
    // The answer side is read while the question is shown; its errors are the
    // answer window's to report when it parses the answer for display.
    SilentUserInterface silent;
    PairSides sides;
    if (!parseSide(sides.question, 'Q', n, quiet, pairText, options, silent)) return std::nullopt;
    // The answer parse starts from a copy of the question. An answer side that fails still keeps
    // the pair, with answerParsed false.
    sides.answer = sides.question;
    sides.answerParsed = parseSide(sides.answer, 'A', n, quiet, pairText, options, silent);
    return sides;
}

// Scans down from the last slot, so empty slots before the last filled one are counted: filled
// slots 1 and 3 give 3.
int fillInAnswerCount(const ParsedSide& answer) {
    for (int k = kChoiceCount; k >= 1; --k)
        if (!answer.choices[std::size_t(k - 1)].empty()) return k;
    return 0;
}

QuestionForm classify(const PairSides& sides, const CheckOptions& options, bool randomHalf) {
    const ParsedSide& q = sides.question;
    QuestionForm form;
    // Own choices decide the kind before any answer-first rule, so such questions are never turned
    // round.
    if (q.choiceCount > 0) {
        if (q.choices[0] == kTrueFalseMarker)
            form.kind = QuestionKind::TrueFalse;
        else if (q.choices[0] == kYesNoMarker)
            form.kind = QuestionKind::YesNo;
        else
            form.kind = QuestionKind::MultipleChoice;
        return form;
    }

    // With automatic multiple choice in force, RandAnsFirst turns every question round, whatever
    // the draw.
    const bool answerFirst =
        options.answerFirst || (options.randomAnswerFirst && (randomHalf || options.pseudoMC));
    if (q.fillIn) {
        // A fill-in question with several answers cannot be turned round.
        if (answerFirst && fillInAnswerCount(sides.answer) < 2) {
            // With fibAsStandard the turned-round pair is a Standard one that the user judges, so
            // reversedFillIn stays false.
            form.answerFirst = true;
            form.reversedFillIn = !options.fibAsStandard;
            form.kind = options.fibAsStandard ? QuestionKind::Standard : QuestionKind::FillIn;
            return form;
        }
        if (options.fibAsStandard)
            form.kind = QuestionKind::Standard;
        else
            form.kind = q.fillInMultiple ? QuestionKind::FillInMultiple : QuestionKind::FillIn;
        return form;
    }

    // For a standard pair, automatic multiple choice wins over automatic fill-in. With neither,
    // the kind stays Standard, shown answer first when answerFirst says so.
    form.answerFirst = answerFirst;
    if (options.pseudoMC) {
        form.kind = QuestionKind::MultipleChoice;
        form.automaticChoices = true;
    } else if (options.pseudoFIB) {
        form.kind = QuestionKind::FillIn;
        // Answer first, the blank takes the question text (reversed); otherwise it takes the
        // answer's fill-in answers or its text (automatic).
        form.reversedFillIn = answerFirst;
        form.automaticFillIn = !answerFirst;
    }
    return form;
}

AskedQuestion askQuestion(int pair, PairSides sides, const CheckOptions& options, const StandardPairTable& table,
                          const AskedQuestion* retryOf, ShuffleGenerator& generator) {
    AskedQuestion asked;
    // Pair numbers below 1 are taken as 1. A retryOf for another pair is ignored, so its draw and
    // order are not reused.
    asked.pair = pair < 1 ? 1 : pair;
    asked.sides = std::move(sides);
    if (retryOf && retryOf->pair != asked.pair) retryOf = nullptr;

    // The draw is made only when it can matter. A value below half of kHalfScale (500000 of
    // 1000000) sets randomHalf; otherwise it stays false.
    if (retryOf)
        asked.randomHalf = retryOf->randomHalf;
    else if (options.randomAnswerFirst && !options.answerFirst)
        asked.randomHalf = generator.draw(kHalfScale, false) < kHalfScale / 2;
    asked.form = classify(asked.sides, options, asked.randomHalf);

    if (asked.form.kind == QuestionKind::MultipleChoice) {
        const ParsedSide& q = asked.sides.question;
        if (asked.form.automaticChoices) {
            // Shown answer first, the question text is the right choice and the wrong ones are
            // other pairs' questions; otherwise the answer text is right.
            const std::string& right = asked.form.answerFirst ? q.text : asked.sides.answer.text;
            asked.choices = automaticChoices(table, asked.pair, leftText(right, kAutomaticRightTextLimit), q.category,
                                             asked.form.answerFirst, generator);
        } else {
            asked.choices = ownChoices(q);
        }
        // prepareChoices reuses retryOf's order only for own choices with the same count;
        // automatic choices are shuffled again.
        asked.order = prepareChoices(asked.choices, options.randomizeChoices, retryOf ? &retryOf->order : nullptr,
                                     generator);
    }
    return asked;
}

std::optional<AskedQuestion> prepareQuestion(Program& program, const StandardPairTable& table, int pair, bool quiet,
                                             const AskedQuestion* retryOf) {
    const int n = pair < 1 ? 1 : pair;
    // parseDeckSide leaves the question in the deck's currentSide; copying it here keeps this
    // question unchanged when currentSide is parsed again.
    if (!parseDeckSide(program, 'Q', n, quiet)) return std::nullopt;
    PairSides sides;
    sides.question = program.deck.currentSide;
    sides.answer = sides.question;
    SilentUserInterface silent;
    sides.answerParsed =
        parseSide(sides.answer, 'A', n, quiet, storedPairText(program, n), sideParseOptions(program), silent);
    return askQuestion(n, std::move(sides), checkOptions(program), table, retryOf, program.shuffle);
}

int blankCount(const AskedQuestion& asked) {
    switch (asked.form.kind) {
    case QuestionKind::FillIn: return 1;
    case QuestionKind::FillInMultiple: return fillInAnswerCount(asked.sides.answer);
    default: return 0;
    }
}

// A reversed fill-in is compared with the question text only. An automatic fill-in falls back to
// the answer text when it has no fill-in answers.
std::vector<std::string> acceptedAnswers(const AskedQuestion& asked) {
    const QuestionForm& form = asked.form;
    const ParsedSide& answer = asked.sides.answer;
    if (form.reversedFillIn) return {leftText(asked.sides.question.text, kAutomaticRightTextLimit)};
    const int n = fillInAnswerCount(answer);
    if (form.automaticFillIn && n == 0) return {answer.text};
    // A fill-in question keeps its answers even under fibAsStandard, because question.fillIn is
    // set; a standard pair not asked as a fill-in gets none.
    if (!form.automaticFillIn && !asked.sides.question.fillIn) return {};
    // Gives slots 1..n with the empty ones included: the answers "a", "", "c" give three entries.
    return std::vector<std::string>(answer.choices.begin(), answer.choices.begin() + n);
}

// With several blanks, the fields "Paris" and "" give the answer "Paris***BlAnK***" and the
// my-answer "1. Paris", a line break, "2. No Entry", a line break. Fields past kChoiceCount are
// dropped. With one blank and no field the answer is empty, so it is always judged wrong.
ChoiceAnswer answerFromBlanks(const std::vector<std::string>& fields, bool severalBlanks) {
    ChoiceAnswer result;
    if (!severalBlanks) {
        result.answer = fields.empty() ? std::string() : std::string(trimBlanks(fields.front()));
        result.myAnswer = result.answer;
        return result;
    }
    for (std::size_t k = 0; k < fields.size() && k < std::size_t(kChoiceCount); ++k) {
        const std::string_view text = trimBlanks(fields[k]);
        result.answer += text.empty() ? kEmptyBlank : text;
        result.answer += kBlankSeparator;
        result.myAnswer += std::to_string(k + 1) + ". ";
        result.myAnswer += text.empty() ? std::string_view("No Entry") : text;
        result.myAnswer += kLineBreak;
    }
    return result;
}

CheckResult isCorrect(const AskedQuestion& asked, std::string_view answer, const CheckOptions& options) {
    const std::string& code = asked.sides.answer.answerKey;
    CheckResult result;
    bool correct = false;
    switch (asked.form.kind) {
    // A standard pair keeps the UserJudges verdict and an empty correct answer.
    case QuestionKind::Standard:
        return result;
    case QuestionKind::TrueFalse:
    case QuestionKind::YesNo: {
        const bool yesNo = asked.form.kind == QuestionKind::YesNo;
        // The buttons give "A" for True/Yes and "N" otherwise. The correct-answer text reads "A"
        // as True/Yes and any other code as False/No.
        correct = answer == code;
        result.correctAnswer = code == "A" ? (yesNo ? "Yes" : "True") : (yesNo ? "No" : "False");
        break;
    }
    case QuestionKind::MultipleChoice:
        // Automatic choices put the right answer at choice 1, so the code to match is "1" whatever
        // its button.
        if (asked.choices.automatic)
            // A single choice is "all of the above" when selected, and it is the right one.
            correct = answer == "1" || (answer == "A" && asked.choices.count == 1);
        else
            correct = answer == code;
        result.correctAnswer = choiceCorrectAnswerText(code, asked.choices, asked.order);
        break;
    case QuestionKind::FillIn: {
        for (const std::string& expected : acceptedAnswers(asked)) {
            // Empty accepted answers neither match nor show: "a", "", "c" gives "a OR c". With no
            // non-empty answer the verdict is Incorrect.
            if (expected.empty()) continue;
            if (sameText(answer, expected, options.checkCase)) correct = true;
            if (!result.correctAnswer.empty()) result.correctAnswer += " OR ";
            result.correctAnswer += expected;
        }
        break;
    }
    case QuestionKind::FillInMultiple: {
        const std::vector<std::string> expected = acceptedAnswers(asked);
        correct = severalBlanksCorrect(answer, expected, options.checkOrder, options.checkCase);
        // Every expected answer is listed, empty ones too, as in "1. x 2. y".
        for (std::size_t k = 0; k < expected.size(); ++k)
            result.correctAnswer += (k == 0 ? "" : " ") + std::to_string(k + 1) + ". " + expected[k];
        break;
    }
    }
    // An answer thrown away when the question's time ran out is always wrong.
    result.verdict = correct && !answer.empty() ? Verdict::Correct : Verdict::Incorrect;
    return result;
}

std::optional<CheckResult> checkTestAnswer(Program& program, const AskedQuestion& asked, std::string_view answer) {
    // An answer side that failed to parse cannot be checked; nothing is returned, so nothing is
    // recorded.
    if (!asked.sides.answerParsed) {
        program.ui.showMessage("An Error Has Occurred In Checking The Answer - The Test Results May Not Be Valid...");
        return std::nullopt;
    }
    return isCorrect(asked, answer, checkOptions(program));
}
