#pragma once
// Where every record of an old file went: written into the new table, or left out
// for one of the converters' reasons. The numbers always add up to the old file's
// count; the log's accounting line shows them.
#include <array>
#include <cstdint>
#include <string>

namespace convert {

// Why an old record was not written.
enum class LeftOut {
    Deleted,        // marked deleted, and the job leaves deleted records out
    WithoutItem,    // a movement without its item
    WithoutNumber,  // a document without its number, when the job leaves deleted records out
    Unreadable,     // the record could not be read
};
constexpr std::size_t LeftOutReasons = 4;

struct TableAccount {
    std::int32_t oldRecords = 0;  // records of the old file
    std::int32_t written = 0;
    std::array<std::int32_t, LeftOutReasons> leftOut{};

    void Leave(LeftOut reason) { ++leftOut[static_cast<std::size_t>(reason)]; }
    std::int32_t LeftOutTotal() const;
};

// " - ve starém souboru 1500000 záznamů: 250000 bez položky vynecháno", one part per
// reason that left any record out, or the short form when none did.
std::string AccountLine(const TableAccount& account);

} // namespace convert
