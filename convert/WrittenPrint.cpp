/*
 * Hashes a table's data file from memory while its records are being produced. A background thread
 * counts the records to be kept as soon as the object is made; the first Take, or Finish when
 * there was none, waits briefly for that count, puts it into the header and hashes the header
 * first. Later images go into the same hash in call order. Without a usable count the object stays
 * usable, but takes no more bytes and gives no fingerprint.
 */
#include "convert/WrittenPrint.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <utility>
#include <vector>

#include "dbf/FileMarks.h"
#include "dbf/TableHeader.h"
#include "platform/Clock.h"
#include "platform/File.h"

namespace convert {
namespace {

constexpr std::size_t ReadBytes = 1024 * 1024;

} // namespace

// Splits the records into contiguous parts, one per thread, and adds up what each part kept. The
// skip test is called from several threads at once, so it must bear that. One failed part makes
// the whole count void, since a partial count would give a wrong header.
std::optional<std::int32_t> KeptRecords(const platform::File& file, std::size_t recordSize, std::int32_t count,
                                        const std::function<bool(OldRecord, bool)>& skip, bool leaveOutDeleted,
                                        int threads, const std::atomic<bool>& abort) {
    if (count <= 0) return 0;
    if (recordSize == 0) return std::nullopt;
    // Whole records per read: 300-byte records give 1048576 / 300 = 3495; a record larger than the
    // buffer is still read one at a time.
    const auto perRead = static_cast<std::int32_t>(std::max<std::size_t>(1, ReadBytes / recordSize));
    std::atomic<std::int64_t> kept{0};
    std::atomic<bool> whole{true};
    const auto part = [&](std::int32_t first, std::int32_t end) {
        std::vector<std::uint8_t> block(static_cast<std::size_t>(perRead) * recordSize);
        std::int64_t mine = 0;
        for (std::int32_t at = first; at < end && whole; at += perRead) {
            if (abort) {
                whole = false;
                return;
            }
            const std::int32_t n = std::min(perRead, end - at);
            const std::size_t bytes = static_cast<std::size_t>(n) * recordSize;
            const platform::Expected<std::size_t> got =
                file.ReadSomeAt(std::int64_t{at} * static_cast<std::int64_t>(recordSize), block.data(), bytes);
            if (!got || *got != bytes) {
                whole = false;
                return;
            }
            for (std::int32_t i = 0; i < n; ++i)
                if (!skip || !skip(block.data() + static_cast<std::size_t>(i) * recordSize, leaveOutDeleted)) ++mine;
        }
        // Added once per part, so the threads do not contend for the counter at each record.
        kept += mine;
    };
    const int parts = std::clamp(threads, 1, 16);
    std::vector<std::thread> helpers;
    // Each part ends where the next begins, so no record is missed or counted twice: 10 records in
    // 4 parts give the bounds 0, 2, 5, 7, 10. The product is taken in 64 bits because count * p
    // can pass the 32-bit range.
    const auto bound = [&](int p) { return static_cast<std::int32_t>(std::int64_t{count} * p / parts); };
    for (int p = 1; p < parts; ++p) {
        try {
            helpers.emplace_back(part, bound(p), bound(p + 1));
        } catch (const std::system_error&) {
            // Fewer helpers: the parts left are counted here.
            for (int q = p; q < parts; ++q) part(bound(q), bound(q + 1));
            break;
        }
    }
    part(bound(0), bound(1));
    for (std::thread& helper : helpers) helper.join();
    if (!whole) return std::nullopt;
    return static_cast<std::int32_t>(kept.load());
}

WrittenPrint::WrittenPrint(std::string header, const platform::File& oldFile, std::size_t oldRecordSize,
                           std::int32_t oldCount, std::function<bool(OldRecord, bool)> skip, bool leaveOutDeleted)
    : header_(std::move(header)) {
    // Started in the body, when all members the thread uses are built. The old file is held by
    // reference and must stay open until the count has ended.
    counting_ = std::thread([this, &oldFile, oldRecordSize, oldCount, skip = std::move(skip), leaveOutDeleted] {
        const std::optional<std::int32_t> kept =
            KeptRecords(oldFile, oldRecordSize, oldCount, skip, leaveOutDeleted, 4, abort_);
        const std::lock_guard lock(mutex_);
        countedKept_ = kept;
        countDone_ = true;
        counted_.notify_all();
    });
}

WrittenPrint::~WrittenPrint() {
    abort_ = true;
    if (counting_.joinable()) counting_.join();
}

// The header as the file will hold it: the count found, and the day the table's
// header is written on.
void WrittenPrint::Begin() {
    begun_ = true;
    {
        std::unique_lock lock(mutex_);
        // On a timeout kept_ stays empty, and a count that arrives later is not looked at.
        if (counted_.wait_for(lock, CountWait, [this] { return countDone_; })) kept_ = countedKept_;
    }
    // Given up, or done: the counting threads end.
    abort_ = true;
    if (counting_.joinable()) counting_.join();
    // No record: the header may never be written again, and nothing is gained.
    if (!kept_ || *kept_ == 0 || header_.size() < sizeof(TableHeader)) {
        kept_.reset();
        return;
    }
    TableHeader head;
    std::copy_n(header_.data(), sizeof head, reinterpret_cast<char*>(&head));
    head.SetRecordCount(*kept_);
    const platform::DateTimeParts today = platform::NowParts();
    head.year = HeaderYearByte(today.year);
    head.month = static_cast<std::uint8_t>(today.month);
    head.day = static_cast<std::uint8_t>(today.day);
    // Written back into header_ too, so that Finish returns the very bytes that were hashed.
    std::copy_n(reinterpret_cast<const char*>(&head), sizeof head, header_.data());
    sha_.Add(header_.data(), header_.size());
}

void WrittenPrint::Take(const char* images, std::size_t bytes) {
    if (!begun_) Begin();
    if (kept_) sha_.Add(images, bytes);
}

std::optional<WrittenFingerprint> WrittenPrint::Finish() {
    if (!begun_) Begin();
    if (!kept_) return std::nullopt;
    sha_.Add(&EndOfFileMark, 1);
    std::string hex = sha_.FinishHex();
    if (sha_.Failure().Failed() || hex.empty()) return std::nullopt;
    return WrittenFingerprint{header_, std::move(hex)};
}

} // namespace convert
