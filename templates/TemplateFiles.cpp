/*
 * Writes the data file of each table and brings the memo file beside it in line with the version
 * byte. The first write that fails throws, and the files written before it stay.
 */
#include "templates/TemplateFiles.h"

#include <fstream>
#include <stdexcept>

namespace templates {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the test below. A
    // file that could not be opened ends there too.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void WriteTemplateFiles(const std::vector<TableDef>& tables, const std::filesystem::path& folder, const Date& today) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot create " + folder.string() + ": " + ec.message());
    for (const auto& table : tables) {
        WriteBytes(folder / (table.name + ".DBF"), DataFileImage(table, today));
        const auto memo = folder / (table.name + ".DBT");
        if (table.HasMemoFile())
            WriteBytes(memo, MemoFileImage());
        else
            std::filesystem::remove(memo, ec);  // left over from an older definition
    }
}

} // namespace templates
