#pragma once
// Loading a deck for the tool's reading commands: exactly as the program
// loads it, but over a copy of its data file in the tool's scratch folder, so
// that nothing of the deck on disk changes.

#include <string>

struct Program;
struct Scratch;

/// Loads the deck at `path` (a source or packaged deck) into `program`, its
/// data file copied into `scratch`. False (after saying why on standard error
/// or through the program's user interface) when it could not be loaded at
/// all; true with the deck's loadResult otherwise. `studentRecords`, when
/// given, is a student's own records file (multi-user mode): it is copied
/// into `scratch` as well and the records are read from the copy.
bool loadForReading(Program& program, const std::string& path, const Scratch& scratch,
                    const std::string& studentRecords = {});
