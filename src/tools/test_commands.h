#pragma once
// kardomat-deck make-test and results: the teacher's side of test decks.
// make-test builds a test deck (.KDT) from a deck source file; results reads
// the result files (.KDR) the takers' program wrote and, given the test deck,
// judges their answers again.

#include <cstdio>
#include <string>
#include <vector>

/// make-test DECK.KDS OUT.KDT --name NAME [OPTIONS]: `args` are the words
/// after "make-test". 0 when written, 1 when the deck or the archive could not
/// be read or written or OUT exists, 2 for a usage error.
int runMakeTestCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

/// results FOLDER_OR_FILES... [OPTIONS]: `args` are the words after
/// "results". 0 when every file was read, 1 when any could not be read (the
/// others are still listed) or the test deck could not be read, 2 for a usage
/// error.
int runResultsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
