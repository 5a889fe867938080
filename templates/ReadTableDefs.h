#pragma once
// Reads the definition file of the template tables (its format is described at the
// top of templates/tables.def) and checks every table before anything is written.
#include <istream>
#include <string>
#include <vector>
#include "templates/TableDef.h"

namespace templates {

// source names the file in messages. Throws DefinitionError at the first fault.
std::vector<TableDef> ReadTableDefs(std::istream& in, const std::string& source);

} // namespace templates
