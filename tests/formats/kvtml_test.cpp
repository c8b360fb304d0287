/*
 * Tests readKvtml, readKvtmlFile, writeKvtml and writeKvtmlFile through table-driven cases. Small
 * helpers build version 2 documents and entries as strings, the reader parses them with a base
 * folder, and each result's cards, skipped rows and warnings are compared with expected values.
 * The reading cases cover text normalisation, language choice, grades, nested lessons, refused
 * inputs, entity declarations that must stay unexpanded, media paths and size limits. The writing
 * cases check one exact document, then feed the writer's output back to the reader, so that what
 * is written comes back equal or loses only what XML cannot carry.
 */
#include "formats/kvtml_reader.h"
#include "formats/kvtml_writer.h"

#include "support/imported_cards.h"
#include "support/temp_dir.h"
#include "util/encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Cards = std::vector<ImportedCard>;
using Skips = std::vector<SkippedRow>;
using Texts = std::vector<std::string>;

// A version 2 document with two languages around `entries` and `lessons`.
std::string document(const std::string& entries, const std::string& lessons = "",
                     const std::string& identifiers = "<identifier id=\"0\"/><identifier id=\"1\"/>") {
    // The lessons block is added only when lessons is non-empty, so most cases read a file with no
    // lessons element. The default identifiers declare languages 0 and 1, the ids entry() uses.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>" + identifiers +
           "</identifiers><entries>" + entries + "</entries>" +
           (lessons.empty() ? "" : "<lessons>" + lessons + "</lessons>") + "</kvtml>";
}

// Translation 0 holds the question and translation 1 the answer. more0 and more1 are raw XML
// appended after each text, used for comments, grades, images and sounds. Texts are inserted
// unescaped, so callers write entities or markup themselves.
std::string entry(int id, const std::string& question, const std::string& answer, const std::string& more0 = "",
                  const std::string& more1 = "") {
    return "<entry id=\"" + std::to_string(id) + "\"><translation id=\"0\"><text>" + question + "</text>" + more0 +
           "</translation><translation id=\"1\"><text>" + answer + "</text>" + more1 + "</translation></entry>";
}

// Takes the card by value and returns the changed copy, so it can be nested inline in the
// expected-card initialisers.
ImportedCard withNotes(ImportedCard c, Texts hints, Texts comments) {
    c.hints = std::move(hints);
    c.comments = std::move(comments);
    return c;
}

// The fields of ImportedStudyState are filled by position: grade, an unset second field, right
// count, wrong count, the date as an eight-digit year-month-day number, and false. The reader's
// results are compared against these, so the order must match the struct.
ImportedCard withStudy(ImportedCard c, std::optional<int> grade, int right, int wrong, int date) {
    c.study = ImportedStudyState{grade, std::nullopt, right, wrong, date, false};
    return c;
}

// One table row: a label for SCOPED_TRACE, the input bytes, and the cards, skipped rows and
// warnings the reader must return. skipped and warnings default to empty, so most rows also assert
// that nothing was skipped or warned.
struct ReadCase {
    const char* what;
    std::string bytes;
    Cards cards;
    Skips skipped = {};
    Texts warnings = {};
};

}  // namespace

