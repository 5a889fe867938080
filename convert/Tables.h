#pragma once
// The seven tables a run can convert, in the fixed order of a run (which is not
// their order on the window), with their short names and under-way lines.
#include <array>
#include <functional>
#include <string>

#include "convert/ConversionStep.h"
#include "convert/Job.h"
#include "convert/Reporter.h"

namespace convert {

enum class TableId { Adresy, Uzivatele, Doklady, DokladyArchiv, Pohyby, PohybyArchiv, Uhrady };
constexpr std::size_t TableCount = 7;

struct TableStep {
    TableId id;
    const char* shortName;        // the command line's name of the table
    const char* table;            // the table's own name, as its files are called
    const char* oldFile;          // the old file it is converted from, in its letter case
    const std::string& underWay;  // the line logged before its conversion
    // What its converter states for the job; a run converts it, a trial rehearses it.
    std::function<Conversion(const Job&)> conversion;
};

// The tables in the run's order.
const std::array<TableStep, TableCount>& RunOrder();
// The step of a table, or nullptr for a short name that names none.
const TableStep* FindTable(const std::string& shortName);

} // namespace convert
