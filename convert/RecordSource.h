#pragma once
// The old records in blocks, for the record loops of a conversion and of a trial run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/OldFileFingerprint.h"
#include "legacy/Table.h"

namespace convert {

// The old file is read this many bytes at a time, not one record per read.
constexpr std::size_t ReadAheadBytes = 256 * 1024;

// The old records in blocks; a record the block does not hold whole (a file cut
// short meanwhile) is read on its own, and fails as it would have. Each block
// read goes to the fingerprint, when one is given, before anyone changes it.
class RecordSource {
public:
    RecordSource(legacy::Table& table, std::int32_t recordSize, std::int32_t recordCount,
                 OldFileFingerprint* fingerprint = nullptr)
        : table_(table),
          fingerprint_(fingerprint),
          size_(static_cast<std::size_t>(recordSize)),
          count_(recordCount),
          perBlock_(static_cast<std::int32_t>(std::max<std::size_t>(1, ReadAheadBytes / size_))),
          block_(static_cast<std::size_t>(perBlock_) * size_),
          single_(size_) {}

    // The record in place in the block (or, read on its own, in a buffer of the
    // source's), valid until the next Read; nullptr when it cannot be read. The
    // caller may change its bytes: the source never reads them again.
    std::uint8_t* Read(std::int32_t recNo) {
        if (recNo < first_ || recNo >= first_ + held_) {
            first_ = recNo;
            // A block that cannot be read leaves its records to be read one by one.
            held_ = table_.ReadRecs(recNo, std::min(perBlock_, count_ - recNo), block_.data()).ValueOr(0);
            if (fingerprint_)
                fingerprint_->Take(std::int64_t{first_} * static_cast<std::int64_t>(size_), block_.data(),
                                   static_cast<std::size_t>(held_) * size_);
        }
        if (recNo < first_ + held_) return block_.data() + static_cast<std::size_t>(recNo - first_) * size_;
        return table_.ReadRec(recNo, single_.data()) ? single_.data() : nullptr;
    }

private:
    legacy::Table& table_;
    OldFileFingerprint* fingerprint_;
    std::size_t size_;
    std::int32_t count_;
    std::int32_t perBlock_;
    std::vector<std::uint8_t> block_;
    std::vector<std::uint8_t> single_;
    std::int32_t first_ = 0;
    std::int32_t held_ = 0;
};

} // namespace convert
