/*
 * Cuts a path at two places, the start of its last component and the last dot within it.
 * FileFolder and BareFileName cut at the same place, so joined they give the path again.
 */
#include "support/FileNames.h"

namespace support {

namespace {
std::size_t NameStart(const std::string& path) {
    const auto separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}
}  // namespace

std::string FileExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    // A dot before the name belongs to a folder: in "C:\A.B\FILE" the dot is at 4 and the name
    // starts at 7.
    if (dot == std::string::npos || dot < NameStart(path)) return {};
    return path.substr(dot);
}

std::string ChangeExtension(const std::string& path, const std::string& extension) {
    return path.substr(0, path.size() - FileExtension(path).size()) + extension;
}

std::string BareFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string FileFolder(const std::string& path) { return path.substr(0, NameStart(path)); }

}  // namespace support
