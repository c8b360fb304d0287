/*
 * Builds a KVTML 2 vocabulary document as one string and, through writeKvtmlFile, hands it whole
 * to writeFileAtomically. writeKvtml writes the header and the two language identifiers, then one
 * entry per card whose id is the card's index, each with a question translation and an answer
 * translation. After the entries, lessonTree turns the cards' "/"-separated categories into a tree
 * of lesson indexes, and appendLessons walks that tree to write nested containers. Those
 * containers refer back to the entries by the same index ids. All element text passes through
 * appendKvtmlXmlText.
 */
#include "formats/kvtml_writer.h"

#include "formats/kvtml_text.h"
#include "util/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

namespace {

namespace fs = std::filesystem;

// One lesson of the tree the categories make.
struct Lesson {
    std::string name;
    std::vector<std::size_t> children;  // indexes into the lesson list
    std::vector<std::size_t> cards;     // indexes into the cards
};

// Lesson 0 is the root (no lesson); the others in the order first met.
std::vector<Lesson> lessonTree(const std::vector<ImportedCard>& cards) {
    // Index 0 is the root. childByName maps (parent index, name) to the child's index, so one name
    // under two parents gives two lessons, and a repeated path reuses its lessons. For example,
    // "A/B", "A/C", "B" give 1 "A", 2 "B" under A, 3 "C" under A, and 4 "B" under the root.
    std::vector<Lesson> lessons(1);
    std::map<std::pair<std::size_t, std::string>, std::size_t> childByName;
    for (std::size_t card = 0; card < cards.size(); ++card) {
        const std::string& category = cards[card].category;
        // A card with no category is added to no lesson, so the root never holds cards.
        if (category.empty()) continue;
        std::size_t lesson = 0;
        for (std::size_t start = 0;;) {
            const std::size_t slash = category.find('/', start);
            // Each segment between slashes is taken as it stands, so "A//B" or a trailing "/"
            // yields a lesson with an empty name.
            std::string name = category.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // try_emplace stores lessons.size() only when the key is new; that is the index the
            // push_back below gives the new lesson. The child is recorded on lessons[lesson]
            // before the push_back, because the push_back may reallocate the vector.
            const auto [found, isNew] = childByName.try_emplace({lesson, name}, lessons.size());
            if (isNew) {
                lessons[lesson].children.push_back(lessons.size());
                lessons.push_back({std::move(name), {}, {}});
            }
            lesson = found->second;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // The card goes to the innermost lesson of its path only, not to its ancestors.
        lessons[lesson].cards.push_back(card);
    }
    return lessons;
}

// Lessons nested deeper than this are not indented further, so that the
// indentation never grows with the square of the nesting.
constexpr std::size_t kMaxIndentDepth = 16;

// Two spaces per level, capped, so the widest indent is 32 spaces.
void appendIndent(std::string& out, std::size_t depth) { out.append(std::min(depth, kMaxIndentDepth) * 2, ' '); }

// Only the text is escaped; `tag` is written raw, so callers pass only fixed tag names.
void appendElement(std::string& out, std::size_t depth, std::string_view tag, std::string_view text) {
    appendIndent(out, depth);
    out += '<';
    out += tag;
    out += '>';
    appendKvtmlXmlText(out, text);
    out += "</";
    out += tag;
    out += ">\n";
}

// A path as the file names it: relative to the media folder when inside it.
// A relative path that could be taken for a URL ("c:x.png") starts with "./".
std::string mediaReference(const std::string& path, const std::string& mediaFolder) {
    if (mediaFolder.empty()) return path;
    const fs::path folder = fs::path(mediaFolder).lexically_normal();
    // Both paths are compared lexically, without touching the filesystem, so symbolic links are
    // not resolved.
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(folder);
    const std::string text = relative.string();
    // An empty result means the two paths share no base, such as a relative path against an
    // absolute folder. For example, with folder "/d/deck", "/d/deck/img/a.png" gives "img/a.png",
    // while "/d/x.png" gives "../x.png" and is kept as the original path.
    if (relative.empty() || text.starts_with("..") || relative.is_absolute()) return path;
    return text.find(':') != std::string::npos ? "./" + text : text;
}

// Returns "" for no texts and the single text unchanged for one.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += separator;
        out += texts[i];
    }
    return out;
}

void appendGrade(std::string& out, const ImportedStudyState& study) {
    // With no grade (or grade 0) and no counts, the whole <grade> block is left out.
    if (study.grade.value_or(0) == 0 && study.timesCorrect == 0 && study.timesWrong == 0) return;
    appendIndent(out, 4);
    out += "<grade>\n";
    if (study.grade) appendElement(out, 5, "currentgrade", std::to_string(*study.grade));
    // The count is every review, right plus wrong, with the sum taken in long long.
    appendElement(out, 5, "count", std::to_string(static_cast<long long>(study.timesCorrect) + study.timesWrong));
    appendElement(out, 5, "errorcount", std::to_string(study.timesWrong));
    // The date is read as year*10000 + month*100 + day, split by division and remainder, and
    // written at midnight. Zero or less means no date.
    if (study.lastReviewDate > 0) {
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02d-%02dT00:00:00", study.lastReviewDate / 10000,
                      study.lastReviewDate / 100 % 100, study.lastReviewDate % 100);
        appendElement(out, 5, "date", date);
    }
    appendIndent(out, 4);
    out += "</grade>\n";
}

