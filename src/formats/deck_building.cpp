/*
 * Turns the cards another format gave into a new deck's source text, and an open deck's pairs back
 * into cards. buildDeck walks the cards in order, fills an EditorPair from each one and picks its
 * category through DeckCategories. It then plans the picture and sound copies and hands the pair
 * to composePair, with a RefusalCatcher that records why a pair was refused. A composed pair is
 * split at the separator into a question line and an answer line, and a card's study state becomes
 * a record through importedRecord. deckCards reads each stored pair back, writes typed pairs out
 * as plain question and answer, and resolves attachments to absolute paths.
 */
#include "formats/deck_building.h"

#include "deck/attachments.h"
#include "deck/deck.h"
#include "deck/pair_text.h"
#include "deck/tags.h"
#include "editor/category_list.h"
#include "editor/pair_composer.h"
#include "editor/pair_reading.h"
#include "settings/deck_settings.h"
#include "util/encoding.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"
#include "util/user_interface.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// The header lines and every pair line of the built source text end with this.
constexpr const char* kCrLf = "\r\n";

// A short form of a card's question for messages: its first line, at most 40 bytes.
std::string cardLabel(const ImportedCard& card) {
    // With an empty question the answer is used; find gives npos when there is no line break, and
    // substr(0, npos) keeps the whole text. "..." is added only when the prefix cut the line, e.g.
    // a 50-byte first line gives its first 40 bytes plus "...".
    std::string_view first(card.question);
    if (first.empty()) first = card.answer;
    first = first.substr(0, first.find('\n'));
    std::string label(utf8Prefix(first, 40));
    if (label.size() < first.size()) label += "...";
    return "\"" + label + "\"";
}

// Only the file name is searched, so a dot in a folder name is never taken: "a.jpeg" gives "JPEG",
// while "a" or "a." gives "".
std::string extensionOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : upperCase(std::string_view(name).substr(dot + 1));
}

// A user interface that remembers the caption of the first message the
// composer shows and declines its questions: the builder has checked what the
// composer would ask about, so a message here means the card cannot be a pair.
class RefusalCatcher : public SilentUserInterface {
public:
    // Only the first caption is kept, so a later message in the same compose cannot hide the
    // reason; clear() must run before each compose, else the previous card's caption would be
    // reported.
    MessageResult messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                             MessageButtons buttons) override {
        if (caption_.empty()) caption_ = caption;
        return SilentUserInterface::messageBox(caption, text, icon, buttons);
    }
    const std::string& caption() const { return caption_; }
    void clear() { caption_.clear(); }

private:
    std::string caption_;
};

