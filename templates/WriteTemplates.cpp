// Build tool: writes the empty template tables of a definition file into a folder.
//   konverze_write_templates <definitions> <folder>
#include <ctime>
#include <exception>
#include <fstream>
#include <iostream>

#include "templates/ReadTableDefs.h"
#include "templates/TemplateFiles.h"

namespace {

templates::Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace

int main(int argc, char** argv) {
    const char* tool = argc > 0 ? argv[0] : "konverze_write_templates";
    if (argc != 3) {
        std::cerr << "usage: " << tool << " <definitions> <folder>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot open ") + argv[1]);
        // Every table is checked before the first file is written.
        const auto tables = templates::ReadTableDefs(in, argv[1]);
        templates::WriteTemplateFiles(tables, argv[2], Today());
    } catch (const std::exception& e) {
        std::cerr << tool << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
