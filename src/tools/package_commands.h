#pragma once
// kardomat-deck pack and open: building a packaged deck (.KDZ) from a deck
// source file, and unpacking one for inspection.

#include "deck/zip_archive.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class UserInterface;

/// The files pack puts into the archive `archivePath` (see below; `records`:
/// the data file as the packaged records), in archive order. Nothing, after
/// saying why on `err`, when the deck or a file it names cannot be read or two
/// files would take the same entry name.
std::optional<std::vector<ZipInput>> gatherDeckFiles(const std::string& deckPath, const std::string& archivePath,
                                                     bool records, std::FILE* err);

/// pack DECK.KDS OUT.KDZ: the deck source file, its pair files, its
/// introduction with its sound (IntroAudio) and the files its pairs name (pictures and sounds of "<BMP>"
/// and "<WAV>", hints and comments that name a file), with `records` its data
/// file as the packaged records (.KDG), in an archive encrypted with
/// `password`. Every entry takes the archive's base name where the deck's
/// name stood ("Spanish.KDS" in "Tour.KDZ" becomes "Tour.KDS", "SpanishQ3.JPG"
/// "TourQ3.JPG"); the named files keep their own names. 0 when written, 1 when
/// the deck or a file cannot be read or the archive cannot be written.
int runPackCommand(const std::string& deckPath, const std::string& outPath, const std::string& password,
                   bool records, std::FILE* out, std::FILE* err);

/// open DECK.KDZ --to FOLDER: unpacks every entry into FOLDER (made when
/// missing; no file there is replaced) with `password`, after the same checks
/// as the program's opening (unsafe names refuse the whole archive). 0 when
/// unpacked, 1 otherwise.
int runOpenCommand(const std::string& archivePath, const std::string& folder, const std::string& password,
                   UserInterface& ui, std::FILE* out, std::FILE* err);
