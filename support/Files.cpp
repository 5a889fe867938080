#include "support/Files.h"

#include <vector>

#include "platform/File.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace support {

void EraseFile(const std::string& fileName) {
    if (!platform::DeleteFile(fileName)) platform::Ui().beep();
}

bool CopyDataFile(const std::string& source, const std::string& destination) {
    platform::File in;
    if (!in.Open(source, platform::Access::Read, platform::Share::DenyNone)) return false;
    if (!CreateEmptyFile(destination)) return false;
    platform::File out;
    if (!out.Open(destination, platform::Access::Write, platform::Share::DenyNone)) return false;

    const std::int64_t length = in.Size();
    if (length < 0) return false;
    std::vector<char> buffer(64 * 1024);
    std::int64_t copied = 0;
    while (copied < length) {
        const std::int64_t left = length - copied;
        const std::size_t part = left < static_cast<std::int64_t>(buffer.size()) ? static_cast<std::size_t>(left) : buffer.size();
        // A source that shrank meanwhile reads short: the copy is then incomplete.
        if (!in.ReadAt(copied, buffer.data(), part) || !out.WriteAt(copied, buffer.data(), part)) break;
        copied += static_cast<std::int64_t>(part);
    }
    if (copied != length) {
        // The reason of the failed transfer, not of the closing after it.
        platform::KeepSystemError keep;
        in.Close();
        out.Close();
        return false;
    }
    const bool closedIn = in.Close();
    const bool closedOut = out.Close();
    return closedIn && closedOut;
}

bool CreateEmptyFile(const std::string& fileName) {
    return platform::CreateEmptyFileAt(fileName);
}

void AppendLine(const std::string& line, const std::string& fileName) {
    platform::AppendToFile(fileName, line + "\r\n");
}

} // namespace support
