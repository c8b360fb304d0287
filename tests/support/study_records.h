#pragma once
// Study records for the tests that load them into a record store and write
// them back: a record with a different value in every field, record lines as
// the loader hands them over, and a store loaded on a fixed day.

#include "deck/record_store.h"
#include "deck/study_record.h"
#include "util/shuffle.h"

#include "support/fixed_clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

constexpr int kToday = 20261213;

// A record with a different value in every field.
inline PairStudyRecord sampleRecord() {
    PairStudyRecord r;
    r.lastReviewDate = 20261210;
    r.correctToday = 3;
    r.leitnerBox = 2;
    r.correctTotal = 45;
    r.incorrectToday = 1;
    r.incorrectTotal = 12;
    r.daysCredited = 1;
    r.category = LearningCategory::ShortTermLearned;
    r.listFlags = 1;
    r.lastReviewTime = 93005;
    r.editDate = 20250101;
    r.editTime = 235959;
    r.pairId = 12345678;
    return r;
}

// Lines as the loader hands them over: index n for pair n, index 0 unused.
inline std::vector<std::string> linesOf(std::vector<std::string> lines) {
    lines.insert(lines.begin(), "");
    return lines;
}

// The record lines of a file's text, indexed as the loader would.
inline std::vector<std::string> recordLinesIn(const std::string& text) {
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.rfind("Q&A", 0) == 0) lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// A record store loaded today at 14:15:16, with a folder for its files.
class RecordStoreTest : public ::testing::Test {
protected:
    FixedClock clock{kToday, 141516};
    ShuffleGenerator shuffle{5};
    TempDir dir;
    StudyRecordStore store;

    RecordLoadInput input(int pairs, const std::vector<std::string>& lines) {
        RecordLoadInput in;
        in.pairCount = pairs;
        in.recordLines = &lines;
        in.lastDayUsed = kToday;
        in.today = kToday;
        return in;
    }
};
