#pragma once
// Which program opens a file as plain text: the one the TextEditor option
// names, else the user's own ($VISUAL), else a common desktop text editor.

#include <string>
#include <vector>

/// The command (program and file, never through a shell) that opens `file` in
/// a text editor: `textEditorSetting` when it names an existing file; else
/// $VISUAL when it names a program (a path, or a name found on PATH); else the
/// first of gnome-text-editor, gedit, kate, kwrite, mousepad, xed, pluma and
/// featherpad found on PATH. Empty when there is none.
std::vector<std::string> textEditorCommand(const std::string& textEditorSetting, const std::string& file);

/// The full path of `program` (a name looked up on PATH, or a path), when it is
/// an executable file; empty otherwise.
std::string findProgram(const std::string& program);
