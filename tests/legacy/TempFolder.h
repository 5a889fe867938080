/*
 * Creates a uniquely named directory on construction and resolves each file name a test passes in
 * against it. Host gives the native path, which Write, Append and Read use, and Win gives the same
 * file in Windows form for the code under test.
 */
#pragma once
// A fresh folder for one test's files, removed with everything in it at the end.
// Files are named to the table in Windows form, as the program names them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/Path.h"

namespace legacy_tests {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp needs six X characters at the end and overwrites them in place, so the pattern
        // is a modifiable string and holds the real name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "konverze-legacy-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        host_ = pattern;
    }
    ~TempFolder() {
        // The overload with an error code reports failure without throwing, as an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(host_, ignored);
    }
    // A copy would delete the same directory a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Host(const std::string& name = {}) const { return (host_ / name).string(); }
    // "Z:\tmp\konverze-legacy-...\NAME"
    std::string Win(const std::string& name) const { return platform::WindowsPathFromHost(Host(name)); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Host(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + name);
    }
    void Append(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Host(name), std::ios::binary | std::ios::app);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot append to " + name);
    }
    // A missing file reads as an empty string.
    std::string Read(const std::string& name) const {
        std::ifstream in(Host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path host_;
};

}  // namespace legacy_tests
