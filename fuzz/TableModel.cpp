/*
 * Works out from the raw bytes of a table's files what the table object should report, and stops
 * the run at the first difference. StoredHeader gives the sizes by which records are cut out; a
 * memo field then leads through StoredBlock to StoredMemo. CheckCurrentRecord relies on the field
 * positions and record length that CheckAcceptedTable verifies, so that check comes first.
 * ExpectedIndexEntry works from the table's own buffer instead, which must already hold the wanted
 * record.
 */
#include "fuzz/TableModel.h"

#include <algorithm>
#include <cstring>

#include "fuzz/FuzzSupport.h"

namespace fuzz {

namespace {

// Lowest byte first: 0x21 0x01 gives 1 * 256 + 33 = 289. The unsigned cast keeps bytes above 127
// from counting as negative. The caller makes sure that the bytes exist.
std::int64_t Le(const std::string& bytes, std::size_t at, int width) {
    std::int64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::string NoTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

StoredHeader::StoredHeader(const std::string& dbf) : fileSize(static_cast<std::int64_t>(dbf.size())) {
    // A file too short for a header leaves the lengths at zero, which Records turns into no
    // records.
    if (dbf.size() < 32) return;
    version = static_cast<std::uint8_t>(dbf[0]);
    headerLength = Le(dbf, 8, 2);
    recordLength = Le(dbf, 10, 2);
}

std::int64_t StoredHeader::Records() const {
    if (recordLength == 0 || fileSize <= headerLength) return 0;
    // Header 65, records of 10 and a file of 86 bytes give 21 / 10 = 2; the odd byte is dropped.
    return (fileSize - headerLength) / recordLength;
}

// recNo must lie between 1 and Records(); beyond that substr gives a short record or throws.
std::string StoredHeader::Record(const std::string& dbf, std::int64_t recNo) const {
    const auto at = static_cast<std::size_t>(headerLength + (recNo - 1) * recordLength);
    return dbf.substr(at, static_cast<std::size_t>(recordLength));
}

std::string StoredMemo(const std::string& dbt, std::int64_t block) {
    const std::int64_t start = block * MemoBlockSize;
    if (block < 0 || start >= static_cast<std::int64_t>(dbt.size())) return {};
    std::string text = dbt.substr(static_cast<std::size_t>(start));
    const std::size_t pair = text.find("\x1A\x1A");
    if (pair != std::string::npos) return text.substr(0, pair);
    // The - 1 matters when the remainder ends exactly on a block boundary: one full block gives 0,
    // not the offset behind it. A lone end byte in an earlier block stays part of the text.
    const std::size_t lastBlock = (text.size() - 1) / MemoBlockSize * MemoBlockSize;
    const std::size_t end = text.find('\x1A', lastBlock);
    return end == std::string::npos ? text : text.substr(0, end);
}

std::int64_t StoredBlock(const std::string& raw) {
    const std::size_t first = raw.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    std::string digits = raw.substr(first, raw.find_last_not_of(' ') - first + 1);
    if (digits[0] == '+') digits.erase(0, 1);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    // Zeros go before the length test, so a long zero-padded number still counts; min leaves one
    // digit of "0000".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // Ten digits cover the 32-bit range and cannot overflow stoll. 4294967296 passes here, but the
    // range test below turns it into 0.
    if (digits.size() > 10) return 0;
    const std::int64_t value = std::stoll(digits) * (negative ? -1 : 1);
    return value > INT32_MAX || value < INT32_MIN ? 0 : value;
}

std::string ExpectedIndexEntry(const dbTable& table) {
    std::string entry(1, table.RecordBuffer[0] == '*' ? '*' : ' ');
    for (int k = 0; k < table.KeyFields.Count; ++k) {
        const FieldDesc& field = table.Fields[static_cast<std::size_t>(table.KeyFields.FieldNos[k] - 1)];
        // Positions count from 1 with the deletion mark first, so the first field, at position 2,
        // starts at offset 1.
        const std::string value =
            NoTrailingBlanks(std::string(table.RecordBuffer.data() + field.Position() - 1, field.length));
        const std::string pad(field.length - value.size(), ' ');
        // A number "42   " in a field of 5 becomes "   42". Value and pad together fill the field,
        // so the entry is one byte plus the key fields' lengths.
        entry += field.type == 'N' ? pad + value : value + pad;
    }
    return entry;
}

void CheckAcceptedTable(const dbTable& table, const std::string& dbf) {
    const StoredHeader stored(dbf);
    FUZZ_CHECK(table.FieldCount >= 0 && table.FieldCount <= MaxFields, "field count");
    // 32 bytes of header and one closing byte are not descriptors: a length of 97 gives 64 / 32 =
    // 2 fields.
    FUZZ_CHECK(table.FieldCount == std::max<std::int64_t>(0, (stored.headerLength - 33) / 32), "field count");
    // This also proves that the file has at least 32 bytes, since a shorter one leaves the length
    // at 0; the header comparison at the end depends on it.
    FUZZ_CHECK(stored.headerLength >= 32, "records would overwrite the header");
    FUZZ_CHECK(stored.recordLength >= 2 && stored.recordLength <= MaxRecordLength, "record length");
    std::int64_t position = 2;
    for (int i = 1; i <= table.FieldCount; ++i) {
        const FieldDesc& field = table.Fields[static_cast<std::size_t>(i - 1)];
        const auto at = static_cast<std::size_t>(32 * i);
        // Must come before the comparisons below, which would otherwise read past the end of a
        // file cut off among its descriptors.
        FUZZ_CHECK(at + 32 <= dbf.size(), "descriptor beyond the end of the file");
        // All but bytes 12 to 15, where the table keeps the field's position.
        const auto* copy = reinterpret_cast<const char*>(&field);
        FUZZ_CHECK(std::memcmp(copy, dbf.data() + at, 12) == 0, "descriptor name and type");
        FUZZ_CHECK(std::memcmp(copy + 16, dbf.data() + at + 16, 16) == 0, "descriptor length and the rest");
        FUZZ_CHECK(field.Position() == position, "field position");
        position += field.length;
    }
    // Fields of 10 and 5 bytes end with position 17, so 16 bytes are needed, mark included. A
    // longer record is accepted.
    FUZZ_CHECK(position - 1 <= stored.recordLength, "record shorter than its fields");
    FUZZ_CHECK(table.Header.RecordCount() == stored.Records(), "record count");
    // The header as read, but the record count, which follows the file's size.
    const auto* header = reinterpret_cast<const char*>(&table.Header);
    FUZZ_CHECK(std::memcmp(header, dbf.data(), 4) == 0 && std::memcmp(header + 8, dbf.data() + 8, 24) == 0,
               "header copy");
}

// The table must already stand on recNo, and recNo must be a whole record of the file.
void CheckCurrentRecord(dbTable& table, const std::string& dbf, const std::string* dbt, std::int32_t recNo) {
    const StoredHeader stored(dbf);
    const std::string record = stored.Record(dbf, recNo);
    FUZZ_CHECK(std::string(table.RecordBuffer.data(), record.size()) == record, "record buffer");
    FUZZ_CHECK(table.IsDeleted() == (record[0] == '*'), "deletion mark");
    for (int f = 1; f <= table.FieldCount; ++f) {
        const FieldDesc& field = table.Fields[static_cast<std::size_t>(f - 1)];
        const std::string raw = record.substr(static_cast<std::size_t>(field.Position() - 1), field.length);
        FUZZ_CHECK(table.GetFieldRaw(f) == raw, "raw field " + std::to_string(f));
        const std::string value = table.GetFieldStr(f);
        if (field.type != 'M') {
            FUZZ_CHECK(value == NoTrailingBlanks(raw), "field " + std::to_string(f));
            continue;
        }
        const std::int64_t block = StoredBlock(raw);
        // The high half of the version byte tells whether memos are expected: 0x83 passes, 0x03
        // does not. Without a memo file or a positive block, the field must read as empty.
        const bool memoFile = (stored.version & 0xF0) == 0x80 && dbt;
        const std::string expected = memoFile && block > 0 ? StoredMemo(*dbt, block) : std::string();
        FUZZ_CHECK(value == expected, "memo of field " + std::to_string(f) + " from block " + std::to_string(block));
    }
}

}  // namespace fuzz
