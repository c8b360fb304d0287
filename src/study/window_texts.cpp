#include "study/window_texts.h"

#include "deck/pair_text.h"
#include "state/program.h"
#include "study/selection.h"
#include "util/bounded_text.h"
#include "util/folders.h"
#include "util/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::array<std::string_view, 7> kModeCaptions = {
    "Ask All Questions Equally Often Mode - ",
    "Frequency Based On List Mode - ",
    "Frequency Based On Range Mode - ",
    "Frequency Based On History Mode - ",
    "Leitner Box System Mode - ",
    "Unscored Browse Mode - ",
    "Unscored Timed Mode - ",
};

bool syncedAnswerWindow(const DeckSettings& s) { return s.SyncWin == 1 && s.KeepQOpen != 1; }

// correct / total as a whole percentage, rounded to the nearest whole number
// with a half going to the even neighbour, as the program rounds everywhere.
// Whole-number arithmetic, so that 1 of 8 is exactly 12.5 and gives 12.
long long roundedPercent(long long correct, long long total) {
    const long long scaled = 100 * correct;
    long long quotient = scaled / total;
    const long long twiceRest = 2 * (scaled % total);
    if (twiceRest > total || (twiceRest == total && quotient % 2 != 0)) ++quotient;
    return quotient;
}

FieldColour numberColour(const Program& p, int pair) {
    if (p.app.AllowColorCoding != 1) return FieldColour::Normal;
    if (pair < 1 || pair > p.deck.records.capacity()) return FieldColour::Normal;
    const PairStudyRecord& record = p.deck.records.record(pair);
    switch (p.settings.NoPriority) {
        case StudyMode::PriorityList: return record.onPriorityList() ? FieldColour::MoneyGreen : FieldColour::Normal;
        case StudyMode::History:
            if (record.category == LearningCategory::ShortTermLearned) return FieldColour::SkyBlue;
            if (record.category == LearningCategory::LongTermLearned) return FieldColour::MoneyGreen;
            return FieldColour::Normal;
        default: return FieldColour::Normal;
    }
}

}  // namespace

std::string deckCaptionName(const Program& program) {
    // openedPath is the file the user chose: for a test or packaged deck the
    // archive itself (.KDT, .KDZ). sourcePath would name the unpacked working
    // copy in the temporary folder, whose extension is .KDS. The last letter is
    // set from the deck's kind all the same, so that the caption always says
    // which kind of deck is studied.
    std::string name = upperCase(fileNameOf(program.deck.openedPath));
    if (!name.empty()) {
        if (program.shell.deckKind == DeckKind::Test) name.back() = 'T';
        if (program.shell.deckKind == DeckKind::Packaged) name.back() = 'Z';
    }
    return name;
}

std::string studyWindowCaption(const Program& program, StudyWindow window, bool previewing) {
    const bool question = window == StudyWindow::Question;
    std::string caption;
    // A test deck runs in the question window only; should the answer window
    // ever show one, it takes its mode's caption.
    if (question && program.shell.deckKind == DeckKind::Test) {
        caption = "Test - ";
    } else {
        caption = question ? "Question - " : "Answer - ";
        const StudyMode mode = program.settings.NoPriority;
        if (previewing)
            caption += "Preview From Editor - ";
        else if (isStudyMode(modeNumber(mode)))
            caption += kModeCaptions[std::size_t(modeNumber(mode) - 1)];
    }
    return caption + deckCaptionName(program);
}

StatusFields statusFields(const Program& program, int pair, const std::string& category, bool previewing,
                          bool autopilot) {
    const StudyMode mode = program.settings.NoPriority;
    StatusFields f;
    f.category = category.empty() || category == "0" ? std::string("Category") : category;
    f.number = std::to_string(pair);
    f.left = std::to_string(remainingInPass(program));
    if (pair >= 1 && pair <= program.deck.records.capacity())
        f.box = std::to_string(program.deck.records.record(pair).leitnerBox);
    f.showLeft = !isUnscored(mode) || previewing;
    f.showBox = mode == StudyMode::Leitner;
    f.showTotals = !isUnscored(mode) || previewing;
    f.numberColour = numberColour(program, pair);

    const long long correct = std::max(0, program.statusCorrect);
    const long long incorrect = std::max(0, program.statusIncorrect);
    const long long total = correct + incorrect;
    if (total > 0 && !autopilot) {
        f.total = std::to_string(total);
        f.correct = std::to_string(correct);
        f.incorrect = std::to_string(incorrect);
        f.percent = std::to_string(roundedPercent(correct, total)) + " %";
    }
    return f;
}

void resetStatusCounts(Program& program) {
    program.statusCorrect = 0;
    program.statusIncorrect = 0;
}

bool autopilotOn(const Program& program) { return program.settings.AutoPilot == 1 && !program.autopilotStopped; }

WindowPlace placeOnScreen(WindowPlace stored, int screenWidth, int screenHeight) {
    if (stored.left > screenWidth - 50) stored.left = 30;
    if (stored.top > screenHeight - 50) stored.top = 52;
    return stored;
}

WindowPlace questionWindowPlace(const Program& program) {
    const DeckSettings& s = program.settings;
    return {s.QLeft, s.QTop, s.QWidth, s.QHeight};
}

WindowPlace answerWindowPlace(const Program& program) {
    const DeckSettings& s = program.settings;
    if (syncedAnswerWindow(s)) return questionWindowPlace(program);
    return {s.ALeft, s.ATop, s.AWidth, s.AHeight};
}

void storeWindowPlace(Program& program, StudyWindow window, WindowPlace place) {
    DeckSettings& s = program.settings;
    const auto storeQuestion = [&] {
        s.QLeft = place.left;
        s.QTop = place.top;
        s.QWidth = place.width;
        s.QHeight = place.height;
    };
    if (window == StudyWindow::Question) {
        storeQuestion();
        return;
    }
    s.ALeft = place.left;
    s.ATop = place.top;
    s.AWidth = place.width;
    s.AHeight = place.height;
    if (syncedAnswerWindow(s)) storeQuestion();
}

PaneLayout paneLayout(const ParsedSide& side, bool hasPage) {
    // noGraphic, not picturePath: the parser clears noGraphic for a picture, a
    // pasted picture, a video and the picture shown with every text-only side,
    // while picturePath holds only the first two. A sound alone needs no pane.
    if (side.noGraphic && !hasPage) return PaneLayout::TextOnly;
    // The text pane also carries the choice lines of a multiple-choice
    // question, the fill-in answers and the correct answer of a marked answer;
    // a side with any of these still has text to show.
    const bool choices = std::any_of(side.choices.begin(), side.choices.end(),
                                     [](const std::string& choice) { return !choice.empty(); });
    if (side.text.empty() && !choices && side.answerKey.empty()) return PaneLayout::PictureOnly;
    return PaneLayout::Split;
}

int centringLineBreaks(double paneHeight, double lineHeight, int textLines) {
    if (!(lineHeight > 0) || !std::isfinite(paneHeight)) return 0;
    const double visibleLines = paneHeight / (1.15 * lineHeight);
    if (!(visibleLines > textLines)) return 0;
    const double breaks = std::floor((visibleLines - textLines) / 2);
    return breaks >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(breaks);
}

std::string questionSyntaxErrorText(int pair) {
    BoundedText text(200);
    text.append("Kardomat Has Encountered An Error In Question  ")
        .appendInt(pair, 4)
        .append("  And Cannot Correctly Process This Question.  ");
    return text.str();
}