// The categories of the new deck: each name once (A-Z case ignored, as the
// editor lists them), at most 100, each at most 20 bytes.
class DeckCategories {
public:
    explicit DeckCategories(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // The category a card named `wanted` gets; "" when the deck has no room left.
    std::string categoryFor(const std::string& wanted) {
        if (wanted.empty()) return {};
        const auto known = chosen_.find(wanted);
        if (known != chosen_.end()) return known->second;
        // Line breaks become blanks, which keeps the length, so the size test below detects only
        // the cut to kMaxCategoryName.
        std::string name(utf8Prefix(oneLineOf(wanted), kMaxCategoryName));
        if (name.size() < wanted.size())
            warnings_.push_back("The category \"" + wanted + "\" is longer than the " +
                                std::to_string(kMaxCategoryName) + " characters a category may have; it was shortened to \"" +
                                name + "\".");
        const std::string key = upperCase(name);
        const auto listed = listed_.find(key);
        if (listed != listed_.end()) {
            name = listed->second;
        } else if (int(listed_.size()) >= kMaxCategories) {
            warnings_.push_back("The cards of category \"" + wanted + "\" were imported without a category: a deck has at most " +
                                std::to_string(kMaxCategories) + " categories.");
            name.clear();
        } else {
            listed_.emplace(key, name);
        }
        chosen_.emplace(wanted, name);
        return name;
    }

private:
    static std::string oneLineOf(const std::string& text) {
        std::string out = text;
        std::replace(out.begin(), out.end(), '\n', ' ');
        std::replace(out.begin(), out.end(), '\r', ' ');
        return out;
    }

    std::vector<std::string>& warnings_;
    std::unordered_map<std::string, std::string> chosen_;  // asked for -> given
    std::unordered_map<std::string, std::string> listed_;  // upper case -> listed form
};

// Copies `texts` into `boxes` (at most its size, each at most one tag field),
// warning about what does not fit. A line break in a box becomes a blank, as
// the editor's one-line boxes keep it.
template <std::size_t N>
void fillBoxes(std::array<std::string, N>& boxes, const std::vector<std::string>& texts, const char* what,
               int pairNumber, std::vector<std::string>& warnings) {
    // Empty texts use no box. The first non-empty text past N gives a single warning and ends the
    // copy, e.g. N = 3 with "a", "", "b", "c", "d" fills a, b, c and warns once about the rest.
    std::size_t used = 0;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        if (used == N) {
            warnings.push_back("Pair " + std::to_string(pairNumber) + " has more " + what + "s than the " +
                               std::to_string(N) + " a pair holds; the others were left out.");
            return;
        }
        std::string box(utf8Prefix(text, kMaxTagField));
        if (box.size() < text.size())
            warnings.push_back("A " + std::string(what) + " of pair " + std::to_string(pairNumber) +
                               " is longer than the " + std::to_string(kMaxTagField) +
                               " characters it may have; it was shortened.");
        boxes[used++] = std::move(box);
    }
}

// A plan is returned only with copy set, so callers may dereference it.
struct AttachmentPlan {
    std::string tagValue;  // what the pair's tag names; "" when the pair file needs no tag
    std::optional<PairFileCopy> copy;
};

// Where a picture or sound of pair `n` goes beside the deck. A JPEG picture
// becomes the pair's pasted picture, which is found without a tag.
std::optional<AttachmentPlan> planAttachment(const std::string& from, AttachmentType type, char side, int n,
                                             const std::string& deckPath, std::vector<std::string>& warnings) {
    // JPEG becomes JPG before the check, so a ".jpeg" file is copied under the JPG pair name. The
    // type is checked on a name built from the extension alone, e.g. "x.PNG". For pair 7,
    // "/m/cat.png" gets the copied file's name as its tag, while "/m/cat.jpeg" gets an empty tag.
    if (from.empty()) return std::nullopt;
    std::string extension = extensionOf(from);
    if (type == AttachmentType::Picture && extension == "JPEG") extension = "JPG";
    const char* what = type == AttachmentType::Picture ? "picture" : "sound";
    if (extension.empty() || !acceptedAttachmentType("x." + extension, type)) {
        warnings.push_back("The " + std::string(what) + " \"" + fileNameOf(from) + "\" of pair " + std::to_string(n) +
                           " is of a kind the program cannot " +
                           (type == AttachmentType::Picture ? "show" : "play") + "; the pair was imported without it.");
        return std::nullopt;
    }
    AttachmentPlan plan;
    const std::string to = pairFileName(deckPath, side, n, extension);
    plan.copy = PairFileCopy{from, to};
    if (!(type == AttachmentType::Picture && extension == "JPG")) plan.tagValue = fileNameOf(to);
    return plan;
}

}  // namespace

