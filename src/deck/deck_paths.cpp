#include "deck/deck_paths.h"

#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"

std::optional<DeckKind> deckKindOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    const auto dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : upperCase(name.substr(dot));
    if (extension == ".KDS") return DeckKind::Source;
    if (extension == ".KDT") return DeckKind::Test;
    if (extension == ".KDZ") return DeckKind::Packaged;
    return std::nullopt;
}

std::string deckDataPath(const std::string& deckPath) {
    if (deckPath.size() < 2) return deckPath;
    std::string data = deckPath;
    data.back() = data[data.size() - 2] == 'D' ? 'D' : 'd';
    return data;
}

std::string deckBasePath(const std::string& deckPath) {
    return deckPath.substr(0, deckPath.size() >= 4 ? deckPath.size() - 4 : 0);
}

std::string deckIntroPath(const std::string& deckPath) {
    if (deckPath.size() < 3) return {};
    return upperFileName(deckPath.substr(0, deckPath.size() - 3) + "INT");
}

std::string studentRecordsPath(const std::string& deckPath, const std::string& id, bool storeLocal,
                               const std::string& localFolder) {
    if (storeLocal) return joinPath(localFolder, fileNameOf(deckBasePath(deckPath)) + id + ".KDD");
    return deckBasePath(deckPath) + id + ".KDD";
}
