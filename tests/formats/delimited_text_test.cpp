/*
 * Tests the delimited-text card format. readDelimitedText takes raw bytes and a file name and
 * returns cards, skipped rows with their line numbers, warnings, or an error that imports nothing.
 * writeDelimitedText emits a block of '#' header lines followed by the rows. The round-trip test
 * checks that the reader turns the writer's output back into the same cards, and that writing them
 * again gives the same text. The file wrappers are checked for a missing directory and a missing
 * file.
 */
#include "formats/delimited_text_reader.h"
#include "formats/delimited_text_writer.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cards = std::vector<ImportedCard>;
using Skips = std::vector<SkippedRow>;

// Raw bytes plus a file name, whose extension can choose the separator. The expected cards are
// {question, answer, category}; skipped rows and warnings default to none.
struct ReadCase {
    const char* what;
    std::string bytes;
    std::string fileName;
    Cards cards;
    Skips skipped = {};
    std::vector<std::string> warnings = {};
};

}  // namespace

TEST(DelimitedTextReader, ReadsCardsFromTable) {
    // From the cases: a #separator header wins over the extension, and .csv means comma in any
    // case. Otherwise tab is preferred over comma, and comma over semicolon. Bytes that are not
    // UTF-8 are read as Windows-1252 with a warning. Header lines count only before the data, and
    // only with a known key. The tags column and #columns "Tags" take the first tag as category.
    // The HTML guess is made per field, so a field without a tag keeps its entities.
    const ReadCase cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "caf\xC3\xA9\tcoffee\n", "a.txt", {{"caf\xC3\xA9", "coffee", ""}}},
        {"UTF-8 without a byte-order mark", "caf\xC3\xA9\tcoffee", "a.tsv", {{"caf\xC3\xA9", "coffee", ""}}},
        {"Windows-1252", "caf\xE9\t\x80 5\r\n", "a.tsv", {{"caf\xC3\xA9", "\xE2\x82\xAC 5", ""}}, {},
         {"The file is not UTF-8 text; it was read as Windows-1252."}},
        {"a third column is the category", "q,a,Verbs\n", "a.csv", {{"q", "a", "Verbs"}}},
        {"extension .csv: comma", "q\t1,a\n", "deck.CSV", {{"q\t1", "a", ""}}},
        {"guessed: tab before comma", "q,1\ta\n", "a.txt", {{"q,1", "a", ""}}},
        {"guessed: comma", "q,a\n", "a.txt", {{"q", "a", ""}}},
        {"guessed: semicolon", "q;a\n", "", {{"q", "a", ""}}},
        {"separator header by name", "#separator:Pipe\nq|a\n", "a.csv", {{"q", "a", ""}}},
        {"separator header by character", "#separator:;\nq;a,b\n", "a.csv", {{"q", "a,b", ""}}},
        {"separator header: space", "#separator:space\nq \"a b\"\n", "a.tsv", {{"q", "a b", ""}}},
        {"separator header: tab character", "#separator:\t\nq\ta\n", "a.csv", {{"q", "a", ""}}},
        {"unknown separator", "#separator:dash\nq\ta\n", "a.tsv", {{"q", "a", ""}}, {},
         {"The separator \"dash\" named in the header is not known; the file was read with tabs instead."}},
        {"other header lines ignored", "#notetype:Basic\n#deck:Words\nq\ta\n", "a.tsv", {{"q", "a", ""}}},
        {"a # line without a key is data", "#1\tone\n", "a.tsv", {{"#1", "one", ""}}},
        {"a # line after the data is data", "q\ta\n#separator:comma\tx\n", "a.tsv",
         {{"q", "a", ""}, {"#separator:comma", "x", ""}}},
        {"quoted separators and line breaks", "\"a,b\",\"line 1\r\nline 2\"\n", "a.csv", {{"a,b", "line 1\nline 2", ""}}},
        {"doubled quotes inside quotes", "\"say \"\"hi\"\"\"\t\"\"\"\"\n", "a.tsv", {{"say \"hi\"", "\"", ""}}},
        {"quotes inside an unquoted field are text", "5\" long\ta\"b\n", "a.tsv", {{"5\" long", "a\"b", ""}}},
        {"one column and empty rows", "q\ta\nalone\n\n\t\n\r\nq2\ta2", "a.tsv",
         {{"q", "a", ""}, {"q2", "a2", ""}},
         {{2, "Line 2 has only one column; a card needs a question and an answer."},
          {4, "Line 4 has neither a question nor an answer."}}},
        {"skipped rows count lines inside quotes", "\"a\nb\"\tc\nalone\n", "a.tsv", {{"a\nb", "c", ""}},
         {{3, "Line 3 has only one column; a card needs a question and an answer."}}},
        {"columns header by name", "#columns:Tags\tBack\tFront\nt1 t2\tanswer\tquestion\n", "a.tsv",
         {{"question", "answer", "t1"}}},
        {"columns header: Category is whole", "#separator:comma\n#columns:question,ANSWER,category\nq,a,Irregular verbs\n",
         "a.txt", {{"q", "a", "Irregular verbs"}}},
        {"columns header without known names", "#columns:Word\tMeaning\tNote\nq\ta\tn\n", "a.tsv", {{"q", "a", ""}}},
        {"columns header puts the answer far", "#columns:Front\tX\tY\tBack\nq\tx\n", "a.tsv", {},
         {{2, "Line 2 has only 2 columns; the question and the answer are in columns 1 and 4."}}},
        {"tags column", "#tags column:4\nq\ta\tx\t  nouns animals\n", "a.tsv", {{"q", "a", "nouns"}}},
        {"bad tags column", "#tags column:two\nq\ta\n", "a.tsv", {{"q", "a", ""}}, {},
         {"The tags column \"two\" named in the header is not a column number; it was ignored."}},
        {"html on", "#html:true\na<br>b &lt;c&gt;\t<div>one</div><div>two</div>\n", "a.tsv",
         {{"a\nb <c>", "one\ntwo", ""}}},
        {"html off keeps tags", "#html:false\na<br>b &amp;\tx\n", "a.tsv", {{"a<br>b &amp;", "x", ""}}},
        {"html guessed from a tag", "<b>bold</b> &amp; more\ta < b &amp; c\n", "a.tsv",
         {{"bold & more", "a < b &amp; c", ""}}},
    };
    // Each case is labelled in the failure message by its description.
    for (const ReadCase& c : cases) {
        const ImportResult result = readDelimitedText(c.bytes, c.fileName);
        EXPECT_FALSE(result.error) << c.what;
        EXPECT_EQ(result.cards, c.cards) << c.what;
        EXPECT_EQ(result.skipped, c.skipped) << c.what;
        EXPECT_EQ(result.warnings, c.warnings) << c.what;
    }
}

