/*
 * Tests the importer of flash-card packages: a fixture `Package` builds a ZIP package in a
 * temporary folder from notes, cards and extra files, and `read()` turns it into an `ImportResult`
 * of cards, skipped notes, warnings or one whole-file error. Each test gets its own `TempDir`, so
 * packages and media folders never meet across tests. The cloze splitter `clozeCards` and the
 * media-list parsers `parseMediaMap` and `parseMediaEntries` are also tested on their own. The
 * `PrintTo` overloads at the top only shape failure output and decide no result.
 */
#include "formats/anki_note_text.h"
#include "formats/anki_package_reader.h"

#include "support/imported_cards.h"
#include "support/anki_package.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Readable cards in failure messages (found by argument-dependent lookup, so
// in the namespace of the types; static, so that no other test file meets them).
static void PrintTo(const ImportedCard& card, std::ostream* out) {
    *out << "{\"" << card.question << "\" / \"" << card.answer << "\" [" << card.category << "] type "
         << int(card.type) << " fill-ins";
    // Fill-ins and comments are printed in stored order, so a failure shows when two cards differ
    // only in their order.
    for (const std::string& fillIn : card.fillIns) *out << " \"" << fillIn << "\"";
    for (const std::string& comment : card.comments) *out << " comment \"" << comment << "\"";
    // Iterating over pointers walks the four media paths without copying the strings; empty paths
    // are left out of the printout.
    for (const std::string* media : {&card.questionPicture, &card.questionSound, &card.answerPicture, &card.answerSound})
        if (!media->empty()) *out << " media " << *media;
    // The study state is printed only when present; a missing interval shows as -1.
    if (card.study)
        *out << " study " << card.study->intervalDays.value_or(-1) << "d " << card.study->timesCorrect << "/"
             << card.study->timesWrong << " " << card.study->lastReviewDate << (card.study->suspended ? " suspended" : "");
    *out << "}";
}

// Cloze cards print their deletion number first, because `clozeCards` gives one card per distinct
// number.
static void PrintTo(const ClozeCard& card, std::ostream* out) {
    *out << "{c" << card.number << " \"" << card.question << "\" / \"" << card.answer << "\"";
    for (const std::string& fillIn : card.fillIns) *out << " \"" << fillIn << "\"";
    *out << "}";
}

namespace {

using namespace anki_fixture;
namespace fs = std::filesystem;
using Cards = std::vector<ImportedCard>;
using Skips = std::vector<SkippedRow>;
using Strings = std::vector<std::string>;

// "{{c1::xx}}{{c2::xx}}..." up to `count`.
std::string manyDeletions(int count) {
    // Every deletion has its own number, so `count` deletions ask for `count` cards, and each card
    // repeats the whole text, which grows with `count`.
    std::string text;
    for (int n = 1; n <= count; ++n) text += "{{c" + std::to_string(n) + "::xx}}";
    return text;
}

// Exactly one fill-in gives `FillIn`; any other count, zero included, gives `MultipleFillIn`. The
// base card comes from the fixture's `card` helper.
ImportedCard fillIn(std::string question, std::string answer, Strings fillIns, Strings comments = {}) {
    ImportedCard c = card(std::move(question), std::move(answer));
    c.type = fillIns.size() == 1 ? QuestionType::FillIn : QuestionType::MultipleFillIn;
    c.fillIns = std::move(fillIns);
    c.comments = std::move(comments);
    return c;
}

}  // namespace