// The skipped-row numbers count entries from 1 in document order and ignore the id attribute.
// Entries with ids 1 to 4 in the skip row are therefore reported as 2 to 5, and the entry with id
// "a" in the lesson row is reported as 1.
TEST(KvtmlReader, ReadsEntriesFromTable) {
    // Worked grades: on the answer side, count 5 with errorcount 2 gives 3 right and 2 wrong. On
    // the question side, a grade of 12 is clamped to 7, count 1 below errorcount 4 gives 0 right,
    // and an unreadable date gives 0. A grade of -3 becomes 0, and an empty grade element leaves
    // the grade unset. With languages 7, 5 and 2 declared, the two lowest, 2 and 5, become
    // question and answer.
    const ReadCase cases[] = {
        {"texts, entities and non-ASCII",
         document(entry(0, "caf\xC3\xA9 &amp; &lt;tea&gt; &#x263A;", " two  blanks \n")),
         {card("caf\xC3\xA9 & <tea> \xE2\x98\xBA", " two  blanks \n")}},
        {"line ends become \\n, CDATA and split text joined",
         document(entry(0, "a\r\nb\rc&#13;d", "<![CDATA[<b>]]>x<!-- note -->y")), {card("a\nb\nc\nd", "<b>xy")}},
        {"whitespace-only text kept", document(entry(0, "   ", "\t")), {card("   ", "\t")}},
        {"control characters dropped, bad UTF-8 replaced", document(entry(0, "a&#1;b\x01" "c", "\xFF" "d")),
         {card("abc", "\xEF\xBF\xBD" "d")}},
        {"one side empty is a card", document(entry(0, "", "a") + entry(1, "q", "")), {card("", "a"), card("q", "")}},
        {"comments: question side is the hint, answer side the comment",
         document(entry(0, "q", "a", "<comment>hint &amp; more</comment>", "<comment>line 1\nline 2</comment>") +
                  entry(1, "q2", "a2", "<comment></comment>")),
         {withNotes(card("q", "a"), {"hint & more"}, {"line 1\nline 2"}), card("q2", "a2")}},
        {"missing translations and empty entries skipped",
         document(entry(0, "q", "a") +
                  "<entry id=\"1\"><translation id=\"0\"><text>only</text></translation></entry>"
                  "<entry id=\"2\"><translation id=\"1\"><text>only</text></translation></entry>"
                  "<entry id=\"3\"/>" + entry(4, "", "") + entry(5, "q5", "a5")),
         {card("q", "a"), card("q5", "a5")},
         {{2, "Entry 2 has no second translation; a card needs a question and an answer."},
          {3, "Entry 3 has no first translation; a card needs a question and an answer."},
          {4, "Entry 4 has neither a first nor a second translation; a card needs a question and an answer."},
          {5, "Entry 5 has no text in either translation; a card needs a question or an answer."}}},
        {"the two lowest declared languages, whatever their order",
         document("<entry id=\"0\"><translation id=\"7\"><text>seven</text></translation>"
                  "<translation id=\"2\"><text>two</text></translation>"
                  "<translation id=\"5\"><text>five</text></translation></entry>",
                  "", "<identifier id=\"7\"/><identifier id=\"5\"/><identifier id=\"2\"/>"),
         {card("two", "five")}},
        {"no identifiers: languages 0 and 1", "<kvtml version=\"2.0\"><entries>" + entry(0, "q", "a") +
                                                  "</entries></kvtml>",
         {card("q", "a")}},
        {"grade of the answer side",
         document(entry(0, "q", "a", "<grade><currentgrade>2</currentgrade><count>9</count></grade>",
                        "<grade><pregrade>0</pregrade><currentgrade>3</currentgrade><count>5</count>"
                        "<errorcount>2</errorcount><date>2009-05-05T15:13:40</date></grade>")),
         {withStudy(card("q", "a"), 3, 3, 2, 20090505)}},
        {"grade of the question side when the answer has none, clamped and odd values",
         document(entry(0, "q", "a", "<grade><currentgrade>12</currentgrade><count>1</count><errorcount>4</errorcount>"
                                     "<date>yesterday</date></grade>") +
                  entry(1, "q", "a", "", "<grade><currentgrade>-3</currentgrade></grade>") +
                  entry(2, "q", "a", "", "<grade/>")),
         {withStudy(card("q", "a"), 7, 0, 4, 0), withStudy(card("q", "a"), 0, 0, 0, 0),
          withStudy(card("q", "a"), std::nullopt, 0, 0, 0)}},
        {"nested lessons, first lesson wins, unlisted entries have none",
         document(entry(0, "q0", "a0") + entry(1, "q1", "a1") + entry(2, "q2", "a2") + entry(3, "q3", "a3"),
                  "<container><name>Verbs</name><container><name>Irregular</name><entry id=\"1\"/>"
                  "<container><name>Strong</name><entry id=\"2\"/></container></container>"
                  "<entry id=\"0\"/><entry id=\"1\"/><entry id=\"99\"/></container>"
                  "<container><name>Nouns &amp; more</name><entry id=\"0\"/></container>"),
         {card("q0", "a0", "Verbs"), card("q1", "a1", "Verbs/Irregular"), card("q2", "a2", "Verbs/Irregular/Strong"),
          card("q3", "a3")}},
        {"a lesson may list a skipped entry", document("<entry id=\"a\"/>" + entry(7, "q", "a"),
                                                       "<container><name>L</name><entry id=\"a\"/>"
                                                       "<entry id=\"7\"/></container>"),
         {card("q", "a", "L")},
         {{1, "Entry 1 has neither a first nor a second translation; a card needs a question and an answer."}}},
        {"entities of the document type are never expanded",
         "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY a \"AAAAAAAAAA\"><!ENTITY b \"&a;&a;&a;&a;&a;\">"
         "<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><kvtml version=\"2.0\"><entries>" +
             entry(0, "&b;", "&secret;") + "</entries></kvtml>",
         {card("&b;", "&secret;")}},
    };
    // Every row is read with base folder "/" and must parse without an error before anything else
    // is compared. ASSERT returns from the whole test, so a failing row hides the rows after it.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = readKvtml(c.bytes, "/");
        // The streamed message dereferences error only when the assertion fails, which is exactly
        // when it holds a value.
        ASSERT_FALSE(result.error) << *result.error;
        // In the lesson row, entry 1 is listed under Irregular before it is listed directly under
        // Verbs, and entry 0 under Verbs before Nouns. The first listing in document order
        // therefore sets the category, and id 99 names no entry and is ignored.
        EXPECT_EQ(result.cards, c.cards);
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.warnings, c.warnings);
    }
}