// Boxes are first held to 1..9, and a grade takes precedence over an interval. For example, grade
// 6 in a 5-box deck gives box 5, long term learned. An interval gives the highest box from 2 up
// whose table entry, indexed by box number, it reaches; a state with neither keeps box 1 and
// Unlearned but still copies its counts, date and suspension.
ImportedRecord importedRecord(const ImportedStudyState& state, int boxes, int interval, int ratio) {
    boxes = std::clamp(boxes, 1, 9);
    ImportedRecord r;
    if (state.grade) {
        const int grade = std::clamp(*state.grade, 0, 7);
        r.leitnerBox = std::clamp(grade, 1, boxes);
        r.category = grade >= 5   ? LearningCategory::LongTermLearned
                     : grade >= 2 ? LearningCategory::ShortTermLearned
                                  : LearningCategory::Unlearned;
    } else if (state.intervalDays) {
        const int days = std::max(0, *state.intervalDays);
        const LeitnerIntervals table = leitnerIntervalTable(interval, ratio);
        r.leitnerBox = 1;
        for (int box = 2; box <= boxes; ++box)
            if (days >= table[std::size_t(box)]) r.leitnerBox = box;
        r.category = days >= 21  ? LearningCategory::LongTermLearned
                     : days >= 1 ? LearningCategory::ShortTermLearned
                                 : LearningCategory::Unlearned;
    }
    r.correctTotal = std::clamp(state.timesCorrect, 0, kMaxCorrectTotal);
    r.incorrectTotal = std::clamp(state.timesWrong, 0, kMaxIncorrectTotal);
    r.lastReviewDate = state.lastReviewDate;
    r.disabled = state.suspended;
    return r;
}

BuiltDeck buildDeck(const ImportResult& read, const DeckBuildOptions& options, const BuildProgress& progress) {
    BuiltDeck out;
    out.skipped = read.skipped;
    out.warnings = read.warnings;
    out.sourceText = std::string("[Kardomat]") + kCrLf + "IntroAudio=" + kCrLf;
    DeckCategories categories(out.warnings);
    const CategoryList noCategories;  // the builder keeps the list itself
    RefusalCatcher catcher;
    const int total = int(read.cards.size());
    int done = 0;

    for (const ImportedCard& card : read.cards) {
        ++done;
        // Progress is reported every 256 cards; a false answer returns an empty BuiltDeck, which
        // drops the warnings and skipped rows as well.
        if (progress && done % 256 == 0 && !progress(done, total)) return BuiltDeck{};
        const std::string label = "Card " + std::to_string(done) + " (" + cardLabel(card) + ")";
        // The limit counts pairs made, not cards read, so skipped cards take no room.
        // cardsPastLimit counts this card and all after it: with 6000 cards and the limit reached
        // at card 5100, it is 901.
        if (out.pairs == kMaxDeckPairs) {
            out.cardsPastLimit = total - done + 1;
            out.skipped.push_back({0, "The cards from card " + std::to_string(done) + " on were not imported: a deck holds at most " +
                                          std::to_string(kMaxDeckPairs) + " pairs."});
            break;
        }
        // A skipped card leaves n unused, so the next card gets the same number and pair numbers
        // stay without gaps. Its planned files are never added to out.files, because copies are
        // taken only after a successful compose.
        const int n = out.pairs + 1;
        EditorPair pair;
        // Any type other than the two fill-in types is made a standard pair.
        pair.type = card.type == QuestionType::FillIn || card.type == QuestionType::MultipleFillIn ? card.type
                                                                                                 : QuestionType::Standard;
        pair.question = card.question;
        pair.answer = card.answer;
        // When both the card's category and the default are empty, the pair gets "".
        pair.category = categories.categoryFor(card.category.empty() ? options.category : card.category);
        if (usesFillIns(pair.type)) {
            // This check runs before the boxes are filled, so a card whose fill-ins are all empty
            // is skipped without warnings.
            if (std::none_of(card.fillIns.begin(), card.fillIns.end(), [](const std::string& s) { return !s.empty(); })) {
                out.skipped.push_back({0, label + " is a fill-in card without an answer to fill in."});
                continue;
            }
            fillBoxes(pair.fillIns, card.fillIns, "fill-in answer", n, out.warnings);
        }
        fillBoxes(pair.hints, card.hints, "hint", n, out.warnings);
        fillBoxes(pair.comments, card.comments, "comment", n, out.warnings);

        std::vector<PairFileCopy> copies;
        int pictures = 0, sounds = 0;
        // A refused attachment leaves the field empty, adds no copy and is not counted.
        const auto attach = [&](const std::string& from, AttachmentType type, char side, std::string& field) {
            const std::optional<AttachmentPlan> plan = planAttachment(from, type, side, n, options.deckPath, out.warnings);
            if (!plan) return;
            field = plan->tagValue;
            copies.push_back(*plan->copy);
            ++(type == AttachmentType::Picture ? pictures : sounds);
        };
        attach(card.questionPicture, AttachmentType::Picture, 'Q', pair.questionPicture);
        attach(card.answerPicture, AttachmentType::Picture, 'A', pair.answerPicture);
        attach(card.questionSound, AttachmentType::Media, 'Q', pair.questionMedia);
        attach(card.answerSound, AttachmentType::Media, 'A', pair.answerMedia);

        // With the small-pair limit off, the composer accepts large pairs, which are flagged on
        // the deck below instead.
        ComposeRequest request;
        request.pairNumber = n;
        request.smallPairLimit = false;
        request.deckUtf8 = true;
        catcher.clear();
        const std::optional<ComposedPair> composed = composePair(pair, request, noCategories, catcher);
        if (!composed) {
            const std::string& why = catcher.caption();
            // Any other caption, including "" when the composer refused without a message, is
            // given in parentheses.
            out.skipped.push_back(
                {0, label + (why == "Question Section Too Large"
                                 ? " has a question longer than the 4095 characters a pair's question may have."
                             : why == "Answer Section Too Large"
                                 ? " has an answer longer than the 4095 characters a pair's answer may have."
                             : why == "Invalid Characters"
                                 ? " holds \"$#$!\", which a deck uses between a question and its answer."
                                 : " could not be made a pair (" + why + ").")});
            continue;
        }
        const std::string& text = composed->text;
        // The composed text holds the question, the separator and the answer, and each side
        // becomes one line of the source text.
        const std::size_t separator = text.find(kPairSeparator);
        out.sourceText.append(text, 0, separator).append(kCrLf);
        out.sourceText.append(text, separator + kPairSeparator.size()).append(kCrLf);
        // The size compared is the composed text in bytes, separator included.
        if (text.size() >= kSmallPairLimit) out.largePairs = true;
        out.pairs = n;
        out.pictures += pictures;
        out.sounds += sounds;
        out.files.insert(out.files.end(), copies.begin(), copies.end());
        // Only cards that came with a study state give a record, tied to the pair number n.
        if (card.study) {
            ImportedRecord record =
                importedRecord(*card.study, options.leitnerBoxes, options.leitnerInterval, options.leitnerRatio);
            record.pair = n;
            out.records.push_back(record);
        }
    }
    // The result of this last call is not used, so the build cannot be stopped at this point.
    if (progress) progress(total, total);
    return out;
}

