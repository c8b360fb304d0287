#pragma once
// Opening a packaged deck (.KDZ) or a test deck (.KDT): the archive is unpacked into a private
// folder of this opening, below the temporary folder, and the deck is read
// from there. Attachments of the pairs are taken from that folder; the deck's
// settings and study records stay next to the archive, in the deck data file
// named after it.

#include "deck/deck.h"

#include <string>

class UserInterface;
struct DeckSettings;

/// What the unpacking needs besides the deck.
struct UnpackRequest {
    std::string systemTemp;   // <system folder>/TEMP/KM, tried first
    std::string programTemp;  // <program folder>/TEMP/KM
    std::string packagePassword;  // the application setting PackagePassword, tried first (empty: none)
    bool resetRecordsOnOpen = false;
    /// A packaged records file becomes the deck's (false for a test deck,
    /// which keeps no records).
    bool takeRecords = true;
};

/// Unpacks the archive `deck.openedPath` (a packaged deck): UseGraphicsDIR and
/// UseSoundDIR go off; a private folder (mode 0700) is made below the first
/// temporary folder that can be made and belongs to this user
/// (`deck.unpackFolder`); the archive is listed, the room for its entries
/// checked, its deck source file looked up (the archive's name with "S" for
/// its last letter, without regard to case; else the archive's only .KDS),
/// then read with the package password and, when that does not open it, with
/// the password the user types into the "File Password" dialog (once; Cancel
/// ends quietly); every entry is unpacked with the password that worked. A
/// packaged records file (<entry>.KDG) becomes the deck's records file when
/// that does not exist yet, or the records start afresh. On success
/// `deck.sourcePath` names the unpacked deck source file.
///
/// Messages: "Cannot Unpack <path>", "An Error Occurred Opening <path>",
/// "There Is Not Enough Room On The C Drive To Open <path>" (plain), "Cannot
/// Load File" for a wrong password, a missing deck source file or an entry
/// that would land outside the folder. On failure nothing of the archive is
/// left on disk.
/// `recordsTaken` tells whether the packaged records became the deck's: they
/// hold the deck's settings and records, which must then not start afresh.
bool unpackDeck(Deck& deck, DeckSettings& settings, const UnpackRequest& request, UserInterface& ui,
                bool& recordsTaken);

/// "Cannot Load File": "The File <path> Cannot Be Loaded. The Password Entered
/// Is Not Correct."
void reportWrongPassword(UserInterface& ui, const std::string& path);
/// "Cannot Load File": "The File <path> Cannot Be Loaded. Its Entry <entry>
/// Would Be Unpacked Outside Its Folder."
void reportUnsafeEntry(UserInterface& ui, const std::string& path, const std::string& entry);

/// Removes the deck's private unpack folder with everything in it, if any.
void removeUnpackFolder(Deck& deck);
