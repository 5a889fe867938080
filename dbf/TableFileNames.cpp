/*
 * Works on the path's text alone, without asking the file system; NameStart finds where the last
 * component begins for both public functions.
 */
#include "dbf/TableFileNames.h"

namespace dbf {

namespace {
std::size_t NameStart(const std::string& path) {
    const auto separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}
}  // namespace

std::string ChangeExtension(const std::string& path, const std::string& extension) {
    const auto dot = path.rfind('.');
    // A dot before the name belongs to a folder: "C:\D.1\T" gets the extension appended.
    if (dot == std::string::npos || dot < NameStart(path)) return path + extension;
    return path.substr(0, dot) + extension;
}

std::string BareFileName(const std::string& path) { return path.substr(NameStart(path)); }

}  // namespace dbf