// Each input must produce an error starting with the given text. Prefixes let the truncated row
// ignore the byte offset the parser reports. Empty input and plain text report the offset where no
// element was found: 0, and 4 for the four bytes of "q\ta\n".
TEST(KvtmlReader, RefusesFilesThatAreNotVersion2Vocabulary) {
    // Dropping the last 20 bytes cuts into the closing tags, so the parser reports a tag mismatch
    // rather than a missing element.
    const std::string whole = document(entry(0, "q", "a"));
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"", "The file is not a vocabulary file: No document element found at byte 0."},
        {"q\ta\n", "The file is not a vocabulary file: No document element found at byte 4."},
        {whole.substr(0, whole.size() - 20), "The file is not a vocabulary file: Start-end tags mismatch at byte "},
        {"<html><body/></html>", "The file is not a vocabulary file: it does not start with <kvtml>."},
        {"<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\"><kvtml encoding=\"UTF-8\" cols=\"2\">"
         "<e><o>q</o><t>a</t></e></kvtml>",
         "This is a KVTML 1 file; only version 2 files can be imported."},
        {"<kvtml version=\"1.0\"/>", "This is a KVTML 1 file; only version 2 files can be imported."},
        {"<kvtml version=\"3.0\"/>", "This is a KVTML 3.0 file; only version 2 files can be imported."},
    };
    // Besides the message, a refused file must yield no cards and no skipped rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const ImportResult result = readKvtml(c.bytes, "/");
        ASSERT_TRUE(result.error);
        EXPECT_TRUE(result.error->starts_with(c.error)) << *result.error;
        EXPECT_TRUE(result.cards.empty() && result.skipped.empty());
    }
}

TEST(KvtmlReader, EntityAttacksBringNeitherHugeTextsNorOtherFiles) {
    // "Billion laughs": ten levels of ten references each, used in a text and
    // in a lesson name; and an external entity naming /etc/passwd, in the text,
    // the comment and as a parameter entity.
    std::string declarations = "<!ENTITY lol0 \"lol\">";
    // lol0 is the only plain text. Each later level holds ten references to the level below, so
    // lol9 would stand for 10^9 copies of a three-byte string.
    for (int level = 1; level <= 9; ++level) {
        declarations += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int n = 0; n < 10; ++n) declarations += "&lol" + std::to_string(level - 1) + ";";
        declarations += "\">";
    }
    // The parameter entity is both declared and referenced inside the internal subset, so the
    // document must still parse with that reference left unloaded.
    declarations += "<!ENTITY passwd SYSTEM \"file:///etc/passwd\"><!ENTITY % remote SYSTEM \"file:///etc/passwd\"> %remote;";
    const std::string bytes = "<?xml version=\"1.0\"?><!DOCTYPE kvtml [" + declarations +
                              "]><kvtml version=\"2.0\"><entries>" +
                              entry(0, "&lol9;", "&passwd;", "<comment>&passwd;&lol9;</comment>") +
                              "</entries><lessons><container><name>&lol9;</name><entry id=\"0\"/></container>"
                              "</lessons></kvtml>";
    // The result must be one card whose text, hint and lesson name all keep the references
    // verbatim. The category check shows that lesson names get the same treatment as entry texts.
    const ImportResult result = readKvtml(bytes, "/");
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_EQ(result.cards.size(), 1u);
    const ImportedCard& c = result.cards[0];
    EXPECT_EQ(c.question, "&lol9;");
    EXPECT_EQ(c.answer, "&passwd;");
    EXPECT_EQ(c.hints, Texts{"&passwd;&lol9;"});
    EXPECT_EQ(c.category, "&lol9;");
}

