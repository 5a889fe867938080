/*
 * Runs bare loops of file calls over an old data file and scratch files, so that their cost can be
 * set against a real conversion. Two loops go record by record and place their output by record
 * number; the third moves plain blocks and flushes them to the disk. They share a descriptor
 * wrapper and two small helpers but no state. Scratch files are emptied on opening and stay in the
 * folder afterwards. A failed open or write ends a loop with -1.
 */
#include "bench/FloorLoop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

namespace bench {
namespace {

class Fd {
public:
    // A failed open leaves -1 here, so get() must be tested before use.
    Fd(const std::string& path, int flags) : fd_(::open(path.c_str(), flags, 0644)) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::int64_t SizeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? info.st_size : -1;
}

bool WriteAt(int fd, const void* data, std::size_t n, std::int64_t pos) {
    return ::pwrite(fd, data, n, pos) == static_cast<ssize_t>(n);
}

} // namespace

std::int64_t RunFloor(const std::string& oldFile, const std::string& scratchFolder, const FloorShape& shape) {
    Fd old(oldFile, O_RDONLY);
    Fd data(scratchFolder + "/floor.dbf", O_RDWR | O_CREAT | O_TRUNC);
    Fd memo(scratchFolder + "/floor.dbt", O_RDWR | O_CREAT | O_TRUNC);
    Fd index(scratchFolder + "/floor.idx", O_RDWR | O_CREAT | O_TRUNC);
    if (old.get() < 0 || data.get() < 0 || memo.get() < 0 || index.get() < 0) return -1;

    // Whole division drops an incomplete last record: 1050 bytes at 100 a record give 10.
    // oldRecordSize must not be 0.
    const std::int64_t records = SizeOf(old.get()) / shape.oldRecordSize;
    constexpr std::int64_t HeaderSize = 512;
    std::vector<std::uint8_t> oldRecord(static_cast<std::size_t>(shape.oldRecordSize));
    // One byte longer than the record, for the end byte of the append. With 100-byte records,
    // record 2 starts at 712 and its append covers 712 to 812; record 3 then overwrites 812, so
    // one end byte remains after the last record.
    std::vector<std::uint8_t> newRecord(static_cast<std::size_t>(shape.newRecordSize) + 1, ' ');
    std::array<std::uint8_t, 32> header{};
    const std::array<std::uint8_t, 64> memoText{};
    const std::array<std::uint8_t, 16> entry{};

    for (std::int64_t n = 0; n < records; ++n) {
        if (::pread(old.get(), oldRecord.data(), oldRecord.size(), n * shape.oldRecordSize) !=
            static_cast<ssize_t>(oldRecord.size()))
            return -1;
        // Append: size, blank record with its end byte, header, read back.
        const std::int64_t at = HeaderSize + n * shape.newRecordSize;
        // The size is asked for its cost alone; the position comes from n.
        if (SizeOf(data.get()) < 0) return -1;
        if (!WriteAt(data.get(), newRecord.data(), newRecord.size(), at)) return -1;
        if (!WriteAt(data.get(), header.data(), header.size(), 0)) return -1;
        if (::pread(data.get(), newRecord.data(), newRecord.size() - 1, at) < 0) return -1;
        // Post: memo texts, the record, the header, the index entry.
        const int memoTexts = shape.memoTexts ? shape.memoTexts(oldRecord.data()) : 0;
        for (int m = 0; m < memoTexts; ++m) {
            const std::int64_t end = SizeOf(memo.get());
            if (end < 0) return -1;
            // The text goes to the next 512 boundary past the end, which keeps the start free for
            // the header: size 0 gives 512, and the 576 after that write gives 1024. A size
            // already on a boundary still moves on by 512.
            if (!WriteAt(memo.get(), memoText.data(), memoText.size(), end + 512 - end % 512)) return -1;
            if (!WriteAt(memo.get(), header.data(), 4, 0)) return -1;
        }
        if (!WriteAt(data.get(), newRecord.data(), newRecord.size() - 1, at)) return -1;
        if (!WriteAt(data.get(), header.data(), header.size(), 0)) return -1;
        // Entries follow each other without gaps: 121, 137, 153.
        if (shape.indexEntry && !WriteAt(index.get(), entry.data(), entry.size(), 121 + n * 16)) return -1;
    }
    return records;
}

std::int64_t RunOneWritePerRecord(const std::string& oldFile, const std::string& scratchFolder,
                                  const FloorShape& shape) {
    Fd old(oldFile, O_RDONLY);
    Fd data(scratchFolder + "/plain.dbf", O_RDWR | O_CREAT | O_TRUNC);
    if (old.get() < 0 || data.get() < 0) return -1;
    const std::int64_t records = SizeOf(old.get()) / shape.oldRecordSize;
    std::vector<std::uint8_t> oldRecord(static_cast<std::size_t>(shape.oldRecordSize));
    const std::vector<std::uint8_t> newRecord(static_cast<std::size_t>(shape.newRecordSize), ' ');
    for (std::int64_t n = 0; n < records; ++n) {
        if (::pread(old.get(), oldRecord.data(), oldRecord.size(), n * shape.oldRecordSize) !=
            static_cast<ssize_t>(oldRecord.size()))
            return -1;
        if (!WriteAt(data.get(), newRecord.data(), newRecord.size(), 512 + n * shape.newRecordSize)) return -1;
    }
    return records;
}

} // namespace bench

namespace bench {

std::int64_t RunDurableFloor(const std::string& oldFile, const std::string& scratchFolder, std::int64_t bytesToWrite,
                             FloorFlush flush) {
    constexpr std::size_t Block = 256 * 1024;
    constexpr std::int64_t Stretch = 8 * 1024 * 1024;
    std::vector<char> buffer(Block, ' ');
    Fd old(oldFile, O_RDONLY);
    if (old.get() < 0) return -1;
    std::int64_t read = 0;
    // The count is both the next position and the result. The writes below send whatever bytes the
    // reads left in the buffer; just the amount matters.
    for (ssize_t n; (n = ::pread(old.get(), buffer.data(), Block, read)) > 0;) read += n;
    Fd out(scratchFolder + "/durable.bin", O_WRONLY | O_CREAT | O_TRUNC);
    if (out.get() < 0) return -1;
    for (std::int64_t written = 0; written < bytesToWrite;) {
        const auto part = static_cast<std::size_t>(std::min<std::int64_t>(Block, bytesToWrite - written));
        if (!WriteAt(out.get(), buffer.data(), part, written)) return -1;
        written += static_cast<std::int64_t>(part);
        // 32 blocks make one stretch, so full blocks hit its multiples exactly. The call starts
        // the writing without waiting for it: of 20 MiB, the stretches ending at 8 and 16 are
        // started here and the last 4 are left to fdatasync.
        if (flush == FloorFlush::Streaming && written % Stretch == 0 &&
            ::sync_file_range(out.get(), written - Stretch, Stretch, SYNC_FILE_RANGE_WRITE) != 0)
            return -1;
    }
    if (flush == FloorFlush::Streaming) return ::fdatasync(out.get()) == 0 ? read : -1;
    return ::fsync(out.get()) == 0 ? read : -1;
}

} // namespace bench