TEST(AnkiPackage, ReadsNotesOfStandardTypes) {
    struct Case {
        const char* what;
        Note note;
        // Each case is one note, and note numbers follow the order of `cases`, starting at 1.
        std::optional<ImportedCard> card;  // nothing: skipped with `reason` ("Note N " + reason)
        std::string reason = "";
    };
    const std::vector<Case> cases = {
        {"a basic note", {kBasic, {"cat", "Katze"}}, card("cat", "Katze")},
        {"a reversed type gives one card", {kReversed, {"dog", "Hund"}}, card("dog", "Hund")},
        {"HTML becomes text with its line breaks",
         {kBasic, {"<b>one</b><br>two &amp; three", "<div>first</div><div>second</div>"}},
         card("one\ntwo & three", "first\nsecond")},
        {"blanks around a field go", {kBasic, {"  <div>q</div>\n", "a&nbsp;"}}, card("q", "a")},
        {"more than two fields: the first two", {kBasic, {"q", "a", "extra"}}, card("q", "a")},
        {"the first tag is the category", {kBasic, {"q", "a"}, " Verbs irregular "}, card("q", "a", "Verbs")},
        {"nested tags", {kBasic, {"q", "a"}, " Languages::German::Nouns other "}, card("q", "a", "Languages/German/Nouns")},
        {"one field", {kOneField, {"alone"}}, std::nullopt, "has only one field; a card needs a question and an answer."},
        {"empty sides", {kBasic, {"<br>", " "}}, std::nullopt, "has neither a question nor an answer."},
    };
    // All cases go into one collection, so one note's skip must not stop the notes after it from
    // being read.
    TempDir dir;
    Package package(dir);
    std::vector<Note> notes;
    for (const Case& c : cases) notes.push_back(c.note);
    const ImportResult result = package.collection(notes).read();
    ASSERT_TRUE(result.ok()) << *result.error;
    Cards expectedCards;
    Skips expectedSkips;
    // A skip is expected for each case without a card, with its 1-based note number and the text
    // "Note N " before the reason; for example, the eighth case expects `{8, "Note 8 has only one
    // field; ..."}`.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].card) expectedCards.push_back(*cases[i].card);
        else expectedSkips.push_back({int(i) + 1, "Note " + std::to_string(i + 1) + " " + cases[i].reason});
    }
    EXPECT_EQ(result.cards, expectedCards);
    EXPECT_EQ(result.skipped, expectedSkips);
    // Skips are not warnings: this test expects none of the second kind.
    EXPECT_TRUE(result.warnings.empty());
    // After `read()` the media folder is expected to be empty, since none of these notes uses
    // media.
    EXPECT_TRUE(package.mediaFiles().empty()) << "the collection's scratch copy is removed";
}

// Cloze notes may give several cards or none, and a note can give cards and a skip at once, as the
// six-blanks case does.
TEST(AnkiPackage, ReadsClozeNotesAsFillInCards) {
    struct Case {
        const char* what;
        Strings fields;
        Cards cards;
        std::string reason = "";  // "Note N " + reason when the note gives no card
    };
    const std::vector<Case> cases = {
        {"one deletion", {"Paris is the capital of {{c1::France}}."},
         {fillIn("Paris is the capital of [...].", "Paris is the capital of France.", {"France"})}},
        {"a hint and back extra", {"{{c1::H2O::formula}} is water", "<i>Chemistry</i>"},
         {fillIn("[formula] is water", "H2O is water", {"H2O"}, {"Chemistry"})}},
        {"two numbers: two cards, the other shown", {"{{c2::Bonn}} and {{c1::Berlin}}"},
         {fillIn("Bonn and [...]", "Bonn and Berlin", {"Berlin"}), fillIn("[...] and Berlin", "Bonn and Berlin", {"Bonn"})}},
        {"several deletions of one number", {"{{c1::red}}, {{c1::green::colour}} and {{c1::blue}}"},
         {fillIn("[...], [colour] and [...]", "red, green and blue", {"red", "green", "blue"})}},
        {"six blanks fit, seven do not",
         {"{{c1::a}}{{c1::b}}{{c1::c}}{{c1::d}}{{c1::e}}{{c1::f}} {{c2::1}}{{c2::2}}{{c2::3}}{{c2::4}}{{c2::5}}{{c2::6}}{{c2::7}}"},
         {fillIn("[...][...][...][...][...][...] 1234567", "abcdef 1234567", {"a", "b", "c", "d", "e", "f"})},
         "!Card c2 of note 5 has 7 blanks; a fill-in card holds at most 6."},
        {"HTML inside a deletion", {"<b>{{c1::big <i>cat</i>}}</b><br>line"},
         {fillIn("[...]\nline", "big cat\nline", {"big cat"})}},
        {"no deletion", {"just text", "extra"}, {}, "is a cloze note without a deletion such as {{c1::...}}."},
        {"more text than cards should hold", {manyDeletions(3000)}, {},
         "has too many deletions in too long a text to make cards of."},
    };
    TempDir dir;
    Package package(dir);
    std::vector<Note> notes;
    for (const Case& c : cases) notes.push_back({kCloze, c.fields});
    const ImportResult result = package.collection(notes).read();
    ASSERT_TRUE(result.ok()) << *result.error;
    Cards expectedCards;
    Skips expectedSkips;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Expected cards are the cases' cards joined in case order, which is also note order.
        expectedCards.insert(expectedCards.end(), cases[i].cards.begin(), cases[i].cards.end());
        const std::string& reason = cases[i].reason;
        // A reason starting with "!" is the whole skip message, without the "Note N " prefix. In
        // the fifth case this expects `{5, "Card c2 of note 5 has 7 blanks; ..."}`, while card c1
        // of the same note is still imported.
        if (reason.starts_with('!')) expectedSkips.push_back({int(i) + 1, reason.substr(1)});
        else if (!reason.empty()) expectedSkips.push_back({int(i) + 1, "Note " + std::to_string(i + 1) + " " + reason});
    }
    EXPECT_EQ(result.cards, expectedCards);
    EXPECT_EQ(result.skipped, expectedSkips);
}

