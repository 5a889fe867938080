#pragma once
// The index files that the demo agenda keeps for some of its new tables: just the
// 121-byte key expression, with no entries yet. The table object then keeps one
// entry per record as the converters write them, and the converters that rebuild
// their index do so with this key.
#include <filesystem>
#include <string>
#include <vector>

namespace gendata {

struct AgendaIndex {
    std::string table;  // new table's name; the file is <table>.idx
    std::string key;    // fields of type C, D or N of the template table
};

const std::vector<AgendaIndex>& AgendaIndexes();

// Key expression, ended by a 0 byte and filled with 0 bytes to 121 bytes; a longer
// expression is cut at 120 characters.
std::string IndexHeader(const std::string& key);

enum class IndexWrite { Written, KeptBesideTable, Failed };

// Writes <table>.idx unless the folder already holds the table's data file (in any
// letter case): an index that sits beside a table belongs to that table's records.
IndexWrite WriteAgendaIndex(const std::filesystem::path& folder, const AgendaIndex& index);

} // namespace gendata