// ---- Export ----------------------------------------------------------------

namespace {

// Keeps the non-empty boxes in order.
std::vector<std::string> filled(const auto& boxes) {
    std::vector<std::string> out;
    for (const std::string& box : boxes)
        if (!box.empty()) out.push_back(box);
    return out;
}

// A typed pair's answer written out: the checked choices, or the two-way answer.
std::string writtenOutAnswer(const EditorPair& pair) {
    // For the two-way types, None means the negative answer and any other value the positive one.
    // For choice pairs, the checked non-empty choices are joined with line breaks, so a pair with
    // nothing checked gives "".
    if (pair.type == QuestionType::TrueFalse) return pair.correct == CorrectAnswer::None ? "False" : "True";
    if (pair.type == QuestionType::YesNo) return pair.correct == CorrectAnswer::None ? "No" : "Yes";
    if (pair.correct == CorrectAnswer::None) return "None of the above";
    if (pair.correct == CorrectAnswer::All) return "All of the above";
    std::string answer;
    for (int i = 0; i < kEditorChoices; ++i) {
        if (pair.choices[std::size_t(i)].empty() || !pair.checked[std::size_t(i)]) continue;
        if (!answer.empty()) answer += "\n";
        answer += pair.choices[std::size_t(i)];
    }
    return answer;
}

}  // namespace

