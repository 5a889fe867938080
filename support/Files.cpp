#include "support/Files.h"

#include <vector>

#include "platform/File.h"
#include "platform/Sha256.h"

namespace support {

// Larger blocks make fewer calls; one buffer of this size at most.
constexpr std::size_t CopyBlock = 1 << 20;

platform::Result EraseFile(const std::string& fileName) { return platform::DeleteFile(fileName); }

platform::Result CopyDataFile(const std::string& source, const std::string& destination,
                              platform::Sha256* fingerprint) {
    platform::File in;
    if (platform::Result opened = in.Open(source, platform::Access::Read, platform::Share::DenyNone); !opened)
        return opened;
    if (platform::Result made = CreateEmptyFile(destination); !made) return made;
    platform::File out;
    if (platform::Result opened = out.Open(destination, platform::Access::Write, platform::Share::DenyNone); !opened)
        return opened;

    const std::int64_t length = in.Size();
    if (length < 0) return platform::Result::SystemFailure(source);
    // Copied inside the system while it can (and no fingerprint wants the bytes);
    // otherwise through one buffer, made when first needed. Each block is sent on
    // to the disk at once, so that the flush of the copy has little left to wait for.
    bool inSystem = fingerprint == nullptr;
    std::vector<char> buffer;
    std::int64_t copied = 0;
    while (copied < length) {
        const std::int64_t left = length - copied;
        const std::size_t part = left < static_cast<std::int64_t>(CopyBlock) ? static_cast<std::size_t>(left) : CopyBlock;
        std::size_t moved = inSystem ? out.CopyInFrom(in, copied, part) : 0;
        if (moved == 0) {
            inSystem = false;
            buffer.resize(CopyBlock);
            // A source that shrank meanwhile reads short: the copy is then incomplete.
            platform::Result through = in.ReadAt(copied, buffer.data(), part);
            if (through && fingerprint) fingerprint->Add(buffer.data(), part);
            if (through) through = out.WriteAt(copied, buffer.data(), part);
            // The reason of the failed transfer, not of the closing after it.
            if (!through) return through;
            moved = part;
        }
        out.StartWriteBack(copied, static_cast<std::int64_t>(moved));
        copied += static_cast<std::int64_t>(moved);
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
