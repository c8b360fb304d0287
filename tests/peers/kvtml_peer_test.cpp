// Vocabulary files between our KVTML reader and writer and the KDE trainers'
// own document library, both ways:
//   - a file of our writer, opened by the library, holds the same entries,
//     lessons, comments and grades;
//   - a document built and saved by the library is read whole by our reader.
//
// The library keeps texts "simplified" (QString::simplified: blanks at the
// ends dropped, every run of blanks and line breaks one blank), so texts it
// reads or writes are compared in that form.

#include "formats/kvtml_reader.h"
#include "formats/kvtml_writer.h"

#include "support/temp_dir.h"

#include <KEduVocDocument>
#include <KEduVocExpression>
#include <KEduVocIdentifier>
#include <KEduVocLesson>
#include <KEduVocTranslation>
#include <QCoreApplication>
#include <QDateTime>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// How a card prints when a comparison fails.
void PrintTo(const ImportedCard& c, std::ostream* out) {
    *out << "{\"" << c.question << "\", \"" << c.answer << "\", category \"" << c.category << "\", hints";
    for (const std::string& hint : c.hints) *out << " \"" << hint << "\"";
    *out << ", comments";
    for (const std::string& comment : c.comments) *out << " \"" << comment << "\"";
    *out << ", pictures \"" << c.questionPicture << "\" \"" << c.answerPicture << "\", sounds \"" << c.questionSound
         << "\" \"" << c.answerSound << "\"";
    // A card without study state prints nothing for it, and an unset grade prints as -1.
    if (c.study)
        *out << ", grade " << c.study->grade.value_or(-1) << " right " << c.study->timesCorrect << " wrong "
             << c.study->timesWrong << " date " << c.study->lastReviewDate;
    *out << "}";
}

namespace {

// The lesson the library makes, on opening, for the entries in none.
const std::string kLibraryDefaultLesson = "Default Lesson";

std::string utf8(const QString& text) { return text.toStdString(); }
QString qt(const std::string& text) { return QString::fromStdString(text); }
// Used for every text the library reads or writes. "  blanks around  " compares as "blanks
// around", and "two\nlines" as "two lines".
std::string simplified(const std::string& text) { return utf8(qt(text).simplified()); }

// The library's lesson path of an entry, joined with "/" as our categories are.
std::string lessonPath(KEduVocContainer* lesson, KEduVocContainer* root) {
    std::string path;
    // Walks parent links up to, but not including, root, prepending each name. An entry in Strong
    // gives "Verbs/Irregular/Strong", and an entry directly in root or with no lesson gives an
    // empty path.
    for (; lesson && lesson != root; lesson = lesson->parent())
        path = path.empty() ? utf8(lesson->name()) : utf8(lesson->name()) + "/" + path;
    return path;
}

ImportedCard card(std::string question, std::string answer, std::string category, std::vector<std::string> hints,
                  std::vector<std::string> comments, std::optional<ImportedStudyState> study) {
    // Builds the expected card from its text fields and study state; pictures and sounds stay at
    // their defaults.
    ImportedCard c;
    c.question = std::move(question);
    c.answer = std::move(answer);
    c.category = std::move(category);
    c.hints = std::move(hints);
    c.comments = std::move(comments);
    c.study = study;
    return c;
}

ImportedStudyState studyState(int grade, int right, int wrong, int date) {
    // The grade is always set here. The second field stays unset and the last is false, matching
    // what the reader returns for a written grade.
    return {grade, std::nullopt, right, wrong, date, false};
}

class KvtmlPeer : public ::testing::Test {
protected:
    // The library needs a QCoreApplication. It is a function-local static, so it is built once for
    // the whole suite, and argc and argv are static as well, because QCoreApplication keeps
    // references to them.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kvtml_peer_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    // Each test gets its own TempDir for the files that are written and then read by the other
    // side.
    TempDir dir;
};

}  // namespace