DeckCards deckCards(const Deck& deck, const DeckSettings& settings, const std::string& programFolder) {
    DeckCards out;
    // A folder setting is used only when its flag equals 1; a path that is not found gives "".
    const auto find = [&](const std::string& path, bool picture) -> std::string {
        if (path.empty()) return {};
        AttachmentSearch search;
        search.useFolder = (picture ? settings.UseGraphicsDIR : settings.UseSoundDIR) == 1;
        search.folder = picture ? settings.GraphicsDIR : settings.SoundDIR;
        search.deckFolder = deck.deckFolder;
        search.programFolder = programFolder;
        const std::optional<std::string> found = findAttachment(path, search);
        return found ? absolutePath(*found) : std::string();
    };
    // The pair file is looked up beside the deck with case ignored.
    const auto pairFile = [&](char side, int n, const char* extension) -> std::string {
        const std::optional<std::string> found = findNoCase(pairFileName(deck.sourcePath, side, n, extension));
        return found ? absolutePath(*found) : std::string();
    };

    for (int n = 1; n <= deck.pairCount; ++n) {
        const std::string_view text = storedPairText(deck, nullptr, n);
        const EditorPair pair = readEditorPair(text, deck.utf8);
        ImportedCard card;
        card.question = pair.question;
        // The automatic-answer note is not exported as text and leaves the answer empty.
        card.answer = pair.answer == kAutomaticAnswerNote ? std::string() : pair.answer;
        card.category = pair.category;
        card.hints = filled(pair.hints);
        card.comments = filled(pair.comments);
        if (usesFillIns(pair.type)) {
            card.type = pair.type;
            card.fillIns = filled(pair.fillIns);
        } else if (isTyped(pair.type)) {
            const std::string written = writtenOutAnswer(pair);
            // Non-empty choices are numbered consecutively, so "Paris", "", "Rome" adds "\n1.
            // Paris\n2. Rome" to the question.
            if (pair.type == QuestionType::MultipleChoice) {
                int number = 0;
                for (const std::string& choice : pair.choices)
                    if (!choice.empty()) card.question += "\n" + std::to_string(++number) + ". " + choice;
            }
            // The written-out answer goes before the pair's own answer text.
            card.answer = card.answer.empty() ? written : written + "\n" + card.answer;
            out.warnings.push_back("Pair " + std::to_string(n) +
                                   " asks for a choice; it was written as a plain question with its answer.");
        }
        // A side without a named picture falls back to the pasted JPG pair file, and a side
        // without a named sound to the WAV pair file.
        card.questionPicture = pair.questionPicture.empty() ? pairFile('Q', n, "JPG") : find(pair.questionPicture, true);
        card.answerPicture = pair.answerPicture.empty() ? pairFile('A', n, "JPG") : find(pair.answerPicture, true);
        card.questionSound = pair.questionMedia.empty() ? pairFile('Q', n, "WAV") : find(pair.questionMedia, false);
        card.answerSound = pair.answerMedia.empty() ? pairFile('A', n, "WAV") : find(pair.answerMedia, false);
        for (const char side : {'Q', 'A'})
            if (findNoCase(pairFileName(deck.sourcePath, side, n, "RTF")))
                out.warnings.push_back("The rich-text page of pair " + std::to_string(n) + (side == 'Q' ? "'s question" : "'s answer") +
                                       " was not exported.");

        // A pair beyond the records' count gets no study state. Of the others, only answered or
        // disabled pairs get one, with the box held to 1..7 as the grade, so importedRecord gives
        // the same box back in a deck with at least that many boxes.
        if (n <= deck.records.pairCount()) {
            const PairStudyRecord& record = deck.records.record(n);
            if (record.correctTotal + record.incorrectTotal > 0 || record.disabled()) {
                ImportedStudyState state;
                state.grade = std::clamp(record.leitnerBox, 1, 7);
                state.timesCorrect = record.correctTotal;
                state.timesWrong = record.incorrectTotal;
                state.lastReviewDate = record.lastReviewDate;
                state.suspended = record.disabled();
                card.study = state;
            }
        }
        out.cards.push_back(std::move(card));
    }
    return out;
}