// Media paths are resolved against the folder given to readKvtml: relative names, absolute paths,
// file URLs and dot segments all reach the written files. Each unresolved path leaves its field
// empty and adds one warning naming the text as written and the entry's 1-based position. The
// warnings come in entry order, with the question side before the answer side.
TEST(KvtmlReader, ResolvesPicturesAndSounds) {
    TempDir dir;
    const std::string picture = dir.write("pic one.png", "png");
    // media/folder exists but is a directory, so as a picture it is reported as not found.
    std::filesystem::create_directories(dir.file("media/folder"));
    // The file name contains a literal "%20". The file URL spells it as %2520, which decodes once
    // to %20, while the relative path media/../media/s%20.wav is taken without decoding. Both must
    // name this same file.
    const std::string sound = dir.write("media/s%20.wav", "wav");
    const std::string bytes = document(
        entry(0, "q", "a", "<image>pic one.png</image><sound>file://" + dir.path() + "/media/s%2520.wav</sound>",
              "<image>" + picture + "</image><sound>media/../media/s%20.wav</sound>") +
        entry(1, "q", "a", "<image>missing.png</image><sound>http://example.com/s.mp3</sound>",
              "<image>media/folder</image><sound>file://otherhost/s.wav</sound>") +
        entry(2, "q", "a", "<image>file://LOCALHOST" + picture + "</image>",
              "<image>file://localhost.example" + picture + "</image>"));
    const ImportResult result = readKvtml(bytes, dir.path());
    ASSERT_EQ(result.cards.size(), 3u);
    // The host match is case-insensitive: LOCALHOST is accepted. localhost.example is a different
    // host, so that URL is refused even though the path after it exists.
    EXPECT_EQ(result.cards[2].questionPicture, picture);
    EXPECT_EQ(result.cards[2].answerPicture, "");
    const ImportedCard& found = result.cards[0];
    EXPECT_EQ(found.questionPicture, picture);
    EXPECT_EQ(found.questionSound, sound);
    EXPECT_EQ(found.answerPicture, picture);
    EXPECT_EQ(found.answerSound, sound);
    const ImportedCard& missing = result.cards[1];
    EXPECT_EQ(missing.questionPicture + missing.questionSound + missing.answerPicture + missing.answerSound, "");
    EXPECT_EQ(result.warnings,
              (Texts{"The picture \"missing.png\" of entry 2 was not found; the card was imported without it.",
                     "The sound \"http://example.com/s.mp3\" of entry 2 is not a file on this computer; the card was "
                     "imported without it.",
                     "The picture \"media/folder\" of entry 2 was not found; the card was imported without it.",
                     "The sound \"file://otherhost/s.wav\" of entry 2 was not found; the card was imported without "
                     "it.",
                     "The picture \"file://localhost.example" + picture +
                         "\" of entry 3 was not found; the card was imported without it."}));
}

// readKvtmlFile resolves media against the file's own folder, so the bare name p.png finds the
// picture written beside it.
TEST(KvtmlReader, ReadsFilesWithTheirFolderAndRefusesOthers) {
    TempDir dir;
    const std::string picture = dir.write("p.png", "png");
    const std::string path = dir.write("words.kvtml", document(entry(0, "q", "a", "<image>p.png</image>")));
    const ImportResult result = readKvtmlFile(path);
    ASSERT_EQ(result.cards.size(), 1u);
    EXPECT_EQ(result.cards[0].questionPicture, picture);

    // A path that does not exist gives an error naming that path, with this exact wording.
    EXPECT_EQ(readKvtmlFile(dir.file("none.kvtml")).error, "The File " + dir.file("none.kvtml") + " Cannot Be Read.");
    // The input is only blanks, yet the size message is expected, not a parse message. The size
    // check must therefore run before parsing, for anything one byte past kMaxKvtmlFileBytes.
    EXPECT_EQ(readKvtml(std::string(kMaxKvtmlFileBytes + 1, ' '), "/").error,
              "The file is larger than 256 MB and cannot be imported.");
}