TEST(DelimitedTextReader, AQuoteThatNeverClosesImportsNothing) {
    const ImportResult result = readDelimitedText("q,a\nalone\n\"open,a\nmore,rows\nand more\n", "a.csv");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, "The quote that opens in line 3 is never closed, so nothing was imported.");
    EXPECT_TRUE(result.cards.empty());
    EXPECT_TRUE(result.skipped.empty());

    // The line where the quote opens, not where its row starts.
    EXPECT_EQ(readDelimitedText("\"a\nb\",\"c\n", "a.csv").error,
              "The quote that opens in line 2 is never closed, so nothing was imported.");
}

TEST(DelimitedTextReader, TurnsHtmlIntoPlainText) {
    const struct {
        std::string html, text;
    } cases[] = {
        {"a<br>b<BR/>c<br />d", "a\nb\nc\nd"},
        {"<div>a</div><div><br></div><div>b</div>", "a\n\nb"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"<ul><li>x</li><li>y</li></ul>", "x\ny"},
        {"<span style=\"color: red\">red</span> <i>it</i>", "red it"},
        {"&amp; &lt; &gt; &quot; &#39; &nbsp;|", "& < > \" '  |"},
        {"&#233;&#xE9;&#X20AC;&#128512;", "\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"&#0;&#xD800;&#1114112;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"&amp;lt; stays &lt;", "&lt; stays <"},
        {"&unknown; &amp &#xZZ; &", "&unknown; &amp &#xZZ; &"},
        {"a < b and <3 and <x", "a < b and <3 and <x"},
        {"<!-- note -->text", "text"},
    };
    for (const auto& c : cases) EXPECT_EQ(htmlToPlainText(c.html), c.text) << c.html;
}

TEST(DelimitedTextReader, ReadsAHundredThousandLines) {
    std::string bytes = "#separator:comma\n";
    const int lines = 100000;
    // Odd rows are quoted and contain doubled quotes, so quoting is exercised across the whole
    // large input.
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i);
        bytes += i % 2 ? "q" + n + ",\"a" + n + ", \"\"quoted\"\"\"\n" : "q" + n + ",a" + n + "\n";
    }
    const ImportResult result = readDelimitedText(bytes, "big.txt");
    ASSERT_EQ(result.cards.size(), std::size_t(lines));
    EXPECT_EQ(result.cards[0], (ImportedCard{"q0", "a0", ""}));
    EXPECT_EQ(result.cards[lines - 1], (ImportedCard{"q99999", "a99999, \"quoted\"", ""}));
    EXPECT_TRUE(result.skipped.empty());
}

