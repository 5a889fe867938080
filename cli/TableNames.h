#pragma once
// The names a user may give a table on the command line: the short names
// (adresy, doklady-archiv, ...) and the tables' own names (ADRESY, EVIDENCE_ARC,
// ...), in any letter case, and "all" for every table.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert/Tables.h"

namespace cli {

// The tables a name stands for; nothing for a name that names none.
std::optional<std::set<convert::TableId>> TablesNamed(const std::string& name);

// The known names nearest to one that names no table, in the run's order, short
// names before own names; empty when none is near enough to be a slip of the
// keyboard.
std::vector<std::string> NearestTableNames(const std::string& name);

} // namespace cli
