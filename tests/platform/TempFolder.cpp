/*
 * Keeps one test's files in a randomly named folder under the system's temporary directory and
 * deletes it when the object dies. Names come in as UTF-8: Host() joins them to the folder's path
 * for the file calls here, while Win() turns them into a Windows-1250 path with backslashes.
 * Writing, appending and reading all go through Host(). The free functions at the end convert
 * between both forms and hide the difference between Windows and POSIX hosts.
 */
#include "tests/platform/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/Encoding.h"
#include "platform/Path.h"

namespace fs = std::filesystem;

namespace testutil {
namespace {

// A name nobody else picks: tests of several processes share the temporary folder.
std::string UniqueName() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string name = "konverze-test-";
    std::uint64_t value = random();
    // Sixteen digits of four bits each use up the whole 64-bit value, lowest bits first.
    for (int i = 0; i < 16; ++i, value >>= 4) name += digits[value & 15];
    return name;
}

void WriteFile(const fs::path& file, const std::string& bytes, std::ios::openmode mode) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so the check below also catches a write that fails that late.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + Utf8(file));
}

} // namespace

TempFolder::TempFolder() {
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / UniqueName();
        // False means the name is already taken, so another is tried; other errors throw.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder in " + Utf8(base));
}

TempFolder::~TempFolder() {
    std::error_code error;
    if (fs::remove_all(path_, error) != static_cast<std::uintmax_t>(-1) && !error) return;
    // Windows refuses to delete read-only files, which some tests leave behind.
    for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
    // The error is ignored, since a destructor must not throw.
    fs::remove_all(path_, error);
}

fs::path TempFolder::Host(const std::string& utf8Name) const {
    return path_ / PathFromUtf8(utf8Name);
}

std::string TempFolder::Win(const std::string& utf8Name) const {
    std::string folder = WinPath(path_);
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    std::string name = platform::Cp1250FromUtf8(utf8Name);
    for (char& c : name)
        if (c == '/') c = '\\';
    return folder + name;
}

void TempFolder::Write(const std::string& utf8Name, const std::string& bytes) const {
    WriteFile(Host(utf8Name), bytes, std::ios::trunc);
}

void TempFolder::Append(const std::string& utf8Name, const std::string& bytes) const {
    WriteFile(Host(utf8Name), bytes, std::ios::app);
}

std::string TempFolder::Read(const std::string& utf8Name) const {
    std::ifstream in(Host(utf8Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempFolder::MakeFolderOfLength(std::size_t length) const {
    std::string name;
    // Each name with its backslash; the last one takes what is left, at least one
    // character.
    if (length < Win().size() + 2) throw std::runtime_error("no folder that short in " + Utf8(path_));
    // left counts the characters still to fill, a backslash after each name included. With 250
    // left the names are 100, 100 and 47 long. With 102 left, a name of 100 would leave 1, room
    // for a backslash but no name, so 98 is taken and then 2.
    for (std::size_t left = length - Win().size(); left > 0;) {
        const std::size_t part = left <= 101 ? left - 1 : left - 101 >= 2 ? 100 : 98;
        name += (name.empty() ? "" : "/") + std::string(part, 'd');
        left -= part + 1;
    }
    fs::create_directories(Host(name));
    // Win(name) has no backslash at its end, but length counts one.
    if (Win(name).size() + 1 != length) throw std::runtime_error("no folder of that length: " + Utf8(Host(name)));
    return name;
}

fs::path PathFromUtf8(const std::string& utf8) {
    // A char8_t string is read as UTF-8 on every host; a plain one would be taken in the host's
    // own encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string WinPath(const fs::path& hostPath) {
#ifdef _WIN32
    return platform::Cp1250FromWide(hostPath.wstring());
#else
    return platform::WindowsPathFromHost(hostPath.string());
#endif
}

fs::path HostFromWin(const std::string& winPath) {
#ifdef _WIN32
    return fs::path(platform::WideFromCp1250(winPath));
#else
    return fs::path(platform::HostPath(winPath));
#endif
}

} // namespace testutil
