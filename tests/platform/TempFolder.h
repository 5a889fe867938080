#pragma once
// A fresh folder for one test's files, removed with everything in it at the end.
// Names inside it are UTF-8 and may hold subfolders ("Data/X.DTA"); Win() gives
// the Windows form the core takes.
#include <filesystem>
#include <string>

namespace testutil {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Host path of the folder, and of a name inside it.
    const std::filesystem::path& Host() const { return path_; }
    std::filesystem::path Host(const std::string& utf8Name) const;
    // The same in the Windows form ("Z:\tmp\...\name" on POSIX, "C:\...\name" on
    // Windows); the folder alone ends in a backslash.
    std::string Win(const std::string& utf8Name = "") const;

    // Writes a file with the bytes (creating its folders); appends to one; reads a
    // whole file ("" when missing). Writing and appending throw when they fail.
    void Write(const std::string& utf8Name, const std::string& bytes) const;
    void Append(const std::string& utf8Name, const std::string& bytes) const;
    std::string Read(const std::string& utf8Name) const;

    // Makes folders inside this one down to a folder whose Windows form, ending in
    // a backslash, is `length` characters long (no name longer than 100, so that
    // every file system takes it); that folder's UTF-8 name inside this one.
    std::string MakeFolderOfLength(std::size_t length) const;

private:
    std::filesystem::path path_;
};

// Host paths and texts: UTF-8 in tests, whatever the host's own form is.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);
// Between host paths and the core's Windows form (Windows-1250).
std::string WinPath(const std::filesystem::path& hostPath);
std::filesystem::path HostFromWin(const std::string& winPath);

} // namespace testutil