// Tests the splitter on raw text, without a package; a deletion number that is missing, zero or
// left unclosed leaves the text as written.
TEST(AnkiClozeText, NestedUnclosedAndOddDeletions) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<ClozeCard> cards;
    };
    const std::vector<Case> cases = {
        {"nested: the outer hides the inner", "{{c1::a {{c2::b}} c}}",
         {{1, "[...]", "a b c", {"a b c"}}, {2, "a [...] c", "a b c", {"b"}}}},
        {"unclosed: plain text from there", "x {{c1::y} {{c2::z}}", {}},
        {"c0 and a missing number are text", "{{c0::a}} {{c::b}} {{c3::c}}",
         {{3, "{{c0::a}} {{c::b}} [...]", "{{c0::a}} {{c::b}} c", {"c"}}}},
        {"an empty deletion", "a{{c1::}}b", {{1, "a[...]b", "ab", {""}}}},
        {"closing braces outside are text", "}} {{c1::x}} ::", {{1, "}} [...] ::", "}} x ::", {"x"}}}},
    };
    // `what` is streamed so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(clozeCards(c.text), c.cards) << c.what;

    // Every card repeats the whole text: 3000 numbers in a text of 6000
    // characters would make 36 MB of cards.
    EXPECT_FALSE(clozeCards(manyDeletions(3000)));
    // 1000 numbers are within the limit and give one card per number; 3000 make `clozeCards` give
    // no result at all, not a shortened list.
    ASSERT_TRUE(clozeCards(manyDeletions(1000)));
    EXPECT_EQ(clozeCards(manyDeletions(1000))->size(), 1000u);
}

