#pragma once
// A deck of 500 pairs whose every study record tells which pair it belongs
// to, for the tests that cut a close short: after any failure the deck must
// hold either its old pairs and records or its new ones, and never a record
// beside the wrong pair.
//
// The old deck: pair k is "Q<k>=question <k>" / "A<k>=answer <k>", and its
// record has the pair id 10000000 + k and k right answers. The edit made
// before the close deletes pair 1 and answers pair 250 right 1000 times more;
// so the new deck has 499 pairs, pair n being the old pair n + 1.

#include "deck/pair_editing.h"
#include "deck/study_record.h"
#include "session/deck_closing.h"
#include "state/program.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>

namespace deckset {

constexpr int kPairs = 500;
constexpr int kAnswered = 250;

inline std::string sourceText() {
    std::string text = "[Kardomat]\r\nIntroAudio=\r\n";
    for (int k = 1; k <= kPairs; ++k) {
        const std::string n = std::to_string(k);
        text += "Q" + n + "=question " + n + "\r\nA" + n + "=answer " + n + "\r\n";
    }
    return text;
}

inline std::string dataText() {
    std::string text = "[Kardomat]\r\nNoPriority=  1\r\nLastDayUsed=20261212\r\n";
    for (int k = 1; k <= kPairs; ++k) {
        PairStudyRecord r;
        r.lastReviewDate = 20261201;
        r.leitnerBox = 1;
        r.correctTotal = k;
        r.lastReviewTime = 120000;
        r.editDate = 20261201;
        r.editTime = 120000;
        r.pairId = 10000000 + k;
        text += formatRecordLine(k, r) + "\r\n";
    }
    return text;
}

/// Writes the old deck into `dir`; returns the deck's path.
inline std::string writeDeck(const TempDir& dir) {
    dir.write("DECK.KDD", dataText());
    return dir.write("DECK.KDS", sourceText());
}

/// The edit of the session, on the open deck; the editor holds it from now on.
inline void edit(Program& p) {
    p.deck.records.record(kAnswered).correctTotal += 1000;
    PairFilePlan files;  // the deck has no pair files
    ASSERT_TRUE(deletePair(p.deck, 1, files));
    p.deck.pairCount -= 1;
    p.deck.records.setPairCount(p.deck.pairCount);
    p.shell.editorHoldsDeck = true;
}

enum class State { Old, New, Broken };

/// Which deck the open deck is; Broken (with a test failure naming the first
/// pair out of step) when it is neither.
inline State stateOf(const Program& p) {
    const Deck& d = p.deck;
    if (d.pairCount != kPairs && d.pairCount != kPairs - 1) {
        ADD_FAILURE() << d.pairCount << " pairs";
        return State::Broken;
    }
    const bool isNew = d.pairCount == kPairs - 1;
    for (int n = 1; n <= d.pairCount; ++n) {
        const int k = isNew ? n + 1 : n;
        const std::string text = d.pairStore->getPair(n - 1);
        const std::string expected =
            "=question " + std::to_string(k) + "$#$!A" + std::to_string(n) + "=answer " + std::to_string(k);
        const PairStudyRecord& r = d.records.record(n);
        const int right = k + (isNew && k == kAnswered ? 1000 : 0);
        if (text.find(expected) == std::string::npos || r.pairId != 10000000 + k || r.correctTotal != right) {
            ADD_FAILURE() << "pair " << n << " of the " << (isNew ? "new" : "old") << " deck: " << text
                          << ", pair id " << r.pairId << ", " << r.correctTotal << " right";
            return State::Broken;
        }
    }
    return isNew ? State::New : State::Old;
}

/// The names in `folder` that begin with `prefix` (hidden files with "."),
/// sorted: lock, journal and temporary files.
inline std::vector<std::string> entriesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace deckset
