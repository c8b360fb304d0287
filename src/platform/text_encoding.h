#pragma once
// Deck text at the border between the core and the windows. The core keeps
// deck text as the file's bytes; each deck is UTF-8 when its whole source file
// is valid UTF-8, else Windows-1252. The windows turn those bytes into QString
// to show them and back into bytes to store what the user typed, so that both
// kinds of deck show correctly and round-trip byte for byte.

#include <QString>

#include <string>
#include <string_view>

/// Deck bytes for display: UTF-8 when `bytes` is valid UTF-8, else
/// Windows-1252 (the five bytes the code page leaves undefined become the
/// control characters of the same number, so they survive a round trip).
/// For texts whose deck is not known, such as messages from the core.
QString fromDeckBytes(std::string_view bytes);

/// Deck bytes for display when the deck's encoding is known: UTF-8 when
/// `utf8Deck`, else Windows-1252. Invalid UTF-8 in a UTF-8 deck shows as the
/// replacement character.
QString fromDeckBytes(std::string_view bytes, bool utf8Deck);

/// Text encoded for a deck.
struct DeckBytes {
    std::string bytes;
    /// True when the deck is Windows-1252 but the text holds a character the
    /// code page cannot, so `bytes` are UTF-8 instead and the deck must be
    /// rewritten as UTF-8 to keep it. Always false for a UTF-8 deck.
    bool needsUtf8Deck = false;
};

/// `text` as the bytes of a UTF-8 deck (`utf8Deck`) or of a Windows-1252 deck.
DeckBytes toDeckBytes(const QString& text, bool utf8Deck);
