/*
 * Writes index files that hold a key expression and no entries, one for each pair of table and key
 * that the list gives. A write first looks for the table's data file in the folder and, if it is
 * there, leaves the index as it was; otherwise it replaces the index with a fresh header.
 */
#include "tools/AgendaIndexes.h"

#include <fstream>
#include <system_error>

#include "platform/Encoding.h"

namespace gendata {
namespace {

constexpr std::size_t HeaderLength = 121;

// The host may be case-sensitive while the program matches names without regard
// to case, so EVIDENCE.dbf counts as the table too.
bool FolderHoldsFile(const std::filesystem::path& folder, const std::string& name) {
    const std::string wanted = platform::UpperAscii(name);
    std::error_code ec;
    // Errors go to ec instead of being thrown: a folder that can't be listed counts as not holding
    // the file.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (platform::UpperAscii(it->path().filename().string()) == wanted) return true;
    }
    return false;
}

} // namespace

const std::vector<AgendaIndex>& AgendaIndexes() {
    static const std::vector<AgendaIndex> indexes{
        {"EVIDENCE", "CDOKL"},
        {"EVIDENCE_ARC", "CDOKL"},
        {"ADRESY", "FIRMA"},
        {"POHYBY", "POLOZKA,DATUM"},
    };
    return indexes;
}

std::string IndexHeader(const std::string& key) {
    std::string header = key.substr(0, HeaderLength - 1);
    header.resize(HeaderLength, '\0');
    return header;
}

IndexWrite WriteAgendaIndex(const std::filesystem::path& folder, const AgendaIndex& index) {
    if (FolderHoldsFile(folder, index.table + ".DBF")) return IndexWrite::KeptBesideTable;
    std::ofstream out(folder / (index.table + ".idx"), std::ios::binary | std::ios::trunc);
    const std::string header = IndexHeader(index.key);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    // Closed before the stream is tested, so a failure while flushing the last bytes is reported
    // too.
    out.close();
    return out ? IndexWrite::Written : IndexWrite::Failed;
}

} // namespace gendata
