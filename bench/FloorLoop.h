#pragma once
// The floor of a conversion: a plain loop that makes, per record, the same
// positioned reads, writes and size queries as the real conversion, with nothing
// else (no field work, no formatting). What the design allows is measured here.
#include <cstdint>
#include <functional>
#include <string>

namespace bench {

struct FloorShape {
    std::int32_t oldRecordSize = 0;  // read from the old file
    std::int32_t newRecordSize = 0;  // written to the new data file
    // Per record beyond the data file's own calls (size, blank record, header,
    // read back, record, header): memo writes and size queries, index entries.
    // The memo texts the record brings; each: size query, text write, memo header write.
    std::function<int(const std::uint8_t* oldRecord)> memoTexts;
    bool indexEntry = false;  // one small write
};

// Loop (i): the faithful per-record calls, over every whole record of the old
// file, writing into scratch files in the folder (host paths); the number of
// records done, or -1.
std::int64_t RunFloor(const std::string& oldFile, const std::string& scratchFolder, const FloorShape& shape);

// Loop (ii): one positioned read of the old record and one positioned write of the
// new record, nothing else: what the disk and the system calls alone cost.
std::int64_t RunOneWritePerRecord(const std::string& oldFile, const std::string& scratchFolder,
                                  const FloorShape& shape);

// How the durable floor gets its bytes to the disk: one flush at the end, or
// writes started on their way every 8 MiB (as the converters do) and one flush of
// what remains at the end.
enum class FloorFlush { AtTheEnd, Streaming };

// The durable floor: the old file read in 256 KiB blocks, as many bytes as the
// converted table's files hold written in 256 KiB blocks into one scratch file,
// and that file flushed to the disk: what moving the bytes durably costs. The
// bytes read, or -1.
std::int64_t RunDurableFloor(const std::string& oldFile, const std::string& scratchFolder, std::int64_t bytesToWrite,
                             FloorFlush flush);

} // namespace bench
