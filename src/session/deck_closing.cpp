/*
 * Carries out a deck close. closeDeck shuts the editor and the study windows, writes the deck
 * through saveDeck, and then calls finishClose, which releases the deck and clears the temporary
 * folders. saveDeck fills a DeckWriteRequest from the program state and hands it to writeDeck. The
 * release comes after the write because it frees the pairs and records that the write reads.
 */
#include "session/deck_closing.h"

#include "deck/deck_writer.h"
#include "session/progress_history.h"
#include "session/test_opening.h"
#include "state/program.h"
#include "util/file_names.h"
#include "util/folders.h"

bool saveDeck(Program& p, const SourceRewrite& rewrite) {
    // A test deck is never written back, and a null pairStore means no deck is loaded. Both count
    // as success, so closeDeck still finishes the close.
    if (p.shell.deckKind == DeckKind::Test || !p.deck.pairStore) return true;
    DeckWriteRequest request;
    request.convertToUtf8 = rewrite.convertToUtf8;
    request.sourceText = rewrite.sourceText;
    request.kind = p.shell.deckKind;
    request.today = p.shell.todayNumber;
    request.currentPair = p.currentPair;
    request.reopenCycle = p.reopenAfterEdit;
    request.rewriteSource = p.shell.editorHoldsDeck;
    // pendingPair is passed by address and is not copied into the request.
    request.pendingPair = &p.pendingPair;
    SettingsScope scope = p.settingsScope();

    p.view->setBusy(true);
    const DeckWriteResult result = writeDeck(p.deck, scope, p.ui, request);
    // The busy state is switched off before reportDeckWrite, so the messages about failed files
    // appear after the wait ends.
    p.view->setBusy(false);
    reportDeckWrite(p.ui, result);
    // The quiet reopen after an edit is no close for the history: the real
    // close writes the day's line.
    if (!p.reopenAfterEdit) recordDeckProgress(p);
    return result.ok();
}

void releaseDeck(Program& p) {
    p.deck.release();
    restoreSettingsAfterTest(p);
    p.shell.editorHoldsDeck = false;
}

void finishClose(Program& p) {
    releaseDeck(p);
    if (p.app.AllowMulti != 1) {
        deleteTree(systemTempFolder(p.folders));
        deleteTree(programTempFolder(p.folders));
    }
}

bool closeDeck(Program& p) {
    if (p.shell.editorHoldsDeck) p.view->closeEditor();
    // deckOpen is cleared before the study windows close, so they already see the deck as gone.
    p.shell.deckOpen = false;
    p.view->closeStudyWindows();

    const bool saved = saveDeck(p);
    // The outcome is kept in lastCloseWritten, and the deck is released and the folders cleared
    // even when the write failed.
    p.lastCloseWritten = saved;
    finishClose(p);
    return saved;
}
