#pragma once
// One file of a table: its handle and the flush of what was written to it beside
// the writes. That flush runs on a thread of its own with this handle, so the
// handle is owned here together with the flusher and is never closed or reopened
// under it: Open, Close and the destructor wait for the flush first. Others read
// the file through Handle(), which cannot close it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/File.h"
#include "platform/FlushBehind.h"
#include "platform/Result.h"

namespace dbf {

class TableFile {
public:
    TableFile() = default;
    // Waits for the flush under way, then the handle goes.
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    platform::Result Open(const std::string& path, platform::Access access, platform::Share share);
    // Waits for the flush beside the writes, then closes the handle: the first
    // failure of the two. Success also when nothing was open.
    platform::Result Close();
    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return file_.Path(); }

    platform::Expected<std::int64_t> Size() const { return file_.Size(); }
    platform::Result ReadAt(std::int64_t pos, void* buffer, std::size_t n) const { return file_.ReadAt(pos, buffer, n); }
    platform::Expected<std::size_t> ReadSomeAt(std::int64_t pos, void* buffer, std::size_t n) const {
        return file_.ReadSomeAt(pos, buffer, n);
    }
    platform::Result WriteAt(std::int64_t pos, const void* data, std::size_t n) { return file_.WriteAt(pos, data, n); }
    platform::Result Truncate(std::int64_t size) { return file_.Truncate(size); }

    // A run of bytes gathered in memory and written at once: what was written goes
    // on towards the disk meanwhile (StartWriteBack, and every so many MiB a flush
    // beside the writes), so that the table's flush at the end has little left to
    // wait for.
    platform::Result WriteRun(std::int64_t pos, const void* data, std::size_t n);
    // Waits for the flush beside the writes; its failure, if it had one.
    platform::Result Settle() { return flusher_.Settle(); }

    // The handle, to read the file only.
    const platform::File& Handle() const { return file_; }

private:
    // Runs written one after the other, each starting inside the last or right
    // after it (a table's next records start on its end byte), make a stretch. Its
    // whole pages are started on their way in steps of some MiB: a call costs the
    // system about as much for a few pages as for many, and a page that the next
    // run fills up is not sent twice.
    static constexpr std::int64_t Page = 4096;
    static constexpr std::int64_t WriteBackStep = 4 << 20;
    // A disk that keeps a cache of its own makes a flush wait for all that was
    // written since the last one: flushed beside the writes in steps this large,
    // the flush at the end waits for the last step only.
    static constexpr std::int64_t FlushStep = 32 << 20;
    void StartWriteBack(std::int64_t start, std::int64_t end);

    platform::File file_;
    // The stretch written whose pages have not been started yet.
    std::int64_t stretchStart_ = 0;
    std::int64_t stretchEnd_ = -1;
    std::int64_t startedSinceFlush_ = 0;
    // Flushes file_ on its thread; only this object starts it, and it settles it
    // before file_ is closed, reopened or destroyed.
    platform::FlushBehind flusher_;
};

// The failure of the file at the path that would grow past `largestOffset`, the
// largest offset its format allows.
platform::Result PastFormatLimit(const std::string& path, std::int64_t largestOffset);

}  // namespace dbf
