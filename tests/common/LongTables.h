#pragma once
// One table of many records, the only one ticked for a run: the movement history,
// or an address book, whose index rebuild is the long step. The same cases for
// every view of the window.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "convert/Tables.h"

struct LongTable {
    convert::TableId table;
    const char* option;  // of the generator
    int records;
};

inline std::vector<LongTable> LongTables() {
    return {{convert::TableId::Pohyby, "--history", 300000}, {convert::TableId::Adresy, "--nadresy", 50000}};
}

// The case's name in the test's: the generator's option without its dashes.
inline std::string LongTableName(const ::testing::TestParamInfo<LongTable>& test) { return test.param.option + 2; }

// The demo agenda's old files in dataFolder with the long table's records instead.
inline CommandResult MakeLongTable(const std::string& dataFolder, const LongTable& table) {
    return RunCommand({KONVERZE_GENDATA, dataFolder, "--scale", "1", "--seed", "1", table.option,
                       std::to_string(table.records)});
}
