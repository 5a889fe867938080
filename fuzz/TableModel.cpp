/*
 * Derives from the raw bytes of a table's data, memo and index files what the table object should
 * report, and checks the object against it. StoredHeader decodes the header numbers that the other
 * readings of the data file build on. StructureHolds has to be true before StoredFields is used,
 * which indexes the descriptors without bounds checks of its own. The fields then go through
 * KeyFieldsOf into EntryLength and ExpectedIndexEntry, which agree on the layout of an entry.
 * Nothing is kept between calls.
 */
#include "fuzz/TableModel.h"

#include <algorithm>
#include <cstring>

#include "fuzz/FuzzSupport.h"

namespace fuzz {

namespace {

// Works from the highest byte down, the lowest being stored first: 0x41 0x01 gives 1 * 256 + 65 =
// 321. The cast keeps bytes above 0x7F from counting as negative. The caller makes sure that all
// the bytes exist.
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
    // A file too short for a header leaves these numbers at 0, so that DeclaredFields and Records
    // both give 0.
    if (dbf.size() < 32) return;
    version = static_cast<std::uint8_t>(dbf[0]);
    headerLength = Le(dbf, 8, 2);
    recordLength = Le(dbf, 10, 2);
    count = Le(dbf, 4, 4);
}

// A header length of 97 gives (97 - 33) / 32 = 2 fields; 96 gives 1, as the division drops an
// incomplete descriptor.
std::int64_t StoredHeader::DeclaredFields() const { return headerLength > 32 ? (headerLength - 33) / 32 : 0; }

std::int64_t StoredHeader::Records() const {
    if (recordLength == 0 || fileSize <= headerLength) return 0;
    return (fileSize - headerLength) / recordLength;
}

std::string StoredHeader::Record(const std::string& dbf, std::int64_t recNo) const {
    // With a header of 97 bytes and records of 10, record 3 starts at 97 + 2 * 10 = 117. A recNo
    // beyond Records() can give a short text or make substr throw.
    const auto at = static_cast<std::size_t>(headerLength + (recNo - 1) * recordLength);
    return dbf.substr(at, static_cast<std::size_t>(recordLength));
}

std::string StoredMemo(const std::string& dbt, std::int64_t block) {
    const std::int64_t start = block * MemoBlockSize;
    if (block < 0 || start >= static_cast<std::int64_t>(dbt.size())) return {};
    std::string text = dbt.substr(static_cast<std::size_t>(start));
    const std::size_t pair = text.find("\x1A\x1A");
    if (pair != std::string::npos) return text.substr(0, pair);
    // The text is not empty here and starts on a block boundary. Taking 1 off its size keeps a
    // full last block from being passed over: two whole blocks give the start of the second, not
    // the end of the text. Single end bytes in earlier blocks stay part of the memo.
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
    // Leading zeros must not count toward the length limit below; of a text of zeros alone, one
    // digit stays.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // Ten digits always fit std::stoll, which would throw on a number too large; the range check
    // then turns 2147483648 into 0.
    if (digits.size() > 10) return 0;
    const std::int64_t value = std::stoll(digits) * (negative ? -1 : 1);
    return value > INT32_MAX || value < INT32_MIN ? 0 : value;
}

bool StructureHolds(const std::string& dbf) {
    const StoredHeader stored(dbf);
    if (dbf.size() < 32 || stored.headerLength < 32) return false;
    if (stored.recordLength < 2 || stored.recordLength > MaxRecordLength) return false;
    const std::int64_t fields = stored.DeclaredFields();
    // Two fields need 32 * 3 = 96 bytes. This has to come before the loop, which reads a length
    // byte from each descriptor.
    if (fields > MaxFields || static_cast<std::int64_t>(dbf.size()) < 32 * (fields + 1)) return false;
    // Starts at 1 for the deletion mark: fields of 10 and 5 bytes need a record of at least 16.
    std::int64_t used = 1;
    for (std::int64_t i = 1; i <= fields; ++i)
        used += static_cast<unsigned char>(dbf[static_cast<std::size_t>(32 * i + 16)]);
    return used <= stored.recordLength;
}

std::vector<StoredField> StoredFields(const std::string& dbf) {
    const StoredHeader stored(dbf);
    std::vector<StoredField> fields;
    std::size_t offset = 1;
    for (std::int64_t i = 1; i <= stored.DeclaredFields(); ++i) {
        const auto at = static_cast<std::size_t>(32 * i);
        StoredField field;
        field.no = static_cast<int>(i);
        field.name = dbf.substr(at, 11);
        // A name that fills all 11 bytes has no 0 byte; find then gives npos, and the minimum
        // keeps the whole name.
        field.name.resize(std::min(field.name.find('\0'), field.name.size()));
        field.type = dbf[at + 11];
        field.length = static_cast<unsigned char>(dbf[at + 16]);
        field.offset = offset;
        offset += field.length;
        fields.push_back(field);
    }
    return fields;
}

std::string StoredKeyExpr(const std::string& idx) {
    const std::string start = idx.substr(0, IndexHeaderLength - 1);
    return start.substr(0, start.find('\0'));
}

std::vector<StoredField> KeyFieldsOf(const std::vector<StoredField>& fields, const std::string& keyExpr) {
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from < keyExpr.size()) {
        // Without the minimum, npos + 1 would wrap to 0 and the loop would start over for ever.
        const std::size_t comma = std::min(keyExpr.find(',', from), keyExpr.size());
        items.push_back(keyExpr.substr(from, comma - from));
        // A comma at the end closes the last item and opens none.
        from = comma + 1;
    }
    const auto upper = [](std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    };
    std::vector<StoredField> key;
    for (std::string item : items) {
        // Compared as unsigned, since bytes above 0x7F would be negative where char is signed and
        // pass for blanks.
        const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
        while (!item.empty() && blank(item.back())) item.pop_back();
        while (!item.empty() && blank(item.front())) item.erase(0, 1);
        // Trimming came first, so a blank right behind the colon stays and takes part in the name
        // comparison.
        if (const std::size_t colon = item.find(':'); colon != std::string::npos) item.erase(0, colon + 1);
        if (item.empty()) continue;
        const auto named = std::find_if(fields.begin(), fields.end(),
                                        [&](const StoredField& f) { return upper(f.name) == upper(item); });
        // The type is judged on the first field of that name only; a later namesake of a usable
        // type does not step in.
        if (named == fields.end() || (named->type != 'C' && named->type != 'D' && named->type != 'N')) continue;
        if (key.size() < MaxKeyFields) key.push_back(*named);
    }
    return key;
}

