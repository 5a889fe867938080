#include "support/Files.h"

#include <vector>

#include "platform/File.h"

namespace support {

platform::Result EraseFile(const std::string& fileName) { return platform::DeleteFile(fileName); }

platform::Result CopyDataFile(const std::string& source, const std::string& destination) {
    platform::File in;
    if (platform::Result opened = in.Open(source, platform::Access::Read, platform::Share::DenyNone); !opened)
        return opened;
    if (platform::Result made = CreateEmptyFile(destination); !made) return made;
    platform::File out;
    if (platform::Result opened = out.Open(destination, platform::Access::Write, platform::Share::DenyNone); !opened)
        return opened;

    const std::int64_t length = in.Size();
    if (length < 0) return platform::Result::SystemFailure(source);
    std::vector<char> buffer(64 * 1024);
    std::int64_t copied = 0;
    while (copied < length) {
        const std::int64_t left = length - copied;
        const std::size_t part = left < static_cast<std::int64_t>(buffer.size()) ? static_cast<std::size_t>(left) : buffer.size();
        // A source that shrank meanwhile reads short: the copy is then incomplete.
        platform::Result moved = in.ReadAt(copied, buffer.data(), part);
        if (moved) moved = out.WriteAt(copied, buffer.data(), part);
        // The reason of the failed transfer, not of the closing after it.
        if (!moved) return moved;
        copied += static_cast<std::int64_t>(part);
    }
    platform::Result closedIn = in.Close();
    return platform::FirstFailure(std::move(closedIn), out.Close());
}

platform::Result CreateEmptyFile(const std::string& fileName) {
    return platform::CreateEmptyFileAt(fileName);
}

platform::Result AppendLine(const std::string& line, const std::string& fileName) {
    return platform::AppendToFile(fileName, line + "\r\n");
}

} // namespace support
