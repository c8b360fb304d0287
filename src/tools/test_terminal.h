#pragma once
// Taking a test deck (.KDT) in the terminal: the question window and its test
// panel, read from standard input one line at a time. A line answers the
// question on show as the study command reads answers, or is one of the
// test's moves: "show" (go on without an answer), "skip", "back", "forward",
// "next-unanswered", "hint" and "done" (Save Results And Exit Test). The end
// of the input is "done" with the question it asks answered Yes: the results
// are stored. A timed test's clock ticks once per line read.

struct Program;
class TerminalUi;

/// Runs the test `program` has open (openDeck took the test steps) until it
/// ends, with `ui` reading the lines. True when the results were stored; the
/// caller closes the deck.
bool takeTest(Program& program, TerminalUi& ui);
