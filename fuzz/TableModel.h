#pragma once
// What a table's files say, read straight from their bytes, and the properties that
// every table the table object accepts must have. Both table targets check the
// object against these.
#include <cstdint>
#include <string>

#include "dbf/dbTable.h"

namespace fuzz {

// The header numbers as the data file stores them.
struct StoredHeader {
    std::uint8_t version = 0;
    std::int64_t headerLength = 0;
    std::int64_t recordLength = 0;
    std::int64_t fileSize = 0;

    explicit StoredHeader(const std::string& dbf);
    // Whole records after the header; a partial one and the end byte do not count.
    std::int64_t Records() const;
    // Record n (from 1) as the file holds it.
    std::string Record(const std::string& dbf, std::int64_t recNo) const;
};

// The memo text starting at the block: up to the first pair of end bytes, or, when
// the file ends before such a pair, up to the first end byte of the last block.
std::string StoredMemo(const std::string& dbt, std::int64_t block);

// The memo field's block number as the record states it: a whole decimal number
// between blanks; anything else is no block.
std::int64_t StoredBlock(const std::string& raw);

// The index entry of the current record: the deletion mark, then each key field
// aligned to its length (numbers right, the rest left).
std::string ExpectedIndexEntry(const dbTable& table);

// An accepted table: its structure fits the buffers, its records hold their fields,
// its fields are read from the descriptors in the file and placed by the running sum
// of their lengths, and its record count follows the file's size.
void CheckAcceptedTable(const dbTable& table, const std::string& dbf);

// The current record's bytes, fields and deletion mark, read from the buffer,
// against the file's record n (the table reads without a scramble key).
void CheckCurrentRecord(dbTable& table, const std::string& dbf, const std::string* dbt, std::int32_t recNo);

}  // namespace fuzz
