#pragma once
// The text of a deck source file (.KDS), built line by line:
//
//     DeckText().head().pairs(3)      "[Kardomat]", "IntroAudio=", "Q1=q1", "A1=a1", ... "A3=a3"
//     DeckText("\n").pair("a", "b")   "Q1=a\nA1=b\n"
//
// Header only, so that the benchmarks build their decks with it as well.

#include <initializer_list>
#include <string>
#include <utility>

class DeckText {
public:
    /// Every line ends with `eol`: "\r\n" as the editor writes, or "\n", "\r".
    explicit DeckText(std::string eol = "\r\n") : eol_(std::move(eol)) {}

    /// The head the editor writes in front of the pairs.
    DeckText& head(const std::string& introAudio = "") {
        return line("[Kardomat]").line("IntroAudio=" + introAudio);
    }

    /// Any line: a comment, a section, a settings line.
    DeckText& line(const std::string& text) {
        text_ += text + eol_;
        return *this;
    }

    /// "Q<n>=question" and "A<n>=answer", numbered after the pair before.
    DeckText& pair(const std::string& question, const std::string& answer) {
        return pair(number_ + 1, question, answer);
    }
    /// The same with the number given; later pairs are numbered on from it.
    DeckText& pair(int number, const std::string& question, const std::string& answer) {
        number_ = number;
        const std::string n = std::to_string(number);
        return line("Q" + n + "=" + question).line("A" + n + "=" + answer);
    }

    /// `count` pairs numbered on, where a "#" in `question` and `answer`
    /// stands for the pair's number: "Q1=q1", "A1=a1", "Q2=q2", ...
    DeckText& pairs(int count, const std::string& question = "q#", const std::string& answer = "a#") {
        for (int i = 0; i < count; ++i) numbered(number_ + 1, question, answer);
        return *this;
    }
    /// Pairs with these numbers, in this order: "Q10=q10", "A10=a10", ...
    DeckText& pairs(std::initializer_list<int> numbers, const std::string& question = "q#",
                    const std::string& answer = "a#") {
        for (int n : numbers) numbered(n, question, answer);
        return *this;
    }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }

private:
    DeckText& numbered(int number, const std::string& question, const std::string& answer) {
        const std::string n = std::to_string(number);
        return pair(number, withNumber(question, n), withNumber(answer, n));
    }
    static std::string withNumber(std::string text, const std::string& n) {
        for (auto at = text.find('#'); at != std::string::npos; at = text.find('#', at + n.size()))
            text.replace(at, 1, n);
        return text;
    }

    std::string eol_;
    std::string text_;
    int number_ = 0;
};
