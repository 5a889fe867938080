#pragma once
// What a table's files say, read straight from their bytes, and the properties that
// every table the table object accepts must have. Both table targets check the
// object against these.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbTable.h"

namespace fuzz {

// The header numbers as the data file stores them.
struct StoredHeader {
    std::uint8_t version = 0;
    std::int64_t headerLength = 0;
    std::int64_t recordLength = 0;
    std::int64_t fileSize = 0;
    std::int64_t count = 0;  // the record count the header states

    explicit StoredHeader(const std::string& dbf);
    // The fields the header length makes room for: one descriptor per 32 bytes
    // after the header's own, less the end byte.
    std::int64_t DeclaredFields() const;
    // Whole records after the header; a partial one and the end byte do not count.
    std::int64_t Records() const;
    // Record n (from 1) as the file holds it.
    std::string Record(const std::string& dbf, std::int64_t recNo) const;
};

// Whether the table object can hold the table, judged from the data file's bytes
// alone: a 32-byte header at least, stating a header of 32 bytes at least, records
// of 2 to MaxRecordLength bytes and at most MaxFields fields; every descriptor the
// header length declares lies inside the file, and the fields fit the record.
bool StructureHolds(const std::string& dbf);

// A field as its descriptor in the data file states it; offset is its first byte in
// the record, the deletion mark being byte 0.
struct StoredField {
    int no = 0;
    std::string name;
    char type = 0;
    std::size_t length = 0;
    std::size_t offset = 0;
};

// The descriptors of a table whose structure holds, in order.
std::vector<StoredField> StoredFields(const std::string& dbf);

// The key expression at the start of an index file: its bytes up to a 0 byte or the
// end of the file, at most 120.
std::string StoredKeyExpr(const std::string& idx);

// The key fields the expression names, in its order: each comma-separated item,
// trimmed of blanks and control characters and stripped of everything up to its
// first ':', names the first field of that name (a to z in either case); only C, D
// and N fields count, and no more than MaxKeyFields of them.
std::vector<StoredField> KeyFieldsOf(const std::vector<StoredField>& fields, const std::string& keyExpr);

// The length of an entry: the deletion mark and the key fields.
std::size_t EntryLength(const std::vector<StoredField>& key);

// The index entry of a record's bytes: the deletion mark, then each key field's
// bytes, a number's without its trailing blanks aligned right.
std::string ExpectedIndexEntry(std::string_view record, const std::vector<StoredField>& key);

// The memo text starting at the block: up to the first pair of end bytes, or, when
// the file ends before such a pair, up to the first end byte of the last block.
std::string StoredMemo(const std::string& dbt, std::int64_t block);

// The memo field's block number as the record states it: a whole decimal number
// between blanks; anything else is no block.
std::int64_t StoredBlock(const std::string& raw);

// An accepted table: its structure fits the buffers, its records hold their fields,
// its fields are read from the descriptors in the file and placed by the running sum
// of their lengths, and its record count follows the file's size.
void CheckAcceptedTable(const dbTable& table, const std::string& dbf);

// The current record's bytes, fields and deletion mark, read from the buffer,
// against the file's record n (the table reads without a scramble key).
void CheckCurrentRecord(dbTable& table, const std::string& dbf, const std::string* dbt, std::int32_t recNo);

}  // namespace fuzz
