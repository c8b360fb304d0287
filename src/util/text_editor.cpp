/*
 * Resolves a program to an executable path, and picks the command that opens a file as text. The
 * order is the TextEditor setting, then $VISUAL, then a fixed list of desktop editors. Each name
 * other than the setting is checked with findProgram.
 */
#include "util/text_editor.h"

#include "util/folders.h"

#include <cstdlib>
#include <unistd.h>

std::string findProgram(const std::string& program) {
    if (program.empty()) return {};
    // A name that contains a slash is taken as a path as it stands and is never searched for on
    // PATH.
    if (program.find('/') != std::string::npos)
        return fileExists(program) && ::access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The loop runs while start <= size, so a trailing colon still yields a last, empty entry,
    // which is skipped. For example, "/bin:" gives "/bin" and then "" before start passes the end.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = joinPath(dir, program);
            if (fileExists(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::vector<std::string> textEditorCommand(const std::string& textEditorSetting, const std::string& file) {
    // The setting only has to exist as a file; the executable check that findProgram makes is not
    // applied to it.
    if (!textEditorSetting.empty() && fileExists(textEditorSetting)) return {textEditorSetting, file};
    if (const char* visual = std::getenv("VISUAL")) {
        if (const std::string program = findProgram(visual); !program.empty()) return {program, file};
    }
    for (const char* name : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma", "featherpad"}) {
        if (const std::string program = findProgram(name); !program.empty()) return {program, file};
    }
    return {};
}