TEST(AnkiPackage, ReviewStateOfTheNotesFirstCard) {
    // Both review times are used in two orders below: with the later time first or last,
    // `lastReviewDate` is the same, so the latest review counts whatever its place in the list.
    const long long march5Noon = 1772712000000, march9Noon = 1773057600000;
    struct Case {
        const char* what;
        std::vector<Card> cards;  // of note 1
        std::optional<ImportedStudyState> study;
    };
    // The expected states are built field by field; fields left unset keep `ImportedStudyState`'s
    // defaults.
    ImportedStudyState reviewed;
    reviewed.intervalDays = 12;
    reviewed.timesCorrect = 4;
    reviewed.timesWrong = 1;
    reviewed.lastReviewDate = 20260309;
    ImportedStudyState learning;
    // The learning case gives -600 as its interval, and the expected interval is 0, as the case
    // name says.
    learning.intervalDays = 0;
    learning.timesCorrect = 0;
    learning.timesWrong = 3;
    // Suspension is added to an otherwise reviewed state, so a suspended card keeps its interval,
    // answer counts and review date.
    ImportedStudyState suspendedReview = reviewed;
    suspendedReview.suspended = true;
    // A suspended new card expects only the flag set, not `std::nullopt` as an unsuspended new
    // card does.
    ImportedStudyState suspendedNew;
    suspendedNew.suspended = true;
    const std::vector<Case> cases = {
        {"new", {{1, 0, 0, 0}}, std::nullopt},
        {"review: interval, answers and the latest review",
         {{1, 0, 2, 2, 12, 5, 1, {march9Noon, march5Noon}}}, reviewed},
        {"learning: seconds count as 0; more lapses than reviews", {{1, 0, 1, 1, -600, 2, 3}}, learning},
        {"suspended", {{1, 0, 2, -1, 12, 5, 1, {march5Noon, march9Noon}}}, suspendedReview},
        {"a suspended new card keeps its suspension", {{1, 0, 0, -1}}, suspendedNew},
        {"the lowest ord counts", {{1, 1, 0, 0}, {1, 0, 2, 2, 12, 5, 1, {march9Noon}}}, reviewed},
    };
    // Each case builds its own folder and package, so no card rows from one case reach the next.
    for (const Case& c : cases) {
        TempDir dir;
        Package package(dir);
        // One reversed note gives one card, and its study state comes from the note's card with
        // the lowest ord, whatever order the rows are in.
        const ImportResult result = package.collection({{kReversed, {"q", "a"}}}, c.cards).read();
        ASSERT_TRUE(result.ok()) << c.what << ": " << *result.error;
        ASSERT_EQ(result.cards.size(), 1u) << c.what;
        EXPECT_EQ(result.cards[0].study, c.study) << c.what;
    }
}

// Each cloze card takes the state of the card row with its own ord: ord 0 is new, so card c1 has
// no state; ord 1 gives card c2 its state.
TEST(AnkiPackage, ClozeCardsTakeTheStateOfTheirOwnCard) {
    TempDir dir;
    Package package(dir);
    const ImportResult result =
        package.collection({{kCloze, {"{{c1::a}} {{c2::b}}"}}}, {{1, 0, 0, 0}, {1, 1, 2, 0, 30, 3, 0}}).read();
    ASSERT_EQ(result.cards.size(), 2u);
    EXPECT_FALSE(result.cards[0].study);
    ASSERT_TRUE(result.cards[1].study);
    EXPECT_EQ(result.cards[1].study->intervalDays, 30);
    EXPECT_EQ(result.cards[1].study->timesCorrect, 3);
}

