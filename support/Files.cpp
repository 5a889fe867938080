#include "support/Files.h"

#include <vector>

#include "platform/Dropped.h"
#include "platform/File.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "support/FileNames.h"

namespace support {

// Larger blocks make fewer calls; one buffer of this size at most.
constexpr std::size_t CopyBlock = 1 << 20;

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
    // Copied inside the system while it can; otherwise through one buffer, made
    // when first needed. Each block is sent on to the disk at once, so that the
    // flush of the copy has little left to wait for.
    bool inSystem = true;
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

platform::Result ReplaceFileWhole(const std::string& fileName, const std::string& bytes) {
    const std::string part = fileName + ".part";
    platform::Result written = platform::CreateEmptyFileAt(part);
    if (written) {
        platform::File file;
        written = file.Open(part, platform::Access::Write, platform::Share::DenyNone);
        if (written) written = file.WriteAt(0, bytes.data(), bytes.size());
        written = platform::FirstFailure(std::move(written), file.Close());
    }
    if (written) written = platform::FlushFile(part);
    if (written) written = platform::RenameFile(part, fileName);
    if (written) return platform::FlushFolder(FileFolder(fileName));
    // What stays of the new file goes; the failed step is the reason.
    platform::Drop(platform::DeleteFile(part), platform::Dropped::AfterFailure);
    return std::move(written.ShownAs(part, fileName));
}

} // namespace support