std::size_t EntryLength(const std::vector<StoredField>& key) {
    std::size_t length = 1;
    for (const StoredField& field : key) length += field.length;
    return length;
}

std::string ExpectedIndexEntry(std::string_view record, const std::vector<StoredField>& key) {
    // Any mark other than '*' goes into the entry as a blank.
    std::string entry(1, record[0] == '*' ? '*' : ' ');
    for (const StoredField& field : key) {
        const std::string bytes(record.substr(field.offset, field.length));
        if (field.type != 'N') {
            entry += bytes;
            continue;
        }
        const std::string value = NoTrailingBlanks(bytes);
        // In a field of 5 bytes, "12" with three blanks behind it becomes three blanks and "12",
        // so the entry keeps the width that EntryLength counts.
        entry += std::string(field.length - value.size(), ' ') + value;
    }
    return entry;
}

void CheckAcceptedTable(const dbTable& table, const std::string& dbf) {
    const StoredHeader stored(dbf);
    FUZZ_CHECK(table.FieldCount() >= 0 && table.FieldCount() <= MaxFields, "field count");
    FUZZ_CHECK(table.FieldCount() == stored.DeclaredFields(), "field count");
    FUZZ_CHECK(stored.headerLength >= 32, "records would overwrite the header");
    FUZZ_CHECK(stored.recordLength >= 2 && stored.recordLength <= MaxRecordLength, "record length");
    // Positions count from 1 and the deletion mark holds the first, so each is one more than
    // StoredField's offset.
    std::int64_t position = 2;
    for (int i = 1; i <= table.FieldCount(); ++i) {
        const FieldDesc& field = table.Fields()[static_cast<std::size_t>(i - 1)];
        const auto at = static_cast<std::size_t>(32 * i);
        FUZZ_CHECK(at + 32 <= dbf.size(), "descriptor beyond the end of the file");
        // All but bytes 12 to 15, where the table keeps the field's position.
        const auto* copy = reinterpret_cast<const char*>(&field);
        FUZZ_CHECK(std::memcmp(copy, dbf.data() + at, 12) == 0, "descriptor name and type");
        FUZZ_CHECK(std::memcmp(copy + 16, dbf.data() + at + 16, 16) == 0, "descriptor length and the rest");
        FUZZ_CHECK(field.Position() == position, "field position");
        position += field.length;
    }
    FUZZ_CHECK(position - 1 <= stored.recordLength, "record shorter than its fields");
    FUZZ_CHECK(table.Header().RecordCount() == stored.Records(), "record count");
    // The header as read, but the record count, which follows the file's size.
    const auto* header = reinterpret_cast<const char*>(&table.Header());
    FUZZ_CHECK(std::memcmp(header, dbf.data(), 4) == 0 && std::memcmp(header + 8, dbf.data() + 8, 24) == 0,
               "header copy");
}

// The table must already stand on recNo, and recNo must be a whole record of the file. A null dbt
// means that there is no memo file, and memo fields are then expected to be empty.
void CheckCurrentRecord(dbTable& table, const std::string& dbf, const std::string* dbt, std::int32_t recNo) {
    const StoredHeader stored(dbf);
    const std::string record = stored.Record(dbf, recNo);
    FUZZ_CHECK(std::string(table.RecordBuffer().data(), record.size()) == record, "record buffer");
    FUZZ_CHECK(table.IsDeleted() == (record[0] == '*'), "deletion mark");
    for (int f = 1; f <= table.FieldCount(); ++f) {
        const FieldDesc& field = table.Fields()[static_cast<std::size_t>(f - 1)];
        const std::string raw = record.substr(static_cast<std::size_t>(field.Position() - 1), field.length);
        FUZZ_CHECK(table.GetFieldRaw(f) == raw, "raw field " + std::to_string(f));
        const std::string value = table.GetFieldStr(f);
        if (field.type != 'M') {
            FUZZ_CHECK(value == NoTrailingBlanks(raw), "field " + std::to_string(f));
            continue;
        }
        const std::int64_t block = StoredBlock(raw);
        // Only the high half of the version byte decides: 0x83 and 0x8B pass, 0x03 and 0xF5 do
        // not.
        const bool memoFile = (stored.version & 0xF0) == 0x80 && dbt;
        const std::string expected = memoFile && block > 0 ? StoredMemo(*dbt, block) : std::string();
        FUZZ_CHECK(value == expected, "memo of field " + std::to_string(f) + " from block " + std::to_string(block));
    }
}

}  // namespace fuzz
