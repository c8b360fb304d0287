#pragma once
// `kardomat-deck import FILE OUT.KDS [--format tsv|csv|kvtml|apkg]
// [--category NAME] [--force]`: a new deck from another program's file; and
// `kardomat-deck export DECK OUT [--format tsv|csv|kvtml] [--force]`: a deck's
// pairs written in another program's format. Neither replaces an existing
// file without --force; the deck exported is read as dump reads it (nothing
// of it changes).

#include <cstdio>
#include <string>
#include <vector>

/// Run with the arguments after "import" or "export". The summary goes to
/// `out`, problems to `err`. 0 when done, 1 when the file could not be read or
/// written (or exists without --force), 2 for a usage error.
int runImportCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int runExportCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
