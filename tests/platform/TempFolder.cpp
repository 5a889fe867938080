#include "tests/platform/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/Encoding.h"
#include "platform/Path.h"

namespace testutil {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "konverze-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Win(const std::string& utf8Name) const {
    std::string host = path_.string() + "/" + utf8Name;
    return platform::WindowsPathFromHost(host);
}

void TempFolder::Write(const std::string& utf8Name, const std::string& bytes) const {
    std::filesystem::path file = Host(utf8Name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempFolder::Read(const std::string& utf8Name) const {
    std::ifstream in(Host(utf8Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testutil
