/*
 * Gathers records in memory and writes them in large blocks. The first failure is remembered, so
 * later appends are refused and Finish reports it.
 */
#include "tools/RecordFileWriter.h"

#include <algorithm>
#include <cstring>

namespace gendata {
namespace {
constexpr std::size_t ChunkBytes = 1 << 20;
}

// The buffer holds whole records: 300-byte ones give 3495 per block, 1048500 bytes. A record
// larger than ChunkBytes still gets room for one.
RecordFileWriter::RecordFileWriter(const std::filesystem::path& path, std::size_t recordSize)
    : out_(path, std::ios::binary | std::ios::trunc),
      recordSize_(recordSize),
      buffer_(std::max<std::size_t>(1, ChunkBytes / recordSize) * recordSize) {
    failed_ = !out_.is_open();
}

bool RecordFileWriter::Append(const std::uint8_t* record) {
    if (failed_) return false;
    if (used_ + recordSize_ > buffer_.size() && !Flush()) return false;
    std::memcpy(buffer_.data() + used_, record, recordSize_);
    used_ += recordSize_;
    return true;
}

bool RecordFileWriter::Flush() {
    out_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(used_));
    used_ = 0;
    if (!out_) failed_ = true;
    return !failed_;
}

bool RecordFileWriter::Finish() {
    if (!failed_) Flush();
    if (out_.is_open()) {
        out_.close();
        // Closing may write out the stream's last bytes, so it can fail too.
        if (out_.fail()) failed_ = true;
    }
    return !failed_;
}

} // namespace gendata