TEST_F(KvtmlPeer, TheLibraryOpensOurFileWithTheSameEntries) {
    const std::vector<ImportedCard> cards = {
        card("to go <on> & on", "gehen \xE2\x80\x94 \xC3\x9F\xC3\xA9\xE4\xB8\xAD", "Verbs/Irregular/Strong",
             {"strong verb"}, {"past: ging"}, studyState(3, 4, 1, 20240229)),
        card("to say", "sagen", "Verbs", {}, {"line 1\nline 2"}, studyState(1, 0, 2, 20231105)),
        card("house", "Haus", "Nouns", {"das"}, {}, std::nullopt),
        card("two\nlines", "  blanks around  ", "", {}, {}, studyState(7, 9, 0, 0)),
    };
    const std::string path = dir.file("ours.kvtml");
    // The title and language names contain markup characters and non-ASCII text, so the library
    // must see them unescaped after opening.
    ASSERT_TRUE(writeKvtmlFile(path, cards, {"Peer \xC3\xBC & <test>", "English", "Deutsch", dir.path()}));

    KEduVocDocument document;
    ASSERT_EQ(document.open(QUrl::fromLocalFile(qt(path)), KEduVocDocument::FileOpenReadOnly),
              KEduVocDocument::NoError);
    EXPECT_EQ(utf8(document.title()), "Peer \xC3\xBC & <test>");
    ASSERT_EQ(document.identifierCount(), 2);
    EXPECT_EQ(utf8(document.identifier(0).name()), "English");
    EXPECT_EQ(utf8(document.identifier(1).name()), "Deutsch");

    // The lesson tree as the library sees it.
    KEduVocLesson* root = document.lesson();
    // The library puts the entries that are in no lesson into a lesson of its
    // own, after the others.
    ASSERT_EQ(root->childContainerCount(), 3);
    // Top lessons follow the order in which categories first occur in the cards: Verbs from the
    // first card, Nouns from the third.
    EXPECT_EQ(utf8(root->childContainer(0)->name()), "Verbs");
    EXPECT_EQ(utf8(root->childContainer(1)->name()), "Nouns");
    EXPECT_EQ(utf8(root->childContainer(2)->name()), kLibraryDefaultLesson);
    ASSERT_EQ(root->childContainer(0)->childContainerCount(), 1);
    // Strong under Irregular is not checked here; the lesson-path comparison below covers it.
    EXPECT_EQ(utf8(root->childContainer(0)->childContainer(0)->name()), "Irregular");

    // Recursive collects the entries of every lesson, including the library's own default lesson.
    const QList<KEduVocExpression*> entries = root->entries(KEduVocContainer::Recursive);
    ASSERT_EQ(entries.size(), int(cards.size()));
    std::map<std::string, KEduVocExpression*> byQuestion;
    // Entries are keyed by their question text as the library holds it, which is simplified. The
    // four questions stay distinct after simplifying, so each key maps to one entry.
    for (KEduVocExpression* entry : entries) byQuestion[utf8(entry->translation(0)->text())] = entry;
    for (const ImportedCard& c : cards) {
        SCOPED_TRACE(c.question);
        ASSERT_EQ(byQuestion.count(simplified(c.question)), 1u);
        KEduVocExpression* entry = byQuestion[simplified(c.question)];
        KEduVocTranslation* question = entry->translation(0);
        KEduVocTranslation* answer = entry->translation(1);
        EXPECT_EQ(utf8(answer->text()), simplified(c.answer));
        // A card without a category lands in the library's default lesson, so its expected path is
        // that lesson's name.
        EXPECT_EQ(lessonPath(entry->lesson(), root), c.category.empty() ? kLibraryDefaultLesson : c.category);
        // Only the first hint and the first comment are compared, since each card here has at most
        // one of each.
        EXPECT_EQ(utf8(question->comment()), simplified(c.hints.empty() ? "" : c.hints[0]));
        EXPECT_EQ(utf8(answer->comment()), simplified(c.comments.empty() ? "" : c.comments[0]));
        // A card without study state is expected to show grade 0 through value_or, with the
        // default counts and date of ImportedStudyState.
        const ImportedStudyState study = c.study.value_or(ImportedStudyState{});
        EXPECT_EQ(int(answer->grade()), study.grade.value_or(0));
        // The library keeps one total practice count plus a bad count. The total must be right
        // plus wrong: 4 + 1 = 5 for the first card.
        EXPECT_EQ(int(answer->practiceCount()), study.timesCorrect + study.timesWrong);
        EXPECT_EQ(int(answer->badCount()), study.timesWrong);
        // The library's date of an entry never practised is the first day of 1970.
        const QDate date = answer->practiceDate().date();
        // Rebuilds the eight-digit day number used by the study state from year, month and day.
        const int day = date.year() * 10000 + date.month() * 100 + date.day();
        EXPECT_EQ(day == 19700101 ? 0 : day, study.lastReviewDate);
    }
}

