/*
 * Adds to plain file access a steady push of written runs towards the disk. WriteRun writes, then
 * StartWriteBack counts what it has started and asks flusher_ for a flush once enough has
 * gathered. The flusher works on file_ itself, so Settle comes before file_ is reopened or closed.
 */
#include "dbf/TableFile.h"

#include <algorithm>

#include "dbf/Texts.h"
#include "platform/Dropped.h"

namespace dbf {

// A flush that failed has nobody to tell here: the owner that cares closes first.
TableFile::~TableFile() { platform::Drop(Settle(), platform::Dropped::NoOneToTell); }

platform::Result TableFile::Open(const std::string& path, platform::Access access, platform::Share share) {
    // Opening gives up the handle held: the flush beside its writes ends first.
    platform::Drop(Settle(), platform::Dropped::NoOneToTell);
    return file_.Open(path, access, share);
}

platform::Result TableFile::Close() {
    // Settled in a statement of its own: as an argument beside file_.Close() it could be evaluated
    // after the handle is gone.
    platform::Result settled = Settle();
    return platform::FirstFailure(std::move(settled), file_.Close());
}

platform::Result TableFile::WriteRun(std::int64_t pos, const void* data, std::size_t n) {
    platform::Result written = file_.WriteAt(pos, data, n);
    if (written) StartWriteBack(pos, pos + static_cast<std::int64_t>(n));
    return written;
}

void TableFile::StartWriteBack(std::int64_t start, std::int64_t end) {
    if (start < stretchStart_ || start > stretchEnd_) stretchStart_ = start;
    stretchEnd_ = std::max(stretchEnd_, end);
    // A first run from 0 to 4,200,000 holds 1025 whole pages, 4,198,400 bytes: these are started,
    // and the last 1,600 wait for a later run.
    const std::int64_t whole = stretchEnd_ / Page * Page;
    if (whole - stretchStart_ < WriteBackStep) return;
    file_.StartWriteBack(stretchStart_, whole - stretchStart_);
    startedSinceFlush_ += whole - stretchStart_;
    stretchStart_ = whole;
    if (startedSinceFlush_ < FlushStep) return;
    flusher_.Request(file_);
    startedSinceFlush_ = 0;
}

platform::Result PastFormatLimit(const std::string& path, std::int64_t largestOffset) {
    const TableTexts& texts = Texts();
    return platform::Result::Failure(path, texts.formatLimit + std::to_string(largestOffset) + texts.formatLimitEnd);
}

}  // namespace dbf
