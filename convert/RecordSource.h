#pragma once
// The old records in blocks, for the record loops of a conversion and of a trial run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <system_error>
#include <vector>

#include "convert/OldFileFingerprint.h"
#include "convert/ReadAhead.h"
#include "legacy/Table.h"
#include "platform/Machine.h"

namespace convert {

// The old file is read this many bytes at a time, not one record per read.
constexpr std::size_t ReadAheadBytes = 256 * 1024;
// Read ahead on a thread of its own, this many bytes at a time.
constexpr std::size_t ReadAheadThreadBytes = 1024 * 1024;

// The old records in blocks; a record the block does not hold whole (a file cut
// short meanwhile) is read on its own, and fails as it would have. Each block
// read goes to the fingerprint, when one is given, before anyone changes it. On a
// machine with more than two processors the blocks of a walk from the first
// record are read ahead on a thread of their own (ReadAhead), and the fingerprint
// takes them there, beside the walk (a block the walk reads on its own is then
// left to the fingerprint's Finish).
class RecordSource {
public:
    RecordSource(legacy::Table& table, std::int32_t recordSize, std::int32_t recordCount,
                 OldFileFingerprint* fingerprint = nullptr, bool readAhead = platform::UsableProcessors() > 2,
                 bool callerChanges = true)
        : table_(table),
          fingerprint_(fingerprint),
          size_(static_cast<std::size_t>(recordSize)),
          count_(recordCount),
          perBlock_(static_cast<std::int32_t>(std::max<std::size_t>(1, ReadAheadBytes / size_))),
          block_(static_cast<std::size_t>(perBlock_) * size_),
          single_(size_) {
        const auto perAhead = static_cast<std::int32_t>(std::max<std::size_t>(1, ReadAheadThreadBytes / size_));
        if (readAhead && count_ > perBlock_) {
            // The fingerprint is then taken from the blocks read ahead, on a thread of
            // its own, where they lie: unless the caller changes the records it is
            // given (a conversion's preparation), which the fingerprint must not see.
            ReadAhead::Beside hash;
            const bool beside = fingerprint_ && fingerprint_->Taking() && !callerChanges;
            if (beside)
                hash = [print = fingerprint_](std::int64_t offset, const std::uint8_t* bytes, std::size_t n) {
                    print->TakeInPlace(offset, bytes, n);
                };
            try {
                ahead_.emplace(table_.DataStream, size_, count_, perAhead, std::move(hash));
                perAhead_ = perAhead;
                hashedBeside_ = beside;
            } catch (const std::system_error&) {
                // No thread to spare: each block is read when the walk reaches it.
            }
        }
    }

    // The record in place in the block (or, read on its own, in a buffer of the
    // source's), valid until the next Read; nullptr when it cannot be read. The
    // caller may change its bytes when it said so (callerChanges): the source never
    // reads them again.
    std::uint8_t* Read(std::int32_t recNo) {
        if (recNo < first_ || recNo >= first_ + span_) {
            first_ = recNo;
            if (ahead_ && recNo == nextAhead_) {
                // The walk goes on from the last block: the next one read ahead.
                const ReadAhead::Block block = ahead_->Next();
                data_ = block.bytes;
                held_ = block.held;
                span_ = std::min(perAhead_, count_ - recNo);
                nextAhead_ += perAhead_;
            } else {
                // A block that cannot be read leaves its records to be read one by one.
                data_ = block_.data();
                held_ = table_.ReadRecs(recNo, std::min(perBlock_, count_ - recNo), block_.data()).ValueOr(0);
                span_ = held_;
                if (ahead_) nextAhead_ = -1;
            }
            if (fingerprint_ && !hashedBeside_)
                fingerprint_->Take(std::int64_t{first_} * static_cast<std::int64_t>(size_), data_,
                                   static_cast<std::size_t>(held_) * size_);
        }
        if (recNo < first_ + held_) return data_ + static_cast<std::size_t>(recNo - first_) * size_;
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
    std::optional<ReadAhead> ahead_;
    bool hashedBeside_ = false;  // the fingerprint takes the blocks read ahead itself
    std::int32_t perAhead_ = 0;
    std::int32_t nextAhead_ = 0;  // where the next block read ahead starts; -1 once the walk left them
    std::uint8_t* data_ = nullptr;
    std::int32_t first_ = 0;
    std::int32_t held_ = 0;  // the records of the block read whole
    std::int32_t span_ = 0;  // the records it stands for
};

} // namespace convert
