#pragma once
// The bytes of an empty template table: the data file and, for a table with memo
// fields, its memo file.
#include <vector>
#include "templates/TableDef.h"

namespace templates {

struct Date {
    int year = 2000, month = 1, day = 1;
};

// Header (count 0, dated `today`, marked as Windows-1250), descriptors and the 0x0D
// terminator. No record and no 0x1A follow: an empty table ends right after its
// header, as one emptied by Zap does; the first appended record brings the end byte.
std::vector<unsigned char> DataFileImage(const TableDef& table, const Date& today);

// The header block alone: next free block 1, zero bytes after it.
std::vector<unsigned char> MemoFileImage();

} // namespace templates
