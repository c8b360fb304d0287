#pragma once
// Folder and file operations. Paths use "/"; a folder path may end with one.

#include <string>

bool fileExists(const std::string& path);    // a file (or a link to one)
bool folderExists(const std::string& path);  // a folder (or a link to one)

/// Creates the folder and any missing parents. Returns "" on success (also when
/// it already existed), else the path of the folder whose creation failed
/// (such as a path below an existing file).
std::string forceFolders(const std::string& path);

/// Deletes every file and sub-folder below `path`, then `path` itself; files are
/// made writable first. A symbolic link is removed as a link: what it points to
/// is never entered or deleted. Returns false when anything was left behind.
bool deleteTree(const std::string& path);

/// Whether a file can be created in the folder: a probe file "X2Y3Z1A4.ZZZ" is
/// created and deleted again. False when the folder does not exist.
bool isFolderWritable(const std::string& folder);

/// Whether a file is read-only: it has no write permission for anyone (the
/// read-only attribute, which holds for every user), or this user may not
/// write it.
bool isReadOnlyFile(const std::string& path);

/// The file-name part of a path: what follows its last "/" (all of it when
/// there is none).
std::string fileNameOf(const std::string& path);

/// The folder part of a path: up to and with its last "/" ("" when there is none).
std::string folderOf(const std::string& path);

/// `folder` joined with `name`, with exactly one "/" between them.
std::string joinPath(const std::string& folder, const std::string& name);

/// `path` taken from the current folder when it is relative ("sub/D.KDS"
/// becomes "<current folder>/sub/D.KDS"); an absolute path as it is.
std::string absolutePath(const std::string& path);
