#pragma once
// Folders and renaming, by Windows path.
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform {

// True when the path names an existing folder.
bool FolderExists(const std::string& winPath);
// Creates the folder and any missing folders above it; success when it exists after.
Result CreateFolder(const std::string& winPath);
// Deletes an empty folder; a failure when it is not empty or cannot be deleted.
Result DeleteEmptyFolder(const std::string& winPath);
// Gives the file the new name in the same file system, replacing a file of that
// name in one step, also a read-only one. No data is copied, so it needs no free
// space.
Result RenameFile(const std::string& fromWinPath, const std::string& toWinPath);
// Gives the copy the access rights of the original (POSIX permission bits; the
// Windows attributes such as read-only), so that a copy put back is the file as
// it was in that too.
Result CopyFileAttributes(const std::string& originalWinPath, const std::string& copyWinPath);

// Success when files and folders can be made in the folder now: a look only,
// nothing is made. Otherwise the system's words.
Result FolderWritable(const std::string& winPath);
// True when both paths name the same existing file or folder: the same entry of
// the same file system (device and number; volume and file index on Windows),
// however each is spelled.
bool SameEntry(const std::string& aWinPath, const std::string& bWinPath);

enum class EntryKind { Files, Folders };
// The names of the files (or of the folders) in a folder, sorted; empty when the
// folder is missing or cannot be listed.
std::vector<std::string> FolderEntries(const std::string& winPath, EntryKind kind);

} // namespace platform
