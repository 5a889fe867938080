#pragma once
// Writes the template tables into a folder: NAME.DBF for each table, NAME.DBT
// beside it for a table with a memo file.
#include <filesystem>
#include <vector>
#include "templates/TableDef.h"
#include "templates/TemplateImage.h"

namespace templates {

// Creates the folder when needed. Throws std::runtime_error naming the file that
// could not be written.
void WriteTemplateFiles(const std::vector<TableDef>& tables, const std::filesystem::path& folder, const Date& today);

} // namespace templates
