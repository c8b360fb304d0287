#pragma once
// The parts of a flash-card program's collection (an SQLite database) that
// become cards: its notes, which note types are cloze types, and each note's
// cards with their review state. Both schemas are read: the older one keeps
// the note types as JSON in col.models (a "type" of 1 is a cloze type), the
// newer one (schema 18) in the notetypes table, whose config column is a
// protobuf message with the kind (field 1: 0 standard, 1 cloze).
//
// The database is opened read-only, with defensive settings and an untrusted
// schema, and read with prepared statements only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct CollectionNote {
    std::int64_t id = 0;
    std::int64_t typeId = 0;  // the note type (notes.mid)
    std::string fields;       // joined by "\x1f", UTF-8
    std::string tags;         // blank-separated
};

struct CollectionCard {
    int ord = 0;                    // which card of its note (for cloze notes: number - 1)
    int type = 0;                   // 0 new, 1 learning, 2 review, 3 relearning
    int queue = 0;                  // -1 suspended
    std::int64_t interval = 0;      // days; negative: seconds of a card being learned
    int reps = 0;
    int lapses = 0;
    std::int64_t lastReviewMs = 0;  // the latest review, ms since 1970 UTC; 0 for none
};

struct Collection {
    std::vector<CollectionNote> notes;  // by id
    std::unordered_set<std::int64_t> clozeTypes;
    /// Each note's cards by note id, by ord.
    std::unordered_map<std::int64_t, std::vector<CollectionCard>> cards;
};

/// The collection in the database file at `path`, or the sentence saying why
/// it cannot be read (not an SQLite database, a table missing).
std::variant<Collection, std::string> readCollection(const std::string& path);
