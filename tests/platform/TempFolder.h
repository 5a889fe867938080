#pragma once
// A fresh folder for one test's files, removed with everything in it at the end.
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
    std::filesystem::path Host(const std::string& utf8Name) const { return path_ / utf8Name; }
    // The same in the Windows form the core uses ("Z:\tmp\...\name").
    std::string Win(const std::string& utf8Name = "") const;

    // Writes a file with the bytes; reads a whole file ("" when missing).
    void Write(const std::string& utf8Name, const std::string& bytes) const;
    std::string Read(const std::string& utf8Name) const;

private:
    std::filesystem::path path_;
};

} // namespace testutil
