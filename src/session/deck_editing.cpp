/*
 * Inserts a blank pair with a fresh record for today, and only on success hands the deck to the
 * editor.
 */
#include "session/deck_editing.h"

#include "deck/pair_editing.h"
#include "state/program.h"

bool insertPair(Program& p, int after) {
    if (!insertBlankPair(p.deck, after, defaultRecord(p.shell.todayNumber, p.clock, p.shuffle))) return false;
    p.shell.editorHoldsDeck = true;
    return true;
}