// Media are looked up from the HTML image tag, whatever its attribute case, quoting or entities,
// and from the sound tag; the tags themselves leave the card's text.
TEST(AnkiPackage, WritesTheMediaCardsUseIntoTheMediaFolder) {
    TempDir dir;
    Package package(dir);
    package
        .collection({{kBasic, {R"(<img class="x" SRC='cat &amp; dog.jpg'> Which animals?)", "[sound:answer.mp3]Cat and dog"}},
                     {kBasic, {"[sound:answer.mp3]again", "<img src=\"missing.png\">"}},
                     {kCloze, {"{{c1::Bark}}[sound:bark.ogg]", "<img src=\"cat &amp; dog.jpg\">"}}})
        .file("media", R"({"0": "cat & dog.jpg", "1": "answer.mp3", "2": "unused.gif", "3": "bark.ogg", "4": "missing.png"})")
        .file("0", "JPEG bytes")
        .file("1", "MP3 bytes")
        .file("2", "GIF bytes")
        .file("3", "OGG bytes");
    const ImportResult result = package.read();
    ASSERT_TRUE(result.ok()) << *result.error;
    // Card media paths are absolute paths inside the media folder, so the expected paths are built
    // from the absolute folder.
    const std::string folder = fs::absolute(package.mediaFolder()).string();
    ASSERT_EQ(result.cards.size(), 3u);
    EXPECT_EQ(result.cards[0].question, "Which animals?");
    EXPECT_EQ(result.cards[0].questionPicture, folder + "/cat & dog.jpg");
    EXPECT_EQ(result.cards[0].answer, "Cat and dog");
    EXPECT_EQ(result.cards[0].answerSound, folder + "/answer.mp3");
    EXPECT_EQ(result.cards[1].questionSound, folder + "/answer.mp3");
    // "missing.png" is in the media list but its numbered file "4" is absent: the picture is
    // dropped with a warning and the card still imported.
    EXPECT_EQ(result.cards[1].answerPicture, "");
    EXPECT_EQ(result.cards[2].question, "[...]");
    EXPECT_EQ(result.cards[2].questionSound, folder + "/bark.ogg");
    EXPECT_EQ(result.cards[2].answerPicture, folder + "/cat & dog.jpg");
    EXPECT_EQ(result.warnings,
              Strings{"The picture \"missing.png\" of note 2 could not be read from the package; the card was imported "
                      "without it."});
    // Only media a card uses are written: "unused.gif" is listed and stored but not copied, and
    // each used file is written once however many cards use it.
    EXPECT_EQ(package.mediaFiles(), (Strings{"answer.mp3", "bark.ogg", "cat & dog.jpg"}));
    std::ifstream picture(folder + "/cat & dog.jpg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(picture), {}), "JPEG bytes");
}

// An empty media list leaves each referenced file out, with one warning per file, the picture
// before the sound.
TEST(AnkiPackage, MediaNotInTheListGiveAWarning) {
    TempDir dir;
    Package package(dir);
    const ImportResult result =
        package.collection({{kBasic, {"<img src=\"a.png\">q", "[sound:s.mp3]a"}}}).file("media", "{}").read();
    ASSERT_EQ(result.cards.size(), 1u);
    EXPECT_EQ(result.cards[0].questionPicture, "");
    EXPECT_EQ(result.warnings,
              (Strings{"The picture \"a.png\" of note 1 is not in the package; the card was imported without it.",
                       "The sound \"s.mp3\" of note 1 is not in the package; the card was imported without it."}));
}

TEST(AnkiPackage, RefusesMediaListsThatLeaveTheFolder) {
    // The name "a\\b" is written into the JSON with its backslash escaped, so the parsed name is
    // the single backslash the test names.
    for (const std::string name : {"../x.jpg", "/etc/passwd", "a/b", "a\\b", "..", ""}) {
        TempDir dir;
        Package package(dir);
        package.collection({{kBasic, {"<img src=\"pic.jpg\">q", "a"}}})
            .file("media", R"({"0": "pic.jpg", "1": ")" + (name == "a\\b" ? std::string("a\\\\b") : name) + "\"}")
            .file("0", "picture")
            .file("1", "evil");
        // One unsafe name stops the whole import, even though "pic.jpg" is listed and stored
        // correctly.
        const ImportResult result = package.read();
        ASSERT_FALSE(result.ok()) << name;
        EXPECT_EQ(*result.error,
                  "The package's media list names \"" + name + "\", a path outside the package, so nothing was imported.");
        EXPECT_TRUE(result.cards.empty());
        EXPECT_TRUE(package.mediaFiles().empty()) << name;
        // Walking the whole temporary folder checks that nothing was written beside the files the
        // fixture made itself, such as a file named by a path leading out of the media folder.
        Strings outside;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            outside.push_back(fs::relative(entry.path(), dir.path()).string());
        std::sort(outside.begin(), outside.end());
        EXPECT_EQ(outside, (Strings{"deck.apkg", "media", "stage", "stage/0", "stage/1", "stage/collection.anki21",
                                    "stage/media"}))
            << name;
    }
}