TEST(DelimitedTextWriter, WritesTheHeaderAndQuotesWhatNeedsIt) {
    // Fields are quoted when they start with '#', contain the separator, a quote or a line break,
    // or begin with a space. A tab inside a comma-separated field is left unquoted.
    const Cards cards = {{"#1", "a,b", "Verbs"}, {"say \"hi\"", " lead", ""}, {"two\nlines", "tab\there", ""}};
    EXPECT_EQ(writeDelimitedText(cards, TextSeparator::Comma),
              "#separator:comma\n#html:false\n#columns:Question,Answer,Category\n"
              "\"#1\",\"a,b\",Verbs\n"
              "\"say \"\"hi\"\"\",\" lead\",\n"
              "\"two\nlines\",tab\there,\n");
    // The single tab-separated card without a category gets no #columns line and no third field.
    EXPECT_EQ(writeDelimitedText({{"q", "a", ""}}, TextSeparator::Tab), "#separator:tab\n#html:false\nq\ta\n");
}

TEST(DelimitedTextWriter, RoundTripKeepsEveryText) {
    const Cards cards = {
        // First, right after the header block: must not be read as a header line.
        {"#separator:comma", "#html:true", "#"},
        {"a$#$!b", "100 %", "<Cat>"},
        {"<b>not html</b>", "x^2 &amp; y", ""},
        {"\"quoted\"", "\"", "a \"b\" c"},
        {"tab\there", "comma, here", "semi;colon|pipe"},
        {"line 1\nline 2\n", "\n", "multi\nline"},
        {" leading", "trailing ", "\t"},
        {"", "only an answer", ""},
        {"only a question", "", ""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xBC\xC3\xB6", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"\xEF\xBB\xBF" "bom", "&nbsp;&#39;", "%1"},
    };
    // Reading under the name "any.txt" means the separator comes from the written header, not from
    // the extension.
    for (const TextSeparator separator : {TextSeparator::Tab, TextSeparator::Comma}) {
        const std::string written = writeDelimitedText(cards, separator);
        const ImportResult again = readDelimitedText(written, "any.txt");
        EXPECT_FALSE(again.error);
        EXPECT_EQ(again.cards, cards) << written;
        EXPECT_TRUE(again.skipped.empty());
        EXPECT_TRUE(again.warnings.empty());
        // Import, export, import: the second file is the first one.
        EXPECT_EQ(writeDelimitedText(again.cards, separator), written);
    }
}

TEST(DelimitedTextFiles, ReadAndWriteOnlyTheNamedFile) {
    TempDir dir;
    const Cards cards = {{"q", "a", "c"}};
    ASSERT_TRUE(writeDelimitedTextFile(dir.file("out.csv"), cards, TextSeparator::Comma));
    EXPECT_EQ(readDelimitedTextFile(dir.file("out.csv")).cards, cards);
    // Writing into a directory that does not exist fails; the reader's error for a missing file
    // names its path.
    EXPECT_FALSE(writeDelimitedTextFile(dir.file("missing/out.csv"), cards, TextSeparator::Comma));

    const ImportResult missing = readDelimitedTextFile(dir.file("none.tsv"));
    ASSERT_TRUE(missing.error);
    EXPECT_NE(missing.error->find(dir.file("none.tsv")), std::string::npos);
}