// The library builds a two-level lesson tree with one entry each in Irregular, Verbs and the root,
// then saves it. The reader must return each entry as its expected card, with no skip and no
// warning.
TEST_F(KvtmlPeer, OurReaderImportsEveryEntryTheLibrarySaved) {
    std::filesystem::create_directories(dir.file("pictures of mine"));
    const std::string picture = dir.write("pictures of mine/sun & moon.png", "png");
    KEduVocDocument document;
    document.setTitle(QStringLiteral("Saved by the library"));
    KEduVocIdentifier english, german;
    english.setName(QStringLiteral("English"));
    german.setName(QStringLiteral("Deutsch"));
    document.appendIdentifier(english);
    document.appendIdentifier(german);
    // Each lesson is created with its parent and also appended to that parent's children; the
    // document's root lesson is the parent of Verbs.
    KEduVocLesson* verbs = new KEduVocLesson(QStringLiteral("Verbs"), document.lesson());
    document.lesson()->appendChildContainer(verbs);
    KEduVocLesson* irregular = new KEduVocLesson(qt("Irregular \xC3\xA4"), verbs);
    verbs->appendChildContainer(irregular);

    struct Made {
        KEduVocLesson* lesson;
        ImportedCard expected;
    };
    const std::vector<Made> made = {
        {irregular, card("to go <&>", "gehen \xC3\x9F \xE4\xB8\xAD", "Verbs/Irregular \xC3\xA4", {"strong"},
                         {"ging, gegangen"}, studyState(4, 3, 2, 20090505))},
        {verbs, card("to say", "sagen", "Verbs", {}, {}, studyState(1, 1, 0, 20201231))},
        {document.lesson(), card("house", "Haus", "", {"das"}, {}, std::nullopt)},
    };
    for (const Made& m : made) {
        const ImportedCard& c = m.expected;
        // The two strings become translations 0 and 1, the question and the answer.
        auto* entry = new KEduVocExpression(QStringList{qt(c.question), qt(c.answer)});
        if (!c.hints.empty()) entry->translation(0)->setComment(qt(c.hints[0]));
        if (!c.comments.empty()) entry->translation(1)->setComment(qt(c.comments[0]));
        if (c.study) {
            KEduVocTranslation* answer = entry->translation(1);
            // The practice count is set to right plus wrong and the bad count to wrong, so the
            // reader splits them back. For the first card, 5 total with 2 bad gives 3 right and 2
            // wrong.
            answer->setGrade(grade_t(*c.study->grade));
            answer->setPracticeCount(count_t(c.study->timesCorrect + c.study->timesWrong));
            answer->setBadCount(count_t(c.study->timesWrong));
            const int date = c.study->lastReviewDate;
            // The day number is split with date / 10000, date / 100 % 100 and date % 100. A time
            // of day is also set, and the expected card holds only the day.
            answer->setPracticeDate(QDateTime(QDate(date / 10000, date / 100 % 100, date % 100), QTime(15, 13, 40)));
        }
        m.lesson->appendEntry(entry);
    }
    // house is the only entry appended directly to the root, so only its question gets a picture.
    // The picture's folder and file names contain blanks and an ampersand.
    document.lesson()->entries(KEduVocContainer::NotRecursive).front()->translation(0)->setImageUrl(
        QUrl::fromLocalFile(qt(picture)));

    const std::string path = dir.file("theirs.kvtml");
    // Saving must succeed before the reader runs on the file.
    ASSERT_EQ(document.saveAs(QUrl::fromLocalFile(qt(path)), KEduVocDocument::Kvtml), KEduVocDocument::NoError);

    const ImportResult result = readKvtmlFile(path);
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_TRUE(result.warnings.empty());
    ASSERT_EQ(result.cards.size(), made.size());
    for (const Made& m : made) {
        SCOPED_TRACE(m.expected.question);
        ImportedCard expected = m.expected;
        // The expected house card gains the picture set on the library's side, compared as the
        // absolute path of the written file.
        if (expected.question == "house") expected.questionPicture = picture;
        // Cards are matched by question rather than by position, so the test does not rely on the
        // order in which the library saves entries.
        const auto found = std::find_if(result.cards.begin(), result.cards.end(),
                                        [&](const ImportedCard& c) { return c.question == expected.question; });
        ASSERT_NE(found, result.cards.end());
        EXPECT_EQ(*found, expected);
    }
}