// Each of these failures ends the whole import with one error and no partial cards, skips or
// media.
TEST(AnkiPackage, WholeFileErrors) {
    struct Case {
        const char* what;
        // Each case builds its broken package through the fixture before `read()` is called.
        std::function<void(Package&)> build;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no collection", [](Package& p) { p.file("media", "{}"); },
         "The package holds no collection of cards (collection.anki21b, collection.anki21 or collection.anki2), so "
         "nothing was imported."},
        {"not SQLite", [](Package& p) { p.file("collection.anki21", std::string(4096, 'x')); },
         "The package's collection is not an SQLite database, so nothing was imported."},
        {"no notes table", [](Package& p) { p.database("collection.anki2", "CREATE TABLE cards (id integer);"); },
         "The package's collection has no \"notes\" table, so nothing was imported."},
        {"a table without its columns",
         [](Package& p) {
             // The usual tables are created first, and then "cards" is replaced by a table with
             // only two columns.
             p.database("collection.anki21", kTables + "DROP TABLE cards; CREATE TABLE cards (id integer, nid integer);");
         },
         "The package's collection has a \"cards\" table without the columns it should have, so nothing was imported."},
        {"damaged zstd data",
         [](Package& p) { p.file("collection.anki21b", std::string("\x28\xB5\x2F\xFD", 4) + std::string(200, '\x7F')); },
         "The package's compressed collection is damaged, so nothing was imported."},
        {"only the update note",
         [](Package& p) {
             // A lone collection whose only note asks for an update counts as a package whose
             // newer collection is missing, not as one card.
             p.collection({{kBasic, {"Please update to the latest version, then import the file again.", ""}}}, {},
                          "collection.anki2");
         },
         "The package holds only a note asking to update the program that made it; its newer collection is missing, "
         "so nothing was imported."},
        {"a newer collection named by the meta entry but missing",
         [](Package& p) { p.collection({{kBasic, {"q", "a"}}}, {}, "collection.anki2").file("meta", "\x08\x03"); },
         "The package holds only a note asking to update the program that made it; its newer collection is missing, "
         "so nothing was imported."},
    };
    // A fresh folder per case keeps one case's files from filling in what another case's package
    // lacks.
    for (const Case& c : cases) {
        TempDir caseDir;
        Package package(caseDir);
        c.build(package);
        const ImportResult result = package.read();
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(*result.error, c.error) << c.what;
        EXPECT_TRUE(result.cards.empty() && result.skipped.empty()) << c.what;
        EXPECT_TRUE(package.mediaFiles().empty()) << c.what;
    }
}

// The package is read once first so that a complete ZIP exists to copy and cut.
TEST(AnkiPackage, FilesThatAreNoPackage) {
    TempDir dir;
    Package package(dir);
    package.collection({{kBasic, {"q", "a"}}});
    ASSERT_TRUE(package.read().ok());
    std::string zip;
    {
        std::ifstream in(package.path(), std::ios::binary);
        zip.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Dropping the last 30 bytes of a valid ZIP must be refused as "not a ZIP archive", as plain
    // text is.
    const std::string truncated = dir.write("cut.apkg", zip.substr(0, zip.size() - 30));
    const std::string text = dir.write("text.apkg", "front\tback\n");
    for (const std::string& path : {truncated, text}) {
        const ImportResult result = readAnkiPackage(path, package.mediaFolder());
        ASSERT_FALSE(result.ok()) << path;
        EXPECT_EQ(*result.error,
                  "The file " + path + " is not a flash-card package (it is not a ZIP archive), so nothing was imported.");
    }
    // A file that does not exist gives its own read error, worded differently from the package
    // errors.
    EXPECT_EQ(*readAnkiPackage(dir.file("none.apkg"), package.mediaFolder()).error,
              "The File " + dir.file("none.apkg") + " Cannot Be Read.");
    // A missing media folder and an empty folder name both stop the import before any card is
    // made.
    for (const std::string& folder : {dir.file("no-folder"), std::string()})
        EXPECT_EQ(*readAnkiPackage(package.path(), folder).error,
                  "The collection cannot be unpacked into the folder " + folder + ", so nothing was imported.");
}

// The newest collection is compressed, the older collection beside it holds only the update note,
// and the reader must prefer the newer collection and ignore that note.
TEST(AnkiPackage, ReadsTheNewestCompressedSchema) {
    TempDir dir;
    Package package(dir);
    // Schema 18: note types in their own tables, the kind in a protobuf config (field 1: 1 = cloze).
    package
        .database("collection.sqlite",
                  kTables +
                      "INSERT INTO col VALUES (1, '');"
                      "CREATE TABLE notetypes (id integer primary key, name text, config blob);"
                      "CREATE TABLE fields (ntid integer, ord integer, name text);"
                      "INSERT INTO notetypes VALUES (7, 'Basic', X'1a0461626364'), (8, 'Cloze', X'08011a00');"
                      "INSERT INTO fields VALUES (7, 0, 'Front'), (7, 1, 'Back'), (8, 0, 'Text');"
                      "INSERT INTO notes VALUES (1, 7, CAST(X'3c696d67207372633d22702e706e67223e711f61' AS TEXT), ' Deck::Sub ');"
                      "INSERT INTO notes VALUES (2, 8, '{{c1::x}} y', '');"
                      "INSERT INTO cards VALUES (1, 1, 0, 2, 2, 3, 4, 0), (2, 2, 0, 0, 0, 0, 0, 0);")
        .compress("collection.sqlite", "collection.anki21b")
        .collection({{kBasic, {"Please update to the latest version, then import the file again.", ""}}}, {},
                    "collection.anki2")
        // The media list: one entry per file (field 1: the name), zstd-compressed like the file itself.
        .file("media.proto", std::string("\x0a\x07\x0a\x05p.png", 9))
        .compress("media.proto", "media")
        .file("picture", "PNG bytes")
        .compress("picture", "0")
        .file("meta", "\x08\x03");
    // Reading must pick the compressed collection: the update note's card would otherwise be the
    // only result.
    const ImportResult result = package.read();
    ASSERT_TRUE(result.ok()) << *result.error;
    ImportedCard basic = card("q", "a", "Deck/Sub");
    basic.questionPicture = fs::absolute(package.mediaFolder()).string() + "/p.png";
    basic.study = ImportedStudyState{std::nullopt, 3, 4, 0, 0, false};
    // Note 1's type, "Basic", gives a plain card whose picture comes from its first field; note
    // 2's type is marked as cloze in its config and gives a fill-in card. Note 2's card row gives
    // no study state.
    EXPECT_EQ(result.cards, (Cards{basic, fillIn("[...] y", "x y", {"x"})}));
    EXPECT_TRUE(result.warnings.empty());
    // The compressed media list and the compressed file "0" are both unpacked, so the written
    // picture holds the uncompressed bytes.
    EXPECT_EQ(package.mediaFiles(), Strings{"p.png"});
    std::ifstream picture(basic.questionPicture, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(picture), {}), "PNG bytes");
}

