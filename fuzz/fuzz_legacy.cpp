// Fuzz target: the reader of the old data files with the slots of every layout,
// and the encodings of the old fields. The input's parts are the old file, its
// index list and values for the field encoders.
//
// Properties: the file reads as whole records of each layout's size, one by one
// and in blocks; every slot decodes and encodes back to the same bytes (a 6-byte
// real with exponent 0 as zeros, a text's length byte as far as its capacity
// allows); a value encoded decodes as the nearest 6-byte real, halves away from
// zero; the index list reads as the file's lines.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "fuzz/NumberChecks.h"
#include "legacy/Table.h"
#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/Headers.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "legacy/layouts/Users.h"

namespace {

using namespace legacy::layouts;
using Record = std::vector<std::uint8_t>;

constexpr std::int32_t MaxRecordsRead = 16;

bool Same(const Record& a, const Record& b, std::size_t offset, std::size_t size) {
    return std::memcmp(a.data() + offset, b.data() + offset, size) == 0;
}

// A copy of the record whose slot bytes are spoilt, so that a Put must write them all.
template <typename Slot>
Record Spoilt(const Record& record, Slot s) {
    Record copy = record;
    for (std::size_t i = 0; i < s.Size(); ++i) copy[s.offset + i] = static_cast<std::uint8_t>(~copy[s.offset + i]);
    return copy;
}

void CheckSlot(const Record& record, TextSlot s) {
    const std::string value = Get(record.data(), s);
    const std::size_t length = std::min<std::size_t>(record[s.offset], s.capacity);
    FUZZ_CHECK(value.size() == length && std::memcmp(value.data(), record.data() + s.offset + 1, length) == 0,
               "text slot at " + std::to_string(s.offset));
    Record copy = Spoilt(record, s);
    Put(copy.data(), s, value);
    FUZZ_CHECK(copy[s.offset] == length && Get(copy.data(), s) == value, "text slot written back");
}

void CheckSlot(const Record& record, RealSlot s) {
    const long double value = Get(record.data(), s);
    const std::uint8_t exponent = record[s.offset];
    FUZZ_CHECK(std::isfinite(value), "6-byte real");
    if (exponent == 0) {
        FUZZ_CHECK(value == 0, "exponent 0 is zero");
    } else {
        // The exponent byte alone places the magnitude.
        const long double low = std::ldexp(1.0L, exponent - 129);
        FUZZ_CHECK(std::fabs(value) >= low && std::fabs(value) < 2 * low, "magnitude of a 6-byte real");
    }
    Record copy = Spoilt(record, s);
    FUZZ_CHECK(Put(copy.data(), s, value), "a 6-byte real written back");
    const Record zeros(6, 0);
    FUZZ_CHECK(exponent == 0 ? std::memcmp(copy.data() + s.offset, zeros.data(), 6) == 0 : Same(copy, record, s.offset, 6),
               "6-byte real written back to other bytes");
}

template <typename Slot>
void CheckSlot(const Record& record, Slot s) {
    Record copy = Spoilt(record, s);
    const auto value = Get(record.data(), s);
    if constexpr (std::is_same_v<Slot, CharSlot>) {
        FUZZ_CHECK(value.size() == 1 && static_cast<std::uint8_t>(value[0]) == record[s.offset], "character slot");
        Put(copy.data(), s, value[0]);
    } else if constexpr (std::is_same_v<Slot, BoolSlot>) {
        FUZZ_CHECK(value == (record[s.offset] != 0), "truth slot");
        Put(copy.data(), s, record[s.offset]);
    } else {
        Put(copy.data(), s, value);
    }
    FUZZ_CHECK(Same(copy, record, s.offset, s.Size()), "slot at " + std::to_string(s.offset) + " written back");
}

// Lines ending at CR LF, CR or LF.
std::vector<std::string> Lines(std::string text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        lines.push_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

template <typename Layout>
void CheckLayout(const std::string& path, const std::string& bytes, const std::vector<std::string>& list) {
    const auto count = static_cast<std::int32_t>(bytes.size() / Layout::RecordSize);
    legacy::Table table;
    FUZZ_CHECK(table.Init(path, Layout::RecordSize, false, true), "an old file opens");
    FUZZ_CHECK(!table.IsOpen && table.LastCount == count, "records measured by Init");
    FUZZ_CHECK(table.IndexList == list, "index list");
    Record record(Layout::RecordSize);
    // A closed table opens for the read alone.
    if (count > 0) FUZZ_CHECK(table.ReadRec(count - 1, record.data()) && !table.IsOpen, "read of a closed table");
    FUZZ_CHECK(table.Open() && table.RecCount() == count, "record count");
    for (std::int32_t n = 0; n < std::min(count, MaxRecordsRead); ++n) {
        FUZZ_CHECK(table.ReadRec(n, record.data()), "record " + std::to_string(n));
        FUZZ_CHECK(std::memcmp(record.data(), bytes.data() + n * Layout::RecordSize, Layout::RecordSize) == 0,
                   "record bytes");
        FUZZ_CHECK(table.LastRecNo == n, "last record read");
        std::apply([&](auto... slot) { (CheckSlot(record, slot), ...); }, Layout::All);
    }
    FUZZ_CHECK(!table.ReadRec(count, record.data()), "no record after the last");
    // Blocks of records, the last one running past the end of the file.
    const std::int32_t block = std::min(count + 2, MaxRecordsRead / 2);
    Record records(static_cast<std::size_t>(block) * Layout::RecordSize);
    for (std::int32_t from = 0; from <= count; from += block) {
        const platform::Expected<std::int32_t> read = table.ReadRecs(from, block, records.data());
        FUZZ_CHECK(read == std::min(block, count - from), "records of a block from " + std::to_string(from));
        FUZZ_CHECK(std::memcmp(records.data(), bytes.data() + from * Layout::RecordSize,
                               *read * Layout::RecordSize) == 0,
                   "bytes of a block of records");
    }
    FUZZ_CHECK(table.Close(), "close");
}

// Encoders with values of their own: a real comes back as the nearest 6-byte real.
void CheckEncoders(FuzzedDataProvider& in) {
    std::array<std::uint8_t, 16> buffer{};
    const auto value = fuzz::AnyNumber<long double>(in);
    if (legacy::WriteReal48(buffer.data(), 0, value)) {
        const long double back = legacy::ReadReal48(buffer.data(), 0);
        FUZZ_CHECK(std::isfinite(value), "a 6-byte real of a value that is not a number");
        int exponent = 0;
        std::frexp(value, &exponent);
        const long double halfStep = std::ldexp(1.0L, exponent - 41);
        if (back == 0) {
            FUZZ_CHECK(std::fabs(value) < std::ldexp(1.0L, -128), "small values become 0");
        } else {
            FUZZ_CHECK(std::fabs(back - value) <= halfStep, "not the nearest 6-byte real");
            // A value halfway between two goes away from zero.
            if (std::fabs(back - value) == halfStep) FUZZ_CHECK(std::fabs(back) > std::fabs(value), "half rounded");
        }
    } else {
        FUZZ_CHECK(!std::isfinite(value) || std::fabs(value) >= std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -41)),
                   "a value in range has no 6-byte real");
    }
    const auto capacity = in.ConsumeIntegralInRange<std::size_t>(0, 14);
    const std::string text = in.ConsumeRandomLengthString(20);
    legacy::WriteText(buffer.data(), 0, capacity, text);
    FUZZ_CHECK(legacy::ReadText(buffer.data(), 0, capacity) == text.substr(0, capacity), "text round trip");
    const double date = fuzz::AnyNumber<double>(in);
    legacy::WriteDateTime(buffer.data(), 0, date);
    const double dateBack = legacy::ReadDateTime(buffer.data(), 0);
    FUZZ_CHECK(std::memcmp(&dateBack, &date, sizeof date) == 0, "date-time round trip");
    const auto whole = in.ConsumeIntegral<std::int32_t>();
    legacy::WriteInt32(buffer.data(), 3, whole);
    FUZZ_CHECK(legacy::ReadInt32(buffer.data(), 3) == whole, "integer round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = fuzz::SplitParts(data, size, 3);
    const std::string& bytes = parts[0];
    const std::string* list = parts.size() > 1 ? &parts[1] : nullptr;
    // Archives (.arc) keep their list in .adx, current data (.DTA) in .idx.
    const bool archive = list && list->size() % 2 == 1;
    const auto& folder = fuzz::WorkFolder();
    const std::string name = archive ? "OLD.arc" : "OLD.DTA";
    fuzz::PutFile(folder.Host("OLD.arc"), archive ? &bytes : nullptr);
    fuzz::PutFile(folder.Host("OLD.DTA"), archive ? nullptr : &bytes);
    fuzz::PutFile(folder.Host("OLD.adx"), archive ? list : nullptr);
    fuzz::PutFile(folder.Host("OLD.idx"), archive ? nullptr : list);
    const std::vector<std::string> lines = list ? Lines(*list) : std::vector<std::string>();
    const std::string path = folder.Win(name);

    CheckLayout<Nadresy>(path, bytes, lines);
    CheckLayout<Users>(path, bytes, lines);
    CheckLayout<Fuhrady>(path, bytes, lines);
    CheckLayout<Headers>(path, bytes, lines);
    CheckLayout<History>(path, bytes, lines);

    FuzzedDataProvider in(reinterpret_cast<const std::uint8_t*>(parts.back().data()), parts.size() > 2 ? parts[2].size() : 0);
    CheckEncoders(in);
    return 0;
}
