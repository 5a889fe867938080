#pragma once
// What the table's tests reach inside a table, and nothing else may: upkeep
// switched off around a GoTo, a record count the file does not hold, the exclusive
// sharing set without an opening, the current record's bytes as scratch, the size
// of the runs of bulk mode.
#include <array>
#include <cstddef>
#include <cstdint>

#include "dbf/dbTable.h"

struct dbTableProbe {
    static void KeepIndex(dbTable& table, bool keep) { table.index_.Keep(keep); }
    static void SetRecordCount(dbTable& table, std::int32_t count) { table.binding_.Header().SetRecordCount(count); }
    static void SetOpenMode(dbTable& table, std::uint16_t openMode) { table.binding_.SetOpenMode(openMode); }
    static char* RecordBytes(dbTable& table) { return table.record_.Bytes(); }
    static std::size_t LargestRun(const dbTable& table) { return table.bulk_.LargestRun(); }
};
