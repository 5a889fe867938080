#include "support/Files.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Dropped.h"
#include "platform/File.h"
#include "support/Texts.h"
#include "platform/Sha256.h"
#include "platform/Flush.h"
#include "platform/Folders.h"
#include "support/FileNames.h"

namespace support {

// Larger blocks make fewer calls; one buffer of this size at most (two while a
// fingerprint is made).
constexpr std::size_t CopyBlock = 1 << 20;

namespace {

// Adds the blocks of a copy to its fingerprint on a thread of its own, while the
// copy writes each block and reads the next: the fingerprint then costs about as
// much time as the copy, not as much again. One block at a time; without a thread
// to spare, each block is added at once.
class FingerprintBehind {
public:
    explicit FingerprintBehind(platform::Sha256& fingerprint) : fingerprint_(fingerprint) {
        try {
            thread_ = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
        }
    }
    ~FingerprintBehind() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(guard_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    FingerprintBehind(const FingerprintBehind&) = delete;
    FingerprintBehind& operator=(const FingerprintBehind&) = delete;

    // Waits until the block given before is added, then gives this one; its bytes
    // must stay as they are until the next Add or Finish.
    void Add(const char* data, std::size_t n) {
        if (!thread_.joinable()) return fingerprint_.Add(data, n);
        std::unique_lock<std::mutex> lock(guard_);
        changed_.wait(lock, [this] { return data_ == nullptr; });
        data_ = data;
        n_ = n;
        changed_.notify_all();
    }
    // Every block given is added.
    void Finish() {
        std::unique_lock<std::mutex> lock(guard_);
        changed_.wait(lock, [this] { return data_ == nullptr; });
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(guard_);
        for (;;) {
            changed_.wait(lock, [this] { return data_ != nullptr || ending_; });
            if (data_ == nullptr) return;
            lock.unlock();
            fingerprint_.Add(data_, n_);
            lock.lock();
            data_ = nullptr;
            changed_.notify_all();
        }
    }

    platform::Sha256& fingerprint_;
    std::mutex guard_;
    std::condition_variable changed_;
    const char* data_ = nullptr;  // the block being added, given by Add
    std::size_t n_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace

platform::Result EraseFile(const std::string& fileName) { return platform::DeleteFile(fileName); }

platform::Result CopyDataFile(const std::string& source, const std::string& destination,
                              const std::function<bool()>& stopRequested, platform::Sha256* fingerprint) {
    platform::File in;
    if (platform::Result opened = in.Open(source, platform::Access::Read, platform::Share::DenyNone); !opened)
        return opened;
    if (platform::Result made = CreateEmptyFile(destination); !made) return made;
    platform::File out;
    if (platform::Result opened = out.Open(destination, platform::Access::Write, platform::Share::DenyNone); !opened)
        return opened;

    const platform::Expected<std::int64_t> size = in.Size();
    if (!size) return size.Status();
    const std::int64_t length = *size;
    // Copied inside the system while it can (and no fingerprint wants the bytes);
    // otherwise through one buffer, made when first needed. Each block is sent on
    // to the disk at once, so that the flush of the copy has little left to wait for.
    bool inSystem = fingerprint == nullptr;
    // The fingerprint adds one buffer while the copy reads into the other.
    std::vector<char> buffers[2];
    std::optional<FingerprintBehind> adding;
    if (fingerprint) adding.emplace(*fingerprint);
    std::int64_t copied = 0;
    for (std::size_t block = 0; copied < length; ++block) {
        if (copied > 0 && stopRequested && stopRequested())
            return platform::Result::Failure(destination, texts::CopyStopped());
        const std::int64_t left = length - copied;
        const std::size_t part = left < static_cast<std::int64_t>(CopyBlock) ? static_cast<std::size_t>(left) : CopyBlock;
        std::size_t moved = inSystem ? out.CopyInFrom(in, copied, part) : 0;
        if (moved == 0) {
            inSystem = false;
            std::vector<char>& buffer = buffers[adding ? block % 2 : 0];
            // No larger than the file: a small file's copy touches little memory.
            buffer.resize(static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(CopyBlock), length)));
            // A source that shrank meanwhile reads short: the copy is then incomplete.
            platform::Result through = in.ReadAt(copied, buffer.data(), part);
            if (through && adding) adding->Add(buffer.data(), part);
            if (through) through = out.WriteAt(copied, buffer.data(), part);
            // The reason of the failed transfer, not of the closing after it.
            if (!through) return through;
            moved = part;
        }
        out.StartWriteBack(copied, static_cast<std::int64_t>(moved));
        copied += static_cast<std::int64_t>(moved);
    }
    if (adding) adding->Finish();
    platform::Result closedIn = in.Close();
    return platform::FirstFailure(std::move(closedIn), out.Close());
}

platform::Result CreateEmptyFile(const std::string& fileName) {
    return platform::CreateEmptyFileAt(fileName);
}

platform::Result AppendLine(const std::string& line, const std::string& fileName) {
    return platform::AppendToFile(fileName, line + "\r\n");
}

platform::Result WriteSmallFile(const std::string& fileName, const std::string& bytes) {
    platform::Result written = platform::CreateEmptyFileAt(fileName);
    if (!written) return written;
    platform::File file;
    written = file.Open(fileName, platform::Access::Write, platform::Share::DenyNone);
    if (written) written = file.WriteAt(0, bytes.data(), bytes.size());
    return platform::FirstFailure(std::move(written), file.Close());
}

platform::Result ReplaceFileWhole(const std::string& fileName, const std::string& bytes, RenameStep rename) {
    const std::string part = fileName + ".part";
    platform::Result written = WriteSmallFile(part, bytes);
    if (written) written = platform::FlushFile(part);
    if (written) written = rename(part, fileName);
    if (written) return platform::FlushFolder(FileFolder(fileName));
    // What stays of the new file goes; the failed step is the reason.
    platform::Drop(platform::DeleteFile(part), platform::Dropped::AfterFailure);
    return std::move(written.ShownAs(part, fileName));
}

} // namespace support
