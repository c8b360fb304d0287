/*
 * Reads an Anki collection file into a Collection, or returns the message explaining why nothing
 * was imported. The file is opened read-only with triggers, views and trusted schema off. It must
 * have "notes" and "cards" tables. Cloze note type ids come from "notetypes" when present, else
 * from the JSON models in "col". The last review per card comes from "revlog", and it must be read
 * before the cards so each card can pick it up. Notes are kept in id order; cards are grouped by
 * note id in ord order.
 */
#include "formats/anki_collection.h"

#include "formats/anki_note_text.h"
#include "formats/json_value.h"
#include "util/encoding.h"

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace {

// Deleters that let unique_ptr close the connection and finalize statements on every early return.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

const std::string kNotSqlite = "The package's collection is not an SQLite database, so nothing was imported.";
const std::string kDamaged = "The package's collection is damaged, so nothing was imported.";

std::string missingTable(const char* table) {
    return std::string("The package's collection has no \"") + table + "\" table, so nothing was imported.";
}
std::string missingColumns(const char* table) {
    return std::string("The package's collection has a \"") + table +
           "\" table without the columns it should have, so nothing was imported.";
}

// Returns null on any prepare failure, such as a missing column or a file that is not a database;
// finalize on a null statement does nothing.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

// Reads the value as a blob so its full byte length is kept. Bytes that are valid UTF-8 are taken
// as they are; any others are read as Windows-1252.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const std::string_view text(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(statement, column)));
    return isValidUtf8(text) ? std::string(text) : windows1252ToUtf8(text);
}

int columnInt(sqlite3_stmt* statement, int column) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, column);
    // Clamps to ±1,000,000,000 before narrowing, so 5,000,000,000 becomes 1,000,000,000 instead of
    // wrapping.
    return value < -1000000000 ? -1000000000 : value > 1000000000 ? 1000000000 : int(value);
}

// Whether the table exists; nothing when the file is not a database.
std::optional<bool> hasTable(sqlite3* db, const char* name) {
    // Failing to prepare a query against sqlite_master is how a file that is not a database shows,
    // hence nullopt rather than false.
    const Statement statement = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (!statement) return std::nullopt;
    sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_STATIC);
    const int step = sqlite3_step(statement.get());
    if (step != SQLITE_ROW && step != SQLITE_DONE) return std::nullopt;
    return step == SQLITE_ROW;
}

// Steps through every row of `statement`; false when the database fails on the way.
template <typename Row>
bool forEachRow(sqlite3_stmt* statement, Row&& row) {
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    return step == SQLITE_DONE;
}

// The "models" JSON is an object whose parallel items and names hold each model and its key.
// Models with "type" 1 are recorded as cloze types.
void readModelTypes(const JsonValue& models, Collection& collection) {
    for (std::size_t i = 0; i < models.items.size(); ++i) {
        const JsonValue* type = models.items[i].member("type");
        if (!type || type->integer() != 1) continue;
        const JsonValue* id = models.items[i].member("id");
        std::optional<long long> typeId = id ? id->integer() : std::nullopt;
        // Without a usable "id" member, the model's key is parsed as a number instead.
        if (!typeId) {
            JsonValue key;
            key.kind = JsonValue::Kind::Number;
            key.text = models.names[i];
            typeId = key.integer();
        }
        if (typeId) collection.clozeTypes.insert(*typeId);
    }
}

}  // namespace

std::variant<Collection, std::string> readCollection(const std::string& path) {
    sqlite3* opened = nullptr;
    const int openResult = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // The handle is wrapped before checking the result, because SQLite may hand back a connection
    // that still needs closing even when opening fails.
    const Database db(opened);
    if (openResult != SQLITE_OK) return kNotSqlite;
    // The file comes from outside: no triggers, no views, no functions from its schema.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);

    // "notes" and "cards" are checked before anything else is read: an unreadable file gives
    // kNotSqlite and a missing table names that table.
    for (const char* table : {"notes", "cards"}) {
        const std::optional<bool> exists = hasTable(db.get(), table);
        if (!exists) return kNotSqlite;
        if (!*exists) return missingTable(table);
    }

    Collection collection;
    // "notetypes" is tried first; "col" is read only when it is absent, and the lack of both is
    // reported as a missing "col".
    if (hasTable(db.get(), "notetypes").value_or(false)) {
        const Statement types = prepare(db.get(), "SELECT id, config FROM notetypes");
        if (!types) return missingColumns("notetypes");
        const bool read = forEachRow(types.get(), [&](sqlite3_stmt* row) {
            const auto* config = static_cast<const char*>(sqlite3_column_blob(row, 1));
            if (config && isClozeTypeConfig({config, std::size_t(sqlite3_column_bytes(row, 1))}))
                collection.clozeTypes.insert(sqlite3_column_int64(row, 0));
        });
        if (!read) return kDamaged;
    } else if (hasTable(db.get(), "col").value_or(false)) {
        const Statement models = prepare(db.get(), "SELECT models FROM col LIMIT 1");
        if (!models) return missingColumns("col");
        // Only the first "col" row is read. No row or unparsable JSON leaves the collection with
        // no cloze types rather than failing.
        if (sqlite3_step(models.get()) == SQLITE_ROW) {
            const std::optional<JsonValue> json = parseJson(columnText(models.get(), 0));
            if (json) readModelTypes(*json, collection);
        }
    } else {
        return missingTable("col");
    }

    std::unordered_map<std::int64_t, std::int64_t> lastReviews;  // by card id
    if (hasTable(db.get(), "revlog").value_or(false)) {
        // Revlog ids are epoch milliseconds, so the largest id per card is its last review time.
        const Statement reviews = prepare(db.get(), "SELECT cid, max(id) FROM revlog GROUP BY cid");
        if (!reviews) return missingColumns("revlog");
        const bool read = forEachRow(reviews.get(), [&](sqlite3_stmt* row) {
            lastReviews[sqlite3_column_int64(row, 0)] = sqlite3_column_int64(row, 1);
        });
        if (!read) return kDamaged;
    }

    const Statement notes = prepare(db.get(), "SELECT id, mid, flds, tags FROM notes ORDER BY id");
    if (!notes) return missingColumns("notes");
    const bool notesRead = forEachRow(notes.get(), [&](sqlite3_stmt* row) {
        collection.notes.push_back(
            {sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1), columnText(row, 2), columnText(row, 3)});
    });
    if (!notesRead) return kDamaged;

    const Statement cards =
        prepare(db.get(), "SELECT id, nid, ord, type, queue, ivl, reps, lapses FROM cards ORDER BY nid, ord");
    if (!cards) return missingColumns("cards");
    const bool cardsRead = forEachRow(cards.get(), [&](sqlite3_stmt* row) {
        CollectionCard card;
        card.ord = columnInt(row, 2);
        card.type = columnInt(row, 3);
        card.queue = columnInt(row, 4);
        card.interval = sqlite3_column_int64(row, 5);
        card.reps = columnInt(row, 6);
        card.lapses = columnInt(row, 7);
        if (const auto review = lastReviews.find(sqlite3_column_int64(row, 0)); review != lastReviews.end())
            card.lastReviewMs = review->second;
        // Cards are keyed by their note id even when no note has that id.
        collection.cards[sqlite3_column_int64(row, 1)].push_back(card);
    });
    if (!cardsRead) return kDamaged;
    return collection;
}
