#include "editor/pair_reading.h"

#include "deck/pair_text.h"
#include "deck/tags.h"
#include "util/encoding.h"
#include "util/text.h"

#include <optional>
#include <string>
#include <vector>

namespace {

struct StoredTag {
    char kind = '\0';    // the tag's second letter, upper case: B, W, H, M, N, F
    bool second = false;  // "<FCO>": C in the third place
    std::string value;   // unescaped
};

struct StoredSide {
    std::vector<StoredTag> tags;
    std::string text;  // escapes resolved, line breaks "\r\n"
};

// The tags and the text of one side, cut as the study windows' parser cuts
// them: a tag is five characters, its value runs to the next unescaped "<"
// (the next tag) or "%" (the text).
StoredSide readSide(std::string_view rest) {
    StoredSide side;
    if (rest.find('<') != std::string_view::npos) {
        while (startsWithTag(rest)) {
            std::string_view tag;
            bool last = false;
            const std::string_view raw = takeTag(rest, tag, last);
            StoredTag t;
            t.kind = tag.size() > 1 ? upperCase(tag.substr(1, 1))[0] : '\0';
            t.second = tag.size() > 2 && tag[2] == 'C';
            t.value = unescapeTagText(raw);
            side.tags.push_back(std::move(t));
        }
    }
    side.text.assign(rest);
    resolveMarkers('^', side.text);
    resolveMarkers('<', side.text);
    resolveMarkers('%', side.text);
    return side;
}

// Memo text: "\n" between lines. An empty line is stored as a line holding
// one space (so that its two line breaks do not read as an escaped "^"); it
// reads back empty.
std::string memoText(std::string_view text, bool utf8) {
    std::string out = replaceAll(deckTextToUtf8(text, utf8), "\r\n", "\n");
    for (std::size_t at = out.find("\n \n"); at != std::string::npos; at = out.find("\n \n", at + 1))
        out.erase(at + 1, 1);
    return out;
}

// One-line box text: a line break (never written by the editor) becomes a space.
std::string boxText(std::string_view text, bool utf8) {
    std::string out = deckTextToUtf8(text, utf8);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// The number a correct-answer code starts with, as the study windows read it.
std::optional<long long> codeValue(std::string_view code) {
    code = trimBlanks(code);
    long long v = 0;
    std::size_t i = 0;
    while (i < code.size() && code[i] >= '0' && code[i] <= '9' && v < 1000000) v = v * 10 + (code[i++] - '0');
    if (i == 0) return std::nullopt;
    return v;
}

void readCorrectAnswer(EditorPair& pair, std::string_view code) {
    const std::string_view trimmed = trimBlanks(code);
    const char first = trimmed.empty() ? '\0' : trimmed.front();
    if (first == 'A' || first == 'a') {
        pair.correct = CorrectAnswer::All;
        return;
    }
    if (first == 'N' || first == 'n') {
        pair.correct = CorrectAnswer::None;
        return;
    }
    pair.correct = CorrectAnswer::Checked;
    const std::optional<long long> v = codeValue(trimmed);
    if (!v) return;
    if (*v > kEditorChoices) {
        const long long bits = *v / 10;
        for (int i = 0; i < kEditorChoices; ++i) pair.checked[std::size_t(i)] = (bits >> i) & 1;
    } else if (*v >= 1) {
        pair.checked[std::size_t(*v - 1)] = true;
    }
}

}  // namespace

std::string deckTextToUtf8(std::string_view bytes, bool deckUtf8) {
    return deckUtf8 ? std::string(bytes) : windows1252ToUtf8(bytes);
}

EditorPair readEditorPair(std::string_view pairText, bool deckUtf8) {
    EditorPair pair;
    const std::optional<std::string_view> q = questionSide(pairText);
    if (!q) return pair;
    // The answer line after its first "=", whatever number it carries.
    const std::size_t separator = pairText.find(kPairSeparator);
    std::string_view answerLine = pairText.substr(separator + kPairSeparator.size());
    const std::size_t equals = answerLine.find('=');
    answerLine = equals == std::string_view::npos ? std::string_view() : answerLine.substr(equals + 1);

    const StoredSide question = readSide(*q);
    const StoredSide answer = readSide(answerLine);

    int choices = 0, hints = 0;
    bool fillIn = false, fillInMultiple = false, categorySeen = false;
    for (const StoredTag& t : question.tags) {
        switch (t.kind) {
            case 'N':
                if (!categorySeen) pair.category = boxText(t.value, deckUtf8);
                categorySeen = true;
                break;
            case 'M':
                if (choices < kEditorChoices) pair.choices[std::size_t(choices++)] = boxText(t.value, deckUtf8);
                break;
            case 'H':
                if (hints < kEditorHints) pair.hints[std::size_t(hints++)] = boxText(t.value, deckUtf8);
                break;
            case 'F':
                fillIn = true;
                fillInMultiple = t.second;
                break;
            case 'B':
                pair.questionPicture = boxText(t.value, deckUtf8);
                break;
            case 'W':
                pair.questionMedia = boxText(t.value, deckUtf8);
                break;
            default:
                break;  // an unknown tag: the study windows report it
        }
    }
    if (!pair.choices[0].empty()) {
        if (pair.choices[0] == "TrueFalse Pair")
            pair.type = QuestionType::TrueFalse;
        else if (pair.choices[0] == "YesNo Pair")
            pair.type = QuestionType::YesNo;
        else
            pair.type = QuestionType::MultipleChoice;
    } else if (fillIn) {
        pair.type = fillInMultiple ? QuestionType::MultipleFillIn : QuestionType::FillIn;
    }
    pair.question = memoText(question.text, deckUtf8);

    int fillIns = 0, comments = 0;
    std::optional<std::string> code;
    for (const StoredTag& t : answer.tags) {
        switch (t.kind) {
            case 'M':
                if (fillIns < kEditorChoices) pair.fillIns[std::size_t(fillIns++)] = boxText(t.value, deckUtf8);
                break;
            case 'H':
                if (comments < kEditorHints) pair.comments[std::size_t(comments++)] = boxText(t.value, deckUtf8);
                break;
            case 'F':
                if (!code) code = t.value;
                break;
            case 'B':
                pair.answerPicture = boxText(t.value, deckUtf8);
                break;
            case 'W':
                pair.answerMedia = boxText(t.value, deckUtf8);
                break;
            default:
                break;
        }
    }
    // A pair counts as typed by its first choice; fill-in pairs show no
    // correct-answer button.
    if (!pair.choices[0].empty()) readCorrectAnswer(pair, code.value_or(""));
    pair.answer = memoText(answer.text, deckUtf8);
    if (pair.answer.empty() && isTyped(pair.type)) pair.answer = kAutomaticAnswerNote;
    return pair;
}