TEST(KvtmlReader, DeepAndLongLessonsStayLinear) {
    // 100,000 nested lessons with an entry in the deepest and one in the first:
    // no stack overflow, and the long path is cut at a character.
    std::string lessons;
    // Each lesson name is a two-byte sequence, so each path segment with its slash takes three
    // bytes. Cutting at kMaxKvtmlCategoryBytes may land inside a sequence, so the result may be up
    // to three bytes short but must stay valid UTF-8.
    for (int n = 0; n < 100000; ++n) lessons += "<container><name>\xC3\xA9</name>";
    lessons += "<entry id=\"0\"/>";
    for (int n = 0; n < 100000; ++n) lessons += "</container>";
    // The nesting builds a path far longer than the limit, and the reader must walk it without
    // recursion deep enough to overflow.
    const ImportResult result = readKvtml(document(entry(0, "q", "a"), lessons), "/");
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.cards.size(), 1u);
    const std::string& category = result.cards[0].category;
    EXPECT_LE(category.size(), kMaxKvtmlCategoryBytes);
    EXPECT_GE(category.size(), kMaxKvtmlCategoryBytes - 3);
    EXPECT_TRUE(category.starts_with("\xC3\xA9/\xC3\xA9/"));
    EXPECT_TRUE(isValidUtf8(category));
    // The cut is reported as one warning naming the byte limit.
    EXPECT_EQ(result.warnings,
              Texts{"Some lessons are nested so deep or named so long that their category was cut to 1024 bytes."});
}

// The output is fixed exactly. Hints are joined with newlines into the question-side comment, and
// comments go into the answer-side comment. Grades go on the answer side with count equal to right
// plus wrong (4 + 1 = 5). A media path inside the base folder is written relative to it, while one
// outside stays absolute. Fill-in answers are joined with "; ", and categories become nested
// containers. The grade-0 card with no counts writes no grade element.
TEST(KvtmlWriter, WritesTheExpectedDocument) {
    ImportedCard first = withStudy(withNotes(card("to go", "gehen <ging> & gegangen", "Verbs/Irregular"),
                                             {"strong", "verb"}, {"a \"comment\""}),
                                   3, 4, 1, 20240229);
    first.questionPicture = "/data/words/go.png";
    first.answerSound = "/elsewhere/gehen.ogg";
    ImportedCard fillIn = card("Der ___ ist rot.", "", "Verbs");
    fillIn.type = QuestionType::FillIn;
    fillIn.fillIns = {"Apfel", "Ball"};
    // Lessons list entries by position in this vector: card 0 under Irregular and card 2 under
    // Verbs. The card without a category appears in no container.
    const Cards cards = {first, card("house", "Haus"), fillIn, withStudy(card("q", "a"), 0, 0, 0, 20240101)};
    const std::string expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
  <information>
    <generator>Kardomat</generator>
    <title>German &amp; more</title>
  </information>
  <identifiers>
    <identifier id="0">
      <name>English</name>
    </identifier>
    <identifier id="1">
      <name>German</name>
    </identifier>
  </identifiers>
  <entries>
    <entry id="0">
      <translation id="0">
        <text>to go</text>
        <comment>strong
verb</comment>
        <image>go.png</image>
      </translation>
      <translation id="1">
        <text>gehen &lt;ging&gt; &amp; gegangen</text>
        <grade>
          <currentgrade>3</currentgrade>
          <count>5</count>
          <errorcount>1</errorcount>
          <date>2024-02-29T00:00:00</date>
        </grade>
        <comment>a "comment"</comment>
        <sound>/elsewhere/gehen.ogg</sound>
      </translation>
    </entry>
    <entry id="1">
      <translation id="0">
        <text>house</text>
      </translation>
      <translation id="1">
        <text>Haus</text>
      </translation>
    </entry>
    <entry id="2">
      <translation id="0">
        <text>Der ___ ist rot.</text>
      </translation>
      <translation id="1">
        <text>Apfel; Ball</text>
      </translation>
    </entry>
    <entry id="3">
      <translation id="0">
        <text>q</text>
      </translation>
      <translation id="1">
        <text>a</text>
      </translation>
    </entry>
  </entries>
  <lessons>
    <container>
      <name>Verbs</name>
      <inpractice>true</inpractice>
      <container>
        <name>Irregular</name>
        <inpractice>true</inpractice>
        <entry id="0"/>
      </container>
      <entry id="2"/>
    </container>
  </lessons>
</kvtml>
)";
    // The options give, in order, the title, the two language names and the base folder that media
    // paths are made relative to.
    EXPECT_EQ(writeKvtml(cards, {"German & more", "English", "German", "/data/words/"}), expected);
}

