#pragma once
// The SHA-256 of a table's data file taken as the file is written, instead of
// reading the whole file again after its last write: for a table that the
// conversion fills from empty with record images made beforehand (ImageMaker).
//
// The file starts with its header, and the header holds the record count, which
// the records give only at their end. So the count is found first: a few threads
// go through the old file with the conversion's skip test alone (KeptRecords).
// The header that count gives is hashed, then each batch's images in their order
// (ImageMaker::SetInOrder), then the end byte. The check takes the result only when
// the header the file then holds is the one hashed and the file ends where the
// records and the end byte do; its own comparison of every record with what was
// posted stands for the rest. Otherwise (a record that could not be read, a run
// past midnight, anything else) the file is hashed after its last write, as always.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "convert/FieldCopy.h"
#include "platform/Sha256.h"

namespace platform {
class File;
}

namespace convert {

// The records of the old file (its first `count`, of recordSize bytes) that the
// skip test keeps; none when a read failed or came short, or once `abort` is set.
// Reads on `threads` threads, positioned reads of the open file only.
std::optional<std::int32_t> KeptRecords(const platform::File& file, std::size_t recordSize, std::int32_t count,
                                        const std::function<bool(OldRecord, bool)>& skip, bool leaveOutDeleted,
                                        int threads, const std::atomic<bool>& abort);

// The fingerprint of a data file as it is written.
struct WrittenFingerprint {
    std::string header;  // the header part of the file that was hashed, up to the first record
    std::string hex;
};

class WrittenPrint {
public:
    // `header` is the data file's header part as it stands before the first record
    // (its count 0); the count of the records to come is found on a thread of its
    // own from here on. Throws std::system_error when no thread can be had.
    WrittenPrint(std::string header, const platform::File& oldFile, std::size_t oldRecordSize, std::int32_t oldCount,
                 std::function<bool(OldRecord, bool)> skip, bool leaveOutDeleted);
    ~WrittenPrint();
    WrittenPrint(const WrittenPrint&) = delete;
    WrittenPrint& operator=(const WrittenPrint&) = delete;

    // The images of the next records, in their order (on the maker's in-order thread).
    void Take(const char* images, std::size_t bytes);
    // After the last record: the fingerprint, as the file would be with its end
    // byte; none when the count could not be found or is 0.
    std::optional<WrittenFingerprint> Finish();

    // How long the first images wait for the count: a count that takes longer (a
    // large old file on a slow disk) is given up, so that the records go on.
    static constexpr auto CountWait = std::chrono::milliseconds(100);

private:
    void Begin();

    std::string header_;
    std::atomic<bool> abort_{false};
    std::mutex mutex_;
    std::condition_variable counted_;
    bool countDone_ = false;
    std::optional<std::int32_t> countedKept_;
    std::optional<std::int32_t> kept_;
    std::thread counting_;
    bool begun_ = false;
    platform::Sha256 sha_;
};

} // namespace convert
