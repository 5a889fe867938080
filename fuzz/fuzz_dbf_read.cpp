// Fuzz target: a table bound, opened and read from files that may be damaged. The
// input's parts are the data file, then the memo file and the index file; a part
// that is missing is a file that is missing.
//
// Properties: a table is accepted only when its structure holds (TableModel.h);
// every record, field and memo reads as the files hold them; the index entries made
// while reading match the records; reading never changes the data or memo file,
// and changes the index file only behind the entries it already had.
#include <algorithm>

#include "dbf/dbTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TableModel.h"

namespace {

constexpr std::int32_t MaxRecordsRead = 64;

std::string IndexEntry(const dbTable& table, std::int32_t recNo) {
    const auto at = static_cast<std::size_t>(IndexHeaderLength + static_cast<std::int64_t>(recNo - 1) * table.KeyLength);
    if (at + static_cast<std::size_t>(table.KeyLength) > table.IndexData.size()) return {};
    return std::string(reinterpret_cast<const char*>(table.IndexData.data()) + at, static_cast<std::size_t>(table.KeyLength));
}

void CheckKey(const dbTable& table, const std::string& idx) {
    const std::string expr = idx.substr(0, std::min(idx.find('\0'), std::size_t{IndexHeaderLength - 1}));
    FUZZ_CHECK(table.KeyExpr == expr, "key expression");
    FUZZ_CHECK(table.KeyFields.Count >= 0 && table.KeyFields.Count <= MaxKeyFields, "key field count");
    std::int32_t length = 1;
    for (int k = 0; k < table.KeyFields.Count; ++k) {
        const int f = table.KeyFields.FieldNos[static_cast<std::size_t>(k)];
        FUZZ_CHECK(f >= 1 && f <= table.FieldCount, "key field number");
        const char type = table.Fields[static_cast<std::size_t>(f - 1)].type;
        FUZZ_CHECK(type == 'C' || type == 'D' || type == 'N', "key field type");
        length += table.Fields[static_cast<std::size_t>(f - 1)].length;
    }
    FUZZ_CHECK(table.KeyLength == length, "key length");
}

// The index file after reading: what it held up to its last complete entry stays;
// anything written behind that is what the table holds in memory.
void CheckIndexFile(const dbTable& table, const std::string& before, const std::string& after) {
    if (after == before) return;
    FUZZ_CHECK(table.HasIndex && table.KeyFields.Count > 0, "index file written without a key");
    std::size_t kept = before.size();
    if (before.size() >= IndexHeaderLength) {
        const std::size_t entries = (before.size() - IndexHeaderLength) / static_cast<std::size_t>(table.KeyLength);
        kept = IndexHeaderLength + entries * static_cast<std::size_t>(table.KeyLength);
    }
    FUZZ_CHECK(after.size() >= kept && after.compare(0, kept, before, 0, kept) == 0, "index entries overwritten");
    const std::string memory(table.IndexData.begin(), table.IndexData.end());
    FUZZ_CHECK(after.size() <= memory.size(), "index file longer than the index in memory");
    // A header cut short is completed with zero bytes, or written whole from memory
    // when the file was empty; the entries behind it come from memory.
    for (std::size_t i = kept; i < after.size(); ++i)
        FUZZ_CHECK(after[i] == memory[i] || (i < IndexHeaderLength && after[i] == '\0'),
                   "index file byte " + std::to_string(i) + " differs from the index in memory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = fuzz::SplitParts(data, size, 3);
    const std::string& dbf = parts[0];
    const std::string* dbt = parts.size() > 1 ? &parts[1] : nullptr;
    const std::string* idx = parts.size() > 2 ? &parts[2] : nullptr;
    const auto& folder = fuzz::WorkFolder();
    fuzz::PutFile(folder.Host("T.DBF"), &dbf);
    fuzz::PutFile(folder.Host("T.DBT"), dbt);
    fuzz::PutFile(folder.Host("T.idx"), idx);

    dbTable table;
    const bool accepted = static_cast<bool>(table.Init(folder.Win("T.DBF"), false));
    FUZZ_CHECK(!table.IsOpen, "Init leaves the table closed");
    FUZZ_CHECK(table.Valid == accepted, "Valid keeps the result of Init");
    if (accepted) {
        fuzz::CheckAcceptedTable(table, dbf);
        FUZZ_CHECK(table.HasIndex == (idx != nullptr), "an index file beside the table is used");
        if (table.HasIndex) CheckKey(table, *idx);

        const std::int32_t count = table.RecordCount();
        FUZZ_CHECK(count == fuzz::StoredHeader(dbf).Records(), "record count of a closed table");
        FUZZ_CHECK(table.Open(), "an accepted table opens");
        // The last record first: with an index, the entries before it are made then.
        std::vector<std::int32_t> order;
        if (count > 0) order.push_back(count);
        for (std::int32_t r = 1; r <= std::min(count, MaxRecordsRead); ++r) order.push_back(r);
        for (const std::int32_t recNo : order) {
            FUZZ_CHECK(table.GoTo(recNo), "record " + std::to_string(recNo) + " reads");
            fuzz::CheckCurrentRecord(table, dbf, dbt, recNo);
            if (table.HasIndex && table.KeyFields.Count > 0)
                FUZZ_CHECK(IndexEntry(table, recNo) == fuzz::ExpectedIndexEntry(table), "index entry in memory");
        }
        FUZZ_CHECK(!table.GoTo(count + 1), "no record after the last");
        FUZZ_CHECK(table.Close(), "close");
    }

    FUZZ_CHECK(dbftest::ReadBytes(folder.Host("T.DBF")) == dbf, "reading changed the data file");
    if (dbt) FUZZ_CHECK(dbftest::ReadBytes(folder.Host("T.DBT")) == *dbt, "reading changed the memo file");
    if (idx)
        CheckIndexFile(table, *idx, dbftest::ReadBytes(folder.Host("T.idx")));
    else
        FUZZ_CHECK(!std::filesystem::exists(folder.Host("T.idx")), "an index file was made");
    return 0;
}
