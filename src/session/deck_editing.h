#pragma once
// Inserting a pair into the open deck while the editor holds it.

struct Program;

/// Inserts a new pair after pair `after` (insertBlankPair, deck/pair_editing.h)
/// with a fresh study record (reviewed and edited today at the time now, box
/// 1, a new identifier); the editor holds the deck from then on, so that the
/// close rewrites the source file. The caller has raised the deck's pairCount
/// and the record store's count by one. False, with nothing changed, when
/// `after` is not 0..pairCount-1 or no slot is left.
bool insertPair(Program& program, int after);