// Every text passes through question, answer, category, hint and comment, with a study state that
// changes per row, and must come back equal. The written form must therefore preserve whitespace,
// line breaks, CDATA markers, entity-like text, comment-like text and slashes in categories.
TEST(KvtmlWriter, WhatIsWrittenReadsBackByteForByte) {
    const Texts texts = {
        " leading and trailing ", "\n", "line 1\nline 2\n", "a < b && c > d", "100% ^ $#$! \"quoted\" 'single'",
        "]]> <![CDATA[ x", "&amp; &lt; &#65; &unknown;", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87",
        "\t tab \t", "<!-- not a comment -->", "/", "a/b//c/", "",
    };
    Cards cards;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        const std::string& text = texts[n];
        // The answer is the text from the other end of the list, so the empty text is tested once
        // as an answer and once as a question.
        ImportedCard c = card(text, texts[texts.size() - 1 - n], text);
        if (!text.empty()) c.hints = {text};
        if (!text.empty()) c.comments = {text + "!"};
        if (c.question.empty() && c.answer.empty()) c.answer = "x";
        // Grades cycle 0 to 7 with n % 8, and each row gets its own right count and date. wrong is
        // 1 in every row, so the grade-0 rows still carry counts.
        c.study = ImportedStudyState{int(n % 8), std::nullopt, int(n), 1, 20240100 + int(n) + 1, false};
        cards.push_back(std::move(c));
    }
    // The output is written with default options and read with base folder "/". No skip and no
    // warning may appear, so every card must read back complete.
    const ImportResult result = readKvtml(writeKvtml(cards, {}), "/");
    ASSERT_FALSE(result.error);
    EXPECT_TRUE(result.skipped.empty() && result.warnings.empty());
    EXPECT_EQ(result.cards, cards);
}

TEST(KvtmlWriter, DropsWhatXmlCannotHoldAndWritesFilesWhole) {
    // The question holds two control bytes and both kinds of line end; the answer starts with a
    // byte that is not valid UTF-8.
    const Cards cards = {card("a\x01" "b\x1F" "c\r\nd\re", "\x80 ok")};
    const ImportResult result = readKvtml(writeKvtml(cards, {}), "/");
    ASSERT_EQ(result.cards.size(), 1u);
    // Control bytes 0x01 and 0x1F vanish, and both CR LF and a lone CR become LF.
    EXPECT_EQ(result.cards[0].question, "abc\nd\ne");
    // The stray 0x80 byte comes back as the same replacement sequence the reader uses for bad
    // UTF-8.
    EXPECT_EQ(result.cards[0].answer, "\xEF\xBF\xBD ok");

    TempDir dir;
    std::filesystem::create_directories(dir.file("pics"));
    const std::string picture = dir.write("pics/a:b.png", "png");
    ImportedCard withPicture = card("q", "a");
    withPicture.answerPicture = picture;
    ASSERT_TRUE(writeKvtmlFile(dir.file("out.kvtml"), {withPicture}, {"", "Q", "A", dir.path()}));
    // A picture inside the base folder is written as a relative path with a leading "./". Reading
    // the file back resolves it to the same absolute path.
    EXPECT_NE(dir.read("out.kvtml").find("<image>./pics/a:b.png</image>"), std::string::npos);
    EXPECT_EQ(readKvtmlFile(dir.file("out.kvtml")).cards, Cards{withPicture});
    // Writing into a folder that does not exist must report failure by returning false.
    EXPECT_FALSE(writeKvtmlFile(dir.file("no/such/folder/out.kvtml"), cards, {}));
}