// Parts appear in a fixed order: text, grade, comment, image, sound. A null study or an empty
// string leaves its part out.
void appendTranslation(std::string& out, int id, const std::string& text, const ImportedStudyState* study,
                       const std::string& comment, const std::string& picture, const std::string& sound,
                       const std::string& mediaFolder) {
    appendIndent(out, 3);
    out += "<translation id=\"" + std::to_string(id) + "\">\n";
    appendElement(out, 4, "text", text);
    if (study) appendGrade(out, *study);
    if (!comment.empty()) appendElement(out, 4, "comment", comment);
    if (!picture.empty()) appendElement(out, 4, "image", mediaReference(picture, mediaFolder));
    if (!sound.empty()) appendElement(out, 4, "sound", mediaReference(sound, mediaFolder));
    appendIndent(out, 3);
    out += "</translation>\n";
}

// The lessons below `parent`, each with its nested lessons and its entries.
// Iterative, so that no nesting depth can exhaust the call stack.
void appendLessons(std::string& out, const std::vector<Lesson>& lessons) {
    // An explicit stack of open lessons, each with the position of the next child to write,
    // replaces recursion.
    struct Open {
        std::size_t lesson;
        std::size_t nextChild;
    };
    std::vector<Open> open{{0, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        const Lesson& lesson = lessons[top.lesson];
        // The root sits at stack size 1, so its children open at depth 2 inside <lessons>. A child
        // pushed to size 2 writes its entries at depth 3 and closes at depth 2, matching its
        // opening tag.
        const std::size_t depth = open.size() + 1;
        if (top.nextChild < lesson.children.size()) {
            // The increment happens before push_back, which may reallocate `open` and invalidate
            // `top`.
            const std::size_t child = lesson.children[top.nextChild++];
            appendIndent(out, depth);
            out += "<container>\n";
            appendElement(out, depth + 1, "name", lessons[child].name);
            appendElement(out, depth + 1, "inpractice", "true");
            open.push_back({child, 0});
            continue;
        }
        // The root has no container of its own, so nothing is closed for it and none of its cards
        // would be written.
        if (open.size() > 1) {
            for (const std::size_t card : lesson.cards) {
                appendIndent(out, depth);
                // The id is the card's index, the same id writeKvtml gives that card's entry.
                out += "<entry id=\"" + std::to_string(card) + "\"/>\n";
            }
            appendIndent(out, depth - 1);
            out += "</container>\n";
        }
        open.pop_back();
    }
}

}  // namespace

std::string writeKvtml(const std::vector<ImportedCard>& cards, const KvtmlWriteOptions& options) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
        "<kvtml version=\"2.0\">\n"
        "  <information>\n"
        "    <generator>Kardomat</generator>\n";
    appendElement(out, 2, "title", options.title);
    out += "  </information>\n  <identifiers>\n";
    // Language 0 is the question and language 1 the answer; the translations below use these ids.
    for (const auto& [id, name] : {std::pair{0, &options.questionLanguage}, std::pair{1, &options.answerLanguage}}) {
        out += "    <identifier id=\"" + std::to_string(id) + "\">\n";
        appendElement(out, 3, "name", *name);
        out += "    </identifier>\n";
    }
    out += "  </identifiers>\n  <entries>\n";
    for (std::size_t n = 0; n < cards.size(); ++n) {
        const ImportedCard& card = cards[n];
        // A card with an empty answer but with fill-ins gets its accepted answers joined with ";
        // "; otherwise the answer is written as it is, even if empty.
        const std::string answer =
            card.answer.empty() && !card.fillIns.empty() ? joined(card.fillIns, "; ") : card.answer;
        out += "    <entry id=\"" + std::to_string(n) + "\">\n";
        // The question translation never carries study state; the hints become its comment.
        appendTranslation(out, 0, card.question, nullptr, joined(card.hints, "\n"), card.questionPicture,
                          card.questionSound, options.mediaFolder);
        appendTranslation(out, 1, answer, card.study ? &*card.study : nullptr, joined(card.comments, "\n"),
                          card.answerPicture, card.answerSound, options.mediaFolder);
        out += "    </entry>\n";
    }
    out += "  </entries>\n";
    const std::vector<Lesson> lessons = lessonTree(cards);
    // <lessons> is written only when at least one card has a category.
    if (!lessons.front().children.empty()) {
        out += "  <lessons>\n";
        appendLessons(out, lessons);
        out += "  </lessons>\n";
    }
    out += "</kvtml>\n";
    return out;
}

bool writeKvtmlFile(const std::string& path, const std::vector<ImportedCard>& cards,
                    const KvtmlWriteOptions& options) {
    return writeFileAtomically(path, writeKvtml(cards, options));
}
