#pragma once
// The rules a template table must keep to be a valid data file that our table
// object and other dBase III readers accept.
#include <string>
#include <vector>
#include "templates/TableDef.h"

namespace templates {

// Throws DefinitionError naming source and the line of the first fault.
void CheckTableDefs(const std::vector<TableDef>& tables, const std::string& source);

} // namespace templates
