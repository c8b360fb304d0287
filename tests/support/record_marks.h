#pragma once
// A row of a test's table of study records: the marks the statistics count.

#include "deck/study_record.h"

// The marks the statistics count, in one row of a test's table.
struct RecordMarks {
    int category, box, listFlags;  // listFlags: bit 0 priority list, bit 1 disabled
    int correctToday, incorrectToday, correctTotal, incorrectTotal;
};

// Puts `m` into `r`, leaving its other fields as they are.
inline void applyMarks(PairStudyRecord& r, const RecordMarks& m) {
    r.category = LearningCategory(m.category);
    r.leitnerBox = m.box;
    r.listFlags = m.listFlags;
    r.correctToday = m.correctToday;
    r.incorrectToday = m.incorrectToday;
    r.correctTotal = m.correctTotal;
    r.incorrectTotal = m.incorrectTotal;
}
