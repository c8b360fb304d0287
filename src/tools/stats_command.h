#pragma once
// `kardomat-deck stats DECK [--json] [--student ID]`: what the file
// statistics dialog shows for a deck, its Advanced figures and the deck's
// progress history. The deck is loaded as dump loads it: nothing on disk
// changes.

#include <cstdio>
#include <string>
#include <vector>

/// Runs the command with the arguments after "stats". Prints the figures to
/// `out`, problems to `err`. Returns 0 when printed, 1 when the deck cannot
/// be opened, 2 for a usage error (also a student ID that is not four
/// characters, or a student without a records file for the deck).
int runStatsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