// `parseMediaMap` reads the JSON list; `parseMediaEntries` reads the protobuf list. Both give
// `MediaList::File` pairs of stored file name and media name.
TEST(AnkiMediaList, ParsesJsonAndProtobufLists) {
    // JSON escapes are turned into UTF-8, and an escaped surrogate pair gives one four-byte
    // character.
    const std::optional<MediaList> json = parseMediaMap(R"( {"0": "caf\u00e9.jpg", "1": "a\"b.mp3", "2": "\ud83d\ude00.png"} )");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->files, (std::vector<MediaList::File>{
                               {"0", "caf\xC3\xA9.jpg"}, {"1", "a\"b.mp3"}, {"2", "\xF0\x9F\x98\x80.png"}}));
    EXPECT_FALSE(json->unsafeName);
    // Any malformed map gives no list: an empty text, an array, a value that is not a string, a
    // missing closing brace or colon, or single quotes.
    for (const char* bad : {"", "[]", "{\"0\": 1}", "{\"0\": \"a\"", "{\"0\" \"a\"}", "{'0': 'a'}"})
        EXPECT_FALSE(parseMediaMap(bad)) << bad;

    // Field 255 names the entry; without it the position does.
    const std::string proto = std::string("\x0a\x03\x0a\x01" "a", 5) + std::string("\x0a\x06\x0a\x01" "b\xf8\x0f\x09", 8) +
                              std::string("\x0a\x04\x0a\x02..", 6);
    // Entries without field 255 take their position as their name, so the third entry is "2" even
    // though the second entry took "9".
    const std::optional<MediaList> entries = parseMediaEntries(proto);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->files, (std::vector<MediaList::File>{{"0", "a"}, {"9", "b"}, {"2", ".."}}));
    // An unsafe name does not fail parsing; it is kept in `unsafeName` so that `read()` can refuse
    // the whole package with its error.
    EXPECT_EQ(entries->unsafeName, "..");
    // A truncated entry makes the whole list unreadable rather than skipping that entry.
    EXPECT_FALSE(parseMediaEntries(std::string("\x0a\x09\x0a\x01", 4)));
}
